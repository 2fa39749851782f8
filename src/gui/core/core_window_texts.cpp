/*
 * Ties the captions of two windows to the text registry: button captions are set by lambdas that
 * read InterfaceWords, while the wait window's title and label are bound to language keys.
 */
#include "gui/core/core_window_texts.h"

#include <QLabel>
#include <QPushButton>

#include "gui/core/new_db_form.h"
#include "gui/core/text_bindings.h"
#include "gui/core/wait_form.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

void RegisterNewDbFormTexts(TextRegistry& registry, TNewDbForm& form, const MessageTexts& texts) {
  // The lambda holds raw pointers, so the form and the texts must live as long as the registry may
  // run it.
  TNewDbForm* w = &form;
  const MessageTexts* t = &texts;
  registry.derive(TextStage::NamePrompt, [w, t] {
    w->OkBtn->setText(t->InterfaceWords().sOk);
    w->CancelBtn->setText(t->InterfaceWords().sCancel);
  });
}

void RegisterWaitFormTexts(TextRegistry& registry, TWaitForm& form, const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::WaitWindow;
  TWaitForm* w = &form;
  const MessageTexts* t = &texts;
  registry.derive(stage, [w, t] { w->PrerusBtn->setText(t->InterfaceWords().sAbort); });
  bindWindowTitle(registry, stage, kMainSection, QStringLiteral("d16"), w);
  bindText(registry, stage, kMainSection, QStringLiteral("d17"), w->LabSprava);
}
