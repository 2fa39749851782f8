#include "core/sort_keys.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <memory>

#include "core/core_log.h"

namespace {

// The collation of the interface language; until the language file chooses it, Slovak.
constexpr const char* kCollationLocale = "sk";

const char* const kKeyedColumns[] = {"skladba", "interpret", "album"};

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};

// A collator may not be used by two threads at once: each thread opens its own.
UCollator* threadCollator() {
  thread_local std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorCloser> opened(ucol_open(kCollationLocale, &status));
    if (U_FAILURE(status)) {
      qCWarning(lcCore) << "no collator for" << kCollationLocale << u_errorName(status);
      return std::unique_ptr<UCollator, CollatorCloser>();
    }
    return opened;
  }();
  return collator.get();
}

// Names the collation the stored keys were made with: locale and collator version.
QString collationName() {
  UCollator* collator = threadCollator();
  if (!collator) return QStringLiteral("none");
  UVersionInfo version;
  ucol_getVersion(collator, version);
  char text[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(version, text);
  return QStringLiteral("%1 %2").arg(QLatin1String(kCollationLocale), QLatin1String(text));
}

// The keys of recent texts on one connection. Artists and albums repeat over thousands of
// songs, and making a key costs far more than finding it again. Titles mostly do not
// repeat: when few texts of a trial are found again, the cache rests for a while.
class RecentKeys {
 public:
  // Whether this call looks its text up and keeps its key.
  bool inUse() {
    if (m_resting > 0) {
      --m_resting;
      return false;
    }
    if (++m_calls == kTrialCalls) {
      if (m_found * 4 < kTrialCalls) m_resting = kRestCalls;
      m_calls = m_found = 0;
    }
    return true;
  }
  // The key of `text` (its UTF-16 bytes); null when not kept.
  const QByteArray* find(QByteArrayView text) {
    const auto found = m_keys.constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (found == m_keys.constEnd()) return nullptr;
    ++m_found;
    return &found.value();
  }
  void keep(QByteArrayView text, QByteArrayView key) {
    if (m_keys.size() >= kMostKept) m_keys.clear();
    m_keys.insert(text.toByteArray(), key.toByteArray());
  }

 private:
  static constexpr int kTrialCalls = 4096;
  static constexpr int kRestCalls = 65536;
  static constexpr qsizetype kMostKept = 32768;
  QHash<QByteArray, QByteArray> m_keys;
  int m_calls = 0;
  int m_found = 0;
  int m_resting = 0;
};

void sortKeyFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_zeroblob(context, 0);  // a missing text sorts first, and is not filled again
    return;
  }
  const auto* text = static_cast<const UChar*>(sqlite3_value_text16(argv[0]));
  const int length = sqlite3_value_bytes16(argv[0]) / 2;
  const QByteArrayView bytes(reinterpret_cast<const char*>(text), qsizetype(length) * 2);
  auto* recent = static_cast<RecentKeys*>(sqlite3_user_data(context));
  const bool cached = recent && recent->inUse();
  if (cached) {
    if (const QByteArray* key = recent->find(bytes)) {
      sqlite3_result_blob(context, key->constData(), int(key->size()), SQLITE_TRANSIENT);
      return;
    }
  }
  UCollator* collator = threadCollator();
  // Called for every row of an ordering while keys are missing: no copy of the text, and
  // the key made in place when it fits.
  uint8_t buffer[256];
  const int needed = collator ? ucol_getSortKey(collator, text, length, buffer, int(sizeof buffer)) : 0;
  QByteArray longKey;
  QByteArrayView key;
  if (needed > 0 && needed <= int(sizeof buffer)) {
    key = QByteArrayView(reinterpret_cast<const char*>(buffer), needed - 1);  // without the closing zero
  } else {
    longKey = sortKey(QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length));
    key = longKey;
  }
  sqlite3_result_blob(context, key.data(), int(key.size()), SQLITE_TRANSIENT);
  if (cached) recent->keep(bytes, key);
}

sqlite3* connectionHandle(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.data());
}

bool exec(QSqlQuery& query, const QString& statement) {
  if (query.exec(statement)) return true;
  qCWarning(lcCore) << "sort keys:" << statement << query.lastError().text();
  return false;
}

QStringList songColumns(const QSqlDatabase& db) {
  QSqlQuery query(db);
  QStringList columns;
  if (!exec(query, QStringLiteral("PRAGMA table_info(songs)"))) return columns;
  while (query.next()) columns << query.value(1).toString().toLower();
  return columns;
}

