/*
 * Builds the main window and joins the parts of the program around it. The constructor makes the
 * catalogue, the widget frame, the command registry and the runner, then the controllers, most of
 * which get the widgets they work on through small structs filled from the frame.
 * CreateOtherWindows must follow: it makes the other windows and ends in setupCommands, which ties
 * controllers, windows, menu items and settings together, so loading settings or opening files
 * belongs after it. From then on signals carry the flow: a change of activation refreshes the
 * database list once the runner is idle, and closing saves the settings. The destructor takes
 * everything apart in a fixed order, because the parts hold references to one another.
 */
#include "gui/main/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

#include "core/catalogue.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/browse_window_texts.h"
#include "gui/browse/duplicates_controller.h"
#include "gui/browse/grid_settings.h"
#include "gui/browse/search_form.h"
#include "gui/browse/tree_edit_controller.h"
#include "gui/convert/convert_controller.h"
#include "gui/convert/convert_window_texts.h"
#include "gui/copy/ciel_adr_form.h"
#include "gui/copy/copy_controller.h"
#include "gui/copy/wait_progr_form.h"
#include "gui/core/command_registry.h"
#include "gui/core/core_window_texts.h"
#include "gui/core/current_drives.h"
#include "gui/core/database_controller.h"
#include "gui/core/hints.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/new_db_form.h"
#include "gui/core/qt_dialogs.h"
#include "gui/core/status_bar.h"
#include "gui/core/track_bar.h"
#include "gui/core/tree_images.h"
#include "gui/core/wait_form.h"
#include "gui/edit/edit_controller.h"
#include "gui/edit/edit_form.h"
#include "gui/edit/edit_window_texts.h"
#include "gui/import/adresar_form.h"
#include "gui/import/disk_update_controller.h"
#include "gui/import/import_controller.h"
#include "gui/import/import_window_texts.h"
#include "gui/listing/listing_controller.h"
#include "gui/listing/listing_window_texts.h"
#include "gui/listing/save_form.h"
#include "gui/main/slow_second_click.h"
#include "gui/main/tool_window_placement.h"
#include "gui/playback/playback_window_texts.h"
#include "gui/playback/player_controller.h"
#include "gui/playback/playlist_caption.h"
#include "gui/playback/playlist_controller.h"
#include "gui/playback/playlist_form.h"
#include "gui/playback/playlist_window_player.h"
#include "gui/settings/caption_settings.h"
#include "gui/settings/language_controller.h"
#include "gui/settings/main_window_texts.h"
#include "gui/settings/settings_controller.h"
#include "gui/settings/settings_form.h"
#include "gui/settings/settings_window_texts.h"
#include "import/tag_code_page.h"
#include "settings/message_texts.h"
#include "settings/text_registry.h"

