/*
 * Turns menu commands, clicks and drags in the main window into calls on one PlaybackController,
 * and turns that player's signals back into labels, sliders, check marks and enabled states.
 * GridRows is the player's way through the song grid: it moves the current row and reports the
 * song there. The constructor joins the two, setup() does the wiring and must come before any
 * command, and applySettings() follows it, because setup() puts in a default player path. Handlers
 * and signals alike come back to UpdatePlayerButtons(), which works out what can be used at the
 * moment.
 */
#include "gui/playback/player_controller.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

#include "browse/song_grid.h"
#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/seconds_to_text.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/gui_log.h"
#include "gui/core/song_browser.h"
#include "gui/core/status_bar.h"
#include "gui/core/text_bindings.h"
#include "gui/core/track_bar.h"
#include "gui/playback/playlist_controller.h"
#include "import/volumes.h"
#include "playback/outside_player.h"
#include "playback/playlist.h"
#include "playback/playlist_playback.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

// The song grid as the player moves through it: the view's current row and the browse
// controller's current song.
class PlayerController::GridRows : public GridCursor {
 public:
  GridRows(const PlayerControls& frame, SongBrowser& browse) : m_frame(frame), m_browse(browse) {}

  // Gives -1 when the grid has no current row; the methods below count on that.
  int row() const { return m_frame.DBGridEh->currentIndex().row(); }
  int rowCount() const {
    const QAbstractItemModel* model = m_frame.DBGridEh->model();
    return model ? model->rowCount() : 0;
  }
  // No current row counts as the beginning, so with songs in the list but none current, going back
  // is off and going forward leads to row 0.
  bool atBeginning() const { return rowCount() == 0 || row() <= 0; }
  // The model loads its rows in portions. The last loaded row is the end only when nothing more
  // can be fetched; otherwise "next" would be turned off in the middle of a long list.
  bool atEnd() const {
    const QAbstractItemModel* model = m_frame.DBGridEh->model();
    return !model || rowCount() == 0 || (row() >= rowCount() - 1 && !model->canFetchMore(QModelIndex()));
  }

  void MoveRow(SongMove move) override {
    QAbstractItemModel* model = m_frame.DBGridEh->model();
    if (!model || model->rowCount() == 0) return;
    int target = row();
    switch (move) {
      case SongMove::First:
        target = 0;
        break;
      case SongMove::Prior:
        target = std::max(0, target - 1);
        break;
      case SongMove::Next:
        // The next portion is fetched before the target is limited. With 100 rows loaded and row
        // 99 current, 99 + 1 reaches the count, more rows come in and the target is 100; without
        // the fetch it would stay at 99.
        if (target + 1 >= model->rowCount() && model->canFetchMore(QModelIndex()))
          model->fetchMore(QModelIndex());
        target = std::min(model->rowCount() - 1, target + 1);
        break;
      case SongMove::Last:
        while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
        // Counted after the loop above has loaded all the rows, since the count before it covers
        // just the loaded ones.
        target = model->rowCount() - 1;
        break;
    }
    // Keeps the user's column. Without a current cell the column is -1, which would make an
    // invalid index, so column 0 is taken.
    const int column = std::max(0, m_frame.DBGridEh->currentIndex().column());
    m_frame.DBGridEh->setCurrentIndex(model->index(target, column));
  }

  SongChoice CurrentSong() const override {
    // The length stays 0 when there is no song list or the row lies outside it.
    SongChoice song{m_browse.currentSongPath(), m_browse.currentSongTitle(), 0};
    const SongListModel* list = m_browse.songList();
    if (list && row() >= 0 && row() < list->rowCount())
      song.seconds = list->data(list->index(row(), SongListModel::Sekundy), Qt::EditRole).toInt();
    return song;
  }

 private:
  const PlayerControls& m_frame;
  SongBrowser& m_browse;
};

// GridRows keeps a reference to the controls, so it is given the member m_frame and not the
// parameter, which may be gone after the constructor.
PlayerController::PlayerController(const JobContext& context, const PlayerControls& controls, QObject* parent)
    : JobController(context, parent),
      m_frame(controls),
      m_player(std::make_unique<PlaybackController>()),
      m_grid(std::make_unique<GridRows>(m_frame, context.browse)) {
  // The text to show until setWinampMissingText() brings another one.
  WinampMissingText = KeyText(kSettingsWindowSection, "s22");
  m_player->setGrid(m_grid.get());
  m_player->setNativePath(
      [this](const QString& path) { return currentVolumes(m_catalogue).toNativePath(path); });
}