// Our connection's own writes make their keys as they go: a text that a statement of ours
// changes has its key put to NULL by the file's trigger (or the statement sets it), and
// this connection's temporary trigger makes it at once. Temporary triggers live only on
// this connection, so no other tool ever meets sonarch_sort_key().
bool makeConnectionTriggers(QSqlQuery& query) {
  bool made = true;
  QStringList anyMissing;
  QStringList fillEach;
  for (const char* keyed : kKeyedColumns) {
    const QString column = QLatin1String(keyed);
    const QString key = sortKeyColumn(column);
    made = exec(query, QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS songs_%1_made"
                                      " AFTER UPDATE OF %1 ON main.songs WHEN new.%1 IS NULL BEGIN"
                                      " UPDATE songs SET %1 = sonarch_sort_key(new.%2)"
                                      " WHERE skladba_id = new.skladba_id; END")
                           .arg(key, column)) &&
           made;
    anyMissing << QStringLiteral("new.%1 IS NULL").arg(key);
    fillEach << QStringLiteral("%1 = coalesce(%1, sonarch_sort_key(%2))").arg(key, column);
  }
  made =
      exec(query, QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS songs_keys_inserted"
                                 " AFTER INSERT ON main.songs WHEN %1 BEGIN"
                                 " UPDATE songs SET %2 WHERE skladba_id = new.skladba_id; END")
                      .arg(anyMissing.join(QStringLiteral(" OR ")), fillEach.join(QStringLiteral(", ")))) &&
      made;
  return made;
}

const QString& missingCondition() {
  static const QString condition = [] {
    QStringList terms;
    for (const char* keyed : kKeyedColumns)
      terms << sortKeyColumn(QLatin1String(keyed)) + QStringLiteral(" IS NULL");
    return terms.join(QStringLiteral(" OR "));
  }();
  return condition;
}

}  // namespace

QString sortKeyColumn(const QString& column) {
  for (const char* keyed : kKeyedColumns) {
    if (column == QLatin1String(keyed)) return column + QStringLiteral("_key");
  }
  return column;
}

QString withoutSortKeys(const QString& orderBy) {
  QString plain = orderBy;
  for (const char* keyed : kKeyedColumns) {
    plain.replace(QLatin1String(keyed) + QStringLiteral("_key"), QLatin1String(keyed));
  }
  return plain;
}

QByteArray sortKey(const QString& text) {
  UCollator* collator = threadCollator();
  if (!collator) return text.toUtf8();
  const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
  const int length = int(text.size());
  QByteArray key(64, Qt::Uninitialized);
  int needed =
      ucol_getSortKey(collator, chars, length, reinterpret_cast<uint8_t*>(key.data()), int(key.size()));
  if (needed > key.size()) {
    key.resize(needed);
    needed =
        ucol_getSortKey(collator, chars, length, reinterpret_cast<uint8_t*>(key.data()), int(key.size()));
  }
  key.resize(needed > 0 ? needed - 1 : 0);  // without the closing zero byte
  return key;
}

bool registerSortKeyFunction(sqlite3* connection) {
  return connection &&
         sqlite3_create_function_v2(connection, "sonarch_sort_key", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC,
                                    new RecentKeys, sortKeyFunction, nullptr, nullptr,
                                    [](void* keys) { delete static_cast<RecentKeys*>(keys); }) == SQLITE_OK;
}

