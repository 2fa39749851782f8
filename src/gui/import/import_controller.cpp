/*
 * Both import commands end in one shared routine: it takes hold of the current table, runs an
 * ImportSession over it as a long command and turns the outcome into error boxes and a status
 * line. While it runs, the session calls back through hooks that show progress, ask for disk names
 * and stop the work when the database file disappears. Notices gather in a tally that shapes the
 * final summary. setup has to come before the folder command, which uses the chooser stored there.
 * The song list is opened again afterwards so that the grid reads the table afresh.
 */
#include "gui/import/import_controller.h"

#include <QAction>
#include <QFileInfo>

#include "browse/song_grid.h"
#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/database_set.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/song_browser.h"
#include "gui/core/status_bar.h"
#include "gui/core/text_bindings.h"
#include "gui/import/adresar_form.h"
#include "gui/import/import_notices.h"
#include "gui/import/import_window_texts.h"
#include "import/disk_identity.h"
#include "import/import_session.h"
#include "import/volumes.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

namespace {

// Message numbers for MessageText; kImportedCount also takes the number of songs as its argument.
constexpr int kNoDatabase = 1;
constexpr int kReadingMarked = 2;
constexpr int kImportedCount = 3;
constexpr int kScanningFolder = 20;

}  // namespace

// The title and filter start from the built-in words of d3 to d6, the same keys that
// RegisterImportTexts binds, so the dialog has words even without a language file.
ImportController::ImportController(const JobContext& context, const ImportControls& controls, QObject* parent)
    : JobController(context, parent),
      m_frame(controls),
      OpenTitle(KeyText(kMainSection, "d3")),
      OpenFilter(SongOpenFilter(KeyText(kMainSection, "d4"), KeyText(kMainSection, "d5"),
                                KeyText(kMainSection, "d6"))) {}

void ImportController::setup(TAdresarForm* chooser) {
  m_chooser = chooser;
  m_commands.connect(m_frame.miNacSkl, CommandRegistry::Scope::ChangesData, [this] { miNacSklClick(); });
  m_commands.connect(m_frame.miPrehlAdr, CommandRegistry::Scope::ChangesData, [this] { miPrehlAdrClick(); });
  connect(&m_browse, &SongBrowser::listStateChanged, this, &ImportController::updateCommands);
  // The signal reports only later changes, so the first state is applied by hand.
  updateCommands();
}

// The free function UpdateCommands decides from the list state what is allowed; this method only
// passes its answer to the two actions.
void ImportController::updateCommands() {
  const CommandStates states = ::UpdateCommands(m_browse.listState());
  m_commands.setEnabled(m_frame.miNacSkl, states.importSongs);
  m_commands.setEnabled(m_frame.miPrehlAdr, states.scanFolder);
}

void ImportController::showPanel(const QString& text) {
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, text);
}

// Needs an open song list as well as a table. It shows the error itself, so callers simply return
// on false.
bool ImportController::databaseOpen() {
  if (m_browse.songList() && m_browse.songList()->isOpen() && m_catalogue.table()) return true;
  ShowError(m_catalogue, m_catalogue.texts().MessageText(kNoDatabase));
  return false;
}

