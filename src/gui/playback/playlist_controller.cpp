/*
 * Carries out the playlist commands on one Playlist: songs come in from the grid, the tree or
 * playlist files, and the list can be pruned, saved or handed to an outside player. setup has to
 * run before songs are added from the grid or the tree, because songRules reads m_options, and
 * before setupHandOver, which connects the window's button only when the form is known. Commands
 * that add or remove entries end in ShowTotal and UpdatePlaylistButtons, which bring the total,
 * the current index and the enabled states in line with the list.
 */
#include "gui/playback/playlist_controller.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>

#include "browse/song_grid.h"
#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "gui/core/caption_bar.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/current_drives.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/song_browser.h"
#include "gui/core/status_bar.h"
#include "gui/playback/playlist_form.h"
#include "import/volumes.h"
#include "playback/m3u_file.h"
#include "playback/playlist.h"
#include "playback/playlist_hand_over.h"
#include "playback/playlist_songs.h"
#include "settings/message_texts.h"

namespace {

// Numbers of texts for MessageText; kAddedCount is used with the running count as its argument.
constexpr int kAddedCount = 3;
constexpr int kAddingSongs = 21;

const QString kDefaultSuffix = QStringLiteral("m3u");
const QString kHandOverFile = QStringLiteral("odovzdany-playlist.m3u");

}  // namespace

PlaylistController::PlaylistController(const JobContext& context, const PlaylistControls& controls,
                                       CurrentDrives& drives, QObject* parent)
    : JobController(context, parent), m_frame(controls), m_drives(drives), m_playlist(new Playlist(this)) {}

// The callback given to the browser in setup captures this controller, so it is withdrawn before
// the playlist goes.
PlaylistController::~PlaylistController() { m_browse.setPlaylistEntries(nullptr); }

void PlaylistController::setup(TPlaylistForm* form, const ProgramSettings::Options& options) {
  m_form = form;
  // Only the address is kept, so the options object has to stay alive as long as songs can be
  // added.
  m_options = &options;
  using Scope = CommandRegistry::Scope;
  m_commands.connect(m_frame.gmiPridDoPl, Scope::ReadsOnly, [this] { AddGridSelectionToPlaylist(); });
  // Adding a node holds the current table while it runs, as the listing does.
  m_commands.connect(m_frame.tmiPridDoPl, Scope::ChangesData, [this] { AddTreeNodeToPlaylist(); });
  for (QAction* clear : {m_frame.miVymazPl, m_frame.gmiVymazPl, m_frame.tmiVymazPl})
    m_commands.connect(clear, Scope::ReadsOnly, [this] { ClearPlaylist(); });
  m_commands.connect(m_frame.miPlaylist, Scope::ReadsOnly, [this] { ShowPlaylistWindow(); });
  m_commands.setEnabled(m_frame.miPlaylist, true);

  // Runs a click as a command under the given name. The connection keeps the bare pointer to the
  // name, so pass string literals, which live for the whole run.
  auto button = [this](QToolButton* b, const char* name, void (PlaylistController::*handler)()) {
    connect(b, &QToolButton::clicked, this, [this, name, handler] {
      RunCommand(m_catalogue, QLatin1String(name), [this, handler] { (this->*handler)(); });
    });
  };
  button(m_form->VymazAllBtn, "VymazAllBtn", &PlaylistController::ClearPlaylist);
  button(m_form->VymazOznBtn, "VymazOznBtn", &PlaylistController::DeleteMarked);
  button(m_form->FileExistsBtn, "FileExistsBtn", &PlaylistController::RemoveMissing);
  button(m_form->InvertBtn, "InvertBtn", &PlaylistController::InvertMarks);
  button(m_form->SaveBtn, "SaveBtn", &PlaylistController::SaveBtnClick);
  button(m_form->LoadBtn, "LoadBtn", &PlaylistController::LoadBtnClick);
  connect(m_form, &TPlaylistForm::deleteReleased, this,
          [this] { RunCommand(m_catalogue, QStringLiteral("lbPlaylistKeyUp"), [this] { DeleteMarked(); }); });
  connect(m_playlist, &Playlist::marksChanged, this, &PlaylistController::UpdatePlaylistButtons);
  const SongDragSources sources{m_frame.Tree, m_frame.DBGridEh};
  // The drop target makes itself a child of its widget, which deletes it, so no pointer is kept
  // here.
  new PlaylistDropTarget(m_frame.bbPlaylistBtn, sources,
                         [this](SongDragOrigin from, Qt::KeyboardModifiers keys) {
                           m_commands.run(QStringLiteral("bbPlaylistBtnDragDrop"),
                                          [this, from, keys] { PlaylistButtonDrop(from, keys); });
                         });
  // Grid rows and tree nodes dropped on the window's list or panels, as on bbPlaylistBtn.
  for (QWidget* target : {m_form->Panel1, m_form->Panel2})
    new PlaylistDropTarget(target, sources, [this](SongDragOrigin from, Qt::KeyboardModifiers keys) {
      m_commands.run(QStringLiteral("lbPlaylistDragDrop"),
                     [this, from, keys] { PlaylistButtonDrop(from, keys); });
    });
  // The browsing's menus ask the playlist whether "Vymaž playlist" has anything to do.
  m_browse.setPlaylistEntries([this] { return m_playlist->count(); });
  connect(&m_browse, &SongBrowser::listStateChanged, this, &PlaylistController::updateCommands);
  connect(&m_browse, &SongBrowser::treeMenuShowing, this, [this](const TreeMenuStates& states) {
    m_commands.setEnabled(m_frame.tmiPridDoPl, states.addToPlaylist);
    m_commands.setEnabled(m_frame.tmiVymazPl, states.clearPlaylist);
  });
  // Adding the grid's songs goes with playing them.
  connect(&m_browse, &SongBrowser::gridMenuShowing, this, [this] {
    m_commands.setEnabled(m_frame.gmiPridDoPl, m_browse.listState().open && m_frame.bbPlayBtn->isEnabled());
    m_commands.setEnabled(m_frame.gmiVymazPl, !m_playlist->isEmpty());
  });
  UpdatePlaylistButtons();
}

