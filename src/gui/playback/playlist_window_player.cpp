/*
 * Links the playlist window's widgets to the PlaybackController in both directions. Clicks and
 * mouse drags go to the controller; its signals come back to showSongStarted, showPosition,
 * showRepeat and UpdatePlaylistButtons, which set the widgets. Signals are blocked where a shown
 * value would otherwise be taken for the user's, which keeps the two volume bars from driving each
 * other in a circle. An event filter on the list's viewport feeds right-button drags to m_reorder,
 * and on the time label it switches the remaining-time display.
 */
#include "gui/playback/playlist_window_player.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include "core/seconds_to_text.h"
#include "gui/core/track_bar.h"
#include "gui/playback/playlist_delegate.h"
#include "gui/playback/playlist_form.h"
#include "playback/playlist.h"

PlaylistWindowPlayer::PlaylistWindowPlayer(TPlaylistForm& form, Playlist& playlist,
                                           PlaybackController& player, QMainWindow& main,
                                           const PlaylistWindowControls& controls, QObject* parent)
    : QObject(parent),
      m_form(form),
      m_playlist(playlist),
      m_player(player),
      m_main(main),
      m_frame(controls),
      m_reorder(playlist) {
  TPlaylistForm& f = m_form;
  PlaybackController& p = m_player;
  connect(f.PlayBtn, &QToolButton::clicked, this, [this] { m_player.PlayPlaylist(); });
  const std::pair<QToolButton*, SongMove> moves[] = {{f.FirstBtn, SongMove::First},
                                                     {f.PrevBtn, SongMove::Prior},
                                                     {f.NextBtn, SongMove::Next},
                                                     {f.LastBtn, SongMove::Last}};
  for (const auto& [button, move] : moves)
    connect(button, &QToolButton::clicked, this, [this, move = move] { m_player.NavigatePlaylist(move); });
  connect(f.PauseBtn, &QToolButton::clicked, this, [this] { m_player.PausePlaylist(); });
  connect(f.StopBtn, &QToolButton::clicked, this, [this] { m_player.StopPlaylist(); });
  // Qt has already moved the box to its next state when clicked arrives; showRepeat sets it to the
  // controller's mode when repeatChanged comes. setCheckState does not send clicked, so this
  // cannot loop.
  connect(f.cbOpakovanie, &QCheckBox::clicked, this, [this] { m_player.CycleRepeat(); });
  connect(f.HideMainBtn, &QToolButton::clicked, this, &PlaylistWindowPlayer::toggleMainWindow);
  connect(f.HideListBtn, &QToolButton::clicked, &f, &TPlaylistForm::ToggleListPart);
  connect(f.ZatvorBtn, &QToolButton::clicked, &f, &QWidget::close);
  connect(&f, &TPlaylistForm::closed, this, [this] {
    // Without this, closing the playlist window while the main one is hidden would leave neither
    // on the screen.
    if (m_main.isHidden()) m_main.show();
  });
  connect(&f, &TPlaylistForm::activationChanged, this, &PlaylistWindowPlayer::windowActivated);
  connect(f.lbPlaylist, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { PlayRow(index.row()); });

  f.plSlideBar->setOwnMouseHandling(false);
  connect(f.plSlideBar, &TTrackBarNew::mouseDown, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) {
            m_player.BarMouse(PlayOrigin::Playlist, at.x(), m_form.plSlideBar->width());
          });
  connect(f.plSlideBar, &TTrackBarNew::mouseMove, this,
          [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
            // Moves without the left button held must not seek.
            if (buttons & Qt::LeftButton)
              m_player.BarMouse(PlayOrigin::Playlist, at.x(), m_form.plSlideBar->width());
          });
  connect(f.plSlideBar, &TTrackBarNew::mouseUp, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    m_player.BarRelease(PlayOrigin::Playlist);
    m_reorder.end();
  });

  f.VolumeBar->setOwnMouseHandling(false);
  const auto drag = [this](QPoint at) {
    // An empty result leaves the bar where it is. Otherwise a changed value sends valueChanged,
    // and volumeMoved passes the volume on to the controller.
    if (const std::optional<int> position = m_player.VolumeMouse(at.y(), m_form.VolumeBar->height()))
      m_form.VolumeBar->setValue(*position);
  };
  connect(f.VolumeBar, &TTrackBarNew::mouseDown, this,
          [drag](Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) { drag(at); });
  connect(f.VolumeBar, &TTrackBarNew::mouseMove, this,
          [drag](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint at) {
            if (buttons & Qt::LeftButton) drag(at);
          });
  connect(f.VolumeBar, &TTrackBarNew::mouseUp, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { m_player.VolumeRelease(); });
  connect(f.VolumeBar, &QSlider::valueChanged, this, &PlaylistWindowPlayer::volumeMoved);
  // The main window's bar moved: this one shows the same volume.
  connect(m_frame.VolumeBar, &QSlider::valueChanged, this, [this](int position) {
    // Blocked, or volumeMoved would set the volume again and write back to the bar that has just
    // moved.
    const QSignalBlocker quiet(m_form.VolumeBar);
    m_form.VolumeBar->setValue(position);
  });

  // Kept as plain pointers for eventFilter, which can then compare them without going through the
  // form.
  m_viewport = f.lbPlaylist->viewport();
  m_timeLabel = f.LabAktPoz;
  m_viewport->installEventFilter(this);
  m_timeLabel->installEventFilter(this);

  connect(&p, &PlaybackController::songStarted, this, &PlaylistWindowPlayer::showSongStarted);
  connect(&p, &PlaybackController::positionChanged, this, &PlaylistWindowPlayer::showPosition);
  connect(&p, &PlaybackController::repeatChanged, this, &PlaylistWindowPlayer::showRepeat);
  connect(&p, &PlaybackController::playlistChanged, this, &PlaylistWindowPlayer::UpdatePlaylistButtons);
  connect(&p, &PlaybackController::playerStateChanged, this, &PlaylistWindowPlayer::UpdatePlaylistButtons);
  connect(&p, &PlaybackController::timeDisplayChanged, this, [this] { showPosition(PlayOrigin::Playlist); });
  connect(&m_playlist, &Playlist::entriesChanged, this, &PlaylistWindowPlayer::UpdatePlaylistButtons);
  connect(&m_playlist, &Playlist::currentIndexChanged, this, &PlaylistWindowPlayer::UpdatePlaylistButtons);
  connect(&m_playlist, &Playlist::marksChanged, this, &PlaylistWindowPlayer::UpdatePlaylistButtons);
  connect(m_frame.miCislaPlist, &QAction::toggled, this, [this](bool on) {
    m_form.delegate().setShowNumbers(on);
    m_form.lbPlaylist->viewport()->update();
  });
  // toggled reports changes, not the state at the start, so that is fetched here.
  m_form.delegate().setShowNumbers(m_frame.miCislaPlist->isChecked());

  {
    // Showing the present volume must not set it again.
    const QSignalBlocker quiet(f.VolumeBar);
    f.VolumeBar->setValue(p.GetVolume());
  }
  showRepeat(p.Repeat());
  UpdatePlaylistButtons();
}

