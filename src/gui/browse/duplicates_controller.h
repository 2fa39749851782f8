#pragma once

#include "gui/core/job_controller.h"

class BrowseController;
enum class DuplicateMode;
class QAction;
class TStatusBar;

// The main window's controls that the search for songs kept twice works on.
struct DuplicatesControls {
  TStatusBar* SBar = nullptr;
  QAction* miDuplSkl = nullptr;
  QAction* miDuplSub = nullptr;
};

// "Skladby uložené viackrát" and "Rovnaké súbory (veľkosť a dĺžka)": two check items of
// the database menu. Checking one finds the groups of the whole current database (a long
// command) and turns the song list into their filter: group by group, sorted by artist
// and title; the tree's levels and totals follow it. Unchecking it, or leaving the
// database, shows every song again.
class DuplicatesController : public JobController {
  Q_OBJECT

 public:
  // `browse` is the browsing itself (the context gives it as SongBrowser).
  DuplicatesController(const JobContext& context, const DuplicatesControls& controls,
                       BrowseController& browse, QObject* parent = nullptr);

  // Call after the browsing is set up: the commands follow its song list.
  void setup();

  void miDuplSklClick();
  void miDuplSubClick();

 private:
  // This job's part of the main window's frame.
  const DuplicatesControls m_frame;

  void toggle(QAction* item, DuplicateMode mode);
  void show(DuplicateMode mode);
  // Back to every song; the list opens again when `reopen`.
  void hide(bool reopen);
  void showPanel(const QString& text);
  void updateStates();

  BrowseController& m_browse;  // the tree and the list of this folder, hiding the context's
};
