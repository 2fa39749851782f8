#include "gui/playback/playlist_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/playback/playlist_list_model.h"
#include "playback/playlist.h"

namespace {

constexpr int kWidth = 383;
constexpr int kHeight = 266;
constexpr int kUpperPanelHeight = 97;
constexpr int kLowerPanelHeight = 24;
constexpr int kButtonSize = 21;

}  // namespace

TPlaylistForm::TPlaylistForm(Playlist& playlist, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_playlist(playlist) {
  setObjectName(QStringLiteral("PlaylistForm"));
  setWindowTitle(QStringLiteral("Prehrávač playlistu"));

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(kUpperPanelHeight);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  m_model = new PlaylistListModel(playlist, this);
  lbPlaylist = new QListView(Panel1);
  lbPlaylist->setObjectName(QStringLiteral("lbPlaylist"));
  lbPlaylist->setModel(m_model);
  lbPlaylist->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbPlaylist->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lbPlaylist->setUniformItemSizes(true);
  lbPlaylist->installEventFilter(this);
  connect(lbPlaylist->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TPlaylistForm::selectionToMarks);
  connect(&m_playlist, &Playlist::marksChanged, this, &TPlaylistForm::marksToSelection);
  connect(m_model, &QAbstractItemModel::modelReset, this, &TPlaylistForm::marksToSelection);

  Panel3 = new QWidget(Panel1);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFixedHeight(kLowerPanelHeight);
  auto button = [this](const char* name, QStyle::StandardPixmap picture, const QString& hint) {
    auto* b = new QToolButton(Panel3);
    b->setObjectName(QLatin1String(name));
    b->setIcon(style()->standardIcon(picture));
    b->setToolTip(hint);
    b->setFixedSize(kButtonSize, kButtonSize);
    b->setAutoRaise(true);
    return b;
  };
  VymazOznBtn =
      button("VymazOznBtn", QStyle::SP_DialogDiscardButton, QStringLiteral("vymaž označené skladby"));
  VymazAllBtn = button("VymazAllBtn", QStyle::SP_TrashIcon, QStringLiteral("vyprázdni playlist"));
  FileExistsBtn = button("FileExistsBtn", QStyle::SP_MessageBoxWarning,
                         QStringLiteral("odstráň neexistujúce súbory (použi napr. pri výmene MP3 CD)"));
  InvertBtn = button("InvertBtn", QStyle::SP_BrowserReload, QStringLiteral("Invertuj označenie"));
  LoadBtn = button("LoadBtn", QStyle::SP_DialogOpenButton, QStringLiteral("Načítaj playlist"));
  SaveBtn = button("SaveBtn", QStyle::SP_DialogSaveButton, QStringLiteral("Ulož playlist"));
  LabCelkCas = new QLabel(QStringLiteral("00:00"), Panel3);
  LabCelkCas->setObjectName(QStringLiteral("LabCelkCas"));
  LabCelkCas->setToolTip(QStringLiteral("Celková dĺžka playlistu"));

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

  setMinimumWidth(kWidth);
  resize(kWidth, kHeight);
}

bool TPlaylistForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbPlaylist && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    emit deleteReleased();
  return QWidget::eventFilter(watched, event);
}

void TPlaylistForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TPlaylistForm::selectionToMarks() {
  if (m_syncingMarks) return;
  QList<bool> marks(m_playlist.count(), false);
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
  lbPlaylist->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  m_syncingMarks = false;
}
