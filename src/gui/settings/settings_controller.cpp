/*
 * Carries the program's settings between the settings file and the windows. LoadSettings reads
 * them into m_values and applies them step by step, and SaveSettings collects the present state
 * into the same m_values and writes it out. Values that collect does not read from a widget, such
 * as the look of the buttons, stay current because their setters change m_values too. Other parts
 * of the program take part through the functions and windows in m_parts, several of which may be
 * unset.
 */
#include "gui/settings/settings_controller.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <tuple>

#include "browse/grid_design.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "gui/core/caption_bar.h"
#include "gui/core/command_boundary.h"
#include "gui/core/grid_auto_fit.h"
#include "gui/core/gui_log.h"
#include "gui/core/toolbar_looks.h"
#include "gui/settings/caption_settings.h"
#include "settings/cd_drive_letter.h"
#include "settings/window_on_screen.h"

namespace {

const QString kLanguageFolder = QStringLiteral("lang");

QStringList gridFields() {
  QStringList fields;
  for (const GridDesignColumn& column : GridDesignColumns()) fields << column.field;
  return fields;
}

// The primary screen's area stands first when there is one, and the loop then leaves it out so
// that it is not listed twice.
QList<QRect> freeScreenAreas() {
  QList<QRect> areas;
  if (const QScreen* primary = QGuiApplication::primaryScreen()) areas << primary->availableGeometry();
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) areas << screen->availableGeometry();
  return areas;
}

// Minimized is tested first because a window can carry both flags when it was maximized before.
// The codes are those applyMainWindow reads: 1 minimized, 2 maximized, 0 for the rest.
int windowStateCode(Qt::WindowStates state) {
  if (state & Qt::WindowMinimized) return 1;
  if (state & Qt::WindowMaximized) return 2;
  return 0;
}

}  // namespace

