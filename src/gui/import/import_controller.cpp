#include "gui/import/import_controller.h"

#include <QAction>
#include <QFileInfo>

#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/main_frame.h"
#include "gui/core/status_bar.h"
#include "gui/import/adresar_form.h"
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
const QString kCommitFailed = QStringLiteral("Posledné načítané skladby sa nepodarilo zapísať do databázy.");

}  // namespace

ImportController::ImportController(TMainFrame& frame, Catalogue& catalogue, CommandRegistry& commands,
                                   LongCommandRunner& runner, BrowseController& browse, QObject* parent)
    : QObject(parent),
      m_frame(frame),
      m_catalogue(catalogue),
      m_commands(commands),
      m_runner(runner),
      m_browse(browse) {}

void ImportController::setup(TAdresarForm* chooser) {
  m_chooser = chooser;
  m_commands.connect(m_frame.miNacSkl, CommandRegistry::Scope::ChangesData, [this] { miNacSklClick(); });
  m_commands.connect(m_frame.miPrehlAdr, CommandRegistry::Scope::ChangesData, [this] { miPrehlAdrClick(); });
}

void ImportController::showPanel(const QString& text) { m_frame.SBar->setPanelText(kHintPanel, text); }

bool ImportController::databaseOpen() {
  if (m_browse.mainQ && m_browse.mainQ->isOpen() && m_catalogue.table()) return true;
  ShowError(m_catalogue, m_catalogue.texts().MessageText(kNoDatabase));
  return false;
}

int ImportController::runImport(const Volumes& volumes, const std::function<void(ImportSession&)>& work) {
  // The import keeps this table whatever happens to the current one meanwhile.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (!table) return 0;
  int count = 0;
  bool committed = true;
  m_runner.run(
      QStringLiteral("import"),
      [this](int done) { showPanel(m_catalogue.texts().MessageText(kImportedCount, done)); },
      [&](LongCommand& command) {
        ImportHooks hooks;
        hooks.diskIdentity = [this, &volumes](QChar letter) -> std::optional<TVolumeInfo> {
          return AskDiskName(m_catalogue, volumes, letter);
        };
        hooks.progress = [&command](int done) { command.reportProgress(done); };
        hooks.keepAlive = [&command] { command.keepAlive(); };
        hooks.aborted = [&command] { return command.aborted(); };
        hooks.notice = [this](const QString& text) { showPanel(text); };
        ImportOptions options;
        options.callerReads = false;  // the window thread only waits, and repaints meanwhile
        ImportSession session(*table, volumes, hooks, options);
        work(session);
        committed = session.finish();
        count = session.ImportCount();
      });
  if (!committed) {
    qCWarning(lcGui) << "the import's last commit into" << table->filePath() << "failed";
    ShowError(m_catalogue, kCommitFailed);
  }
  return count;
}

void ImportController::miNacSklClick() {
  if (!databaseOpen()) return;
  const QStringList files =
      m_catalogue.dialogs().chooseOpenFiles(kOpenTitle, kOpenFilter, m_lastMarkedFolder);
  if (files.isEmpty()) return;
  m_lastMarkedFolder = QFileInfo(files.first()).absolutePath();

  showPanel(m_catalogue.texts().MessageText(kReadingMarked));
  const Volumes volumes = currentVolumes(m_catalogue);
  const int count =
      runImport(volumes, [&files](ImportSession& session) { session.importMarkedFiles(files); });
  m_browse.OpenSongList();
  showPanel(m_catalogue.texts().MessageText(kImportedCount, count));
  m_browse.UpdateCommands();
}

void ImportController::miPrehlAdrClick() {
  if (!databaseOpen()) return;
  const Volumes volumes = currentVolumes(m_catalogue);
  QString folder;
  QString extension;
  if (m_chooser->Choose(volumes, folder, extension)) {
    // The grid shows nothing while the scan runs; the list opens again at the end.
    m_browse.mainQ->close();
    showPanel(m_catalogue.texts().MessageText(kScanningFolder));
    const int count = runImport(
        volumes, [&folder, &extension](ImportSession& session) { session.importFolder(folder, extension); });
    showPanel(m_catalogue.texts().MessageText(kImportedCount, count));
  }
  m_browse.OpenSongList();
  m_browse.UpdateCommands();
}
