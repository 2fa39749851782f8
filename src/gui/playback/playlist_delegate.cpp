/*
 * Lays out and paints one playlist line as a number, a title and a length side by side. paint
 * chooses the colours from the marked and current roles, takes the positions from
 * LayOutPlaylistLine and draws the three parts, while sizeHint gets its height from lineHeight.
 * Nothing is kept between lines except the choice whether numbers are shown.
 */
#include "gui/playback/playlist_delegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "gui/playback/playlist_list_model.h"

namespace {

constexpr int kDesignLineHeight = 13;
constexpr int kNumberedIndent = 10;
constexpr int kPlainIndent = 3;
constexpr int kTimeGap = 15;  // between the text part and the length; the length ends 3 before the edge

}  // namespace

// For example, a line from x 0 to 199 with a number column of 20 and a length 30 wide gives
// textRight 199 - 30 - 15 = 154. The title then runs from 30 to 154, numberRight is 23 and
// timeLeft is 166, so the length reaches 196, 3 short of the edge.
PlaylistLineLayout LayOutPlaylistLine(const QFontMetrics& metrics, const QRect& line, int row, int count,
                                      bool showNumbers, const QString& time) {
  PlaylistLineLayout layout;
  // Measured from count rather than from the row, so that all titles start at the same x.
  const int numberColumn =
      showNumbers ? metrics.horizontalAdvance(QString::number(count) + QLatin1Char('.')) : 0;
  const int indent = showNumbers ? kNumberedIndent : kPlainIndent;
  if (showNumbers) layout.number = QString::number(row + 1) + QLatin1Char('.');
  layout.time = time;
  const int timeWidth = metrics.horizontalAdvance(time);
  const int textLeft = line.left() + numberColumn;
  const int textRight = line.right() - timeWidth - kTimeGap;
  layout.title = QRect(QPoint(textLeft + indent, line.top()), QPoint(textRight, line.bottom()));
  layout.numberRight = textLeft + 3;
  layout.timeLeft = textRight + 12;
  return layout;
}

int PlaylistDelegate::lineHeight(const QFontMetrics& metrics) {
  // The design height is a lower limit: a font 11 high still gets 13, one 16 high gets 16.
  return std::max(kDesignLineHeight, metrics.height());
}

QSize PlaylistDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // No width of its own: the list stretches every line to its viewport, so a scroll
  // bar that comes or goes never leaves lines wider than the list.
  return QSize(0, lineHeight(option.fontMetrics));
}

void PlaylistDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool marked = index.data(PlaylistListModel::MarkedRole).toBool();
  const bool current = index.data(PlaylistListModel::CurrentRole).toBool();
  const QPalette& palette = option.palette;
  QColor background = palette.color(QPalette::Base);
  QColor text = palette.color(QPalette::Text);
  // Being marked decides the background. A line that is both marked and current keeps the
  // Highlight background and differs from other marked lines only in its text colour.
  if (marked) {
    background = palette.color(QPalette::Highlight);
    text = current ? palette.color(QPalette::ToolTipBase) : palette.color(QPalette::HighlightedText);
  } else if (current) {
    background = palette.color(QPalette::ToolTipBase);
    text = palette.color(QPalette::ToolTipText);
  }

  const QRect& line = option.rect;
  const PlaylistLineLayout layout =
      LayOutPlaylistLine(option.fontMetrics, line, index.row(), index.model()->rowCount(), m_showNumbers,
                         index.data(PlaylistListModel::TimeRole).toString());
  painter->save();
  painter->fillRect(line, background);
  painter->setPen(text);
  painter->setFont(option.font);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  if (!layout.number.isEmpty())
    painter->drawText(QRect(QPoint(line.left(), line.top()), QPoint(layout.numberRight, line.bottom())),
                      flags | Qt::AlignRight, layout.number);
  // The inner save and restore confine the clip to the title; without them the length drawn next
  // would be clipped away.
  painter->save();
  painter->setClipRect(layout.title);
  painter->drawText(layout.title, flags | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
  painter->restore();
  painter->drawText(QRect(QPoint(layout.timeLeft, line.top()), line.bottomRight()), flags | Qt::AlignLeft,
                    layout.time);
  painter->restore();
}