// The player holds a plain pointer to the grid, and m_grid, declared after m_player, is destroyed
// before it. Taking the pointer back first keeps the player from reaching a grid that no longer
// exists.
PlayerController::~PlayerController() { m_player->setGrid(nullptr); }

void PlayerController::connectCommand(QAction* action, void (PlayerController::*handler)()) {
  m_commands.connect(action, CommandRegistry::Scope::ReadsOnly, [this, handler] { (this->*handler)(); });
}

// Meant to be called once: a second call would connect the signals again, and each click would
// then act twice.
void PlayerController::setup(PlaylistController& playlists) {
  const PlayerControls& f = m_frame;
  PlaybackController& p = *m_player;
  m_playlists = &playlists;
  m_playlistPlayback = std::make_unique<PlaylistPlayback>(playlists.playlist(), p);
  connect(&p, &PlaybackController::playlistChanged, &playlists, &PlaylistController::UpdatePlaylistButtons);
  playlists.setupHandOver(p);
  connect(&m_browse, &SongBrowser::treeMenuShowing, this, [this](const TreeMenuStates& states) {
    m_commands.setEnabled(m_frame.tmiHrajSkl, states.playSongs);
  });
  connect(&m_browse, &SongBrowser::gridMenuShowing, this, [this] {
    m_commands.setEnabled(m_frame.gmiHrajSkl, m_browse.listState().open && m_frame.bbPlayBtn->isEnabled());
  });
  // Stands until applySettings() puts in the stored path.
  p.MP3Player1().setWinAmpPath(TMP3Player::DefaultWinAmpPath());

  connectCommand(f.miHraj, &PlayerController::miHrajClick);
  // Adding the node's songs holds the current table, as "Pridaj do playlistu" does.
  m_commands.connect(f.tmiHrajSkl, CommandRegistry::Scope::ChangesData, [this] { tmiHrajSklClick(); });
  connectCommand(f.gmiHrajSkl, &PlayerController::gmiHrajSklClick);
  m_commands.connect(f.miPauza, CommandRegistry::Scope::ReadsOnly, [this] { m_player->Pause(); });
  m_commands.connect(f.miZastav, CommandRegistry::Scope::ReadsOnly, [this] { m_player->Stop(); });
  const std::pair<QAction*, SongMove> moves[] = {{f.miPrva, SongMove::First},
                                                 {f.miPredch, SongMove::Prior},
                                                 {f.miNasl, SongMove::Next},
                                                 {f.miPosl, SongMove::Last}};
  for (const auto& [action, move] : moves)
    m_commands.connect(action, CommandRegistry::Scope::ReadsOnly,
                       [this, move = move] { m_player->GridNavigate(move); });
  // Asks for the opposite of the engine in use and does not look at the item's check mark, which
  // the click may already have changed. ChooseEngine() sets the mark right again when the change
  // is refused.
  m_commands.connect(f.miHrajWamp, CommandRegistry::Scope::ReadsOnly,
                     [this] { ChooseEngine(!m_player->UseWinamp()); });
  m_commands.setEnabled(f.miHrajWamp, true);
  for (QAction* item : {f.miCasUbehnuty, f.miCasZostvajuci}) {
    // Both time items share this handler; remaining time is chosen when the clicked item is
    // miCasZostvajuci.
    m_commands.connect(item, CommandRegistry::Scope::ReadsOnly,
                       [this, item] { m_player->setTimeRemaining(item == m_frame.miCasZostvajuci); });
    m_commands.setEnabled(item, true);
  }
  const std::pair<QAction*, RepeatMode> repeats[] = {{f.miNeopPlist, RepeatMode::None},
                                                     {f.miOpakSkl, RepeatMode::One},
                                                     {f.miOpakPlist, RepeatMode::Playlist}};
  for (const auto& [item, mode] : repeats) {
    m_commands.connect(item, CommandRegistry::Scope::ReadsOnly,
                       [this, mode = mode] { m_player->setRepeat(mode); });
    m_commands.setEnabled(item, true);
  }

  // Holding the button down repeats its click, so the user can run through the songs.
  f.bbPrevBtn->setAutoRepeat(true);
  f.bbNextBtn->setAutoRepeat(true);
  connect(f.bbPrevBtn, &QToolButton::clicked, this,
          [this] { m_commands.run(QStringLiteral("bbPrevBtnClick"), [this] { bbPrevBtnClick(); }); });
  connect(f.bbNextBtn, &QToolButton::clicked, this,
          [this] { m_commands.run(QStringLiteral("bbNextBtnClick"), [this] { bbNextBtnClick(); }); });
  connect(f.DBGridEh, &QAbstractItemView::doubleClicked, this,
          [this] { m_commands.run(QStringLiteral("DBGridEhDblClick"), [this] { DBGridEhDblClick(); }); });
  f.bbVolumeBtn->setEnabled(true);
  connect(f.bbVolumeBtn, &QToolButton::clicked, this, [this] { bbVolumeBtnClick(); });

  // The bar leaves the mouse to this controller. The player gets the x position together with the
  // bar's width, so it can work out the place in the song from their ratio.
  f.SlideBar->setOwnMouseHandling(false);
  connect(f.SlideBar, &TTrackBarNew::mouseDown, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) {
            m_player->BarMouse(PlayOrigin::Grid, at.x(), m_frame.SlideBar->width());
          });
  connect(f.SlideBar, &TTrackBarNew::mouseMove, this,
          [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
            // Moves without the left button held are passed over, so hovering does not seek.
            if (buttons & Qt::LeftButton)
              m_player->BarMouse(PlayOrigin::Grid, at.x(), m_frame.SlideBar->width());
          });
  connect(f.SlideBar, &TTrackBarNew::mouseUp, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { m_player->BarRelease(PlayOrigin::Grid); });
  // A slider of another class keeps its own mouse handling; the volume then still follows through
  // valueChanged.
  if (auto* volume = qobject_cast<TTrackBarNew*>(f.VolumeBar)) {
    volume->setOwnMouseHandling(false);
    const auto drag = [this, volume](QPoint at) {
      // An empty answer leaves the slider where it is. A new value goes through setValue(), whose
      // valueChanged signal then reaches SetVolume().
      if (const std::optional<int> position = m_player->VolumeMouse(at.y(), volume->height()))
        volume->setValue(*position);
    };
    connect(volume, &TTrackBarNew::mouseDown, this,
            [drag](Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) { drag(at); });
    connect(volume, &TTrackBarNew::mouseMove, this,
            [drag](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
              if (buttons & Qt::LeftButton) drag(at);
            });
    connect(volume, &TTrackBarNew::mouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { m_player->VolumeRelease(); });
  }
  connect(f.VolumeBar, &QSlider::valueChanged, this, [this](int position) { m_player->SetVolume(position); });
  // A label has no click signal, so its presses are caught in eventFilter().
  f.LabAktPoz->installEventFilter(this);

  connect(&p, &PlaybackController::songStarted, this, &PlayerController::showSongStarted);
  connect(&p, &PlaybackController::positionChanged, this, &PlayerController::showPosition);
  connect(&p, &PlaybackController::playerStateChanged, this, &PlayerController::UpdatePlayerButtons);
  connect(&p, &PlaybackController::repeatChanged, this, &PlayerController::showRepeat);
  connect(&p, &PlaybackController::failed, this, &PlayerController::showFailure);
  connect(&p, &PlaybackController::outsideSongNotStarted, this, [this](const QString& file) {
    showFailure(m_catalogue.texts().OwnText("ePlayerDidNotStart", {file}));
  });
  connect(&p, &PlaybackController::outsidePlayerMissing, this, &PlayerController::showWinampMissing);
  connect(&p, &PlaybackController::engineChanged, this,
          [this](bool remote) { m_frame.miHrajWamp->setChecked(remote); });
  connect(&p, &PlaybackController::timeDisplayChanged, this, [this](bool remaining) {
    (remaining ? m_frame.miCasZostvajuci : m_frame.miCasUbehnuty)->setChecked(true);
  });
  connect(&m_browse, &SongBrowser::currentSongShown, this, &PlayerController::UpdatePlayerButtons);

  // The signals report later changes, so the state at the start has to be shown by hand.
  showChoices();
  UpdatePlayerButtons();
}

