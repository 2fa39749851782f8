#include "gui/edit/typing_limit.h"

#include <QLineEdit>

TTypingLimit::TTypingLimit(QLineEdit* edit, int maxLength) : QValidator(edit), m_maxLength(maxLength) {
  edit->setValidator(this);
  // During validation the field holds the new text already; the length it had before
  // comes from its last change.
  connect(edit, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_acceptedLength = text.size(); });
}

QValidator::State TTypingLimit::validate(QString& input, int&) const {
  return input.size() <= m_maxLength || input.size() <= m_acceptedLength ? Acceptable : Invalid;
}
