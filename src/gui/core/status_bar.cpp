/*
 * Shows a row of labels whose texts all pass through setPanelText(). It keeps two things apart:
 * the text each panel was last given and the last command's result, which fills the message panel
 * whenever that panel's own text is empty. The geometry is worked out anew from one table of
 * widths on each resize.
 */
#include "gui/core/status_bar.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <utility>

namespace {

constexpr int kWidths[TStatusBar::kPanelCount] = {60, 10, 60, 90, 90, 10, -1};

bool isSpacer(int panel) { return panel == 1 || panel == 5; }

static_assert(TStatusBar::kMessagePanel == TStatusBar::kPanelCount - 1, "the message panel takes the rest");

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("SBar"));
  // Without tracking, move events would come only while a mouse button is held down, and
  // mouseMoved() with them.
  setMouseTracking(true);
  for (int i = 0; i < kPanelCount; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("SBarPanel%1").arg(i));
    label->setTextFormat(Qt::PlainText);
    // The bar chooses the hint by the pointer's place over it: the panels let it through.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (isSpacer(i)) {
      label->setFrameShape(QFrame::NoFrame);
    } else {
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      label->setMargin(1);
    }
    label->setAlignment(i <= 4 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    m_panels.append(label);
    m_texts.append(QString());
  }
  placePanels();
}

int TStatusBar::designWidth(int panel) { return panel >= 0 && panel < kPanelCount ? kWidths[panel] : 0; }

void TStatusBar::setPanelText(int panel, const QString& text) {
  if (panel < 0 || panel >= kPanelCount) return;
  // Stored as given, before line breaks become blanks, so that panelText() returns it unchanged
  // and clearResult() can compare it with the result.
  m_texts[panel] = text;
  // A hint of two lines still shows on the one line of the bar.
  QString shown = panel == kMessagePanel && text.isEmpty() ? m_result : text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
  m_panels[panel]->setText(shown);
}

QString TStatusBar::panelText(int panel) const { return m_texts.value(panel); }

void TStatusBar::showResult(const QString& text) {
  m_result = text;
  setPanelText(kMessagePanel, text);
}

void TStatusBar::clearResult() {
  if (m_result.isEmpty()) return;
  // m_result is emptied first, since setPanelText() would otherwise bring the old result back for
  // an empty text. A hint showing at this moment differs from the result and stays.
  const QString result = std::exchange(m_result, QString());
  setPanelText(kMessagePanel, m_texts[kMessagePanel] == result ? QString() : m_texts[kMessagePanel]);
}

bool TStatusBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The pointer's place and the label's geometry are both in the bar's coordinates, so they
    // compare directly.
    if (!m_result.isEmpty() && m_panels[kMessagePanel]->geometry().contains(help->pos())) {
      QToolTip::showText(help->globalPos(), m_result, this);
      return true;
    }
  }
  return QFrame::event(event);
}

QSize TStatusBar::sizeHint() const { return {400, fontMetrics().height() + 8}; }

QSize TStatusBar::minimumSizeHint() const { return {0, fontMetrics().height() + 8}; }

void TStatusBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  placePanels();
}

void TStatusBar::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(qRound(event->position().x()));
  QFrame::mouseMoveEvent(event);
}

void TStatusBar::placePanels() {
  int x = 0;
  const int h = height();
  for (int i = 0; i < kPanelCount; ++i) {
    // A negative width takes what is left: the fixed panels use 320 pixels, so a bar of 400 leaves
    // 80 for the last panel and one narrower than 320 leaves it 0.
    const int w = kWidths[i] >= 0 ? kWidths[i] : qMax(0, width() - x);
    m_panels[i]->setGeometry(x, 1, w, qMax(0, h - 2));
    x += w;
  }
}
