#include "gui/convert/convert_window_texts.h"

#include "gui/convert/convert_controller.h"
#include "settings/language_keys.h"
#include "settings/text_registry.h"

void RegisterConvertTexts(TextRegistry& registry, ConvertController& converts) {
  constexpr TextStage stage = TextStage::MainWindow;
  const QString& main = kMainSection;
  ConvertController* c = &converts;
  const std::pair<const char*, QString ConvertController::*> texts[] = {
      {"d1", &ConvertController::FirstVersionTitle},
      {"d2", &ConvertController::DatabaseFilterWord},
      {"d1_v2", &ConvertController::SecondVersionTitle},
      {"s13_v2", &ConvertController::SecondVersionPanel},
      {"s14_v2", &ConvertController::SecondVersionNeedsDatabase},
  };
  for (const auto& [key, member] : texts) {
    QString ConvertController::*text = member;
    registry.bind(
        stage, main, QLatin1String(key), [c, text](const QString& value) { c->*text = value; },
        [c, text] { return c->*text; });
  }
}
