#pragma once

#include <QValidator>

class QLineEdit;

// A maximum length that limits typing only: a text the program put into the field stays
// whole, and the user may still shorten it or replace parts of it, but never make a text
// beyond the limit longer. (QLineEdit::setMaxLength cuts what the program sets.)
class TTypingLimit : public QValidator {
  Q_OBJECT

 public:
  TTypingLimit(QLineEdit* edit, int maxLength);
  State validate(QString& input, int& pos) const override;

 private:
  int m_maxLength;
  qsizetype m_acceptedLength = 0;
};
