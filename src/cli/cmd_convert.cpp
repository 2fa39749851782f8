/*
 * Takes a song table of an earlier version over into a newly created database, or with --show
 * describes the old table and writes nothing. convertTable checks the arguments first, then opens
 * the old table, checks its columns, creates the database and hands both tables to ConvertOldTable
 * together with hooks for stopping and for reporting skipped rows. The other functions turn type
 * codes, table forms and notices into words for the output. The order matters: what can be refused
 * from the arguments or the old table is refused before a database is created.
 */
#include <QDir>
#include <QFileInfo>

#include "cli/cli_arguments.h"
#include "cli/cli_command.h"
#include "cli/stop_signals.h"
#include "convert/code_page_table.h"
#include "convert/conversion.h"
#include "convert/disk_name_file.h"
#include "convert/paradox_table.h"
#include "core/database_set.h"
#include "core/song_table.h"

namespace {

// Declared ahead of its body because the registration object below needs the function's address.
int convertTable(CliContext& context, const QStringList& arguments);

const CliCommand registered(
    "convert",
    "convert --database NEW (--v1 | --v2) [--codepage NAME] TABLE.db | convert --show [--codepage NAME] "
    "TABLE.db   takes a song table of the program's first (--v1) or previous (--v2) version over into the "
    "new database NEW, or shows the old table's columns, code page and rows; --codepage reads its texts "
    "in that code page (1250, 852, CP1252, ...; auto: the header's, judged by the texts when it names a "
    "Western one)",
    convertTable);

// A code outside the list is shown by its decimal number, 0x0F as "type 15", so an unfamiliar
// column does not end the listing.
QString typeName(int type) {
  switch (type) {
    case 0x01:
      return QStringLiteral("text");
    case 0x02:
      return QStringLiteral("date");
    case 0x03:
      return QStringLiteral("short");
    case 0x04:
      return QStringLiteral("long");
    case 0x05:
      return QStringLiteral("money");
    case 0x06:
      return QStringLiteral("number");
    case 0x09:
      return QStringLiteral("logical");
    case 0x0C:
      return QStringLiteral("memo");
    case 0x0D:
      return QStringLiteral("blob");
    case 0x0E:
      return QStringLiteral("formatted memo");
    case 0x16:
      return QStringLiteral("auto-increment");
    default:
      return QStringLiteral("type %1").arg(type);
  }
}

// form is read only after RecogniseForm has answered true. The lookup of album then relies on a
// recognised previous version having that column, as its index goes straight into at(). A table
// with a narrow album column and no track column reads "previous version (--v2), older form: texts
// 50 wide, no track column".
QString formName(const ParadoxTable& table) {
  OldForm form;
  if (!RecogniseForm(table, &form)) return QStringLiteral("not a song table of an earlier version");
  if (form == OldForm::Version1) return QStringLiteral("first version (--v1)");
  QStringList older;
  const int album = table.columnIndex(QStringLiteral("album"));
  if (table.columns().at(album).kind == ParadoxTable::ColumnKind::Text &&
      table.columns().at(album).width <= SongTable::kOldTextWidth)
    older << QStringLiteral("texts 50 wide");
  if (table.columnIndex(QStringLiteral("track")) < 0) older << QStringLiteral("no track column");
  return QStringLiteral("previous version (--v2)") +
         (older.isEmpty() ? QString() : QStringLiteral(", older form: ") + older.join(QStringLiteral(", ")));
}

// Gives the words that follow the code page in use. The header's own page adds none, because
// showTable prints that page on the same line anyway.
QString codePageSourceText(ParadoxTable::CodePageSource source) {
  switch (source) {
    case ParadoxTable::CodePageSource::Header:
      return {};
    case ParadoxTable::CodePageSource::Judged:
      return QStringLiteral(", judged by the texts");
    case ParadoxTable::CodePageSource::Chosen:
      return QStringLiteral(", as chosen");
  }
  return {};
}

// Prints the description of an open table. A code page from --codepage must be set before the
// call, so that the "read as" part names it.
int showTable(CliContext& context, ParadoxTable& table) {
  QTextStream& out = context.out;
  out << "table: " << QFileInfo(table.path()).absoluteFilePath() << "\n"
      << "form: " << formName(table) << "\n"
      << "code page: " << table.headerCodePage() << " (read as " << table.codePage()
      << codePageSourceText(table.codePageSource()) << ")\n"
      << "rows: " << table.rowCount() << "\n"
      << "memo file: " << (table.memoFile().isEmpty() ? QStringLiteral("none") : table.memoFile()) << "\n";
  const DiskNameFile names(table.path());
  // The path decides and not the number of names: a names file without entries shows as "0 in" its
  // path, and "none" means that there is no such file.
  out << "disk names: "
      << (names.path().isEmpty() ? QStringLiteral("none")
                                 : QStringLiteral("%1 in %2").arg(names.size()).arg(names.path()))
      << "\n"
      << "columns:\n";
  for (const ParadoxTable::Column& column : table.columns())
    out << "  " << column.name << "\t" << typeName(column.type) << "\t" << column.width << "\n";
  return 0;
}

// Serves both the message for a single row and the summary line for its kind, so each text has to
// make sense in either place.
QString noticeText(ConvertNotice notice) {
  switch (notice) {
    case ConvertNotice::DiskNotHexadecimal:
      return QStringLiteral("the disk is not a hexadecimal number");
    case ConvertNotice::RowUnreadable:
      return QStringLiteral("the row cannot be read whole");
    case ConvertNotice::SongRefused:
      return QStringLiteral("refused by the database");
    case ConvertNotice::BatchRefused:
      return QStringLiteral("refused by the database with their batch");
  }
  return {};
}

int convertTable(CliContext& context, const QStringList& given) {
  // The three switches; the rest goes through the shared parser.
  bool v1 = false, v2 = false, show = false;
  QStringList arguments;
  bool optionsEnded = false;
  for (const QString& argument : given) {
    // The "--" itself already counts as the end of the options, so it falls through to the last
    // branch and is passed on. After it even "--v1" goes to the shared parser as an ordinary
    // argument.
    optionsEnded = optionsEnded || argument == QLatin1String("--");
    if (!optionsEnded && argument == QLatin1String("--v1")) {
      v1 = true;
    } else if (!optionsEnded && argument == QLatin1String("--v2")) {
      v2 = true;
    } else if (!optionsEnded && argument == QLatin1String("--show")) {
      show = true;
    } else {
      arguments << argument;
    }
  }
  const CliArguments parsed = parseArguments(context, arguments, {"--database", "--codepage"});
  if (parsed.status != 0) return parsed.status;
  if (parsed.operands.size() != 1) return usageError(context, QStringLiteral("give one old table file"));
  const QString database = parsed.value("--database");
  if (show) {
    if (v1 || v2 || parsed.has("--database"))
      return usageError(context, QStringLiteral("--show takes only the table file"));
  } else {
    // Equal values mean that both switches were given or neither was; one test refuses the two
    // cases.
    if (v1 == v2) return usageError(context, QStringLiteral("give either --v1 or --v2"));
    if (database.isEmpty())
      return usageError(context, QStringLiteral("give the new database with --database"));
    // The name becomes part of a file path further down, so it is checked before anything is built
    // from it.
    if (!IsSafeDatabaseName(database))
      return usageError(context, QStringLiteral("%1 cannot be a database name").arg(database));
  }
  const QString path = parsed.operands.first();
  if (!QFileInfo(path).isFile()) return usageError(context, QStringLiteral("no such file: %1").arg(path));
  const QString codePage = parsed.value("--codepage");
  // "auto" in any letter case counts as not chosen: the table then keeps the code page it finds
  // for itself.
  const bool chosenCodePage =
      parsed.has("--codepage") && codePage.compare(QLatin1String("auto"), Qt::CaseInsensitive) != 0;
  // Tested before the table is opened, so an unknown name ends as wrong use with status 2 and not
  // as a failed conversion.
  if (chosenCodePage && !CodePageTable(codePageIconvName(codePage)).valid())
    return usageError(context, QStringLiteral("unknown code page %1").arg(codePage));

  ParadoxTable old(path);
  if (!old.open()) {
    context.err << "sonarch-cli convert: " << old.error() << "\n";
    return 1;
  }
  // Has to come before both the listing and the conversion, so that each works with the chosen
  // page.
  if (chosenCodePage) old.chooseCodePage(codePageIconvName(codePage));
  if (show) return showTable(context, old);

  const OldForm form = v1 ? OldForm::Version1 : OldForm::Version2;
  // Checked while no new database exists yet: giving the wrong version switch leaves no empty
  // database behind.
  const QStringList missing = MissingColumns(old, form);
  if (!missing.isEmpty()) {
    context.err << "sonarch-cli convert: " << path << " is no song table of the "
                << (v1 ? "first" : "previous") << " version: it lacks the columns "
                << missing.join(QStringLiteral(", ")) << "\n";
    return 1;
  }
  // mkpath also makes missing parent folders and accepts a folder that is already there, so a
  // first conversion needs no preparation.
  QDir().mkpath(context.dataFolder);
  QString error;
  if (!CreateDatabase(context.dataFolder, database, &error)) {
    context.err << "sonarch-cli convert: cannot create the database " << database << " in "
                << context.dataFolder << ": " << error << "\n";
    return 1;
  }
  SongTable table(context.dataFolder + QLatin1Char('/') + database + QStringLiteral(".db"));
  if (!table.open()) {
    context.err << "sonarch-cli convert: " << table.filePath() << ": " << table.openError() << "\n";
    return 1;
  }

  const DiskNameFile diskNames(path);
  // The hooks below hold references to this object and to context, so both must live until
  // ConvertOldTable has returned.
  StopSignals stopSignals;
  ConvertHooks hooks;
  hooks.aborted = [&stopSignals] { return stopSignals.raised(); };
  // Called for a row that is left out. The flush shows the message while a long conversion is
  // still running.
  hooks.notice = [&context](ConvertNotice notice, int row, const QString& subject) {
    context.err << "sonarch-cli convert: row " << row << " skipped, " << noticeText(notice) << ": " << subject
                << "\n";
    context.err.flush();
  };
  const ConvertResult result = ConvertOldTable(old, form, diskNames, table, hooks);
  context.out << "converted " << result.converted << "\n";
  // One line for each kind of notice that occurred, with its count and the first subject as a
  // sample; the single rows were already named through the hook.
  for (auto it = result.skipped.cbegin(); it != result.skipped.cend(); ++it) {
    context.out << "skipped " << it.value() << ": " << noticeText(it.key())
                << " (first: " << result.firstSubject.value(it.key()) << ")\n";
  }
  if (!result.error.isEmpty()) context.err << "sonarch-cli convert: stopped: " << result.error << "\n";
  // A raised signal takes precedence: the database is blamed for the early end only when no signal
  // came. The two blocks therefore never both report.
  if (result.written.ended && !stopSignals.raised()) {
    context.err << "sonarch-cli convert: stopped after " << result.read << " of " << old.rowCount()
                << " rows, the database took no more songs: " << result.written.endReason << "\n";
    return 1;
  }
  // The rows read before the signal are reported against the table's total, and the status comes
  // from the signal instead of the usual 0 or 1.
  if (stopSignals.raised()) {
    context.err << "sonarch-cli convert: stopped after " << result.read << " of " << old.rowCount()
                << " rows\n";
    return stopSignals.exitStatus();
  }
  // A run that reached its end still answers 1 when a row was skipped or an error was noted, even
  // if other songs were converted. A script can thus tell a full conversion from a partial one.
  return result.skippedCount() > 0 || !result.error.isEmpty() ? 1 : 0;
}

}  // namespace