namespace {

// The smallest size the user can drag the window to, set in FormCreate; the opening size of 780 by
// 520 lies above both limits.
constexpr int kMinWidth = 560;
constexpr int kMinHeight = 240;

// Each controller's part of the frame.
ImportControls importControls(const TMainFrame& f) {
  // The struct takes the frame's fields as they are at this moment, so m_frame.build must have run
  // before this helper or the ones below it are called.
  ImportControls c;
  c.miNacSkl = f.miNacSkl;
  c.miPrehlAdr = f.miPrehlAdr;
  c.SBar = f.SBar;
  return c;
}

EditControls editControls(const TMainFrame& f) {
  EditControls c;
  c.miEditSkl = f.miEditSkl;
  c.Tree = f.Tree;
  c.DBGridEh = f.DBGridEh;
  c.SBar = f.SBar;
  c.gmiEdit = f.gmiEdit;
  return c;
}

ListingControls listingControls(const TMainFrame& f) {
  ListingControls c;
  c.miVypisSkl = f.miVypisSkl;
  return c;
}

ConvertControls convertControls(const TMainFrame& f) {
  ConvertControls c;
  c.miPrekonvertujDB = f.miPrekonvertujDB;
  c.miNacitajDBv2 = f.miNacitajDBv2;
  c.SBar = f.SBar;
  return c;
}

CopyControls copyControls(const TMainFrame& f) {
  CopyControls c;
  c.Tree = f.Tree;
  c.tmnKopNaDisk = f.tmnKopNaDisk;
  return c;
}

DiskUpdateControls diskUpdateControls(const TMainFrame& f) {
  DiskUpdateControls c;
  c.SBar = f.SBar;
  c.TreePM = f.TreePM;
  c.miAktDisk = f.miAktDisk;
  c.tmiAktDisk = f.tmiAktDisk;
  return c;
}

DuplicatesControls duplicatesControls(const TMainFrame& f) {
  DuplicatesControls c;
  c.SBar = f.SBar;
  c.miDuplSkl = f.miDuplSkl;
  c.miDuplSub = f.miDuplSub;
  return c;
}

TreeEditControls treeEditControls(const TMainFrame& f) {
  TreeEditControls c;
  c.Tree = f.Tree;
  c.DBGridEh = f.DBGridEh;
  c.SBar = f.SBar;
  c.TreePM = f.TreePM;
  c.tmiNovyInt = f.tmiNovyInt;
  c.tmiNovyAlb = f.tmiNovyAlb;
  c.fmiFormTextu1 = f.fmiFormTextu1;
  c.fmiFormTextu2 = f.fmiFormTextu2;
  c.fmiFormTextu3 = f.fmiFormTextu3;
  c.fmiFormTextu4 = f.fmiFormTextu4;
  c.tmiPremenuj = f.tmiPremenuj;
  c.tmiVymaz = f.tmiVymaz;
  return c;
}

PlayerControls playerControls(const TMainFrame& f) {
  PlayerControls c;
  // The playback items from miCasUbehnuty to miHrajWamp also go to the settings controller, so a
  // change to one of them concerns both controllers.
  c.miPrva = f.miPrva;
  c.miPredch = f.miPredch;
  c.miHraj = f.miHraj;
  c.miPauza = f.miPauza;
  c.miZastav = f.miZastav;
  c.miNasl = f.miNasl;
  c.miPosl = f.miPosl;
  c.miCasUbehnuty = f.miCasUbehnuty;
  c.miCasZostvajuci = f.miCasZostvajuci;
  c.miNeopPlist = f.miNeopPlist;
  c.miOpakSkl = f.miOpakSkl;
  c.miOpakPlist = f.miOpakPlist;
  c.miHrajWamp = f.miHrajWamp;
  c.bbVolumeBtn = f.bbVolumeBtn;
  c.bbPrevBtn = f.bbPrevBtn;
  c.bbPlayBtn = f.bbPlayBtn;
  c.bbPauseBtn = f.bbPauseBtn;
  c.bbStopBtn = f.bbStopBtn;
  c.bbNextBtn = f.bbNextBtn;
  c.VolPanel = f.VolPanel;
  c.VolumeBar = f.VolumeBar;
  c.SlideBar = f.SlideBar;
  c.LabAktPoz = f.LabAktPoz;
  c.LabTotal = f.LabTotal;
  c.LabTitul = f.LabTitul;
  c.DBGridEh = f.DBGridEh;
  c.SBar = f.SBar;
  c.tmiHrajSkl = f.tmiHrajSkl;
  c.gmiHrajSkl = f.gmiHrajSkl;
  return c;
}

PlaylistControls playlistControls(const TMainFrame& f) {
  PlaylistControls c;
  c.miPlaylist = f.miPlaylist;
  c.miOdoPlDoWamp = f.miOdoPlDoWamp;
  c.miVymazPl = f.miVymazPl;
  c.bbPlaylistBtn = f.bbPlaylistBtn;
  // The player controller gets this same button, so its state is shared between the two.
  c.bbPlayBtn = f.bbPlayBtn;
  c.Tree = f.Tree;
  c.DBGridEh = f.DBGridEh;
  c.SBar = f.SBar;
  c.tmiPridDoPl = f.tmiPridDoPl;
  c.tmiVymazPl = f.tmiVymazPl;
  c.gmiPridDoPl = f.gmiPridDoPl;
  c.gmiVymazPl = f.gmiVymazPl;
  return c;
}

BrowseControls browseControls(const TMainFrame& f) {
  BrowseControls c;
  c.miVyhlSkl = f.miVyhlSkl;
  c.miTriedNet = f.miTriedNet;
  c.miIbaExiDisky = f.miIbaExiDisky;
  c.Tree = f.Tree;
  c.DBGridEh = f.DBGridEh;
  c.LabDiskPath = f.LabDiskPath;
  c.SBar = f.SBar;
  c.TreePM = f.TreePM;
  c.tmiInterpreti = f.tmiInterpreti;
  c.tmiAlbumy = f.tmiAlbumy;
  c.tmiMP3disky = f.tmiMP3disky;
  c.tmiAdresare = f.tmiAdresare;
  c.tmiObnovVetvu = f.tmiObnovVetvu;
  c.GridPM = f.GridPM;
  c.gmiVymaz = f.gmiVymaz;
  c.gmiVsetko = f.gmiVsetko;
  return c;
}

DatabaseControls databaseControls(const TMainFrame& f) {
  DatabaseControls c;
  c.miAktCD = f.miAktCD;
  c.miNovaDB = f.miNovaDB;
  c.miVyprDb = f.miVyprDb;
  // The browse and settings controllers hold this item too; all three see the same check mark.
  c.miIbaExiDisky = f.miIbaExiDisky;
  c.bbOnlyExistDisks = f.bbOnlyExistDisks;
  c.Tree = f.Tree;
  return c;
}

LanguageControls languageControls(const TMainFrame& f) {
  LanguageControls c;
  c.miNapoveda = f.miNapoveda;
  c.miAbout = f.miAbout;
  return c;
}

SettingsControls settingsControls(const TMainFrame& f) {
  SettingsControls c;
  c.miPlaylist = f.miPlaylist;
  c.miCasUbehnuty = f.miCasUbehnuty;
  c.miCasZostvajuci = f.miCasZostvajuci;
  c.miNeopPlist = f.miNeopPlist;
  c.miOpakSkl = f.miOpakSkl;
  c.miOpakPlist = f.miOpakPlist;
  c.miCislaPlist = f.miCislaPlist;
  c.miIbaExiDisky = f.miIbaExiDisky;
  c.miHrajWamp = f.miHrajWamp;
  c.Panel1 = f.Panel1;
  c.Splitter1 = f.Splitter1;
  c.DBGridEh = f.DBGridEh;
  return c;
}

PlaylistWindowControls playlistWindowControls(const TMainFrame& f) {
  // Used in setupCommands and not in the constructor, because the object that takes it also needs
  // the playlist window.
  PlaylistWindowControls c;
  c.miCislaPlist = f.miCislaPlist;
  c.VolPanel = f.VolPanel;
  c.VolumeBar = f.VolumeBar;
  return c;
}

}  // namespace

