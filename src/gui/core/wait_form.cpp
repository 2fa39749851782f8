/*
 * Builds a small window with a label and one button, and lays it out afresh at every show. The
 * constructor creates the children; showEvent calls FormShow, which clears the flag, sizes the
 * label to its text, fits the window around it and centres it. A click only sets the flag, so the
 * window stays open until other code hides it.
 */
#include "gui/core/wait_form.h"

#include <QLabel>
#include <QPushButton>

#include "gui/core/text_bindings.h"
#include "gui/core/window_placement.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

namespace {

constexpr int kLabelLeft = 16;
constexpr int kLabelTop = 12;
constexpr int kButtonTop = 40;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kInnerHeight = 76;

}  // namespace

// Above every other window: a command started from a modal window (the listing's, the
// copy's) would otherwise leave "Preruš" hidden under it.
TWaitForm::TWaitForm(const MessageTexts& texts)
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_texts(texts) {
  setObjectName(QStringLiteral("WaitForm"));
  setWindowTitle(KeyText(kMainSection, "d16"));
  setModal(false);

  LabSprava = new QLabel(KeyText(kMainSection, "d17"), this);
  LabSprava->setObjectName(QStringLiteral("LabSprava"));
  LabSprava->setAlignment(Qt::AlignCenter);
  LabSprava->setTextFormat(Qt::PlainText);
  LabSprava->move(kLabelLeft, kLabelTop);

  PrerusBtn = new QPushButton(m_texts.InterfaceWords().sAbort, this);
  PrerusBtn->setObjectName(QStringLiteral("PrerusBtn"));
  PrerusBtn->resize(kButtonWidth, kButtonHeight);
  connect(PrerusBtn, &QPushButton::clicked, this, &TWaitForm::PrerusBtnClick);
}

void TWaitForm::PrerusBtnClick() { Aborted = true; }

void TWaitForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TWaitForm::FormShow() {
  Aborted = false;
  PrerusBtn->setText(m_texts.InterfaceWords().sAbort);
  // The window follows the label: a text 120 pixels wide gives a 125-pixel label, a window of 2 *
  // 16 + 125 = 157, and the button at x = (157 - 75) / 2 = 41.
  const int labelWidth = fontMetrics().horizontalAdvance(LabSprava->text()) + 5;
  LabSprava->setGeometry(kLabelLeft, kLabelTop, labelWidth, fontMetrics().height() + 4);
  const int innerWidth = 2 * LabSprava->x() + labelWidth;
  setFixedSize(innerWidth, kInnerHeight);
  PrerusBtn->move((innerWidth - PrerusBtn->width()) / 2, kButtonTop);
  CentreOnScreen(*this);
}
