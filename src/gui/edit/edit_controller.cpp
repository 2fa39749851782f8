/*
 * Drives the edit window: keeps it on the grid's current song, saves what it holds and applies a
 * path template to many songs. setup must run before the other methods use m_form. Opening fills
 * the window and shows it, and the show event calls FormShow; there EditCursor starts at the first
 * marked row, or at -1 without marks, and each successful SaveAndNext moves it on until the window
 * closes. Both bulk commands end in applyToSongs, which reads the songs inside the long command,
 * retags them and reports one combined result.
 */
#include "gui/edit/edit_controller.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

#include "browse/song_grid.h"
#include "browse/song_list_model.h"
#include "browse/statement.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "edit/retag.h"
#include "edit/song_saver.h"
#include "gui/core/caption_bar.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/song_browser.h"
#include "gui/core/status_bar.h"
#include "gui/edit/edit_form.h"
#include "settings/message_texts.h"

namespace {

constexpr int kApplyToAll = 34;
constexpr int kApplyToMarked = 35;
constexpr int kNoWayBack = 36;

QString refusalText(const MessageTexts& texts, const SaveResult& result) {
  switch (result.refusal) {
    case SaveRefusal::None:
      return {};
    case SaveRefusal::EmptyLength:
      return texts.OwnText("eEmptyLength");
    case SaveRefusal::BadLength:
      return texts.OwnText("eBadLength", {result.detail});
    case SaveRefusal::BadTrack:
      return texts.OwnText("eBadTrack", {result.detail});
    case SaveRefusal::NoSuchSong:
      return texts.OwnText("eNoSuchSong");
    case SaveRefusal::DatabaseError:
      return texts.OwnText("eSongDatabaseError", {result.detail});
  }
  return {};
}

}  // namespace

EditController::EditController(const JobContext& context, const EditControls& controls, QObject* parent)
    : JobController(context, parent), m_frame(controls) {}

Dialogs& EditController::dialogs() { return m_catalogue.dialogs(); }

void EditController::setup(TEditForm* form) {
  m_form = form;
  m_commands.connect(m_frame.miEditSkl, CommandRegistry::Scope::ChangesData, [this] { miEditSklClick(); });
  m_commands.connect(m_frame.gmiEdit, CommandRegistry::Scope::ChangesData, [this] { miEditSklClick(); });
  // The window saves into the current table: no use of it under a running command.
  m_commands.guard(form);
  connect(&m_browse, &SongBrowser::currentSongShown, this, [this] {
    // Filling a hidden window is skipped, since miEditSklClick fills it before showing.
    if (m_form->isVisible()) FillEditWindow();
  });
  connect(&m_browse, &SongBrowser::listStateChanged, this, &EditController::updateCommands);
  connect(&m_browse, &SongBrowser::gridMenuShowing, this, [this] {
    const ListState state = m_browse.listState();
    m_commands.setEnabled(m_frame.gmiEdit, state.open && state.songCount > 0);
  });
  m_browse.UpdateCommands();
}

void EditController::updateCommands() {
  m_commands.setEnabled(m_frame.miEditSkl, ::UpdateCommands(m_browse.listState()).edit);
}

void EditController::showPanel(const QString& text) {
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, text);
}

void EditController::miEditSklClick() {
  FillEditWindow();
  UnrollForOpening(m_form);
  // show() on a window already visible sends no show event, so FormShow does not run again and
  // EditCursor keeps its place among the marks; only the fields are refilled.
  m_form->show();
  m_form->raise();
  m_form->activateWindow();
}

void EditController::FillEditWindow() {
  const int id = m_browse.currentSongId();
  SongTable* table = m_catalogue.table();
  // With no current song or no open table the window keeps what it last showed.
  if (id < 1 || !table) return;
  EditFields song;
  if (!ReadEditFields(*table, id, song)) {
    qCWarning(lcGui) << "song" << id << "not read for the edit window from" << table->filePath();
    return;
  }
  m_form->fillUnlocked(song, m_browse.currentSongPath());
}