PlaylistWindowPlayer::~PlaylistWindowPlayer() = default;

void PlaylistWindowPlayer::UpdatePlaylistButtons() {
  TPlaylistForm& f = m_form;
  if (m_playlist.fixCurrentIndex()) f.lbPlaylist->viewport()->update();
  if (m_player.PlaylistPlaying()) {
    const bool active = m_player.PreparePlayer();
    for (QWidget* control : {static_cast<QWidget*>(f.PauseBtn), static_cast<QWidget*>(f.StopBtn),
                             static_cast<QWidget*>(f.plSlideBar)})
      control->setEnabled(active);
  } else {
    for (QWidget* control : {static_cast<QWidget*>(f.PauseBtn), static_cast<QWidget*>(f.StopBtn),
                             static_cast<QWidget*>(f.plSlideBar)})
      control->setEnabled(false);
    {
      const QSignalBlocker quiet(f.plSlideBar);
      f.plSlideBar->setValue(0);
    }
    f.LabTitul->clear();
    f.LabAktPoz->setText(QStringLiteral("00:00"));
    f.LabTotal->setText(QStringLiteral("00:00"));
  }
  const int n = m_playlist.count();
  const int current = m_playlist.CurrentIndex();
  const bool wrap = m_player.Repeat() == RepeatMode::Playlist;
  f.PlayBtn->setEnabled(n > 0);
  f.WaBtn->setEnabled(n > 0);
  // With 5 entries and current 0, First is off and Prior is on just when the whole playlist
  // repeats; at 4 the same holds for Last and Next. With current -1, First is off while Next and
  // Last are on.
  f.FirstBtn->setEnabled(n > 0 && current > 0);
  f.PrevBtn->setEnabled(n > 0 && (wrap || current > 0));
  f.NextBtn->setEnabled(n > 0 && (wrap || current < n - 1));
  f.LastBtn->setEnabled(n > 0 && current < n - 1);
}

void PlaylistWindowPlayer::PlayRow(int row) {
  if (row < 0 || row >= m_playlist.count()) return;
  // The file is checked before the current entry changes, so a missing file leaves the playlist
  // where it was. PlayPlaylist takes no row, so the index must be set before it is called.
  if (!m_player.SongFileExists(m_playlist.entry(row).Path)) return;
  m_playlist.setCurrentIndex(row);
  m_player.PlayPlaylist();
  m_form.lbPlaylist->viewport()->update();
}

