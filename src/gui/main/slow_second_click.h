#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QTimer>
#include <functional>

class QAbstractItemView;

// A second, slow click on a view's current item (not part of a double click) runs
// `onSlowClick`, as file managers start renaming. Lives as a child of the view.
class SlowSecondClick : public QObject {
  Q_OBJECT

 public:
  SlowSecondClick(QAbstractItemView& view, std::function<void()> onSlowClick);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractItemView& m_view;
  std::function<void()> m_onSlowClick;
  QPersistentModelIndex m_pressed;  // the current item that the last press hit, if any
  QTimer m_wait;                    // lets a double click come first
};