void PlayerController::applySettings(const ProgramSettings::Options& options) {
  PlaybackController& p = *m_player;
  // The path goes in first, because OutsidePlayerFound() below looks at it. An empty setting falls
  // back to the registry's path.
  p.MP3Player1().setWinAmpPath(options.winampPath.isEmpty() ? WinampPathFromRegistry() : options.winampPath);
  p.setTimeRemaining(!options.timeElapsed);
  // Stored as 1 for the whole playlist and 2 for one song; other numbers mean no repeat.
  p.setRepeat(options.repeat == 1   ? RepeatMode::Playlist
              : options.repeat == 2 ? RepeatMode::One
                                    : RepeatMode::None);
  // The number comes from the settings and may be out of range: 9 becomes 6 and -1 becomes 0
  // before the cast.
  p.MpegPlay().setPlayerPriority(TPlayPriority(std::clamp(options.playerPriority, 0, 6)));
  const bool running = p.MP3Player1().WinampRunning();
  // A wanted player that is neither running nor found gives the warning and the built-in engine. A
  // running one is used even when the setting says no.
  if (options.useWinamp && !running && !OutsidePlayerFound()) {
    showWinampMissing();
    p.setUseWinamp(false);
  } else {
    p.setUseWinamp(options.useWinamp || running);
  }
  showChoices();
  // Comes after the engine is settled, so that the chosen one is prepared.
  p.PreparePlayer();
  UpdatePlayerButtons();
}

