/*
 * Ties the texts of the preferences window to their language keys. For most keys the registry gets
 * a pair of callbacks, one writing a text into its control and one reading the present text back;
 * the caption and the Close button are instead derived from words kept elsewhere. The callbacks
 * hold plain pointers, so the form, the main frame and the message texts must outlive their use,
 * and the form's controls must exist before the call.
 */
#include "gui/settings/settings_window_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "gui/core/main_frame.h"
#include "gui/core/text_bindings.h"
#include "gui/settings/settings_form.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"
#include "settings/plain_caption.h"

void RegisterSettingsFormTexts(TextRegistry& registry, TSettingsForm& form, const TMainFrame& frame,
                               const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::SettingsWindow;
  const QString& section = kSettingsWindowSection;
  TSettingsForm* w = &form;
  const TMainFrame* f = &frame;
  const MessageTexts* t = &texts;
  // The menu caption is read when the callback runs, not now, so a menu text changed in between is
  // picked up.
  registry.derive(stage, [w, f, t] {
    w->setWindowTitle(PlainCaption(f->miPredvolby->text()));
    w->ZatvorBtn->setText(t->InterfaceWords().sClose);
  });
  // The page's index is looked up at each call, so the bindings do not depend on the order of the
  // tabs.
  const auto bindTab = [&](const char* key, QWidget* tab) {
    QTabWidget* tabs = w->PageControl;
    registry.bind(
        stage, section, QLatin1String(key),
        [tabs, tab](const QString& text) { tabs->setTabText(tabs->indexOf(tab), text); },
        [tabs, tab] { return tabs->tabText(tabs->indexOf(tab)); });
  };
  bindTab("s1", w->PlayerTab);
  bindText(registry, stage, section, QStringLiteral("s2"), w->cbInterny);
  QGroupBox* priority = w->gbInterny;
  // The reader has to undo the writer's frame, or the text read back would differ from the one
  // written.
  registry.bind(
      stage, section, QStringLiteral("s3"),
      [priority](const QString& text) { priority->setTitle(framedTitle(text)); },
      [priority] { return unframedTitle(priority->title()); });
  bindText(registry, stage, section, QStringLiteral("s4"), w->LabMin);
  bindText(registry, stage, section, QStringLiteral("s5"), w->LabAktPr);
  bindText(registry, stage, section, QStringLiteral("s6"), w->LabMax);
  bindText(registry, stage, section, QStringLiteral("s7"), w->LabCesta);
  bindText(registry, stage, section, QStringLiteral("s8"), w->LabComment);
  // This text has no control: it waits in the form until OpenWampBtnClick() uses it.
  registry.bind(
      stage, section, QStringLiteral("s9"), [w](const QString& text) { w->OpenWaDlgTitle = text; },
      [w] { return w->OpenWaDlgTitle; });
  bindHint(registry, stage, section, QStringLiteral("s10"), w->OpenWampBtn);
  bindHint(registry, stage, section, QStringLiteral("s11"), w->RegBtn);
  bindTab("s12", w->OptionTab);
  const std::pair<const char*, QWidget*> options[] = {
      {"s13", w->cbGridColumns},   {"s14", w->cbFlatBtns},   {"s15", w->cbGrayedBtns},
      {"s16", w->cbPlaylist},      {"s17", w->cbWindows},    {"s18", w->cbMiniWindows},
      {"s23", w->cbGridIndicator}, {"s24", w->cbOnlyExists}, {"s25", w->LabCdDrive}};
  for (const auto& [key, control] : options) bindText(registry, stage, section, QLatin1String(key), control);
  bindTab("s19", w->LangTab);
  bindText(registry, stage, section, QStringLiteral("s20"), w->LabVyber);
  bindText(registry, stage, section, QStringLiteral("s21"), w->AktivujBtn);
}
