#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <vector>

#include "gui/core/job_controller.h"

class Catalogue;
class CommandRegistry;
class Dialogs;
class LongCommandRunner;
class QAction;
class QTableView;
class QTreeWidget;
struct RetagOutcome;
struct RetagRequest;
struct RetagSong;
struct SaveResult;
class SongBrowser;
class TEditForm;
class TStatusBar;

// The main window's controls that the editing works on: its two commands, the tree and
// the grid it follows, the status bar.
struct EditControls {
  QAction* miEditSkl = nullptr;
  QTreeWidget* Tree = nullptr;
  QTableView* DBGridEh = nullptr;
  TStatusBar* SBar = nullptr;
  QAction* gmiEdit = nullptr;
};

// Editing songs: "Editovanie..." (menu, F2, toolbar, the grid's pop-up menu) shows the
// edit window on the grid's current song; the window saves it and walks the marked rows
// (EditCursor), and applies path templates to many songs as a long command. Works on
// the main window's grid and status bar through the browse controller.
class EditController : public JobController {
  Q_OBJECT

 public:
  EditController(const JobContext& context, const EditControls& controls, QObject* parent = nullptr);

  // Wires the commands to the window `form`.
  void setup(TEditForm* form);
  Dialogs& dialogs();
  Catalogue& catalogue() { return m_catalogue; }

  // Index in the grid's list of marks of the marked row being edited; -1 when the window
  // does not walk the marked rows.
  int editCursor() const { return EditCursor; }

  void miEditSklClick();
  // Copies the grid's current song into the window (its unlocked fields, the length and
  // the path), as the table holds it now.
  void FillEditWindow();
  // Writes the window's fields into the current song. A refusal says why in status panel
  // 6 and leaves the window as the user typed it; answers whether the song was saved.
  bool SaveSong();
  // "Ulož": saves, then shows the next marked row, or re-reads the list at the same
  // position and closes the window after the last one. A refused save stays on its song.
  void SaveAndNext();
  void FormShow();
  void FormClose();
  // "Aplikuj na označené" and "Aplikuj na všetky": ask, then apply the template to every
  // song and save it, as a long command; refusals are counted and reported at the end.
  void ApplySelBtnClick();
  void ApplyAllBtnClick();

 private:
  // This job's part of the main window's frame.
  const EditControls m_frame;

  // "Editovanie..." follows the song list.
  void updateCommands();
  // Moves the grid's current row to the song with this id, reading further pages of the
  // list as needed; false when the list does not hold it.
  SaveResult saveShownSong();
  bool showSong(int id);
  void rereadAtSamePosition();
  // Applies to `songs` (read inside the long command) with the window's locks, kept
  // texts and formats; reports the outcome.
  void applyToSongs(const std::function<bool(std::vector<RetagSong>&, QString&)>& read, int alreadySaved,
                    const QList<SaveResult>& alreadyRefused);
  bool confirmApply(int question);
  void showPanel(const QString& text);

  TEditForm* m_form = nullptr;
  int EditCursor = -1;
};