// The order of construction follows the references: each part is made after the ones it is given.
// A caller that passes its own dialogs keeps ownership of them and must let them outlive the
// catalogue, which is built on them.
TMainForm::TMainForm(const ProgramPaths& paths, Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), m_paths(paths) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Sonarch"));
  // m_ownDialogs is filled only when the caller gave none, so later tests of it also tell whose
  // dialogs are in use.
  if (!dialogs) {
    m_ownDialogs = std::make_unique<QtDialogs>(this);
    dialogs = m_ownDialogs.get();
  }
  m_catalogue = std::make_unique<Catalogue>(*dialogs);
  m_drives = std::make_unique<CurrentDrives>(*m_catalogue);
  // Must come before the helper calls below, which copy the widgets out of the frame, and before
  // the connection to SBar.
  m_frame.build(*this);
  m_commands = new CommandRegistry(*m_catalogue, this);
  // The last command's result stays in the status bar until the next command.
  connect(m_commands, &CommandRegistry::commandStarting, m_frame.SBar, &TStatusBar::clearResult);
  m_runner = new LongCommandRunner(*m_commands, this);
  const TMainFrame& f = m_frame;
  // The first controller to be made, since the job context and several later controllers take a
  // reference to it; for the same reason the destructor deletes it after all other controllers.
  m_browse = new BrowseController(*this, browseControls(f), *m_catalogue, *m_drives, *m_commands, this);
  m_databases = new DatabaseController(*this, databaseControls(f), *m_catalogue, *m_drives, *m_commands,
                                       *m_browse, this);
  // Bundles the four objects that the job controllers share, so all of them must exist by this
  // point.
  const JobContext jobs{*m_catalogue, *m_commands, *m_runner, *m_browse};
  m_imports = new ImportController(jobs, importControls(f), this);
  m_edits = new EditController(jobs, editControls(f), this);
  m_listings = new ListingController(jobs, listingControls(f), this);
  m_languages = new LanguageController(*this, languageControls(f), *m_catalogue, *m_commands, m_paths, this);
  m_playlists = new PlaylistController(jobs, playlistControls(f), *m_drives, this);
  m_settings = new SettingsController(*this, settingsControls(f), *m_catalogue, m_paths, this);
  m_converts = new ConvertController(jobs, convertControls(f), this);
  m_players = new PlayerController(jobs, playerControls(f), this);
  m_treeEdits = new TreeEditController(jobs, treeEditControls(f), *m_browse, this);
  m_copies = new CopyController(jobs, copyControls(f), this);
  m_diskUpdates = new DiskUpdateController(jobs, diskUpdateControls(f), this);
  m_duplicates = new DuplicatesController(jobs, duplicatesControls(f), *m_browse, this);
  resize(780, 520);
  // Comes last because it uses m_browse and m_drives directly and installs a hint handler that
  // reads m_runner.
  FormCreate();
}

