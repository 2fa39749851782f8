/*
 * Gives an SQLite connection an upper() that also handles letters beyond ASCII. The QSqlDatabase
 * overload checks the driver's handle and passes the raw pointer to the other overload, which
 * registers the callback. SQLite then runs that callback for each upper(x) it evaluates on that
 * connection.
 */
#include "core/unicode_upper.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

namespace {

void unicodeUpper(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // Fetch the text before the byte count: the first call may convert the value to UTF-8, and the
  // count must be of that form.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const int bytes = sqlite3_value_bytes(argv[0]);
  // Most catalogue texts are plain ASCII: fold those without a round trip through UTF-16.
  bool ascii = true;
  for (int i = 0; i < bytes && ascii; ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
  if (ascii) {
    char* upper = static_cast<char*>(sqlite3_malloc(bytes + 1));
    if (!upper) {
      sqlite3_result_error_nomem(context);
      return;
    }
    for (int i = 0; i < bytes; ++i)
      upper[i] = (text[i] >= 'a' && text[i] <= 'z') ? char(text[i] - 32) : text[i];
    upper[bytes] = '\0';
    // SQLite takes over the buffer and releases it with sqlite3_free.
    sqlite3_result_text(context, upper, bytes, sqlite3_free);
    return;
  }
  const QByteArray upper = QString::fromUtf8(text, bytes).toUpper().toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since the QByteArray ends with this call.
  sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

}  // namespace

bool registerUnicodeUpper(QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return false;
  const QVariant handle = db.driver()->handle();
  // The cast below is valid only for a variant holding exactly this pointer type.
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return false;
  return registerUnicodeUpper(*static_cast<sqlite3* const*>(handle.data()));
}

bool registerUnicodeUpper(sqlite3* connection) {
  if (!connection) return false;
  return sqlite3_create_function_v2(connection, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                    unicodeUpper, nullptr, nullptr, nullptr) == SQLITE_OK;
}
