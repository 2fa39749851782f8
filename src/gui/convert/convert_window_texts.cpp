/*
 * Binds five texts of the conversion commands to their language keys, each with a setter and a
 * getter that work on the controller.
 */
#include "gui/convert/convert_window_texts.h"

#include "gui/convert/convert_controller.h"
#include "settings/language_keys.h"
#include "settings/text_registry.h"

void RegisterConvertTexts(TextRegistry& registry, ConvertController& converts) {
  constexpr TextStage stage = TextStage::MainWindow;
  const QString& main = kMainSection;
  ConvertController* c = &converts;
  const std::pair<const char*, QString ConvertController::Texts::*> texts[] = {
      {"d1", &ConvertController::Texts::FirstVersionTitle},
      {"d2", &ConvertController::Texts::DatabaseFilterWord},
      {"d1_v2", &ConvertController::Texts::SecondVersionTitle},
      {"s13_v2", &ConvertController::Texts::SecondVersionPanel},
      {"s14_v2", &ConvertController::Texts::SecondVersionNeedsDatabase},
  };
  for (const auto& [key, member] : texts) {
    // A plain copy for the lambdas to capture, since C++17 does not let them capture a structured
    // binding.
    QString ConvertController::Texts::*text = member;
    registry.bind(
        stage, main, QLatin1String(key),
        [c, text](const QString& value) {
          // The controller takes its texts only as a whole, so one is changed in a copy and the
          // other four go back unchanged.
          ConvertController::Texts texts = c->texts();
          texts.*text = value;
          c->setTexts(texts);
        },
        [c, text] { return c->texts().*text; });
  }
}