// The deletions are explicit because the base class would delete remaining children only after the
// members of this class, m_catalogue among them, are gone, while the controllers hold references
// to it. When adding a controller, place its delete before those of the objects it was given.
TMainForm::~TMainForm() {
  // The other windows go first: they may still look at the controllers; the controllers
  // go before the widgets that they work on send their last signals.
  if (m_ownDialogs) m_ownDialogs->setNamePrompt(nullptr);
  // Reversed, so the window made last goes first: cielAdrForm at the start, NewDbForm at the end.
  // Deleting a window also takes it off its parent's child list, so those parented to the main
  // window are not deleted twice.
  QList<QWidget*> windows = otherWindows();
  std::reverse(windows.begin(), windows.end());
  qDeleteAll(windows);
  delete m_duplicates;
  delete m_diskUpdates;
  delete m_languages;
  // Goes before m_players and m_playlists, since it was built on the player of the one and the
  // playlist of the other.
  delete m_playlistPlayer;
  delete m_players;  // plays from the playlist: goes before it
  delete m_playlists;
  delete m_settings;
  delete m_converts;
  delete m_treeEdits;
  delete m_edits;
  delete m_listings;
  delete m_copies;
  delete m_imports;
  delete m_databases;
  delete m_browse;
  delete m_runner;
  delete m_commands;
  // Still has a catalogue to work on, because m_catalogue is a member and is destroyed only after
  // this body ends.
  FormDestroy();
}

