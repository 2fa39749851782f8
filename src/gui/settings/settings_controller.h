#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

#include "core/program_paths.h"
#include "settings/program_settings.h"

class GridAutoFit;
class PlaybackController;
class Catalogue;
class QAction;
class QFrame;
class QMainWindow;
class QSplitter;
class QTableView;
class QWidget;
class ToolbarLooks;

// The main window's controls whose state the settings file keeps: the toolbar panel
// (its looks), the splitter, the grid (automatic widths) and the checked options of the
// playback and settings menus.
struct SettingsControls {
  QAction* miPlaylist = nullptr;
  QAction* miCasUbehnuty = nullptr;
  QAction* miCasZostvajuci = nullptr;
  QAction* miNeopPlist = nullptr;
  QAction* miOpakSkl = nullptr;
  QAction* miOpakPlist = nullptr;
  QAction* miCislaPlist = nullptr;
  QAction* miIbaExiDisky = nullptr;
  QAction* miHrajWamp = nullptr;
  QFrame* Panel1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QTableView* DBGridEh = nullptr;
};

// The settings file at start-up and at close: LoadSettings() reads it once (after every
// window exists) and applies it to the main window, the grid, the menu's options and the
// tool windows; SaveSettings() collects their state and writes every key in one
// replacement of the file. The main window creates it and runs SaveSettings() whenever
// it closes.
//
// values() holds every kept choice for the whole run, also those of windows that apply
// them by themselves (see ProgramSettings for which member belongs to which window): such
// a window reads its values when it is set up and writes them back whenever they change.
class SettingsController : public QObject {
  Q_OBJECT

 public:
  // What the settings and the preferences reach of the other jobs, given by the main
  // window before LoadSettings(); each job applies and collects its own state. The
  // grid's columns and indicator:
  struct Parts {
    std::function<void(const QList<ProgramSettings::Column>&)> applyGridColumns;
    std::function<QList<ProgramSettings::Column>()> gridColumns;
    std::function<void(bool)> setGridIndicator;
    // The player: its kept options, the engine the preferences choose, and the message
    // shown when the outside player cannot be used.
    PlaybackController* player = nullptr;
    std::function<void(const ProgramSettings::Options&)> applyPlayer;
    std::function<void(ProgramSettings::Options&)> collectPlayer;
    std::function<bool(bool)> chooseEngine;
    std::function<QString()> engineMissingText;
    // The listing window's keys, written in the same replacement of the file.
    std::function<void()> saveListing;
    // The tool windows whose place the file keeps; the edit window also keeps its path
    // templates, places itself and opens by its command.
    QWidget* editWindow = nullptr;
    QWidget* searchWindow = nullptr;
    QWidget* playlistWindow = nullptr;
    std::function<void(const QPoint&)> placeEditWindow;
    std::function<void(const QString&, const QStringList&)> setEditTemplates;
    std::function<std::pair<QString, QStringList>()> editTemplates;
    std::function<void()> openEditWindow;
  };

  SettingsController(QMainWindow& window, const SettingsControls& controls, Catalogue& catalogue,
                     const ProgramPaths& paths, QObject* parent = nullptr);
  ~SettingsController() override;

  // Program entry step 4. A language file named but missing is reported with the one
  // text no language can change; a settings file that cannot be written is logged, and
  // the program then runs on without keeping its settings.
  void LoadSettings();
  // Writes every key; false (shown as "Unable to write to <file>") when the file could
  // not be replaced. A file found read-only at start is left alone.
  bool SaveSettings();

  void setParts(Parts parts) { m_parts = std::move(parts); }
  const Parts& parts() const { return m_parts; }

  ProgramSettings& values() { return m_values; }
  const ProgramSettings& values() const { return m_values; }

  // The options whose effect lies on the main window: the toolbar's looks and the grid's
  // automatic column widths. Each keeps its value in values() for the close. Switching
  // flat buttons off leaves the grey option as it is; it shows again with flat buttons.
  void SetFlatButtons(bool on);
  void SetGrayedButtons(bool on);
  void SetAutoFitColumns(bool on);

 signals:
  // LoadSettings found the language file (full path, also in Catalogue::LanguageFile):
  // the language is to be loaded from it now, before the windows take their places.
  void languageFileFound(const QString& path);

 private:
  void applyLanguage();
  void applyMainWindow();
  void applyGridColumns();
  void applyOptions();
  void applyToolWindows();
  void placeToolWindow(QWidget* window, const ProgramSettings::ToolWindowPlace& place);
  void collect();
  void collectToolWindow(const QWidget* window, ProgramSettings::ToolWindowPlace& place) const;

  QMainWindow& m_window;
  const SettingsControls m_frame;
  Catalogue& m_catalogue;
  ProgramPaths m_paths;
  ProgramSettings m_values;
  Parts m_parts;
  std::unique_ptr<ToolbarLooks> m_toolbarLooks;
  GridAutoFit* m_autoFit = nullptr;
  bool m_readOnly = false;
};
