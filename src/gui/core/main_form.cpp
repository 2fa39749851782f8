/*
 * Builds the main window in two stages and ties the shared catalogue and the other windows to its
 * life. The constructor makes the dialogs, the catalogue and the frame, then applies the settings;
 * CreateOtherWindows() comes after it and ends by wiring the commands. Activation changes and the
 * first show lead to one signal, closing to another. Resizes lead to FormResize(), which fits the
 * controls that have to follow the panels' widths, and hints from the whole program end in a
 * status bar panel.
 */
#include "gui/core/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QToolButton>

#include "core/catalogue.h"
#include "gui/browse/search_form.h"
#include "gui/copy/ciel_adr_form.h"
#include "gui/copy/wait_progr_form.h"
#include "gui/core/hints.h"
#include "gui/core/new_db_form.h"
#include "gui/core/qt_dialogs.h"
#include "gui/core/status_bar.h"
#include "gui/core/track_bar.h"
#include "gui/core/tree_images.h"
#include "gui/edit/edit_form.h"
#include "gui/import/adresar_form.h"
#include "gui/import/wait_form.h"
#include "gui/listing/save_form.h"
#include "gui/playback/playlist_form.h"
#include "gui/settings/settings_form.h"
#include "import/disk_identity.h"
#include "import/tag_code_page.h"
#include "import/volumes.h"

namespace {

constexpr int kMinWidth = 560;
constexpr int kMinHeight = 240;
constexpr int kHintPanel = 6;

}  // namespace

TMainForm::TMainForm(const ProgramPaths& paths, Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), m_paths(paths) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Sonarch"));
  // The catalogue is built on a reference to the dialogs, so they must exist first. m_ownDialogs
  // is also declared before m_catalogue and is therefore destroyed after it.
  if (!dialogs) {
    m_ownDialogs = std::make_unique<QtDialogs>(this);
    dialogs = m_ownDialogs.get();
  }
  m_catalogue = std::make_unique<Catalogue>(*dialogs);
  buildFrame();
  resize(780, 520);
  // Needs the finished frame, as it sets the range of VolumeBar.
  FormCreate();
}

TMainForm::~TMainForm() {
  // The other windows go first: they may still look at the shared state.
  QWidget* windows[] = {cielAdrForm, WaitProgrForm, SettingsForm, PlaylistForm, SaveForm,
                        AdresarForm, EditForm,      SearchForm,   WaitForm,     NewDbForm};
  // The dialogs must let go of NewDbForm before the loop below deletes it.
  if (m_ownDialogs) m_ownDialogs->setNamePrompt(nullptr);
  // This is the reverse of the creation order. The pointers are null when CreateOtherWindows()
  // never ran, which delete accepts.
  for (QWidget* window : windows) delete window;
  FormDestroy();
}

Dialogs& TMainForm::dialogs() { return m_catalogue->dialogs(); }

void TMainForm::FormCreate() {
  SetApplicationHintHandler(this, [this](const QString& hint) { ApplicationHint(hint); });

  m_catalogue->DataFolder = m_paths.dataFolder;
  QDir().mkpath(m_paths.dataFolder);  // a failure shows later as an empty database list
  m_catalogue->SettingsFile = m_paths.settingsFile;
  setTagCodePage(tagCodePageSetting(m_paths.settingsFile));  // an unknown name keeps the default

  TreeImages = LoadTreeImages();

  m_catalogue->DriveList.clear();
  rebuildDriveList();

  m_catalogue->PlaylistPlaying = false;
  m_catalogue->GridPlaying = false;
  m_catalogue->BarDragging = true;

  VolumeBar->setMaximum(65535);

  setMinimumSize(kMinWidth, kMinHeight);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &TMainForm::WMActivateApp);
}

void TMainForm::CreateOtherWindows() {
  NewDbForm = new TNewDbForm();
  WaitForm = new TWaitForm(*this);
  SearchForm = new TSearchForm(*this);
  EditForm = new TEditForm(*this);
  AdresarForm = new TAdresarForm(*this);
  SaveForm = new TSaveForm(*this);
  PlaylistForm = new TPlaylistForm(*this);
  SettingsForm = new TSettingsForm(*this);
  WaitProgrForm = new TWaitProgrForm(*this);
  cielAdrForm = new TcielAdrForm(*this);
  if (m_ownDialogs) m_ownDialogs->setNamePrompt(NewDbForm);
  // Comes last, when the pointers to all the other windows are set.
  setupCommands();
}

void TMainForm::setupCommands() {
  setupFrameCommands();
  setupBrowseCommands();
  setupDatabaseCommands();
  setupImportCommands();
}

void TMainForm::setupFrameCommands() {
  connect(miKoniec, &QAction::triggered, this, &TMainForm::miKoniecClick);
  miKoniec->setEnabled(true);
}

void TMainForm::miKoniecClick() { close(); }

// The empty hint sent when the pointer leaves a control passes through unchanged and empties the
// panel.
void TMainForm::ApplicationHint(const QString& hint) { SBar->setPanelText(kHintPanel, LongHint(hint)); }

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The layout can resize these panels by itself, and their contents must then be fitted again. A
  // panel already has its new size when its resize event arrives.
  if (event->type() == QEvent::Resize && (watched == Panel4 || watched == Panel2)) FormResize();
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMainForm::FormResize() {
  // With Bevel7 at x 2 and LabDiskPath at x 8, a Panel2 780 wide gives Bevel7 a width of 778. Its
  // right() is then 779, as QRect counts the last pixel inside, and the label gets 779 - 4 - 8 =
  // 767. qMax keeps a very narrow window from asking for a negative width.
  Bevel7->resize(Panel2->width() - Bevel7->x(), Bevel7->height());
  LabDiskPath->resize(qMax(0, Bevel7->geometry().right() - 4 - LabDiskPath->x()), LabDiskPath->height());
  LabTitul->resize(Panel4->width() - LabTitul->x() - 10, LabTitul->height());
  // The volume panel hangs below its button.
  const QPoint below = bbVolumeBtn->mapTo(centralWidget(), QPoint(0, bbVolumeBtn->height()));
  VolPanel->move(below.x() - 2, Panel1->geometry().bottom() + 1);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The first show gives the tree its databases even where the window system never
  // reports the application as active.
  if (!m_shownOnce) {
    m_shownOnce = true;
    // Records the state that this signal already covers, so that WMActivateApp() does not signal
    // again for the same state.
    m_wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    emit applicationActivationChanged();
  }
}

void TMainForm::WMActivateApp(Qt::ApplicationState state) {
  const bool active = state == Qt::ApplicationActive;
  // Inactive, hidden and suspended all count as not active, so a move among them signals nothing.
  if (active == m_wasActive) return;
  m_wasActive = active;
  emit applicationActivationChanged();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  event->accept();
  // Directly connected slots run before the loop below, while the other windows still have the
  // visibility they had at the close.
  emit closing();
  // Like the main window, the other windows end with the program.
  QWidget* windows[] = {NewDbForm, WaitForm,     SearchForm,   EditForm,      AdresarForm,
                        SaveForm,  PlaylistForm, SettingsForm, WaitProgrForm, cielAdrForm};
  for (QWidget* window : windows)
    if (window) window->hide();
}

void TMainForm::FormDestroy() { m_catalogue->DriveList.clear(); }
