/*
 * Gives the edit window its words in the current language. Captions made from interface words or
 * from the main window's menu items are set together in one derived step; the others are bound
 * singly to a key of the main section. Labels without a member in the form are found by object
 * name, so the form's controls must exist before registration. The stored steps read the menu
 * items' captions when they run, so those items need their texts first.
 */
#include "gui/edit/edit_window_texts.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "gui/core/main_frame.h"
#include "gui/core/text_bindings.h"
#include "gui/edit/edit_form.h"
#include "gui/edit/lock_button.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"
#include "settings/plain_caption.h"

namespace {

// Searches all descendants by object name and type; the result is null when nothing matches, so
// the label uses that dereference it test it first.
template <typename T>
T* child(QWidget& window, const char* name) {
  return window.findChild<T*>(QLatin1String(name));
}

}  // namespace

void RegisterEditFormTexts(TextRegistry& registry, TEditForm& form, const TMainFrame& frame,
                           const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::EditWindow;
  // The lambdas copy these pointers because they outlive this call; the form, the frame and the
  // texts must live as long as the steps can run.
  TEditForm* w = &form;
  const TMainFrame* f = &frame;
  const MessageTexts* t = &texts;
  registry.derive(stage, [w, f, t] {
    const TInterfaceWords& words = t->InterfaceWords();
    w->UlozBtn->setText(words.sSave);
    w->ZrusBtn->setText(words.sUndo);
    w->ZatvorBtn->setText(words.sClose);
    w->setWindowTitle(PlainCaption(f->miEditSkl->text()));
    // No arg() follows, so "%1" to "%4" stay as literal text: the labels are the legend of the
    // template's signs.
    const std::pair<const char*, QString> labels[] = {
        {"LabInt", labelWord(words.sArtist)},
        {"LabSkl", labelWord(words.sSong)},
        {"LabAlb", labelWord(words.sAlbum)},
        {"LabTrk", labelWord(words.sTrack)},
        {"LabSign1", QStringLiteral("%1 - ") + words.sArtist},
        {"LabSign2", QStringLiteral("%2 - ") + words.sSong},
        {"LabSign3", QStringLiteral("%3 - ") + words.sAlbum},
        {"LabSign4", QStringLiteral("%4 - ") + words.sTrack},
    };
    for (const auto& [name, text] : labels)
      if (QLabel* label = child<QLabel>(*w, name)) label->setText(text);
    w->FormatBox->setTitle(QLatin1Char(' ') + f->tmiFormText->text() + QStringLiteral(" : "));
  });
  bindHint(registry, stage, kMainSection, QStringLiteral("d9"), w->sbSkl);
  bindHint(registry, stage, kMainSection, QStringLiteral("d10"), w->sbInt);
  bindHint(registry, stage, kMainSection, QStringLiteral("d11"), w->sbAlb);
  bindHint(registry, stage, kMainSection, QStringLiteral("d35"), w->sbTrk);
  // Setter and getter mirror each other: "* - " is four characters, so mid(4) gives back the bare
  // text. A change to the prefix needs the same change to that number.
  if (QLabel* any = child<QLabel>(*w, "LabSignAny"))
    registry.bind(
        stage, kMainSection, QStringLiteral("d30"),
        [any](const QString& text) { any->setText("* - " + text); }, [any] { return any->text().mid(4); });
  bindText(registry, stage, kMainSection, QStringLiteral("d31"), child<QLabel>(*w, "LabFormat"));
  bindText(registry, stage, kMainSection, QStringLiteral("d32"), w->ApplyBtn);
  bindText(registry, stage, kMainSection, QStringLiteral("d33"), w->ApplySelBtn);
  bindText(registry, stage, kMainSection, QStringLiteral("d34"), w->ApplyAllBtn);
  bindText(registry, stage, kMainSection, QStringLiteral("d12"), child<QLabel>(*w, "LabDlzka"));
  bindText(registry, stage, kMainSection, QStringLiteral("d13"), child<QLabel>(*w, "LabDlzkaCas"));
  // One key supplies the first entry and the menu items the other four. Entries are renamed in
  // place, within the shorter of list and box, and each box returns to its first entry, so a mode
  // chosen before is dropped.
  registry.bind(
      stage, kMainSection, QStringLiteral("tm16"),
      [w, f](const QString& text) {
        const QStringList items{text, f->fmiFormTextu1->text(), f->fmiFormTextu2->text(),
                                f->fmiFormTextu3->text(), f->fmiFormTextu4->text()};
        for (QComboBox* box : {w->cmbSkl, w->cmbInt, w->cmbAlb}) {
          for (int i = 0; i < items.size() && i < box->count(); ++i) box->setItemText(i, items[i]);
          box->setCurrentIndex(0);
        }
      },
      [w] { return w->cmbSkl->itemText(0); });
}