void PlaylistController::setupHandOver(PlaybackController& player) {
  m_handOver = new PlaylistHandOver(*m_playlist, player, this);
  connect(m_handOver, &PlaylistHandOver::handedOver, this, [this] {
    ShowTotal();
    UpdatePlaylistButtons();
  });
  // A refusal can come by this signal as well as through HandOver's return value; both show the
  // same text followed by the reason.
  connect(m_handOver, &PlaylistHandOver::refused, this, [this](const QString& reason) {
    ShowError(m_catalogue,
              m_catalogue.texts().OwnText("ePlaylistNotHandedOver") + QLatin1Char('\n') + reason);
  });
  m_commands.connect(m_frame.miOdoPlDoWamp, CommandRegistry::Scope::ReadsOnly,
                     [this] { HandOverPlaylist(); });
  if (m_form)
    connect(m_form->WaBtn, &QToolButton::clicked, this,
            [this] { RunCommand(m_catalogue, QStringLiteral("WaBtn"), [this] { HandOverPlaylist(); }); });
}

// Does nothing before setupHandOver or with an empty playlist. An error returned by HandOver is
// shown here, while the total and the buttons are refreshed when handedOver arrives.
void PlaylistController::HandOverPlaylist() {
  if (!m_handOver || m_playlist->isEmpty()) return;
  const QString file =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/') + kHandOverFile;
  QString error;
  if (!m_handOver->HandOver(file, m_drives.table(), &error))
    ShowError(m_catalogue, m_catalogue.texts().OwnText("ePlaylistNotHandedOver") + QLatin1Char('\n') + error);
}

// Built afresh for each adding, so that the option and the drive table are those of that moment.
PlaylistSongRules PlaylistController::songRules() {
  PlaylistSongRules rules;
  rules.onlyExistFiles = m_options->onlyExistingFiles;
  rules.drives = driveContext(m_catalogue, m_drives.table());
  return rules;
}

void PlaylistController::AddGridSelectionToPlaylist() {
  SongListModel* list = m_browse.songList();
  // The row search below calls ids.last(), which needs a non-empty list, so a grid with nothing
  // marked leaves here.
  if (!list || !list->isOpen() || list->markedCount() == 0) return;
  SongTable* table = m_catalogue.table();
  if (!table) return;
  const QList<int> ids = list->markedIds();

  PlaylistSongs songs;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_frame.DBGridEh->setUpdatesEnabled(false);
    // Undoes the cursor and the frozen grid when the block ends, by an exception too. finishAdding
    // stands outside the block because it may open a window or an error message, which should not
    // appear under the wait cursor.
    struct Restore {
      QTableView* grid;
      ~Restore() {
        grid->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
      }
    } restore{m_frame.DBGridEh};
    songs = ReadMarkedSongs(*table, ids, songRules());
    // The entries that came back are appended even when songs.error is set; finishAdding shows
    // that error afterwards.
    m_playlist->append(songs.entries);
    // The grid's current row goes to the last marked song when its row is read already.
    for (int row = 0; row < list->rowCount(); ++row) {
      if (list->songId(row) != ids.last()) continue;
      // Keeps the column the user was in. Without a current index the column is -1, which qMax
      // turns into 0.
      m_frame.DBGridEh->setCurrentIndex(list->index(row, qMax(0, m_frame.DBGridEh->currentIndex().column())));
      break;
    }
  }
  finishAdding(songs);
}

