/*
 * Fallback answers for implementations that override only the pure virtual calls.
 */
#include "core/dialogs.h"

Dialogs::~Dialogs() = default;

Dialogs::Choice Dialogs::askAbortRetryIgnore(const QString&, const QString&, Icon) { return Choice::Abort; }

bool Dialogs::chooseItem(const QString&, const QString&, const QStringList&, int&) { return true; }

QString Dialogs::chooseSaveFileOfType(const QString& title, const QStringList& filters, const QString& file,
                                      const QString&, int&) {
  // filterIndex stays as offered, and defaultSuffix is not applied here.
  return chooseSaveFile(title, filters.join(QStringLiteral(";;")), file);
}
