/*
 * Binds the words of the folder chooser and of the open dialog to their language-file keys, and
 * adds the file patterns that Qt expects. The bindings hold bare pointers, so the form, the
 * controller and the texts must still exist whenever the registry runs them.
 */
#include "gui/import/import_window_texts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "gui/core/text_bindings.h"
#include "gui/import/adresar_form.h"
#include "gui/import/import_controller.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

void RegisterAdresarFormTexts(TextRegistry& registry, TAdresarForm& form, const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::FolderChooser;
  TAdresarForm* w = &form;
  const MessageTexts* t = &texts;
  // The two buttons have no key of their own here; their words are taken from InterfaceWords.
  registry.derive(stage, [w, t] {
    w->OkBtn->setText(t->InterfaceWords().sOk);
    w->CancelBtn->setText(t->InterfaceWords().sCancel);
  });
  bindWindowTitle(registry, stage, kMainSection, QStringLiteral("d7"), w);
  bindText(registry, stage, kMainSection, QStringLiteral("d8"), w->Label1);
  // The values arrive in the order of the keys, so v[0] is d4. FilterCb must already have both
  // rows, since setItemText does nothing for a missing one.
  registry.bindAll(stage, kMainSection, {QStringLiteral("d4"), QStringLiteral("d5")},
                   [w](const QStringList& v) {
                     w->FilterCb->setItemText(0, SongsFileType(v[0]));
                     w->FilterCb->setItemText(1, PlaylistsFileType(v[1]));
                   });
}

void RegisterImportTexts(TextRegistry& registry, ImportController& imports) {
  constexpr TextStage kStage = TextStage::MainWindow;
  const QString& main = kMainSection;
  ImportController* open = &imports;
  registry.bind(
      kStage, main, QStringLiteral("d3"), [open](const QString& text) { open->setOpenTitle(text); },
      [open] { return open->openTitle(); });
  // One filter string is built from three words, so they are bound together and not key by key.
  registry.bindAll(kStage, main, {QStringLiteral("d4"), QStringLiteral("d5"), QStringLiteral("d6")},
                   [open](const QStringList& v) { open->setOpenFilter(SongOpenFilter(v[0], v[1], v[2])); });
}

QString SongsFileType(const QString& songs) { return songs + QStringLiteral(" (*.mp3)"); }

QString PlaylistsFileType(const QString& playlists) { return playlists + QStringLiteral(" (*.m3u)"); }

// Qt separates file types with ";;". The words A, B and C give "C (*.mp3 *.m3u);;A (*.mp3);;B
// (*.m3u)".
QString SongOpenFilter(const QString& songs, const QString& playlists, const QString& both) {
  return both + QStringLiteral(" (*.mp3 *.m3u);;") + SongsFileType(songs) + QStringLiteral(";;") +
         PlaylistsFileType(playlists);
}
