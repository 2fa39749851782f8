#pragma once

#include <QObject>
#include <QString>

class Catalogue;
class CommandRegistry;
class CurrentDrives;
class QMainWindow;
class SongBrowser;
class QAction;
class QToolButton;
class QTreeWidget;

// The main window's controls that the databases' commands work on.
struct DatabaseControls {
  QAction* miAktCD = nullptr;
  QAction* miNovaDB = nullptr;
  QAction* miVyprDb = nullptr;
  QAction* miIbaExiDisky = nullptr;
  QToolButton* bbOnlyExistDisks = nullptr;
  QTreeWidget* Tree = nullptr;
};

// The commands on the set of databases and on the drives: a new database, emptying
// one, the tree's database level, and the drive list with "Aktualizuj vložené CD" and
// "Iba existujúce disky".
class DatabaseController : public QObject {
  Q_OBJECT

 public:
  DatabaseController(QMainWindow& window, const DatabaseControls& controls, Catalogue& catalogue,
                     CurrentDrives& drives, CommandRegistry& commands, SongBrowser& browse,
                     QObject* parent = nullptr);

  void setup();

  // Brings the tree's database nodes into line with the data folder.
  void RefreshDatabaseList();
  // With no node selected and one database in the tree, selects that database.
  void SelectOnlyDatabase();
  void miNovaDBClick();
  // The name prompt with `proposed` in its field until a database is made or the prompt
  // is cancelled; the new database becomes current with its node selected. False when
  // cancelled.
  bool NewDatabase(const QString& proposed = {});
  void miVyprDbClick();
  void miAktCDClick();
  // Runs when miIbaExiDisky has been triggered, which has inverted its check mark.
  void miIbaExiDiskyClick();

 private:
  // "Vyprázdni databázu" follows the song list and the selected node.
  void updateCommands();

  QMainWindow& m_window;
  const DatabaseControls m_frame;
  Catalogue& m_catalogue;
  CurrentDrives& m_drives;
  CommandRegistry& m_commands;
  SongBrowser& m_browse;
};