// The target is the grid's current song, not an id kept from filling; the refill on
// currentSongShown in setup keeps the two in step.
SaveResult EditController::saveShownSong() {
  SongTable* table = m_catalogue.table();
  if (!table) return {SaveRefusal::DatabaseError, QStringLiteral("no database is open")};
  EditFields fields = m_form->fields();
  const SaveResult result = ::SaveSong(*table, m_browse.currentSongId(), fields);
  m_form->showFields(fields);  // the defaults show; a refusal keeps what was typed
  return result;
}

bool EditController::SaveSong() {
  const SaveResult result = saveShownSong();
  if (!result.saved()) {
    qCInfo(lcGui) << "song" << m_browse.currentSongId() << "not saved:" << result.detail;
    showPanel(refusalText(m_catalogue.texts(), result));
  }
  return result.saved();
}

void EditController::SaveAndNext() {
  if (!SaveSong()) return;
  // Three marks: FormShow starts at 0, two saves move on to 1 and 2, and the third makes it 3,
  // beyond the last index 2, so the walk ends. Without marks -1 becomes 0, which is beyond the
  // last index -1, and the window closes after one save.
  ++EditCursor;
  const QList<int> marked = m_browse.songList()->markedIds();
  if (EditCursor <= marked.size() - 1) {
    showSong(marked.at(EditCursor));
    return;
  }
  rereadAtSamePosition();
  // Reset before close(), whose close event calls FormClose: with the cursor still past the marks,
  // the list would be read a second time.
  EditCursor = -1;
  m_form->close();
}

// Searches from the first row and fetches a page whenever the loaded rows run out; a fetch that
// adds nothing ends the search, so the loop cannot spin on an unchanged list.
bool EditController::showSong(int id) {
  SongListModel& list = *m_browse.songList();
  for (int row = 0;; ++row) {
    if (row >= list.rowCount()) {
      if (!list.canFetchMore()) return false;
      list.fetchMore();
      if (row >= list.rowCount()) return false;
    }
    if (list.songId(row) == id) {
      QTableView* grid = m_frame.DBGridEh;
      // The first column on screen need not be model column 0 once headers are moved, so
      // logicalIndex turns the visual position into the model's.
      grid->setCurrentIndex(grid->model()->index(row, grid->horizontalHeader()->logicalIndex(0)));
      return true;
    }
  }
}

void EditController::rereadAtSamePosition() {
  QTableView* grid = m_frame.DBGridEh;
  const int row = grid->currentIndex().row();
  grid->setUpdatesEnabled(false);
  m_browse.OpenSongList();
  SongListModel& list = *m_browse.songList();
  while (row >= list.rowCount() && list.canFetchMore()) list.fetchMore();
  // Row 120 of a list that now ends at 90 rows falls back to row 89. An empty list, or no current
  // row before, gives -1 and nothing is selected.
  const int back = qMin(row, list.rowCount() - 1);
  if (back >= 0) grid->setCurrentIndex(grid->model()->index(back, grid->horizontalHeader()->logicalIndex(0)));
  grid->setUpdatesEnabled(true);
}

void EditController::FormShow() {
  m_form->ebSkl->setFocus();
  EditCursor = -1;
  const QList<int> marked = m_browse.songList()->markedIds();
  if (!marked.isEmpty()) {
    EditCursor = 0;
    showSong(marked.first());
  }
}

void EditController::FormClose() {
  // True when the marks have shrunk below the cursor, such as cursor 2 with two marks left; the
  // walk's normal end has already reset it to -1.
  if (EditCursor >= 0 && EditCursor > m_browse.songList()->markedCount() - 1) rereadAtSamePosition();
}

bool EditController::confirmApply(int question) {
  const MessageTexts& texts = m_catalogue.texts();
  return dialogs().askYesNo(
      texts.MessageText(question) + QStringLiteral("\r\n") + texts.MessageText(kNoWayBack),
      texts.InterfaceWords().msgConfirm);
}

void EditController::ApplySelBtnClick() {
  if (!confirmApply(kApplyToMarked)) return;
  // The song shown goes first, as the window holds it; then the marked rows after it.
  m_form->ApplyTemplate();
  const SaveResult shown = saveShownSong();
  const QList<int> marked = m_browse.songList()->markedIds();
  // With marks 7, 9, 12 and the cursor at 0, song 7 has just been handled and 9 and 12 remain. A
  // cursor of -1 makes this mid(0), that is, the whole list of marks.
  const QList<int> rest = marked.mid(EditCursor + 1);
  applyToSongs(
      [this, rest](std::vector<RetagSong>& songs, QString& error) {
        return ReadRetagSongs(*m_catalogue.table(), rest, songs, &error);
      },
      shown.saved() ? 1 : 0, shown.saved() ? QList<SaveResult>() : QList<SaveResult>{shown});
  rereadAtSamePosition();
  EditCursor = -1;
  m_form->close();
}

