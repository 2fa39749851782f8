// The main window's two import commands: "Načítaj skladby" (marked MP3 files and
// playlists) and "Prehľadaj adresár" (every MP3 file or playlist below a folder).
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <functional>

#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "gui/core/main_form.h"
#include "gui/core/status_bar.h"
#include "gui/import/adresar_form.h"
#include "gui/import/wait_form.h"
#include "import/disk_identity.h"
#include "import/import_session.h"
#include "import/volumes.h"
#include "settings/message_texts.h"

namespace {

constexpr int kHintPanel = 6;
constexpr int kNoDatabase = 1;
constexpr int kReadingMarked = 2;
constexpr int kImportedCount = 3;
constexpr int kScanningFolder = 20;

const QString kOpenTitle = QStringLiteral("Označ MP3 alebo M3U súbory");
const QString kOpenFilter =
    QStringLiteral("skladby a playlisty (*.mp3 *.m3u);;skladby (*.mp3);;playlisty (*.m3u)");

// The open dialog starts where the files were marked last time.
QString& lastMarkedFolder() {
  static QString folder;
  return folder;
}

bool databaseOpen(TMainForm& form) {
  if (form.mainQ && form.mainQ->isOpen() && form.catalogue().table()) return true;
  form.dialogs().showMessage(MessageText(kNoDatabase), InterfaceWords().msgError, Dialogs::Icon::Error);
  return false;
}

// Runs one import with the main window disabled and the wait window shown; the status
// bar follows the count and the wait window's button stops the import between two
// files. Answers ImportCount.
int runImport(TMainForm& form, const Volumes& volumes, const std::function<void(ImportSession&)>& work) {
  SongTable* table = form.catalogue().table();
  if (!table) return 0;
  form.setEnabled(false);
  form.WaitForm->show();
  QCoreApplication::processEvents();

  ImportHooks hooks;
  hooks.diskIdentity = [&form, &volumes](QChar letter) -> std::optional<TVolumeInfo> {
    return AskDiskName(form.catalogue(), volumes, letter);
  };
  hooks.progress = [&form](int count) {
    form.SBar->setPanelText(kHintPanel, MessageText(kImportedCount, count));
    QCoreApplication::processEvents();
  };
  hooks.keepAlive = [] { QCoreApplication::processEvents(); };
  hooks.aborted = [&form] { return form.WaitForm->Aborted; };
  hooks.notice = [&form](ImportNotice notice, const QString& subject) {
    QString text;
    switch (notice) {
      case ImportNotice::BackslashInName:
        text = QStringLiteral("Vynechaný súbor, v názve má spätnú lomku: %1");
        break;
      case ImportNotice::NotOnDrive: text = QStringLiteral("Vynechaný súbor, nie je na žiadnom disku: %1"); break;
      default: text = QStringLiteral("%1");
    }
    form.SBar->setPanelText(kHintPanel, text.arg(subject));
  };

  int count = 0;
  {
    ImportOptions options;
    options.callerReads = false;  // the window thread only waits, and repaints meanwhile
    ImportSession session(*table, volumes, hooks, options);
    work(session);
    session.finish();
    count = session.ImportCount();
  }
  form.setEnabled(true);
  form.WaitForm->hide();
  return count;
}

}  // namespace

void TMainForm::setupImportCommands() {
  connect(miNacSkl, &QAction::triggered, this, &TMainForm::miNacSklClick);
  connect(miPrehlAdr, &QAction::triggered, this, &TMainForm::miPrehlAdrClick);
}

void TMainForm::miNacSklClick() {
  if (!databaseOpen(*this)) return;
  const QStringList files = dialogs().chooseOpenFiles(kOpenTitle, kOpenFilter, lastMarkedFolder());
  if (files.isEmpty()) return;
  lastMarkedFolder() = QFileInfo(files.first()).absolutePath();

  SBar->setPanelText(kHintPanel, MessageText(kReadingMarked));
  const Volumes volumes = Volumes::load(catalogue().SettingsFile);
  const int count =
      runImport(*this, volumes, [&files](ImportSession& session) { session.importMarkedFiles(files); });
  OpenSongList();
  SBar->setPanelText(kHintPanel, MessageText(kImportedCount, count));
  UpdateCommands();
}

void TMainForm::miPrehlAdrClick() {
  if (!databaseOpen(*this)) return;
  const Volumes volumes = Volumes::load(catalogue().SettingsFile);
  QString folder;
  QString extension;
  if (AdresarForm->Choose(volumes, folder, extension)) {
    // The grid shows nothing while the scan runs; the list opens again at the end.
    mainQ->close();
    SBar->setPanelText(kHintPanel, MessageText(kScanningFolder));
    const int count = runImport(*this, volumes, [&folder, &extension](ImportSession& session) {
      session.importFolder(folder, extension);
    });
    SBar->setPanelText(kHintPanel, MessageText(kImportedCount, count));
  }
  OpenSongList();
  UpdateCommands();
}
