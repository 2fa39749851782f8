/*
 * Runs a fixed-size modal prompt for one line of text. The constructor builds the widgets once;
 * each Prompt call then resets caption, label, length limit and text, blocks in exec and writes
 * the caller's name only on acceptance. OK follows the field's content, so an empty name can't be
 * confirmed.
 */
#include "gui/core/new_db_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/core/character_drop_validator.h"
#include "gui/core/window_placement.h"
#include "settings/message_texts.h"

namespace {

constexpr int kFieldWidth = 200;

// The characters that no file name may hold.
bool isForbidden(QChar c) {
  return c == QLatin1Char('*') || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('?') ||
         c == QLatin1Char('\\');
}

}  // namespace

TNewDbForm::TNewDbForm(const MessageTexts& texts, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("NewDbForm"));
  setModal(true);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFixedWidth(kFieldWidth);
  Label1->setTextFormat(Qt::PlainText);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFixedWidth(kFieldWidth);
  // setValidator takes no ownership; the parent Edit1 deletes the validator.
  Edit1->setValidator(new CharacterDropValidator(isForbidden, Edit1));
  OkBtn = new QPushButton(texts.InterfaceWords().sOk, this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setDefault(true);
  OkBtn->setEnabled(false);
  CancelBtn = new QPushButton(texts.InterfaceWords().sCancel, this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(Edit1, 1, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons, 2, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Edit1, &QLineEdit::textChanged, this, &TNewDbForm::Edit1Change);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  // Esc and the close box end the prompt as cancelled too (QDialog::reject).
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewDbForm::Edit1Change(const QString& text) { OkBtn->setEnabled(!text.isEmpty()); }

bool TNewDbForm::Prompt(const QString& caption, const QString& prompt, int maxLength, QString& name) {
  setWindowTitle(caption);
  Label1->setText(prompt);
  // Zero or a negative value means no special limit: 40 gives 40, 0 gives QLineEdit's default of
  // 32767. The limit is set before the text so that it also cuts an overlong proposal.
  Edit1->setMaxLength(maxLength > 0 ? maxLength : 32767);
  Edit1->setText(name);
  // textChanged stays silent when the new text equals the old one, so the state of OK is set here
  // directly.
  Edit1Change(Edit1->text());
  const bool confirmed = exec() == QDialog::Accepted;
  if (confirmed) name = Edit1->text();
  return confirmed;
}

// Runs at each showing, so the proposed name is selected again and the first typed character
// replaces it.
void TNewDbForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
  Edit1->setFocus();
  Edit1->selectAll();
}