QString ImportController::runImport(const Volumes& volumes, const std::function<void(ImportSession&)>& work) {
  // The import keeps this table whatever happens to the current one meanwhile.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  // Without a table nothing runs, and the answer is the ordinary message with a count of 0.
  if (!table) return m_catalogue.texts().MessageText(kImportedCount, 0);
  ImportNoticeTally notices(m_catalogue.texts());
  int count = 0;
  int refused = 0;
  QString refusal;
  bool fileGone = false;
  QString ended;  // why the table took no more songs
  LongCommandDisplay display;
  display.progressText = [this](int done) { return m_catalogue.texts().MessageText(kImportedCount, done); };
  m_runner.run(QStringLiteral("import"), display, [&](LongCommand& command) {
    ImportHooks hooks;
    hooks.diskIdentity = [this, &volumes](QChar letter) -> std::optional<TVolumeInfo> {
      return AskDiskName(m_catalogue, volumes, letter);
    };
    // Events run inside both hooks: the file may be gone after either.
    auto checkFile = [&command, &table, &fileGone] {
      // Once the file is known to be gone, later calls return at once, so the abort is requested a
      // single time. The session learns of it through the aborted hook.
      if (fileGone || QFileInfo::exists(table->filePath())) return;
      fileGone = true;
      command.requestAbort();
    };
    hooks.progress = [&command, checkFile](int done) {
      command.reportProgress(done);
      checkFile();
    };
    hooks.keepAlive = [&command, checkFile] {
      command.keepAlive();
      checkFile();
    };
    hooks.aborted = [&command] { return command.aborted(); };
    hooks.notice = [this, &notices](ImportNotice notice, const QString& subject) {
      showPanel(notices.take(notice, subject));
    };
    ImportOptions options;
    options.callerReads = false;  // the window thread only waits, and repaints meanwhile
    options.tagCodePage = m_catalogue.TagCodePage();
    ImportSession session(*table, volumes, hooks, options);
    work(session);
    // The counts and the report are read after finish(), so they include whatever the session
    // still settles there.
    session.finish();
    count = session.ImportCount();
    refused = session.RefusedCount();
    refusal = session.RefusalReason();
    // The session can notice the missing file too. Both findings set the same flag, so the user
    // gets one message about it.
    if (session.report().fileGone) fileGone = true;
    if (session.report().ended) ended = session.report().endReason;
  });
  // SQLite keeps writing a moved file's journal under the old name, where nobody reads it
  // again: an import whose file was renamed or deleted stops rather than go on in vain.
  if (fileGone) {
    qCWarning(lcGui) << "import stopped:" << table->filePath() << "was renamed or deleted";
    ShowError(m_catalogue,
              m_catalogue.texts().OwnText("eImportFileGone", {DatabaseNameOf(table->filePath())}));
  }
  // Refused songs take precedence over the end reason, which is shown only when nothing was
  // refused and the file is still there. A vanished file together with 3 refused songs therefore
  // gives two boxes: one for the file, one for the refusals.
  if (refused > 0) {
    qCWarning(lcGui) << "the table" << table->filePath() << "refused" << refused << "songs:" << refusal;
    ShowError(m_catalogue, notices.refusalMessage(refused, refusal));
  } else if (!ended.isEmpty() && !fileGone) {
    ShowError(m_catalogue, m_catalogue.texts().OwnText("eChangeFailed", {ended}));
  }
  return notices.summary(m_catalogue.texts().MessageText(kImportedCount, count), refused);
}

void ImportController::miNacSklClick() {
  if (!databaseOpen()) return;
  // The dialog starts in the folder used last. A cancelled dialog gives an empty list and leaves
  // that folder unchanged.
  const QStringList files = m_catalogue.dialogs().chooseOpenFiles(OpenTitle, OpenFilter, m_lastMarkedFolder);
  if (files.isEmpty()) return;
  m_lastMarkedFolder = QFileInfo(files.first()).absolutePath();
  ImportMarkedFiles(files);
}

void ImportController::ImportMarkedFiles(const QStringList& files) {
  // Checked here as well because this method is public and can be called without the dialog.
  if (!databaseOpen()) return;
  showPanel(m_catalogue.texts().MessageText(kReadingMarked));
  const Volumes volumes = currentVolumes(m_catalogue);
  const QString summary =
      runImport(volumes, [&files](ImportSession& session) { session.importMarkedFiles(files); });
  // Unlike the folder scan, this path does not close the list before the import; opening it again
  // brings in the new songs.
  m_browse.OpenSongList();
  m_frame.SBar->showResult(summary);
  m_browse.UpdateCommands();
}

void ImportController::miPrehlAdrClick() {
  if (!databaseOpen()) return;
  const Volumes volumes = currentVolumes(m_catalogue);
  QString folder;
  QString extension;
  // Nothing is imported unless Choose answers true, and only then are folder and extension used.
  if (m_chooser->Choose(volumes, folder, extension)) {
    // The grid shows nothing while the scan runs; the list opens again at the end.
    m_browse.songList()->close();
    showPanel(m_catalogue.texts().MessageText(kScanningFolder));
    m_frame.SBar->showResult(runImport(
        volumes, [&folder, &extension](ImportSession& session) { session.importFolder(folder, extension); }));
  }
  // Runs after a cancelled chooser too, when the list was never closed and no result is shown.
  m_browse.OpenSongList();
  m_browse.UpdateCommands();
}