SettingsController::SettingsController(QMainWindow& window, const SettingsControls& controls,
                                       Catalogue& catalogue, const ProgramPaths& paths, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_frame(controls),
      m_catalogue(catalogue),
      m_paths(paths),
      m_toolbarLooks(std::make_unique<ToolbarLooks>(controls.Panel1)),
      m_autoFit(new GridAutoFit(controls.DBGridEh)) {}

// Defined here, where ToolbarLooks is a complete type, as the unique_ptr needs in order to delete
// it.
SettingsController::~SettingsController() = default;

// This setter and the two below change the stored value and the look together. collect does not
// ask the toolbar or the grid for these values, so a look changed by another way would not be
// saved.
void SettingsController::SetFlatButtons(bool on) {
  m_values.options.flatButtons = on;
  m_toolbarLooks->SetFlatButtons(on);
}

void SettingsController::SetGrayedButtons(bool on) {
  m_values.options.grayedButtons = on;
  m_toolbarLooks->SetGrayedButtons(on);
}

void SettingsController::SetAutoFitColumns(bool on) {
  m_values.options.autoFitColumns = on;
  m_autoFit->setOn(on);
}

void SettingsController::LoadSettings() {
  Settings& settings = m_catalogue.settings();
  m_values = readProgramSettings(settings, gridFields());
  // A file that does not exist yet does not count as read-only, so a first run can still create
  // it.
  m_readOnly = QFileInfo::exists(settings.path()) && !settings.canWrite();
  if (m_readOnly)
    qCWarning(lcGui) << "the settings file" << settings.path()
                     << "cannot be written: changes made in this run will not be kept";
  // The tool windows come last because they may open during that step, when the language, the main
  // window and the options are already in place.
  applyLanguage();
  applyMainWindow();
  applyGridColumns();
  applyOptions();
  applyToolWindows();
  qCInfo(lcGui) << "settings loaded from" << settings.path();
}

void SettingsController::applyLanguage() {
  Catalogue& catalogue = m_catalogue;
  // Cleared first, so that an empty name in the settings leaves no file from an earlier load.
  catalogue.LanguageFile.clear();
  if (m_values.languageFileName.isEmpty()) return;  // the built-in Slovak texts stay
  QString relative = m_values.languageFileName;
  // The name is stored with a backslash: "lang\english.txt" becomes "lang/english.txt" and is then
  // looked up under the share folder.
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  catalogue.LanguageFile = QDir(m_paths.shareFolder).filePath(relative);
  if (QFileInfo(catalogue.LanguageFile).isFile()) {
    emit languageFileFound(catalogue.LanguageFile);
  } else {
    // LanguageFile keeps the path that was not found, so the next save writes the same name back
    // and the user's choice is not lost.
    qCWarning(lcGui) << "language file" << catalogue.LanguageFile << "not found";
    catalogue.dialogs().showMessage(QStringLiteral("Unable to find localization file!"),
                                    QStringLiteral("Error!"), Dialogs::Icon::Error);
  }
}

void SettingsController::applyMainWindow() {
  const ProgramSettings::MainWindow& kept = m_values.mainWindow;
  // The stored size is raised to the window's minimum before the placing, because the rectangle
  // below takes the size from the window.
  m_window.resize(qMax(kept.width, m_window.minimumWidth()), qMax(kept.height, m_window.minimumHeight()));
  const QRect frame(QPoint(kept.left, kept.top), m_window.size());
  m_window.move(WindowPlaceOnScreens(frame, freeScreenAreas()));
  // The state is set after the size and place, so that leaving the maximized state brings back the
  // stored normal geometry.
  if (kept.state == 1) m_window.setWindowState(Qt::WindowMinimized);
  if (kept.state == 2) m_window.setWindowState(Qt::WindowMaximized);
  // Both widths are at least 1, because a splitter hides a pane of size 0. A tree of 200 in a
  // window of 800 gives 200 and 600.
  const int treeWidth = qMax(kept.treeWidth, 1);
  m_frame.Splitter1->setSizes({treeWidth, qMax(m_window.width() - treeWidth, 1)});
}

void SettingsController::applyGridColumns() {
  if (m_parts.applyGridColumns) m_parts.applyGridColumns(m_values.mainWindow.columns);
}

void SettingsController::applyOptions() {
  const ProgramSettings::Options& kept = m_values.options;
  m_frame.miCislaPlist->setChecked(kept.playlistNumbers);
  (kept.timeElapsed ? m_frame.miCasUbehnuty : m_frame.miCasZostvajuci)->setChecked(true);
  m_frame.miHrajWamp->setChecked(kept.useWinamp);
  // Code 1 checks miOpakPlist, 2 checks miOpakSkl, and any other number falls to miNeopPlist.
  // collect turns the checked action back into the same codes.
  QAction* repeat = kept.repeat == 1   ? m_frame.miOpakPlist
                    : kept.repeat == 2 ? m_frame.miOpakSkl
                                       : m_frame.miNeopPlist;
  repeat->setChecked(true);
  m_frame.miIbaExiDisky->setChecked(kept.onlyExistingDisks);
  if (m_parts.setGridIndicator) m_parts.setGridIndicator(kept.gridIndicator);
  m_catalogue.setCDDriveLetter(CdDriveLetterOf(kept.cdDrive));
  // Grey pictures only with flat buttons, as the preferences offer them.
  SetFlatButtons(kept.flatButtons);
  // Both values have to be on. With flat buttons off and grey ones stored as on, the setter gets
  // false and also stores it, so the next save writes grey as off.
  SetGrayedButtons(kept.flatButtons && kept.grayedButtons);
  SetAutoFitColumns(kept.autoFitColumns);
  // Comes after the setters, so the player's part receives the options as they were finally
  // applied.
  if (m_parts.applyPlayer) m_parts.applyPlayer(kept);
}

// Each window gets its place and caption settings before it may open, so it does not appear
// somewhere else first. A null window is skipped.
void SettingsController::applyToolWindows() {
  const bool reopen = m_values.options.showWindows;
  if (QWidget* edit = m_parts.editWindow) {
    placeToolWindow(edit, m_values.editWindow);
    ApplyCaptionSettings(edit, m_values.editWindow);
    // Without stored templates the edit window keeps the ones it has. The edit functions in
    // m_parts are called without a test, so whoever sets editWindow has to set them too.
    if (m_values.editTemplatesStored) m_parts.setEditTemplates(m_values.editTemplate, m_values.editTemplates);
    // The commands that open the two windows wait for a database; their windows open
    // without one.
    if (reopen && m_values.editWindow.visible) m_parts.openEditWindow();
  }
  if (QWidget* search = m_parts.searchWindow) {
    placeToolWindow(search, m_values.searchWindow);
    ApplyCaptionSettings(search, m_values.searchWindow);
    if (reopen && m_values.searchWindow.visible) {
      UnrollForOpening(search);
      search->show();
    }
  }
  if (QWidget* playlist = m_parts.playlistWindow) {
    placeToolWindow(playlist, m_values.playlistWindow);
    ApplyCaptionSettings(playlist, m_values.playlistWindow);
    // This window opens through its menu action, unlike the other two, so whatever is connected to
    // the command runs as on a click.
    if (reopen && m_values.playlistWindow.visible) m_frame.miPlaylist->trigger();
  }
}

void SettingsController::placeToolWindow(QWidget* window, const ProgramSettings::ToolWindowPlace& place) {
  // One stored coordinate is enough to place the window, and the other is taken from where it
  // stands: left 40 alone with the window at y 10 gives (40, 10).
  if (!place.left && !place.top) return;  // shown over the main window when first opened
  const QRect frame(QPoint(place.left.value_or(window->x()), place.top.value_or(window->y())),
                    window->frameGeometry().size());
  const QPoint topLeft = WindowPlaceOnScreens(frame, freeScreenAreas());
  // The edit window is moved by its own part, which gets the corner already fitted to the screens.
  if (window == m_parts.editWindow)
    m_parts.placeEditWindow(topLeft);
  else
    window->move(topLeft);
}

// True means that nothing is left unsaved that should be in a file: either the write succeeded or
// the settings have no path. A read-only file or a failed write returns false, and only the failed
// write shows a message.
bool SettingsController::SaveSettings() {
  Catalogue& catalogue = m_catalogue;
  Settings& settings = catalogue.settings();
  if (settings.path().isEmpty()) return true;  // settings kept in memory only
  // Runs before the read-only test, so m_values describes the present state even when nothing is
  // written.
  collect();
  if (m_readOnly) {
    qCInfo(lcGui) << "the settings file" << settings.path() << "is read-only: nothing saved";
    return false;
  }
  // The writes up to commit belong to one batch, and its result alone decides between success and
  // the error message. A new write has to stand before the commit.
  Settings::Batch batch(settings);
  writeProgramSettings(settings, m_values);
  if (m_parts.saveListing) m_parts.saveListing();
  writeToolWindowSettings(settings, m_values);
  if (batch.commit()) return true;
  ShowError(catalogue,
            QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(settings.path())));
  return false;
}