// Lists the windows in the order CreateOtherWindows makes them, which the destructor relies on
// when it reverses the list. A new window must be added here too, or it is not deleted by that
// loop.
QList<QWidget*> TMainForm::otherWindows() const {
  const OtherWindows& w = m_windows;
  QList<QWidget*> windows{w.NewDbForm, w.WaitForm,     w.SearchForm,   w.EditForm,      w.AdresarForm,
                          w.SaveForm,  w.PlaylistForm, w.SettingsForm, w.WaitProgrForm, w.cielAdrForm};
  // Drops the windows not yet made, so callers can use each entry without a null check.
  windows.removeAll(nullptr);
  return windows;
}

// Asks the catalogue and not m_ownDialogs, which is empty when the caller supplied the dialogs.
Dialogs& TMainForm::dialogs() { return m_catalogue->dialogs(); }

void TMainForm::FormCreate() {
  // While a long command runs, the message panel holds its messages, which no hint may
  // blank.
  SetApplicationHintHandler(this, [this](const QString& hint) {
    if (!m_runner->isRunning()) m_browse->ApplicationHint(hint);
  });

  m_catalogue->DataFolder = m_paths.dataFolder;
  m_catalogue->MachineRoot = m_paths.machineRoot;
  QDir().mkpath(m_paths.dataFolder);  // a failure shows later as an empty database list
  m_catalogue->openSettings(m_paths.settingsFile);
  // Reads from the settings, so it has to stay after openSettings.
  const QString codePage = tagCodePageSetting(m_catalogue->settings());
  if (IsTagCodePage(codePage)) m_catalogue->setTagCodePage(codePage);  // an unknown name keeps the default

  m_browse->setTreeImages(LoadTreeImages());

  m_catalogue->DriveList.clear();
  m_drives->rebuild();

  m_frame.VolumeBar->setMaximum(65535);

  setMinimumSize(kMinWidth, kMinHeight);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &TMainForm::WMActivateApp);
}

// Runs after the constructor, since several windows take references to controllers. The
// stay-on-top flag is set here, before the windows are shown, because Qt hides a window whose
// flags change. The call to setupCommands stays last: it dereferences the windows made above it.
void TMainForm::CreateOtherWindows() {
  OtherWindows& w = m_windows;
  w.NewDbForm = new TNewDbForm(m_catalogue->texts());
  w.WaitForm = new TWaitForm(m_catalogue->texts());
  w.SearchForm = new TSearchForm(*m_browse, m_catalogue->texts(), this);
  w.EditForm = new TEditForm(*m_edits, m_catalogue->texts(), this);
  w.AdresarForm = new TAdresarForm(dialogs(), m_catalogue->texts());
  w.SaveForm = new TSaveForm(m_catalogue->texts());
  w.PlaylistForm = new TPlaylistForm(m_playlists->playlist(), this);
  w.SettingsForm = new TSettingsForm(this, *m_settings, *m_languages, *m_catalogue, m_paths);
  w.WaitProgrForm = new TWaitProgrForm;
  w.cielAdrForm = new TcielAdrForm(dialogs(), m_catalogue->texts());
  // The prompts, the folder chooser and the wait window place themselves on the screen.
  for (QWidget* tool : QList<QWidget*>{w.SearchForm, w.EditForm, w.SaveForm, w.PlaylistForm, w.SettingsForm,
                                       w.WaitProgrForm, w.cielAdrForm})
    PlaceOverMainWindow(tool, this);
  // The tool windows stay on top; the program's dialogs open above them.
  for (QWidget* dialog :
       QList<QWidget*>{w.NewDbForm, w.AdresarForm, w.SaveForm, w.SettingsForm, w.cielAdrForm})
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
  // Dialogs passed in by the caller are left as they are; only the program's own ones get this
  // window as their name prompt, and the destructor takes it away again before deleting the
  // window.
  if (m_ownDialogs) m_ownDialogs->setNamePrompt(w.NewDbForm);
  m_runner->setWaitForm(w.WaitForm);
  // The runner writes to the panel that FormCreate's hint handler leaves alone during a run.
  m_runner->setStatusPanel(
      [this](const QString& text) { m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, text); });
  m_browse->setRunner(m_runner);
  setupCommands();
}

