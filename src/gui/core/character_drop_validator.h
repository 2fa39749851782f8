#pragma once

#include <QValidator>
#include <functional>

// Drops the characters that `refused` names as they are typed or pasted; what remains is
// always acceptable, so a paste keeps its other characters.
class CharacterDropValidator : public QValidator {
 public:
  CharacterDropValidator(std::function<bool(QChar)> refused, QObject* parent)
      : QValidator(parent), m_refused(std::move(refused)) {}

  State validate(QString& input, int& pos) const override {
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
      if (m_refused(input.at(i))) {
        input.remove(i, 1);
        if (i < pos) --pos;
      }
    }
    return Acceptable;
  }

 private:
  std::function<bool(QChar)> m_refused;
};