void EditController::ApplyAllBtnClick() {
  if (!confirmApply(kApplyToAll)) return;
  SongTable* table = m_catalogue.table();
  if (!table) return;
  // The query is put together before the command runs and copied into the lambda, so the tree's
  // node and the sort order count as they are now.
  Statement listed(RetagSelect(*table));
  m_browse.AddNodeFilter(m_frame.Tree->currentItem(), listed);
  listed.addLine(m_browse.SortClause());
  applyToSongs(
      [this, listed](std::vector<RetagSong>& songs, QString& error) {
        return ReadRetagSongs(*m_catalogue.table(), listed, songs, &error);
      },
      0, {});
  m_browse.OpenSongList();
  m_form->close();
}

void EditController::applyToSongs(const std::function<bool(std::vector<RetagSong>&, QString&)>& read,
                                  int alreadySaved, const QList<SaveResult>& alreadyRefused) {
  // The command keeps this table whatever happens to the current one meanwhile.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (!table) return;
  RetagRequest request;
  request.pattern = {m_form->pathTemplate(), m_form->locks(), m_form->caseModes()};
  const EditFields shown = m_form->fields();
  request.keptTitle = shown.title;
  request.keptArtist = shown.artist;
  request.keptAlbum = shown.album;
  request.keptTrack = shown.track;
  request.pathOf = [this](const RetagSong& song) {
    return m_browse.ResolveDrive(song.path, QString::number(song.serial));
  };

  bool wasRead = false;
  QString readError;
  RetagOutcome outcome;
  int total = 0;
  LongCommandDisplay display;
  display.progressText = [this, &total](int done) {
    return m_catalogue.texts().OwnText("eApplyProgress", {done, total});
  };
  // The lambda writes to locals by reference, so run() has to return only after the command has
  // ended; the results are read right below.
  m_runner.run(QStringLiteral("apply"), display, [&](LongCommand& command) {
    std::vector<RetagSong> songs;
    wasRead = read(songs, readError);
    if (!wasRead) return;
    total = int(songs.size());
    outcome = RetagSongs(*table, songs, request, command);
  });
  if (!wasRead) {
    ShowError(m_catalogue, m_catalogue.texts().OwnText("eEditSongsNotRead", {readError}));
    return;
  }
  const int saved = alreadySaved + outcome.updated;
  // The report quotes the first refusal only, so the shown song's own refusal comes ahead of those
  // from the run. One saved before, 40 updated, 2 refused and 3 lost give 41 saved and 5 refused.
  QList<SaveResult> refused = alreadyRefused;
  for (const RetagRefusal& refusal : std::as_const(outcome.refused)) refused << refusal.result;
  // Saved songs that the database did not keep with their batch.
  for (int lost = 0; lost < outcome.lost; ++lost)
    refused << SaveResult{SaveRefusal::DatabaseError, outcome.written.reason};
  const MessageTexts& texts = m_catalogue.texts();
  QString report = refused.isEmpty()
                       ? texts.OwnText("eApplied", {saved})
                       : texts.OwnText("eAppliedWithRefusals",
                                       {saved, int(refused.size()), refusalText(texts, refused.first())});
  if (outcome.aborted) report += QLatin1Char(' ') + texts.OwnText("eApplyStopped");
  qCInfo(lcGui) << "applied to" << saved << "songs," << refused.size() << "refused";
  m_frame.SBar->showResult(report);
  // One dialog at most: when written.ended is set, the error below already carries the report.
  if (!refused.isEmpty() && !outcome.written.ended)
    dialogs().showMessage(report, m_catalogue.texts().InterfaceWords().msgWarning, Dialogs::Icon::Warning);
  if (outcome.written.ended)
    ShowError(m_catalogue, report + QLatin1Char('\n') +
                               m_catalogue.texts().OwnText("eNotCommitted", {outcome.written.endReason}));
}
