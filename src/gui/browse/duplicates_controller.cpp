/*
 * Finds songs kept more than once and switches the song list between these groups and all songs. A
 * menu click goes through toggle to show or hide; show searches and stores the groups inside a
 * long command, then reads the outcome and reopens the list. The list must be closed whenever the
 * stored groups change, and the check marks have to agree with the browsing's own duplicates flag.
 */
#include "gui/browse/duplicates_controller.h"

#include <QAction>

#include "browse/duplicate_songs.h"
#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/long_command.h"
#include "core/off_thread.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/status_bar.h"
#include "settings/message_texts.h"

DuplicatesController::DuplicatesController(const JobContext& context, const DuplicatesControls& controls,
                                           BrowseController& browse, QObject* parent)
    : JobController(context, parent), m_frame(controls), m_browse(browse) {}

void DuplicatesController::setup() {
  m_commands.connect(m_frame.miDuplSkl, CommandRegistry::Scope::ChangesData, [this] { miDuplSklClick(); });
  m_commands.connect(m_frame.miDuplSub, CommandRegistry::Scope::ChangesData, [this] { miDuplSubClick(); });
  // The groups live on the connection: they go with it.
  connect(&m_catalogue, &Catalogue::tableClosing, this, [this] { hide(false); });
  connect(&m_browse, &SongBrowser::listStateChanged, this, &DuplicatesController::updateStates);
  updateStates();
}

// The song list may not exist yet; that counts as closed and disables both items.
void DuplicatesController::updateStates() {
  const bool open = m_browse.songList() && m_browse.songList()->isOpen();
  m_commands.setEnabled(m_frame.miDuplSkl, open);
  m_commands.setEnabled(m_frame.miDuplSub, open);
}

void DuplicatesController::showPanel(const QString& text) {
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, text);
}

void DuplicatesController::miDuplSklClick() { toggle(m_frame.miDuplSkl, DuplicateMode::Tags); }
void DuplicatesController::miDuplSubClick() { toggle(m_frame.miDuplSub, DuplicateMode::Size); }

void DuplicatesController::toggle(QAction* item, DuplicateMode mode) {
  // The item's check mark has changed already: it says what the user asked for.
  if (item->isChecked())
    show(mode);
  else
    hide(true);
}

// Runs the search for one mode. Outcomes are only recorded inside the command and acted on after
// it ends, in the order search error, stop, nothing found, store error, success.
void DuplicatesController::show(DuplicateMode mode) {
  QAction* chosen = mode == DuplicateMode::Tags ? m_frame.miDuplSkl : m_frame.miDuplSub;
  QAction* other = mode == DuplicateMode::Tags ? m_frame.miDuplSub : m_frame.miDuplSkl;
  other->setChecked(false);
  chosen->setChecked(false);  // checked again only once the groups are shown
  // The shared pointer keeps the table alive through the long command, even if the catalogue lets
  // go of it meanwhile.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (!table) return;
  const MessageTexts& texts = m_catalogue.texts();
  DuplicateSearch search;
  int groupCount = 0;
  QString storeError;
  LongCommandDisplay display;
  display.waitText = texts.OwnText("wDuplicates");
  m_runner.run(QStringLiteral("songs kept more than once"), display, [&](LongCommand& command) {
    // Every song of the database: the tree's node then narrows what the list shows.
    const NodePath database{{NodeKind::Database, QStringLiteral("songs")}};
    // The callback keeps the window responsive, and its result tells the search to stop once the
    // user has aborted.
    search = FindDuplicateSongs(*table, database, FilterOptions(), mode, [&command] {
      command.keepAlive(true);
      return command.aborted();
    });
    // groupCount stays 0 here, and the checks after the command tell the three cases apart.
    if (!search.ok() || search.stopped || search.groups.isEmpty()) return;
    // The list lets go of its statement before the groups it reads change.
    m_browse.songList()->close();
    if (!StoreDuplicateGroups(*table, search.groups, &storeError, [&command] { command.keepAlive(); }) &&
        storeError.isEmpty())
      storeError = table->lastError();
    // The table holds them now. Freeing the texts of a million songs takes a while too.
    groupCount = int(search.groups.size());
    QList<DuplicateGroup> kept;
    kept.swap(search.groups);
    RunOffThread(command, [&kept](std::atomic<int>&) { kept = QList<DuplicateGroup>(); }, {});
  });
  if (!search.error.isEmpty()) {
    ShowError(m_catalogue, texts.OwnText("eDuplicatesFailed", {search.error}));
    return;
  }
  if (search.stopped) return;
  if (groupCount == 0) {
    // Leaves a duplicates view that the other mode may have left on, and reopens the list with all
    // songs.
    hide(true);
    showPanel(texts.OwnText("eDuplicatesNone"));
    return;
  }
  // The list was closed before storing, so hide must reopen it here even if no duplicates were
  // being shown.
  if (!storeError.isEmpty()) {
    ShowError(m_catalogue, texts.OwnText("eDuplicatesFailed", {storeError}));
    hide(true);
    return;
  }
  if (table.get() != m_catalogue.table()) return;  // the database changed meanwhile
  chosen->setChecked(true);
  // The flag is set before the list opens, because the filter options are read from it at that
  // moment.
  m_browse.setShowDuplicates(true);
  m_browse.OpenSongList();
  showPanel(texts.OwnText("eDuplicatesFound", {groupCount}));
}

// With reopen false the database is closing: only the marks and the flag are reset, and neither
// the table nor the list is touched.
void DuplicatesController::hide(bool reopen) {
  m_frame.miDuplSkl->setChecked(false);
  m_frame.miDuplSub->setChecked(false);
  // Nothing to drop, but the list may still have been closed by a failed store.
  if (!m_browse.showsDuplicates()) {
    if (reopen) m_browse.OpenSongList();
    return;
  }
  m_browse.setShowDuplicates(false);
  if (SongTable* table = m_catalogue.table(); table && reopen) {
    // As in show, the list lets go of its statement before the groups it reads are dropped.
    m_browse.songList()->close();
    DropDuplicateGroups(*table);
  }
  if (reopen) m_browse.OpenSongList();
}
