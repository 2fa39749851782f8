#include "core/dialogs.h"

Dialogs::~Dialogs() = default;

QString Dialogs::chooseSaveFileOfType(const QString& title, const QStringList& filters, const QString& file,
                                      const QString&, int&) {
  return chooseSaveFile(title, filters.join(QStringLiteral(";;")), file);
}