void PlayerController::collectSettings(ProgramSettings::Options& options) const {
  options.winampPath = m_player->MP3Player1().WinAmpPath();
  options.playerPriority = int(m_player->MpegPlay().PlayerPriority());
}

bool PlayerController::OutsidePlayerFound() {
  TMP3Player& remote = m_player->MP3Player1();
  return remote.WinampRunning() || IsOutsidePlayerCommand(remote.WinAmpPath());
}

// The search for the outside player is made just when switching to it; if it is already in use,
// asking again neither searches nor warns.
bool PlayerController::ChooseEngine(bool useWinamp) {
  if (useWinamp && !m_player->UseWinamp() && !OutsidePlayerFound()) {
    qCInfo(lcGui) << "no outside player at" << m_player->MP3Player1().WinAmpPath();
    showWinampMissing();
    useWinamp = false;
  }
  // ToggleEngine() flips the engine, so it must not be called when the wanted one is already in
  // use.
  if (useWinamp != m_player->UseWinamp()) m_player->ToggleEngine();
  // Needed after a refusal too: the clicked item may show a check mark that does not fit the
  // engine.
  showChoices();
  UpdatePlayerButtons();
  return m_player->UseWinamp();
}

void PlayerController::showWinampMissing() {
  m_catalogue.dialogs().showMessage(WinampMissingText, m_catalogue.texts().InterfaceWords().msgWarning,
                                    Dialogs::Icon::Warning);
}

void PlayerController::UpdatePlayerButtons() {
  const PlayerControls& f = m_frame;
  bool active = false;
  if (m_player->GridPlaying()) {
    // A song started from the grid is not enough: pause, stop and seeking are enabled by what
    // PreparePlayer() answers.
    active = m_player->PreparePlayer();
  } else {
    // Nothing from the grid is playing, so the strip is emptied; otherwise the last song's title
    // and times would stay.
    f.SlideBar->setValue(0);
    f.LabTitul->clear();
    f.LabAktPoz->setText(QStringLiteral("00:00"));
    f.LabTotal->setText(QStringLiteral("00:00"));
  }
  f.SlideBar->setEnabled(active);
  m_commands.setEnabled(f.miPauza, active);
  m_commands.setEnabled(f.miZastav, active);
  // Playing depends on the file of the current song being there, so this is worked out again each
  // time another song is shown.
  m_commands.setEnabled(f.miHraj, m_player->SongFileExists(m_browse.currentSongPath()));
  m_commands.setEnabled(f.gmiHrajSkl, f.miHraj->isEnabled());
  const bool back = !m_grid->atBeginning();
  const bool forward = !m_grid->atEnd();
  f.bbPrevBtn->setEnabled(back);
  m_commands.setEnabled(f.miPrva, back);
  m_commands.setEnabled(f.miPredch, back);
  f.bbNextBtn->setEnabled(forward);
  m_commands.setEnabled(f.miNasl, forward);
  m_commands.setEnabled(f.miPosl, forward);
}

