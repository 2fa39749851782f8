#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "settings/program_settings.h"

class GridAutoFit;
class QWidget;
class TMainForm;
class ToolbarLooks;
struct TMainFrame;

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
  SettingsController(TMainForm& window, TMainFrame& frame, QObject* parent = nullptr);
  ~SettingsController() override;

  // Program entry step 4. A language file named but missing is reported with the one
  // text no language can change; a settings file that cannot be written is logged, and
  // the program then runs on without keeping its settings.
  void LoadSettings();
  // Writes every key; false (shown as "Unable to write to <file>") when the file could
  // not be replaced. A file found read-only at start is left alone.
  bool SaveSettings();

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

  TMainForm& m_window;
  TMainFrame& m_frame;
  ProgramSettings m_values;
  std::unique_ptr<ToolbarLooks> m_toolbarLooks;
  GridAutoFit* m_autoFit = nullptr;
  bool m_readOnly = false;
};