void PlaylistController::AddTreeNodeToPlaylist() {
  const NodePath node = m_browse.SelectedNodePath();
  // Holding a shared pointer keeps the table alive through the long command, even if the catalogue
  // lets go of it meanwhile.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (node.isEmpty() || !table) return;
  // The rules, the filter and the sort order are taken once, before the run starts, and handed to
  // it.
  const PlaylistSongRules rules = songRules();
  const FilterOptions options = m_browse.CurrentFilterOptions();
  const QString sortClause = m_browse.SortClause();

  PlaylistSongs songs;
  const MessageTexts& texts = m_catalogue.texts();
  {
    // Gives the normal cursor back at the end of the block, before finishAdding can show a window
    // or a message.
    struct WaitCursor {
      WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
      ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    LongCommandDisplay display;
    display.waitText = texts.MessageText(kAddingSongs);
    display.progressText = [&texts](int done) { return texts.MessageText(kAddedCount, done); };
    // The work writes to songs and uses the other locals by reference, so this relies on run
    // returning only after the work has ended. The playlist itself is not touched during the run;
    // it gets the entries in one append afterwards.
    m_runner.run(QStringLiteral("AddTreeNodeToPlaylist"), display, [&](LongCommand& command) {
      m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, texts.MessageText(kAddingSongs));
      songs = ReadNodeSongs(*table, node, options, sortClause, rules, &command);
    });
  }
  m_playlist->append(songs.entries);
  finishAdding(songs);
}

void PlaylistController::finishAdding(const PlaylistSongs& songs) {
  qCInfo(lcGui) << "playlist: added" << songs.entries.size() << "songs, skipped" << songs.skipped;
  ShowTotal();
  UpdatePlaylistButtons();
  // A window that is already visible is left where it is, not raised over the others.
  if (m_options->autoOpenPlaylist && m_form && !m_form->isVisible()) ShowPlaylistWindow();
  // The error comes last, so that the list, the total and the window already show what was added
  // when the message appears.
  if (!songs.error.isEmpty())
    ShowError(m_catalogue, m_catalogue.texts().OwnText("eSongsNotRead") + QLatin1Char('\n') + songs.error);
}

void PlaylistController::ClearPlaylist() {
  m_playlist->ClearPlaylist();
  ShowTotal();
  UpdatePlaylistButtons();
}

void PlaylistController::DropSongs(SongDragOrigin from) {
  // Adding a node holds the current table, which a running command may hold already.
  if (!m_commands.mayChangeData()) return;
  // An origin of Other matches neither line, so nothing is added.
  if (from == SongDragOrigin::Grid) AddGridSelectionToPlaylist();
  if (from == SongDragOrigin::Tree) AddTreeNodeToPlaylist();
}

void PlaylistController::PlaylistButtonDrop(SongDragOrigin from, Qt::KeyboardModifiers modifiers) {
  // DropSongs asks mayChangeData too, but the check has to come before the clearing as well:
  // otherwise a drop with Ctrl during a running command would empty the playlist and then add
  // nothing.
  if (from == SongDragOrigin::Other || !m_commands.mayChangeData()) return;
  if (modifiers & Qt::ControlModifier) ClearPlaylist();
  DropSongs(from);
}

void PlaylistController::DeleteMarked() {
  m_playlist->DeleteMarked();
  // An invalid index with NoUpdate takes away the list's current row and leaves the selection as
  // it is. After the removal the old row number may be past the end or stand for another entry.
  if (m_form)
    m_form->lbPlaylist->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  UpdatePlaylistButtons();
  ShowTotal();
}

void PlaylistController::RemoveMissing() {
  if (m_playlist->isEmpty()) return;
  // The test for a file is built from the drive table at the moment of the click.
  const Playlist::Removal removal = m_playlist->RemoveMissing(volumeFileExists(m_drives.table()));
  qCInfo(lcGui) << "playlist: removed" << removal.removed << "entries without a file";
  if (m_form)
    m_form->lbPlaylist->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  UpdatePlaylistButtons();
  ShowTotal();
}

void PlaylistController::InvertMarks() {
  m_playlist->InvertMarks();
  UpdatePlaylistButtons();
}