void PlayerController::miHrajClick() {
  m_player->PlayGridSong();
  UpdatePlayerButtons();
}

void PlayerController::DBGridEhDblClick() {
  // The state is refreshed first, since the check below reads miHraj, which may still reflect an
  // earlier moment.
  m_player->PreparePlayer();
  UpdatePlayerButtons();
  if (m_frame.miHraj->isEnabled()) miHrajClick();
}

void PlayerController::gmiHrajSklClick() {
  if (m_frame.miHraj->isEnabled()) miHrajClick();
}

// The node's songs become the playlist, which plays from its first entry.
void PlayerController::tmiHrajSklClick() {
  // Cleared first, so the node's songs replace the old entries. A node without songs leaves the
  // playlist empty and nothing is started.
  m_playlists->ClearPlaylist();
  m_playlists->AddTreeNodeToPlaylist();
  if (!m_playlists->playlist().isEmpty()) m_player->PlayPlaylist();
}

// Ctrl is read at the click itself, so a Ctrl held at an earlier click does not count.
void PlayerController::bbPrevBtnClick() {
  const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
  m_player->GridNavigate(ctrl ? SongMove::First : SongMove::Prior);
}

// The mirror of bbPrevBtnClick(): with Ctrl it goes to the last song, otherwise one row on.
void PlayerController::bbNextBtnClick() {
  const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
  m_player->GridNavigate(ctrl ? SongMove::Last : SongMove::Next);
}

void PlayerController::bbVolumeBtnClick() {
  // The slider takes the player's present volume before the panel appears, so it does not open on
  // an old value.
  m_frame.VolumeBar->setValue(m_player->GetVolume());
  m_frame.VolPanel->setVisible(m_frame.bbVolumeBtn->isChecked());
  if (m_frame.VolPanel->isVisible()) m_frame.VolPanel->raise();
}

void PlayerController::showSongStarted(PlayOrigin origin) {
  // Songs started from elsewhere, such as the playlist, must not overwrite the grid's strip.
  if (origin != PlayOrigin::Grid) return;
  const PositionBar& bar = m_player->bar(origin);
  m_frame.SlideBar->setMaximum(int(bar.maximum));
  m_frame.SlideBar->setValue(0);
  m_frame.LabTitul->setText(bar.title);
  // The bar counts in thousandths of a second: a maximum of 215000 gives 215 seconds for the text.
  m_frame.LabTotal->setText(SecondsToText(int(bar.maximum / 1000), false));
}

void PlayerController::showPosition(PlayOrigin origin) {
  if (origin != PlayOrigin::Grid) return;
  const PositionBar& bar = m_player->bar(origin);
  // The maximum goes before the value, because a slider cuts a value down to its present range.
  // With an old maximum of 100000, position 150000 would be shown as 100000.
  m_frame.SlideBar->setMaximum(int(bar.maximum));
  m_frame.SlideBar->setValue(int(bar.position));
  m_frame.LabAktPoz->setText(m_player->PositionText(origin));
}

// Sets the marks from the player's own state, not from what was asked for, so they are right after
// a refused choice as well.
void PlayerController::showChoices() {
  m_frame.miHrajWamp->setChecked(m_player->UseWinamp());
  (m_player->TimeRemaining() ? m_frame.miCasZostvajuci : m_frame.miCasUbehnuty)->setChecked(true);
  showRepeat(m_player->Repeat());
}

void PlayerController::showRepeat(RepeatMode mode) {
  QAction* item = mode == RepeatMode::One        ? m_frame.miOpakSkl
                  : mode == RepeatMode::Playlist ? m_frame.miOpakPlist
                                                 : m_frame.miNeopPlist;
  item->setChecked(true);
}

void PlayerController::showFailure(const QString& message) {
  // The controls and the status bar are brought up to date before the error is shown, so they
  // already fit the player's state.
  UpdatePlayerButtons();
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, message);
  ShowError(m_catalogue, message);
}

bool PlayerController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_frame.LabAktPoz && event->type() == QEvent::MouseButtonPress) {
    // A press on the time label switches between elapsed and remaining time; the menu marks follow
    // through timeDisplayChanged. Returning true ends the event here.
    m_player->setTimeRemaining(!m_player->TimeRemaining());
    return true;
  }
  return JobController::eventFilter(watched, event);
}
