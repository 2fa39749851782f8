/*
 * Supplies the built-in path templates and adds a new text to a list; a full list refuses it
 * rather than dropping an older entry.
 */
#include "edit/template_list.h"

QString DefaultPathTemplate() { return QStringLiteral("?:\\%1 - %3\\??_%2.mp3"); }

QStringList DefaultPathTemplates() {
  return {QStringLiteral("?:\\%1 - %3\\?? - %2.mp3"), QStringLiteral("?:\\%1\\%3\\?? - %2.mp3"),
          QStringLiteral("?:\\%1\\?? - %2.mp3"), QStringLiteral("?:\\%3\\%1 - %2.mp3"),
          QStringLiteral("?:\\%3\\%2.mp3")};
}

bool RememberTemplate(QStringList& list, const QString& text) {
  if (list.size() >= kMaxTemplates || text.isEmpty() || list.contains(text, Qt::CaseInsensitive))
    return false;
  list.append(text);
  return true;
}