// Connects each controller to its windows and commands. Some steps depend on earlier ones: the
// player setup receives the playlist controller, so that one is set up first, and the settings
// parts come after the controllers they call.
void TMainForm::setupCommands() {
  const OtherWindows& w = m_windows;
  // Leaves through close(), so closeEvent's check for a running command and the saving of settings
  // apply here as well.
  m_commands->connect(m_frame.miKoniec, CommandRegistry::Scope::ReadsOnly, [this] { close(); });
  m_commands->setEnabled(m_frame.miKoniec, true);
  m_browse->setup(m_windows.SearchForm);
  m_databases->setup();
  m_imports->setup(m_windows.AdresarForm);
  m_edits->setup(m_windows.EditForm);
  m_listings->setup(m_windows.SaveForm, m_windows.WaitForm);
  // WaitProgrForm and cielAdrForm are not in this list, and registerWindowTexts passes neither of
  // them on.
  m_languages->setup({w.NewDbForm, w.WaitForm, w.SearchForm, w.EditForm, w.AdresarForm, w.SaveForm,
                      w.PlaylistForm, w.SettingsForm});
  registerWindowTexts();
  m_playlists->setup(m_windows.PlaylistForm, m_settings->values().options);
  // A direct connection: SaveSettings runs inside the emit in closeEvent, before the other windows
  // are hidden.
  connect(this, &TMainForm::closing, m_settings, &SettingsController::SaveSettings);
  m_commands->connect(m_frame.miPredvolby, CommandRegistry::Scope::ReadsOnly,
                      [this] { m_windows.SettingsForm->miPredvolbyClick(); });
  m_commands->setEnabled(m_frame.miPredvolby, true);
  m_converts->setup(*m_databases);
  m_players->setup(*m_playlists);
  // Made here because it needs the playlist window, which does not exist yet in the constructor.
  m_playlistPlayer =
      new PlaylistWindowPlayer(*m_windows.PlaylistForm, m_playlists->playlist(), m_players->player(), *this,
                               playlistWindowControls(m_frame), this);
  FollowPlayingTitle(*m_windows.PlaylistForm, m_players->player(), m_playlists->playlist());
  // The playlist window redraws on the item's check; the item is usable at any time.
  m_commands->connect(m_frame.miCislaPlist, CommandRegistry::Scope::ReadsOnly, [] {});
  m_commands->setEnabled(m_frame.miCislaPlist, true);
  for (QWidget* tool : QList<QWidget*>{m_windows.SearchForm, m_windows.EditForm, m_windows.PlaylistForm})
    FollowOpeningPreference(tool, m_settings->values().options.noMiniWindows);
  m_treeEdits->setup();
  // F2 is the edit window everywhere; a node's label is renamed by its menu item or a
  // slow second click.
  new SlowSecondClick(*m_frame.Tree, [this] { m_frame.tmiPremenuj->trigger(); });
  m_copies->setup(m_windows.WaitProgrForm, m_windows.cielAdrForm, m_windows.WaitForm);
  m_diskUpdates->setup(m_windows.AdresarForm);
  m_duplicates->setup();
  // Has to be connected before the signal is first sent; one sent earlier would load no language
  // through this path.
  connect(m_settings, &SettingsController::languageFileFound, m_languages,
          [this] { m_languages->LoadLanguage(); });
  connectSettingsParts();
  // The database list is read again when the program is switched to, but never under a
  // running command: that one may hold the current table.
  connect(this, &TMainForm::applicationActivationChanged, this, [this] {
    m_runner->whenIdle(QStringLiteral("RefreshDatabaseList"), [this] { m_databases->RefreshDatabaseList(); });
  });
}

