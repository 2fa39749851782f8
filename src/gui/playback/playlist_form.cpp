/*
 * Builds the playlist window and keeps the list's selection and the playlist's marks equal. The
 * constructor makes the controls, leaves playback to whoever connects to the public widgets and
 * signals, and ends by setting the window's height limits. Panel2 is placed by hand: the event
 * filter sees its resizes and calls layOutUpperPanel, while the list part is under layouts. A
 * selection change runs selectionToMarks, and a change of marks or a model reset runs
 * marksToSelection; m_syncingMarks stops one from setting off the other. ToggleListPart hides or
 * shows the list part and has fitHeightLimits adjust the limits before it resizes.
 */
#include "gui/playback/playlist_form.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/core/caption_bar.h"
#include "gui/core/hints.h"
#include "gui/core/text_bindings.h"
#include "gui/core/track_bar.h"
#include "gui/playback/playlist_delegate.h"
#include "gui/playback/playlist_list_model.h"
#include "playback/playlist.h"
#include "settings/language_keys.h"

namespace {

constexpr int kWidth = 383;
constexpr int kHeight = 266;
constexpr int kUpperPanelHeight = 97;
constexpr int kLowerPanelHeight = 24;
constexpr int kButtonSize = 21;
constexpr int kVolumeWidth = 17;
constexpr int kVolumeHeight = 63;
constexpr int kListPartMargin = 30;  // list lines kept visible above the lower panel

}  // namespace