bool prepareSortKeys(QSqlDatabase db) {
  if (!registerSortKeyFunction(connectionHandle(db))) return false;
  QSqlQuery query(db);
  const QStringList columns = songColumns(db);
  QString storedCollation;
  if (query.exec(QStringLiteral("select collation from sort_key_form")) && query.next())
    storedCollation = query.value(0).toString();
  query.finish();

  bool done = db.transaction();
  for (const char* keyed : kKeyedColumns) {
    if (!done) break;
    const QString column = QLatin1String(keyed);
    const QString key = sortKeyColumn(column);
    if (!columns.contains(key))
      done = done && exec(query, QStringLiteral("ALTER TABLE songs ADD %1 BLOB").arg(key));
    done = done && exec(query, QStringLiteral("CREATE INDEX IF NOT EXISTS songs_%1 ON songs(%1)").arg(key));
    // Plain SQL only: a tool that changes a text without its key leaves a NULL key for
    // us to fill. A writer that sets the key with the text keeps it.
    done = done && exec(query, QStringLiteral("DROP TRIGGER IF EXISTS songs_%1_changed").arg(key));
    done = done && exec(query, QStringLiteral("CREATE TRIGGER IF NOT EXISTS songs_%1_stale"
                                              " AFTER UPDATE OF %2 ON songs WHEN new.%1 IS old.%1 BEGIN"
                                              " UPDATE songs SET %1 = NULL WHERE skladba_id = new.skladba_id;"
                                              " END")
                                   .arg(key, column));
  }
  const QString collation = collationName();
  if (done && storedCollation != collation) {
    done =
        exec(query, QStringLiteral("CREATE TABLE IF NOT EXISTS sort_key_form(collation TEXT)")) &&
        exec(query, QStringLiteral("DELETE FROM sort_key_form")) &&
        exec(query,
             QStringLiteral("UPDATE songs SET skladba_key = NULL, interpret_key = NULL, album_key = NULL"));
    if (done) {
      query.prepare(QStringLiteral("INSERT INTO sort_key_form(collation) VALUES(:collation)"));
      query.bindValue(QStringLiteral(":collation"), collation);
      done = query.exec();
    }
  }
  query.finish();
  if (done) {
    done = db.commit();
  } else {
    db.rollback();
  }
  // After the reset of the keys above: made earlier, these triggers would fill every
  // key of the table inside that one statement.
  if (hasSortKeyColumns(db)) done = makeConnectionTriggers(query) && done;
  return done;
}

bool hasSortKeyColumns(QSqlDatabase db) {
  const QStringList columns = songColumns(db);
  for (const char* keyed : kKeyedColumns)
    if (!columns.contains(sortKeyColumn(QLatin1String(keyed)))) return false;
  return true;
}

SortKeyState sortKeyState(QSqlDatabase db) {
  if (!hasSortKeyColumns(db)) return SortKeyState::Absent;
  QSqlQuery query(db);
  for (const char* keyed : kKeyedColumns) {
    const QString key = sortKeyColumn(QLatin1String(keyed));
    if (!exec(query, QStringLiteral("SELECT EXISTS(SELECT 1 FROM songs WHERE %1 IS NULL)").arg(key)) ||
        !query.next())
      return SortKeyState::Missing;  // computing a key that exists costs time, never the order
    if (query.value(0).toInt() != 0) return SortKeyState::Missing;
  }
  return SortKeyState::Complete;
}

QString sortKeyExpression(const QString& column, SortKeyState state) {
  const QString key = sortKeyColumn(column);
  if (key == column) return column;
  switch (state) {
    case SortKeyState::Complete:
      return key;
    case SortKeyState::Missing:
      return QStringLiteral("coalesce(%1, sonarch_sort_key(%2))").arg(key, column);
    case SortKeyState::Absent:
      return QStringLiteral("sonarch_sort_key(%1)").arg(column);
  }
  return key;
}

QString orderingFor(const QString& orderBy, SortKeyState state) {
  if (state == SortKeyState::Complete) return orderBy;
  static const QRegularExpression keyColumn(QStringLiteral("\\b(skladba|interpret|album)_key\\b"));
  QString rewritten;
  qsizetype from = 0;
  for (auto match = keyColumn.globalMatch(orderBy); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    rewritten += orderBy.mid(from, found.capturedStart() - from);
    rewritten += sortKeyExpression(found.captured(1), state);
    from = found.capturedEnd();
  }
  return rewritten + orderBy.mid(from);
}

int countMissingSortKeys(QSqlDatabase db) {
  // Column by column, each a count over its own index: one count of the rows missing any
  // key would merge three index scans.
  QSqlQuery query(db);
  int most = 0;
  for (const char* keyed : kKeyedColumns) {
    const QString key = sortKeyColumn(QLatin1String(keyed));
    if (exec(query, QStringLiteral("SELECT count(*) FROM songs WHERE %1 IS NULL").arg(key)) && query.next())
      most = std::max(most, query.value(0).toInt());
  }
  return most;
}

