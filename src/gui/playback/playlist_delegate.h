#pragma once

#include <QRect>
#include <QStyledItemDelegate>

class QFontMetrics;

// Where the parts of one playlist line go, in the line's rectangle.
struct PlaylistLineLayout {
  QString number;       // "12." or empty when numbers are not shown
  int numberRight = 0;  // the number ends here (right-aligned)
  QRect title;          // the title is drawn in here, clipped
  QString time;         // the length
  int timeLeft = 0;     // where the length starts
};

// The layout of line `row` of `count` lines in `line`: the numbers right-aligned in a
// column as wide as the last number with its point, the title after them, the length at
// the right edge.
PlaylistLineLayout LayOutPlaylistLine(const QFontMetrics& metrics, const QRect& line, int row, int count,
                                      bool showNumbers, const QString& time);

// Draws the playlist window's lines from PlaylistListModel: the current entry and the
// marked ones in their own colours, every line of one fixed height.
class PlaylistDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit PlaylistDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  // "V playliste zobraz čísla".
  bool showNumbers() const { return m_showNumbers; }
  void setShowNumbers(bool show) { m_showNumbers = show; }

  // The height of every line for `metrics`.
  static int lineHeight(const QFontMetrics& metrics);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  bool m_showNumbers = true;
};