// Gives the settings controller callbacks and window pointers, so it can read and set state that
// lives in other controllers without knowing them. The callbacks that capture this look up their
// controller when called, not now.
void TMainForm::connectSettingsParts() {
  SettingsController::Parts parts;
  parts.applyGridColumns = [this](const QList<ProgramSettings::Column>& kept) {
    ApplyGridColumnSettings(*m_browse->gridColumns(), *m_frame.DBGridEh, kept,
                            m_catalogue->texts().InterfaceWords());
  };
  // The counterpart of applyGridColumns: what this one returns is what that one takes back, so a
  // change to the column data has to be made in both.
  parts.gridColumns = [this] { return GridColumnSettings(*m_browse->gridColumns(), *m_frame.DBGridEh); };
  parts.setGridIndicator = [this](bool show) { m_browse->SetGridIndicator(show); };
  parts.player = &m_players->player();
  parts.applyPlayer = [this](const ProgramSettings::Options& options) { m_players->applySettings(options); };
  parts.collectPlayer = [this](ProgramSettings::Options& options) { m_players->collectSettings(options); };
  parts.chooseEngine = [this](bool useWinamp) { return m_players->ChooseEngine(useWinamp); };
  parts.engineMissingText = [this] { return m_players->winampMissingText(); };
  parts.saveListing = [this] { m_listings->SaveSettings(); };
  // Three callbacks below capture this raw pointer. The destructor deletes the windows and the
  // player controller before m_settings, so the settings controller must not use its parts while
  // it is being destroyed.
  TEditForm* edit = m_windows.EditForm;
  parts.editWindow = edit;
  parts.searchWindow = m_windows.SearchForm;
  parts.playlistWindow = m_windows.PlaylistForm;
  parts.placeEditWindow = [edit](const QPoint& topLeft) { edit->placeAt(topLeft); };
  parts.setEditTemplates = [edit](const QString& text, const QStringList& list) {
    edit->setTemplates(text, list);
  };
  // The pair holds its own copies of the template and the list, so the caller can keep them after
  // the window's values change.
  parts.editTemplates = [edit] { return std::pair{edit->pathTemplate(), edit->templates()}; };
  // Runs the edit controller's own handler instead of showing the window directly.
  parts.openEditWindow = [this] { m_edits->miEditSklClick(); };
  m_settings->setParts(std::move(parts));
}

// Dereferences the window pointers, so the windows must exist. The edit, search, playlist and
// settings binders take the frame as well, so a change to the frame's widgets can affect them too.
void TMainForm::registerWindowTexts() {
  // The main window's texts first, then each window binds its own controls.
  TextRegistry& registry = m_languages->texts();
  MessageTexts& texts = m_catalogue->texts();
  const OtherWindows& w = m_windows;
  RegisterMainWindowTexts(registry, m_frame, texts);
  RegisterGridTitles(registry, m_frame, texts);
  RegisterImportTexts(registry, *m_imports);
  RegisterNewDbFormTexts(registry, *w.NewDbForm, texts);
  RegisterAdresarFormTexts(registry, *w.AdresarForm, texts);
  RegisterEditFormTexts(registry, *w.EditForm, m_frame, texts);
  RegisterSearchFormTexts(registry, *w.SearchForm, m_frame, texts);
  RegisterWaitFormTexts(registry, *w.WaitForm, texts);
  RegisterSaveFormTexts(registry, *w.SaveForm, *m_listings, texts);
  RegisterPlaylistFormTexts(registry, *w.PlaylistForm, *m_playlists, m_frame);
  RegisterConvertTexts(registry, *m_converts);
  RegisterSettingsFormTexts(registry, *w.SettingsForm, m_frame, texts);
  RegisterPlayerTexts(registry, *m_players);
}

// Call it after CreateOtherWindows, which is what hands m_settings its parts and connects
// languageFileFound.
void TMainForm::LoadSettings() { m_settings->LoadSettings(); }

// Loads before showing, so the window comes up with the files already in the list.
void TMainForm::OpenPlaylistFiles(const QStringList& files) {
  m_playlists->LoadPlaylistFiles(files);
  m_playlists->ShowPlaylistWindow();
}