// Keeps a reference to the playlist, which must outlive the window. The upper panel's buttons must
// exist before the caption bar is given them, and the caption bar before its height is counted.
TPlaylistForm::TPlaylistForm(Playlist& playlist, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_playlist(playlist) {
  setObjectName(QStringLiteral("PlaylistForm"));
  setWindowTitle(QStringLiteral("Prehrávač playlistu"));

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(kUpperPanelHeight);
  Panel2->installEventFilter(this);
  buildUpperPanel();

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  m_model = new PlaylistListModel(playlist, this);
  lbPlaylist = new QListView(Panel1);
  lbPlaylist->setObjectName(QStringLiteral("lbPlaylist"));
  lbPlaylist->setModel(m_model);
  lbPlaylist->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbPlaylist->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One size hint serves for the whole list, and ScrollToCurrent relies on the same thing when it
  // takes row 0's height for a line.
  lbPlaylist->setUniformItemSizes(true);
  // Lines are as wide as the list; the lengths stay at its right edge.
  lbPlaylist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_delegate = new PlaylistDelegate(this);
  lbPlaylist->setItemDelegate(m_delegate);
  lbPlaylist->setMinimumHeight(kListPartMargin);
  lbPlaylist->installEventFilter(this);
  connect(lbPlaylist->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TPlaylistForm::selectionToMarks);
  connect(&m_playlist, &Playlist::marksChanged, this, &TPlaylistForm::marksToSelection);
  // The view connected to the model first, in setModel, so on a reset it drops its selection
  // before this puts the marks back. Qt clears that selection without a selectionChanged signal,
  // so the marks survive.
  connect(m_model, &QAbstractItemModel::modelReset, this, &TPlaylistForm::marksToSelection);
  connect(&m_playlist, &Playlist::currentIndexChanged, this, &TPlaylistForm::ScrollToCurrent);

  Panel3 = new QWidget(Panel1);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFixedHeight(kLowerPanelHeight);
  auto button = [this](const char* name, QStyle::StandardPixmap picture, const QString& hint) {
    auto* b = new QToolButton(Panel3);
    b->setObjectName(QLatin1String(name));
    b->setIcon(style()->standardIcon(picture));
    SetHint(b, hint);
    b->setFixedSize(kButtonSize, kButtonSize);
    b->setAutoRaise(true);
    return b;
  };
  VymazOznBtn =
      button("VymazOznBtn", QStyle::SP_DialogDiscardButton, QStringLiteral("vymaž označené skladby"));
  VymazAllBtn = button("VymazAllBtn", QStyle::SP_TrashIcon, QStringLiteral("vyprázdni playlist"));
  FileExistsBtn = button("FileExistsBtn", QStyle::SP_MessageBoxWarning, KeyText(kMainSection, "d24"));
  InvertBtn = button("InvertBtn", QStyle::SP_BrowserReload, KeyText(kMainSection, "d25"));
  LoadBtn = button("LoadBtn", QStyle::SP_DialogOpenButton, KeyText(kMainSection, "d26"));
  SaveBtn = button("SaveBtn", QStyle::SP_DialogSaveButton, KeyText(kMainSection, "d27"));
  LabCelkCas = new QLabel(QStringLiteral("00:00"), Panel3);
  LabCelkCas->setObjectName(QStringLiteral("LabCelkCas"));
  SetHint(LabCelkCas, KeyText(kMainSection, "d29"));

  auto* lower = new QHBoxLayout(Panel3);
  lower->setContentsMargins(6, 0, 8, 0);
  lower->setSpacing(3);
  for (QToolButton* b : {VymazOznBtn, VymazAllBtn, FileExistsBtn}) lower->addWidget(b);
  lower->addSpacing(8);
  for (QToolButton* b : {InvertBtn, LoadBtn, SaveBtn}) lower->addWidget(b);
  lower->addStretch(1);
  lower->addWidget(LabCelkCas);

  auto* listPart = new QVBoxLayout(Panel1);
  listPart->setContentsMargins(0, 0, 0, 0);
  listPart->setSpacing(0);
  listPart->addWidget(lbPlaylist, 1);
  listPart->addWidget(Panel3);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(Panel2);
  column->addWidget(Panel1, 1);

  auto* caption = new CaptionBar(*this, CaptionKind::Player);
  caption->setTransport(NextBtn, StopBtn, PauseBtn, PlayBtn, PrevBtn);

  resize(kWidth, kHeight);
  m_minWidth = kWidth;
  // The height without the list part: 97 for the upper panel plus what the caption bar adds.
  // fitHeightLimits reads this and m_minWidth, so it runs last.
  m_controlHeight = kUpperPanelHeight + caption->decorationHeight();
  fitHeightLimits();
}

void TPlaylistForm::buildUpperPanel() {
  Panel4 = new QFrame(Panel2);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel4->setGeometry(0, 8, 355, 36);
  LabTitul = new QLabel(Panel4);
  LabTitul->setObjectName(QStringLiteral("LabTitul"));
  LabTitul->setGeometry(8, 3, 355 - 16, 14);
  LabAktPoz = new QLabel(QStringLiteral("00:00"), Panel4);
  LabAktPoz->setObjectName(QStringLiteral("LabAktPoz"));
  LabAktPoz->setToolTip(QStringLiteral("aktuálna pozícia"));
  LabAktPoz->setGeometry(8, 18, 40, 14);
  auto* slash = new QLabel(QStringLiteral(" / "), Panel4);
  slash->setGeometry(48, 18, 14, 14);
  LabTotal = new QLabel(QStringLiteral("00:00"), Panel4);
  LabTotal->setObjectName(QStringLiteral("LabTotal"));
  LabTotal->setToolTip(QStringLiteral("dĺžka skladby"));
  LabTotal->setGeometry(62, 18, 60, 14);

  plSlideBar = new TTrackBarNew(Qt::Horizontal, Panel2);
  plSlideBar->setObjectName(QStringLiteral("plSlideBar"));
  plSlideBar->setGeometry(0, 48, 355, 20);
  plSlideBar->setEnabled(false);

  // Makes a button in the row at y 72. Those on the left step by 24, the button's 21 and a gap of
  // 3; those given x 0 get their place from layOutUpperPanel.
  auto button = [this](const char* name, QStyle::StandardPixmap picture, const QString& hint, int x) {
    auto* b = new QToolButton(Panel2);
    b->setObjectName(QLatin1String(name));
    b->setIcon(style()->standardIcon(picture));
    SetHint(b, hint + QLatin1Char('|'));  // no long hint for the status line
    b->setGeometry(x, 72, kButtonSize, kButtonSize);
    b->setAutoRaise(true);
    return b;
  };
  FirstBtn = button("FirstBtn", QStyle::SP_MediaSkipBackward, QStringLiteral("prvá"), 8);
  PrevBtn = button("PrevBtn", QStyle::SP_MediaSeekBackward, QStringLiteral("predchádzajúca"), 32);
  PlayBtn = button("PlayBtn", QStyle::SP_MediaPlay, QStringLiteral("hraj"), 56);
  PauseBtn = button("PauseBtn", QStyle::SP_MediaPause, QStringLiteral("pauza"), 80);
  StopBtn = button("StopBtn", QStyle::SP_MediaStop, QStringLiteral("zastav"), 104);
  NextBtn = button("NextBtn", QStyle::SP_MediaSeekForward, QStringLiteral("nasledujúca"), 128);
  LastBtn = button("LastBtn", QStyle::SP_MediaSkipForward, QStringLiteral("posledná"), 152);
  cbOpakovanie = new QCheckBox(KeyText(kMainSection, "d28"), Panel2);
  cbOpakovanie->setObjectName(QStringLiteral("cbOpakovanie"));
  cbOpakovanie->setTristate(true);
  SetHint(cbOpakovanie,
          QStringLiteral("neopakovať playlist\r\nopakovať 1 skladbu\r\nopakovať celý playlist|"));
  cbOpakovanie->setGeometry(184, 72, 90, kButtonSize);
  WaBtn = button("WaBtn", QStyle::SP_ArrowRight, QStringLiteral("odovzdaj celý playlist do Winamp-u"), 0);
  HideMainBtn =
      button("HideMainBtn", QStyle::SP_TitleBarNormalButton, QStringLiteral("zobraz / skry hlavné okno"), 0);
  HideListBtn =
      button("HideListBtn", QStyle::SP_TitleBarShadeButton, QStringLiteral("zobraz / skry playlist"), 0);
  ZatvorBtn = button("ZatvorBtn", QStyle::SP_TitleBarCloseButton, QStringLiteral("zatvor prehrávač"), 0);

  VolumeBar = new TTrackBarNew(Qt::Vertical, Panel2);
  VolumeBar->setObjectName(QStringLiteral("VolumeBar"));
  VolumeBar->setToolTip(KeyText(kMainSection, "h9"));
  VolumeBar->setRange(0, 65535);
  VolumeBar->setInvertedAppearance(true);
  VolumeBar->resize(kVolumeWidth, kVolumeHeight);
  layOutUpperPanel();
}

// Places what depends on the panel's width. The volume bar goes first, since the title frame and
// the slider are sized from its left edge. With w = 383 it lands at 366, the frame is 360 wide,
// the title 344 and the slider 366.
void TPlaylistForm::layOutUpperPanel() {
  const int w = Panel2->width();
  VolumeBar->move(w - VolumeBar->width(), 8);
  Panel4->resize(VolumeBar->x() - 6, Panel4->height());
  LabTitul->resize(Panel4->width() - 16, LabTitul->height());
  plSlideBar->resize(VolumeBar->x(), plSlideBar->height());
  const std::pair<QToolButton*, int> right[] = {
      {WaBtn, 98}, {HideMainBtn, 75}, {HideListBtn, 52}, {ZatvorBtn, 29}};
  for (const auto& [b, offset] : right) b->move(w - offset, b->y());
}

void TPlaylistForm::fitHeightLimits() {
  // isHidden tells the panel's own state, so this works before the window is shown, when isVisible
  // would be false. With the list part shown, the least height is m_controlHeight + 54.
  m_minHeight = !Panel1->isHidden() ? m_controlHeight + kLowerPanelHeight + kListPartMargin : m_controlHeight;
  setMinimumSize(m_minWidth, m_minHeight);
  // With the list part hidden, minimum and maximum are equal, so the height cannot be dragged.
  setMaximumHeight(Panel1->isHidden() ? m_controlHeight : QWIDGETSIZE_MAX);
}

void TPlaylistForm::ToggleListPart() {
  // Read before the switch. A hidden panel gets no new geometry from the layout, so on showing,
  // this is the height it had when it was hidden.
  const int listHeight = Panel1->height();
  Panel1->setVisible(Panel1->isHidden());
  fitHeightLimits();
  // The limits are changed first because resize is clamped to them: under the old maximum the
  // window could not grow back. A list part of 150 comes back as 150, one of 40 as 54.
  resize(width(), Panel1->isHidden()
                      ? m_controlHeight
                      : m_controlHeight + std::max(listHeight, kLowerPanelHeight + kListPartMargin));
}

void TPlaylistForm::ScrollToCurrent() {
  const int current = m_playlist.CurrentIndex();
  if (current < 0 || current >= m_model->rowCount()) return;
  // A line that is partly cut off is not contained, so it is scrolled too.
  if (lbPlaylist->viewport()->rect().contains(lbPlaylist->visualRect(m_model->index(current, 0)))) return;
  const int lineHeight = qMax(1, lbPlaylist->sizeHintForRow(0));
  const int lastVisible = lbPlaylist->viewport()->height() / lineHeight - 1;
  // In a viewport of 160 with lines of 16, lastVisible is 9: entry 5 is shown from row 0, while
  // entry 30 gives 30 - 4 = 26 as the top row and so stands fifth.
  const int first = current - lastVisible < 0 ? 0 : current - lastVisible / 2;
  lbPlaylist->scrollTo(m_model->index(first, 0), QAbstractItemView::PositionAtTop);
}

void TPlaylistForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Sent while the close is still being handled; Qt hides the window after this handler returns.
  emit closed();
}

