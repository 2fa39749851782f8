#pragma once

#include <QList>
#include <QString>

// One value for a message text's placeholder: a number fills "%d", a text fills "%s".
struct MessageArgument {
  enum class Kind { Number, Text };
  MessageArgument(long long number) : kind(Kind::Number), value(QString::number(number)) {}
  MessageArgument(int number) : kind(Kind::Number), value(QString::number(number)) {}
  MessageArgument(const QString& text) : kind(Kind::Text), value(text) {}
  Kind kind;
  QString value;
};

// The placeholders of `text` in order: 'd' for "%d", 's' for "%s". Nothing else counts
// as a placeholder ("%n", "%%", "%x" are plain text).
QString PlaceholderKinds(const QString& text);

// `text` with its "%d" and "%s" filled by `arguments` in order. A text whose placeholders
// differ from the arguments in number or kind (a translation that lost, added or swapped
// one) is shown as it stands, followed by the arguments, each after a blank: it never
// reads a value that was not given.
QString FormatMessage(const QString& text, const QList<MessageArgument>& arguments);