// The database is selected first, so that the import starts with that choice already made.
void TMainForm::ImportSongFiles(const QStringList& files) {
  m_databases->SelectOnlyDatabase();
  m_imports->ImportMarkedFiles(files);
}

// Catches the panels changing size while the window itself does not, as when a splitter moves. A
// widget already has its new size when the event arrives, so FormResize can measure it. FormResize
// resizes neither panel, so this cannot loop, and the event is still passed on to the panel.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && (watched == m_frame.Panel4 || watched == m_frame.Panel2))
    FormResize();
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// Places by hand the widgets that follow the window's width. Bevel7 is stretched to the right edge
// of Panel2: at x 100 in a panel 400 wide it becomes 300 wide.
void TMainForm::FormResize() {
  const TMainFrame& f = m_frame;
  f.Bevel7->resize(f.Panel2->width() - f.Bevel7->x(), f.Bevel7->height());
  // Qt's right() is the last pixel inside, x + width - 1. With Bevel7 ending at 399 and the label
  // at x 110, the width is 399 - 4 - 110 = 285. In a very narrow panel the result would be
  // negative, and qMax turns it into 0.
  f.LabDiskPath->resize(qMax(0, f.Bevel7->geometry().right() - 4 - f.LabDiskPath->x()),
                        f.LabDiskPath->height());
  // Keeps 10 pixels free at the right: at x 60 in a panel 500 wide the title gets 430.
  f.LabTitul->resize(f.Panel4->width() - f.LabTitul->x() - 10, f.LabTitul->height());
  // The volume panel hangs below its button.
  const QPoint below = f.bbVolumeBtn->mapTo(centralWidget(), QPoint(0, f.bbVolumeBtn->height()));
  // Only x comes from the button, mapped to the central widget because the two need not share a
  // parent; y comes from Panel1. With the button at 200 and Panel1 covering rows 0 to 39, the
  // volume panel moves to 198, 40.
  f.VolPanel->move(below.x() - 2, f.Panel1->geometry().bottom() + 1);
}

// Clearing m_closed lets a window that was closed and shown again save its settings at the next
// close.
void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  m_closed = false;
  // The first show gives the tree its databases even where the window system never
  // reports the application as active.
  if (!m_shownOnce) {
    m_shownOnce = true;
    // Recorded before the signal, so an application that is already active does not cause a second
    // signal when Qt reports the same state. If it is not active yet, its later activation still
    // sends one.
    m_wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    emit applicationActivationChanged();
  }
}

// Reduces Qt's application states to active or not, so going from inactive to hidden sends
// nothing. The signal goes out on both changes, into the active state and out of it.
void TMainForm::WMActivateApp(Qt::ApplicationState state) {
  const bool active = state == Qt::ApplicationActive;
  if (active == m_wasActive) return;
  m_wasActive = active;
  emit applicationActivationChanged();
}

// With a command running, closing takes two passes: the first refuses the event, asks for an abort
// and queues another close(); the second finds the runner idle and goes on to save and hide.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (m_runner->isRunning()) {
    // The running command holds the table and the tree: it stops first, then the
    // window closes.
    event->ignore();
    m_runner->requestAbort();
    // Without this the user would have to close the window again after the abort.
    m_runner->whenIdle(QStringLiteral("close"), [this] { close(); });
    return;
  }
  event->accept();
  if (!m_closed) {
    m_closed = true;  // a second request (a signal after the close box) saves nothing again
    // Sent while the windows are still as the user left them; hiding them comes after.
    emit closing();
  }
  // Every other window of the program ends with the main one: the tool windows, the help
  // window, a pop-up and a message box, whose own loop ends as it hides.
  for (QWidget* window : otherWindows()) window->hide();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible()) window->hide();
}

// Called at the end of the destructor, when the controllers are gone and none of them can meet the
// emptied list.
void TMainForm::FormDestroy() { m_catalogue->DriveList.clear(); }
