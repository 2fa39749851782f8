#pragma once

#include <QMainWindow>
#include <memory>

#include "core/program_paths.h"
#include "gui/core/main_frame.h"
#include "gui/desktop/given_files.h"

class BrowseController;
class Catalogue;
class CommandRegistry;
class ConvertController;
class CopyController;
class CurrentDrives;
class DatabaseController;
class Dialogs;
class EditController;
class ImportController;
class LanguageController;
class ListingController;
class PlayerController;
class TreeEditController;
class LongCommandRunner;
class PlaylistController;
class PlaylistWindowPlayer;
class QtDialogs;
class SettingsController;
class TAdresarForm;
class TEditForm;
class TNewDbForm;
class TPlaylistForm;
class TSaveForm;
class TSearchForm;
class TSettingsForm;
class TWaitForm;
class TWaitProgrForm;
class TcielAdrForm;
class DiskUpdateController;
class DuplicatesController;

// The main window: it builds its frame (TMainFrame), owns the shared state (Catalogue)
// and composes the controllers that carry the commands, each on the controls of its job.
// Its controls are private; tests find them by objectName.
class TMainForm : public QMainWindow, public GivenFilesReceiver {
  Q_OBJECT

 public:
  // The windows besides the main one, created by CreateOtherWindows() and owned here.
  struct OtherWindows {
    TNewDbForm* NewDbForm = nullptr;
    TWaitForm* WaitForm = nullptr;
    TSearchForm* SearchForm = nullptr;
    TEditForm* EditForm = nullptr;
    TAdresarForm* AdresarForm = nullptr;
    TSaveForm* SaveForm = nullptr;
    TPlaylistForm* PlaylistForm = nullptr;
    TSettingsForm* SettingsForm = nullptr;
    TWaitProgrForm* WaitProgrForm = nullptr;
    TcielAdrForm* cielAdrForm = nullptr;
  };

  // `dialogs` replaces the message boxes and file dialogs (tests); when null the window
  // uses the real ones. The window does not own a given `dialogs`.
  explicit TMainForm(const ProgramPaths& paths, Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Program entry step 3: the other ten windows, in their fixed order, all hidden; then
  // every controller wires its commands.
  void CreateOtherWindows();
  // Program entry step 4, after CreateOtherWindows(): the settings file's values go into
  // the windows. Every close of the main window saves them again.
  void LoadSettings();

  // Files given from outside (a file manager, the command line): playlists are loaded
  // into the playlist, whose window then shows; songs go through the import of "Načítaj
  // skladby", into the only database when none is selected.
  void OpenPlaylistFiles(const QStringList& files) override;
  void ImportSongFiles(const QStringList& files) override;

  Catalogue& catalogue() override { return *m_catalogue; }
  Dialogs& dialogs();
  const ProgramPaths& paths() const { return m_paths; }
  const OtherWindows& windows() const { return m_windows; }

  BrowseController& browse() { return *m_browse; }
  DatabaseController& databases() { return *m_databases; }
  ImportController& imports() { return *m_imports; }
  EditController& edits() { return *m_edits; }
  ListingController& listings() { return *m_listings; }
  LanguageController& languages() { return *m_languages; }
  PlaylistController& playlists() { return *m_playlists; }
  SettingsController& settings() { return *m_settings; }
  ConvertController& converts() { return *m_converts; }
  PlayerController& players() { return *m_players; }
  TreeEditController& treeEdits() { return *m_treeEdits; }
  CopyController& copies() { return *m_copies; }
  PlaylistWindowPlayer& playlistPlayer() { return *m_playlistPlayer; }
  LongCommandRunner& runner() override { return *m_runner; }
  CommandRegistry& commands() { return *m_commands; }

 signals:
  // The application was switched to or from (also at the first show): the database
  // list is to be read again.
  void applicationActivationChanged();
  // The main window is closing: the settings are to be saved. While a long command runs
  // the close waits for its end (and asks it to stop).
  void closing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void FormDestroy();
  void WMActivateApp(Qt::ApplicationState state);
  void setupCommands();
  void registerWindowTexts();
  void connectSettingsParts();
  QList<QWidget*> otherWindows() const;

  ProgramPaths m_paths;
  TMainFrame m_frame;
  OtherWindows m_windows;
  std::unique_ptr<QtDialogs> m_ownDialogs;
  std::unique_ptr<Catalogue> m_catalogue;
  std::unique_ptr<CurrentDrives> m_drives;
  CommandRegistry* m_commands = nullptr;
  LongCommandRunner* m_runner = nullptr;
  BrowseController* m_browse = nullptr;
  DatabaseController* m_databases = nullptr;
  ImportController* m_imports = nullptr;
  EditController* m_edits = nullptr;
  ListingController* m_listings = nullptr;
  LanguageController* m_languages = nullptr;
  PlaylistController* m_playlists = nullptr;
  SettingsController* m_settings = nullptr;
  ConvertController* m_converts = nullptr;
  PlayerController* m_players = nullptr;
  TreeEditController* m_treeEdits = nullptr;
  CopyController* m_copies = nullptr;
  PlaylistWindowPlayer* m_playlistPlayer = nullptr;
  DiskUpdateController* m_diskUpdates = nullptr;
  DuplicatesController* m_duplicates = nullptr;
  bool m_shownOnce = false;
  bool m_wasActive = false;
  bool m_closed = false;  // closing() was sent for this showing
};
