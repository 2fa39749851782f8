/*
 * Turns two menu commands into one disk update. Each command works out a catalogue path, from the
 * chosen folder or from the selected tree node, and passes it to UpdateDiskAt. That runs the
 * update as a long command, warns and stops if the disk could not be read or matched, and
 * otherwise builds a summary, offers to remove missing songs and opens the song list again. The
 * setup call must come first, since it connects the actions and supplies the chooser.
 */
#include "gui/import/disk_update_controller.h"

#include <QAction>
#include <QMenu>

#include "browse/node_filter.h"
#include "browse/node_path.h"
#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/song_browser.h"
#include "gui/core/status_bar.h"
#include "gui/import/adresar_form.h"
#include "import/disk_update.h"
#include "import/volumes.h"
#include "settings/message_texts.h"

namespace {

constexpr int kNoDatabase = 1;
// The question lists this many missing files, then how many more there are.
constexpr int kListedMissing = 20;

}  // namespace

DiskUpdateController::DiskUpdateController(const JobContext& context, const DiskUpdateControls& controls,
                                           QObject* parent)
    : JobController(context, parent), m_frame(controls) {}

void DiskUpdateController::setup(TAdresarForm* chooser) {
  m_chooser = chooser;
  m_commands.connect(m_frame.miAktDisk, CommandRegistry::Scope::ChangesData, [this] { miAktDiskClick(); });
  m_commands.connect(m_frame.tmiAktDisk, CommandRegistry::Scope::ChangesData, [this] { tmiAktDiskClick(); });
  // The tree command depends on the selected node, so its state is worked out afresh just before
  // the pop-up menu opens, as well as on changes of the list.
  connect(m_frame.TreePM, &QMenu::aboutToShow, this, [this] { updateStates(); });
  connect(&m_browse, &SongBrowser::listStateChanged, this, &DiskUpdateController::updateStates);
  updateStates();
}

void DiskUpdateController::updateStates() {
  const bool open = m_browse.songList() && m_browse.songList()->isOpen();
  m_commands.setEnabled(m_frame.miAktDisk, open);
  // The tree command needs a disk somewhere in the selected path, so a folder node below a disk
  // enables it too.
  m_commands.setEnabled(m_frame.tmiAktDisk, open && pathHolds(m_browse.SelectedNodePath(), NodeKind::Disk));
}

void DiskUpdateController::showPanel(const QString& text) {
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, text);
}

void DiskUpdateController::warn(const QString& text) {
  qCInfo(lcGui) << "update disk:" << text;
  m_catalogue.dialogs().showMessage(text, m_catalogue.texts().InterfaceWords().msgWarning,
                                    Dialogs::Icon::Warning);
}

// Needs both an open song list and a table, and reports the error itself, so callers just return
// on false.
bool DiskUpdateController::databaseOpen() {
  if (m_browse.songList() && m_browse.songList()->isOpen() && m_catalogue.table()) return true;
  ShowError(m_catalogue, m_catalogue.texts().MessageText(kNoDatabase));
  return false;
}

void DiskUpdateController::miAktDiskClick() {
  if (!databaseOpen()) return;
  const Volumes volumes = currentVolumes(m_catalogue);
  QString folder;
  QString extension;
  if (!m_chooser->Choose(volumes, folder, extension)) return;
  // An empty result means that the chosen folder has no catalogue path on the known volumes; the
  // warning then names the native folder.
  const QString path = volumes.toCataloguePath(folder);
  if (path.isEmpty()) {
    warn(m_catalogue.texts().OwnText("eUpdateNotOnDrive", {folder}));
    return;
  }
  UpdateDiskAt(path);
}

void DiskUpdateController::tmiAktDiskClick() {
  if (!databaseOpen()) return;
  const NodePath path = m_browse.SelectedNodePath();
  QString diskName;
  // Leaves the text of the last disk node in the path; a path without one is turned away by the
  // check that follows.
  for (const TreeNodeRef& node : path)
    if (node.kind == NodeKind::Disk) diskName = node.text;
  if (!pathHolds(path, NodeKind::Disk)) return;
  // The disk is looked up by name among the present volumes, so it may be in a different drive
  // than when it was catalogued.
  const QChar letter = DriveOfDisk(*m_catalogue.table(), currentVolumes(m_catalogue), diskName);
  if (letter.isNull()) {
    warn(m_catalogue.texts().OwnText("eUpdateNotInDrive", {diskName}));
    return;
  }
  // Folder nodes below the disk narrow the update to their folder.
  const QString folders = folderPrefix(path);
  // For drive E without folder nodes the path is "E:\". A folder prefix is put straight after the
  // letter, so it has to bring its own ":\".
  UpdateDiskAt(QString(letter) + (folders.isEmpty() ? QStringLiteral(":\\") : folders));
}