void SettingsController::collect() {
  const Catalogue& catalogue = m_catalogue;
  // Only the file's name is kept, under the fixed folder: a path ending in "lang/english.txt" is
  // stored as "lang\english.txt", the form applyLanguage takes apart.
  m_values.languageFileName =
      catalogue.LanguageFile.isEmpty()
          ? QString()
          : kLanguageFolder + QLatin1Char('\\') + QFileInfo(catalogue.LanguageFile).fileName();

  ProgramSettings::MainWindow& main = m_values.mainWindow;
  main.state = windowStateCode(m_window.windowState());
  // A minimized or maximized window does not have its normal size, so the last known normal
  // geometry stays in m_values and is saved again.
  if (main.state == 0) {
    main.width = m_window.width();
    main.height = m_window.height();
    main.left = m_window.pos().x();
    main.top = m_window.pos().y();
  }
  // The old width stays when the splitter reports no panes.
  main.treeWidth = m_frame.Splitter1->sizes().value(0, main.treeWidth);
  main.columns.clear();
  if (m_parts.gridColumns) main.columns = m_parts.gridColumns();

  ProgramSettings::Options& options = m_values.options;
  options.timeElapsed = m_frame.miCasUbehnuty->isChecked();
  options.playlistNumbers = m_frame.miCislaPlist->isChecked();
  options.useWinamp = m_frame.miHrajWamp->isChecked();
  options.onlyExistingDisks = m_frame.miIbaExiDisky->isChecked();
  // isHidden asks about the header itself, whereas isVisible would also be false when just the
  // main window is hidden.
  options.gridIndicator = !m_frame.DBGridEh->verticalHeader()->isHidden();
  options.repeat = m_frame.miOpakSkl->isChecked() ? 2 : m_frame.miOpakPlist->isChecked() ? 1 : 0;
  // A null drive letter is written as "?", so the setting is not left empty.
  options.cdDrive =
      catalogue.CDDriveLetter().isNull() ? QStringLiteral("?") : QString(catalogue.CDDriveLetter());
  if (m_parts.collectPlayer) m_parts.collectPlayer(options);

  if (m_parts.editWindow) {
    collectToolWindow(m_parts.editWindow, m_values.editWindow);
    // The edit part returns the chosen template and the list together, and tie spreads them over
    // the two fields.
    std::tie(m_values.editTemplate, m_values.editTemplates) = m_parts.editTemplates();
  }
  if (m_parts.searchWindow) collectToolWindow(m_parts.searchWindow, m_values.searchWindow);
  if (m_parts.playlistWindow) collectToolWindow(m_parts.playlistWindow, m_values.playlistWindow);
}

void SettingsController::collectToolWindow(const QWidget* window,
                                           ProgramSettings::ToolWindowPlace& place) const {
  // Visibility is stored on each save, and the next start reopens the window only if the
  // showWindows option is on as well.
  place.visible = window->isVisible();
  CollectCaptionSettings(window, place);
  // A window never shown nor placed has no place of its own yet.
  if (window->isVisible() || window->testAttribute(Qt::WA_Moved)) {
    // Qt sets WA_Moved when a window is moved, so one placed at start-up but not opened keeps its
    // place. For the others the fields stay as they were read, and if they are empty,
    // placeToolWindow leaves the window alone next time.
    place.left = window->pos().x();
    place.top = window->pos().y();
  }
}
