#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Settings;

// The user's choices kept between runs, as typed values: every key of the settings file
// but [ListSettings] (listing/list_settings.h) and [Drives] (import/drive_mapping.h).
// readProgramSettings() fills it once at start-up; the main window applies it to its
// controls and collects it back from them before writeProgramSettings().
//
// Windows that are not part of the main window keep their own values here, in the one
// ProgramSettings of a run (SettingsController::values(), gui/settings), and update them
// whenever their state changes; the close then writes what they hold:
//   playlist window     playlistWindow (ToolWindowPlace), playlistVisible,
//                       options.playlistNumbers, options.autoOpenPlaylist,
//                       options.onlyExistingFiles (the playlist's commands read the last
//                       two here whenever songs are added)
//   player control      options.timeElapsed, options.useWinamp, options.winampPath,
//                       options.repeat, options.playerPriority: handed to the player when
//                       the settings load; at the close the check marks of miCasUbehnuty,
//                       miHrajWamp and the repeat items are kept, and the player gives
//                       its outside player's path
//   preferences dialog  options.showWindows, options.noMiniWindows, options.grayedButtons,
//                       options.flatButtons, options.autoFitColumns, options.gridIndicator,
//                       options.cdDrive
//   caption buttons     editWindow/searchWindow/playlistWindow .onTop and .mini
//   language files      languageFileName (the key as stored, relative to the program
//                       folder); SettingsController::LanguageFile() is the full path
struct ProgramSettings {
  // A grid column as stored: its field, sort marker (0 none, 1 descending, 2 ascending)
  // and width in pixels; width 0 means "the default width of this field".
  struct Column {
    QString field;
    int sort = 0;
    int width = 0;
  };

  struct MainWindow {
    int state = 0;  // 0 normal, 1 minimised, 2 maximised
    int width = 632;
    int height = 401;
    int left = 50;
    int top = 50;
    int treeWidth = 185;
    // One per grid column, left to right (readProgramSettings always gives every one).
    QList<Column> columns;
  };

  // [Settings]
  struct Options {
    bool timeElapsed = true;
    bool playlistNumbers = true;
    bool useWinamp = false;
    bool autoFitColumns = false;
    bool onlyExistingDisks = false;
    bool showWindows = false;
    bool noMiniWindows = true;
    bool grayedButtons = true;
    bool flatButtons = true;
    bool autoOpenPlaylist = true;
    bool gridIndicator = false;
    bool onlyExistingFiles = true;
    QString cdDrive = QStringLiteral("?");
    int playerPriority = 3;  // 0 idle .. 6 time critical
    int repeat = 0;          // 0 none, 1 the playlist, 2 one song
    QString winampPath;
  };

  // [EditWindow], [SearchWindow], [PlaylistWindow]. An edge the file does not give is
  // empty: the window keeps the place it has (a window never placed is shown over the
  // main window), and then it is not written either.
  struct ToolWindowPlace {
    std::optional<int> left;
    std::optional<int> top;
    int onTop = 1;
    int mini = 0;
    bool visible = false;
  };

  QString languageFileName = QStringLiteral("lang\\english.lng");
  MainWindow mainWindow;
  Options options;
  ToolWindowPlace editWindow;
  QString editTemplate;       // Format
  QStringList editTemplates;  // f0 .. f9, the empty ones left out
  // The file holds Format or one of f0 .. f9; when it holds none, the edit window keeps
  // the templates it starts with.
  bool editTemplatesStored = false;
  ToolWindowPlace searchWindow;
  ToolWindowPlace playlistWindow;
  bool playlistVisible = true;  // PlaylistVisible

  static constexpr int kTemplateKeys = 10;
};

// Every key that the file holds, with the defaults above for the rest. Stored grid
// columns are checked against `gridFields` (the fields a grid column may show, in their
// design order): a name that is none of them or that an earlier column already took, a
// sort marker outside 0..2 and a width below 1 are left out, and the columns are filled
// up with the unused fields in design order. State outside 0..2 counts as 0.
ProgramSettings readProgramSettings(const Settings& settings, const QStringList& gridFields);

// Writes [Language], [MainWindow] and [Settings], every key in its section's order;
// Width, Height, Left and Top only while the main window's state is normal.
void writeProgramSettings(Settings& settings, const ProgramSettings& values);
// Writes [EditWindow], [SearchWindow] and [PlaylistWindow], which come after the listing's
// [ListSettings] in the file. Neither function replaces the file by itself when the
// caller holds a Settings::Batch around the whole save, as the main window does.
void writeToolWindowSettings(Settings& settings, const ProgramSettings& values);