int fillSortKeys(QSqlDatabase db, int limit) {
  QStringList fillEach;
  for (const char* keyed : kKeyedColumns) {
    const QString column = QLatin1String(keyed);
    fillEach << QStringLiteral("%1 = coalesce(%1, sonarch_sort_key(%2))").arg(sortKeyColumn(column), column);
  }
  QSqlQuery query(db);
  query.prepare(QStringLiteral("UPDATE songs SET %1 WHERE skladba_id IN"
                               " (SELECT skladba_id FROM songs WHERE %2 LIMIT :limit)")
                    .arg(fillEach.join(QStringLiteral(", ")), missingCondition()));
  query.bindValue(QStringLiteral(":limit"), limit);
  if (!query.exec()) {
    qCWarning(lcCore) << "sort keys not filled:" << query.lastError().text();
    return -1;
  }
  return query.numRowsAffected();
}

int countMissingSortKeysUpTo(QSqlDatabase db, int limit) {
  QSqlQuery query(db);
  if (!exec(query, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM songs WHERE %1 LIMIT %2)")
                       .arg(missingCondition())
                       .arg(limit)) ||
      !query.next())
    return -1;
  return query.value(0).toInt();
}

namespace {

// Rowids per statement of a fill on a side connection.
constexpr qint64 kFillRange = 10000;
// From this many rows to fill, the key indexes are made again rather than kept up.
constexpr int kRemakeIndexesFrom = 20000;

bool execOn(sqlite3* db, const QString& statement, QString* error) {
  char* message = nullptr;
  if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error && error->isEmpty()) *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  return false;
}

qint64 numberOn(sqlite3* db, const QString& statement, QString* error) {
  sqlite3_stmt* query = nullptr;
  qint64 value = -1;
  if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &query, nullptr) == SQLITE_OK &&
      sqlite3_step(query) == SQLITE_ROW)
    value = sqlite3_column_int64(query, 0);
  else if (error && error->isEmpty())
    *error = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(query);
  return value;
}

}  // namespace

SortKeyFill fillAllSortKeys(sqlite3* db, const std::function<bool()>& stopped, std::atomic<int>& filled,
                            std::atomic<int>& missing) {
  SortKeyFill fill;
  missing = int(
      numberOn(db, QStringLiteral("SELECT count(*) FROM songs WHERE ") + missingCondition(), &fill.error));
  const qint64 last = numberOn(db, QStringLiteral("SELECT coalesce(max(rowid), 0) FROM songs"), &fill.error);
  if (missing < 0 || last < 0) return fill;
  const bool remakeIndexes = missing >= kRemakeIndexesFrom;
  if (remakeIndexes) {
    for (const char* keyed : kKeyedColumns) {
      if (!execOn(db,
                  QStringLiteral("DROP INDEX IF EXISTS songs_%1").arg(sortKeyColumn(QLatin1String(keyed))),
                  &fill.error))
        return fill;
    }
  }
  QStringList fillEach;
  for (const char* keyed : kKeyedColumns) {
    const QString column = QLatin1String(keyed);
    fillEach << QStringLiteral("%1 = coalesce(%1, sonarch_sort_key(%2))").arg(sortKeyColumn(column), column);
  }
  const QByteArray update = QStringLiteral("UPDATE songs SET %1 WHERE rowid > ?1 AND rowid <= ?2 AND (%2)")
                                .arg(fillEach.join(QStringLiteral(", ")), missingCondition())
                                .toUtf8();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, update.constData(), -1, &statement, nullptr) != SQLITE_OK) {
    fill.error = QString::fromUtf8(sqlite3_errmsg(db));
  } else {
    for (qint64 from = 0; from < last; from += kFillRange) {
      if (stopped()) {
        fill.stopped = true;
        break;
      }
      sqlite3_bind_int64(statement, 1, from);
      sqlite3_bind_int64(statement, 2, from + kFillRange);
      const int step = sqlite3_step(statement);
      sqlite3_reset(statement);
      if (step != SQLITE_DONE) {
        fill.stopped = stopped();
        if (!fill.stopped) fill.error = QString::fromUtf8(sqlite3_errmsg(db));
        break;
      }
      filled += sqlite3_changes(db);
    }
  }
  sqlite3_finalize(statement);
  // Also after a stop or a failure: a table without them sorts slowly.
  if (remakeIndexes) {
    for (const char* keyed : kKeyedColumns) {
      const QString key = sortKeyColumn(QLatin1String(keyed));
      execOn(db, QStringLiteral("CREATE INDEX IF NOT EXISTS songs_%1 ON songs(%1)").arg(key), &fill.error);
    }
  }
  fill.filled = filled;
  return fill;
}