void PlaylistWindowPlayer::showSongStarted(PlayOrigin origin) {
  if (origin != PlayOrigin::Playlist) return;
  const PositionBar& bar = m_player.bar(PlayOrigin::Playlist);
  m_form.LabTitul->setText(bar.title);
  // The maximum counts thousandths of a second: 215999 gives 215 whole seconds.
  m_form.LabTotal->setText(SecondsToText(qint32(bar.maximum / 1000), false));
  {
    const QSignalBlocker quiet(m_form.plSlideBar);
    // The maximum is set before showPosition sets the value, since a slider clamps its value to
    // its range. The 64-bit figure is cut to INT_MAX first, so the cast cannot make it negative.
    m_form.plSlideBar->setMaximum(int(std::min<qint64>(bar.maximum, INT_MAX)));
  }
  showPosition(origin);
}

void PlaylistWindowPlayer::showPosition(PlayOrigin origin) {
  // Once the playlist has stopped, a late call must not refill the fields that
  // UpdatePlaylistButtons has cleared.
  if (origin != PlayOrigin::Playlist || !m_player.PlaylistPlaying()) return;
  const PositionBar& bar = m_player.bar(PlayOrigin::Playlist);
  const QSignalBlocker quiet(m_form.plSlideBar);
  m_form.plSlideBar->setValue(int(std::min<qint64>(bar.position, INT_MAX)));
  m_form.LabAktPoz->setText(m_player.PositionText(PlayOrigin::Playlist));
}

void PlaylistWindowPlayer::showRepeat(RepeatMode mode) {
  const QSignalBlocker quiet(m_form.cbOpakovanie);
  m_form.cbOpakovanie->setCheckState(mode == RepeatMode::Playlist ? Qt::Checked
                                     : mode == RepeatMode::One    ? Qt::PartiallyChecked
                                                                  : Qt::Unchecked);
  // The mode decides whether Prior and Next stay enabled at the ends, so the buttons follow it.
  UpdatePlaylistButtons();
}

void PlaylistWindowPlayer::volumeMoved(int position) {
  m_player.SetVolume(position);
  // The main window's bar is written just while its panel is visible, and with signals blocked, so
  // its valueChanged handler does not run in turn.
  if (m_frame.VolPanel->isVisible()) {
    const QSignalBlocker quiet(m_frame.VolumeBar);
    m_frame.VolumeBar->setValue(position);
  }
}

void PlaylistWindowPlayer::toggleMainWindow() { m_main.setVisible(m_main.isHidden()); }

void PlaylistWindowPlayer::windowActivated(bool active) {
  // Ends a drag on gaining as well as on losing activation, as the button's release may have gone
  // to another window.
  m_reorder.end();
  if (!active) return;
  m_form.plSlideBar->setEnabled(m_player.PlaylistPlaying());
  // The volume may have changed outside this window, so the bar is set afresh without sending it
  // back.
  const QSignalBlocker quiet(m_form.VolumeBar);
  m_form.VolumeBar->setValue(m_player.GetVolume());
  UpdatePlaylistButtons();
}

bool PlaylistWindowPlayer::eventFilter(QObject* watched, QEvent* event) {
  // Only the pointers are compared: the window may be going away while its widgets still
  // send their last events.
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  // Returning false lets the event go on to the widget; wheel and paint events, for example, leave
  // here.
  if (!mouse) return false;
  if (watched == m_timeLabel) {
    if (event->type() == QEvent::MouseButtonPress) m_player.setTimeRemaining(!m_player.TimeRemaining());
    return false;
  }
  if (watched != m_viewport) return false;
  QWidget* viewport = m_viewport;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const QPoint at = mouse->position().toPoint();
      const QModelIndex index = m_form.lbPlaylist->indexAt(at);
      // The reorder is told whether the right button was pressed and whether the line under the
      // pointer is marked; a press below the last line counts as unmarked.
      m_reorder.press(mouse->button() == Qt::RightButton, index.isValid() && m_playlist.isMarked(index.row()),
                      at.y());
      return m_reorder.DragReorder();  // the view does not select with the right button
    }
    case QEvent::MouseMove: {
      // With no drag under way the view handles the move itself, such as selecting with the left
      // button.
      if (!m_reorder.DragReorder()) return false;
      // The view holds the mouse while a button is down: past its edges the block keeps
      // travelling, one line per move.
      const QPoint at = mouse->position().toPoint();
      const bool right = mouse->buttons() & Qt::RightButton;
      if (right && !viewport->rect().contains(at))
        m_reorder.moveOutside();
      else
        m_reorder.moveInList(right, at.y(), PlaylistDelegate::lineHeight(m_form.lbPlaylist->fontMetrics()));
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!m_reorder.DragReorder()) return false;
      // The release of whichever button ends the drag, and it is kept from the view as the press
      // was.
      m_reorder.end();
      return true;
    default:
      return false;
  }
}