bool TPlaylistForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
    emit activationChanged(event->type() == QEvent::WindowActivate);
  return QWidget::event(event);
}

bool TPlaylistForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel2 && event->type() == QEvent::Resize) layOutUpperPanel();
  if (watched == lbPlaylist && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    emit deleteReleased();
  return QWidget::eventFilter(watched, event);
}

void TPlaylistForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Goes through closeEvent, so closed() is sent as it is for ZatvorBtn.
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TPlaylistForm::selectionToMarks() {
  // The selection is being set from the marks, so there is nothing to write back.
  if (m_syncingMarks) return;
  QList<bool> marks(m_playlist.count(), false);
  // With five entries and rows 1, 2 and 4 selected, the marks become false, true, true, false,
  // true. The size check keeps the write inside the list if a range reaches past it.
  for (const QItemSelectionRange& range : lbPlaylist->selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom() && row < marks.size(); ++row) marks[row] = true;
  m_syncingMarks = true;
  m_playlist.setMarks(marks);
  m_syncingMarks = false;
}

void TPlaylistForm::marksToSelection() {
  if (m_syncingMarks) return;
  // One selection of the runs of marked lines, applied at once.
  QItemSelection selection;
  const QList<bool>& marks = m_playlist.marks();
  // Marks of false, true, true, false, true give the runs 1 to 2 and 4 to 4. After a run, row
  // stands one past its last line, hence row - 1.
  for (int row = 0; row < marks.size();) {
    if (!marks.at(row)) {
      ++row;
      continue;
    }
    const int first = row;
    while (row < marks.size() && marks.at(row)) ++row;
    selection.select(m_model->index(first), m_model->index(row - 1));
  }
  m_syncingMarks = true;
  // Replaces the old selection, so lines no longer marked are deselected and a playlist without
  // marks leaves it empty. The flag keeps the resulting selectionChanged out of selectionToMarks.
  lbPlaylist->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  m_syncingMarks = false;
}