void PlaylistController::SaveBtnClick() {
  // With no entries there is nothing to write, so the dialog is not even opened.
  if (m_playlist->isEmpty()) return;
  int filterIndex = 0;
  // The dialogs are titled by the hints of their buttons.
  const QStringList filters{PlaylistsWord + QStringLiteral(" (*.m3u)"),
                            PlaylistsWord + QStringLiteral(" UTF-8 (*.m3u8)")};
  const QString file = m_catalogue.dialogs().chooseSaveFileOfType(m_form->SaveBtn->toolTip(), filters,
                                                                  m_folder, kDefaultSuffix, filterIndex);
  if (file.isEmpty()) return;
  // Remembered before the writing, so the next dialog gets this folder even when the save fails.
  m_folder = QFileInfo(file).absolutePath();
  QString error;
  if (!SavePlaylist(m_playlist->Entries(), file, m_drives.table(), &error)) {
    ShowError(m_catalogue,
              m_catalogue.texts().OwnText("ePlaylistNotWritten", {file}) + QLatin1Char('\n') + error);
    return;
  }
  // A successful save can still be incomplete: a playlist file holds one path per line, so a path
  // containing a line break cannot be stored. With 8 such paths the message gives the count 8 and
  // lists the first 5, each passed through TitleOnOneLine to keep the list readable.
  const QStringList left = PathsPlaylistCannotHold(m_playlist->Entries(), m_drives.table());
  if (!left.isEmpty()) {
    qCWarning(lcGui) << "playlist" << file << ":" << left.size() << "paths with a line break left out";
    QStringList shown;
    for (const QString& path : left.mid(0, 5)) shown << TitleOnOneLine(path);
    ShowError(m_catalogue, m_catalogue.texts().OwnText("ePlaylistPathsLeftOut", {file, int(left.size())}) +
                               QLatin1Char('\n') + shown.join(QLatin1Char('\n')));
  }
}

void PlaylistController::LoadBtnClick() {
  const QStringList files = m_catalogue.dialogs().chooseOpenFiles(
      m_form->LoadBtn->toolTip(), PlaylistsWord + QStringLiteral(" (*.m3u *.m3u8)"), m_folder);
  if (files.isEmpty()) return;
  m_folder = QFileInfo(files.first()).absolutePath();
  LoadPlaylistFiles(files);
}

void PlaylistController::LoadPlaylistFiles(const QStringList& files) {
  // Lets LoadPlaylist ask for the lengths of songs by path. The table is fetched at each call, and
  // without one the answer is an empty hash, so loading works with no table open.
  const SongLengthLookup lengths = [this](const QStringList& paths) {
    SongTable* table = m_catalogue.table();
    return table ? ReadSongLengths(*table, paths) : QHash<QString, QString>();
  };
  for (const QString& file : files) {
    const PlaylistFileRead read = LoadPlaylist(file, m_drives.table(), lengths);
    // Appended before the outcome is looked at, so a file with some unresolved lines still gives
    // its other entries. An unreadable file is reported and the loop goes on to the next one.
    m_playlist->append(read.entries);
    if (read.outcome == PlaylistFileRead::Outcome::Unreadable) {
      ShowError(m_catalogue,
                m_catalogue.texts().OwnText("ePlaylistNotRead", {file}) + QLatin1Char('\n') + read.error);
    } else if (!read.unresolved.isEmpty()) {
      qCWarning(lcGui) << "playlist" << file << ":" << read.unresolved.size() << "lines name no file";
      ShowError(m_catalogue,
                m_catalogue.texts().OwnText("ePlaylistUnresolved", {file, int(read.unresolved.size())}) +
                    QLatin1Char('\n') + read.unresolved.mid(0, 5).join(QLatin1Char('\n')));
    }
  }
  // Done once after the last file, so error messages shown during the loop appear before the total
  // and the buttons are refreshed.
  ShowTotal();
  UpdatePlaylistButtons();
}

void PlaylistController::ShowPlaylistWindow() {
  if (!m_form) return;
  UnrollForOpening(m_form);
  m_form->show();
  // Calling show on a window that is already visible does not bring it to the front; raise does.
  m_form->raise();
}

void PlaylistController::UpdatePlaylistButtons() {
  // Comes first and runs without a form too, so that receivers of playlistButtonsUpdated find the
  // index already in range.
  m_playlist->fixCurrentIndex();
  if (m_form) {
    const bool filled = !m_playlist->isEmpty();
    m_form->VymazOznBtn->setEnabled(m_playlist->markedCount() > 0);
    for (QToolButton* b : {m_form->VymazAllBtn, m_form->InvertBtn, m_form->SaveBtn, m_form->FileExistsBtn})
      b->setEnabled(filled);
    // Loading appends to whatever is there, so it needs no entries and stays possible with an
    // empty playlist.
    m_form->LoadBtn->setEnabled(true);
  }
  updateCommands();
  emit playlistButtonsUpdated();
}

void PlaylistController::updateCommands() {
  // Covers the main menu's actions only. The clear actions of the grid's and the tree's menus get
  // their state from the handlers in setup when those menus are about to show.
  m_commands.setEnabled(m_frame.miVymazPl, !m_playlist->isEmpty());
  m_commands.setEnabled(m_frame.miOdoPlDoWamp, !m_playlist->isEmpty());
}

void PlaylistController::ShowTotal() {
  if (m_form) m_form->LabCelkCas->setText(m_playlist->totalText());
}