void DiskUpdateController::UpdateDiskAt(const QString& cataloguePath) {
  // Checked again because this method is public and can be reached without the click handlers.
  if (!databaseOpen()) return;
  // The update keeps this table whatever happens to the current one meanwhile.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (!table) return;
  const Volumes volumes = currentVolumes(m_catalogue);
  const MessageTexts& texts = m_catalogue.texts();
  DiskUpdateResult result;
  LongCommandDisplay display;
  display.progressText = [this](int compared) {
    return m_catalogue.texts().OwnText("eUpdateProgress", {compared});
  };
  // The work writes to local variables by reference and the result is read on the next step, so
  // run must not return before the work has ended.
  m_runner.run(QStringLiteral("update disk"), display, [&](LongCommand& command) {
    DiskUpdateHooks hooks;
    hooks.progress = [&command](int compared) { command.reportProgress(compared); };
    hooks.keepAlive = [&command] { command.keepAlive(); };
    hooks.aborted = [&command] { return command.aborted(); };
    DiskUpdateOptions options;
    options.callerReads = false;  // the window thread only waits, and repaints meanwhile
    options.tagCodePage = m_catalogue.TagCodePage();
    result = UpdateDisk(*table, volumes, cataloguePath, hooks, options);
  });

  // Without a drive in the result, the first character of the path stands in: "E:\Rock" gives "E".
  const QString drive = result.drive.isNull() ? cataloguePath.left(1) : QString(result.drive);
  // The four failures warn and leave at once, without opening the list again or touching the
  // status bar. A stopped update goes on with a finished one, as its partial counts are still
  // reported.
  switch (result.outcome) {
    case DiskUpdateOutcome::NotOnDrive:
      warn(texts.OwnText("eUpdateNotOnDrive", {cataloguePath}));
      return;
    case DiskUpdateOutcome::DriveUnreadable:
      warn(texts.OwnText("eUpdateDriveEmpty", {drive}));
      return;
    case DiskUpdateOutcome::UnknownDisk:
      warn(texts.OwnText("eUpdateUnknownDisk", {drive}));
      return;
    case DiskUpdateOutcome::FolderUnreadable:
      warn(texts.OwnText("eUpdateFolderUnreadable", {cataloguePath}));
      return;
    case DiskUpdateOutcome::Done:
    case DiskUpdateOutcome::Stopped:
      break;
  }

  // The missing count is taken before any removal; the number removed is appended separately.
  QString summary = texts.OwnText("eUpdateSummary", {result.diskName, result.added, result.changed,
                                                     result.unchanged, int(result.missing.size())});
  // Refused rows get their own error box, but the rest of the report still follows.
  if (result.refused > 0) {
    qCWarning(lcGui) << "update disk: the table refused" << result.refused << "rows:" << result.refusalReason;
    ShowError(m_catalogue, texts.OwnText("eUpdateRefused", {result.refused, result.refusalReason}));
  }
  // Removal is offered only after a complete pass; a stopped one merely reports its missing count.
  if (result.outcome == DiskUpdateOutcome::Done && !result.missing.isEmpty()) {
    const int removed = offerRemoval(result);
    // Zero removed is still reported; -1 means that the files were kept or the removal failed, and
    // adds nothing.
    if (removed >= 0) summary += texts.OwnText("eUpdateRemoved", {removed});
  }
  if (result.skipped > 0) summary += texts.OwnText("eUpdateSkipped", {result.skipped});
  if (result.unreadableFolders > 0)
    summary += texts.OwnText("eUpdateUnreadableFolders", {result.unreadableFolders});
  if (result.outcome == DiskUpdateOutcome::Stopped)
    summary += QLatin1Char(' ') + texts.OwnText("eUpdateStopped");
  // Opened again after both the update and the removal, so that the grid reads the table as they
  // left it.
  m_browse.OpenSongList();
  showPanel(summary);
  m_browse.UpdateCommands();
}

int DiskUpdateController::offerRemoval(const DiskUpdateResult& result) {
  const MessageTexts& texts = m_catalogue.texts();
  QString question = texts.OwnText("eUpdateMissing", {int(result.missing.size())});
  // With 23 missing files the question lists 20 paths and then says that 3 more follow, which
  // keeps the box to a bounded height.
  for (qsizetype i = 0; i < result.missing.size() && i < kListedMissing; ++i)
    question += QLatin1Char('\n') + result.missing.at(i).path;
  if (result.missing.size() > kListedMissing)
    question +=
        QLatin1Char('\n') + texts.OwnText("eUpdateMore", {int(result.missing.size() - kListedMissing)});
  if (!m_catalogue.dialogs().askYesNo(question, texts.InterfaceWords().msgConfirm)) return -1;
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (!table) return -1;
  // Stays -1 unless the work sets it, and a negative value afterwards is shown as a failed removal
  // together with the error text.
  int removed = -1;
  QString error;
  m_runner.run(QStringLiteral("remove missing songs"), LongCommandDisplay{},
               [&](LongCommand&) { removed = RemoveMissingSongs(*table, result.missing, &error); });
  if (removed < 0) ShowError(m_catalogue, texts.OwnText("eUpdateNotRemoved", {error}));
  return removed;
}
