/*
 * Starts the program and hands control to one command. The commands enter themselves in a shared
 * map from constructors of static objects, which run before main, so main names none of them. main
 * reads the global options, finds the command, answers a request for help, and only then opens the
 * settings and builds the CliContext that the handler works with. The handler's return value
 * becomes the exit status, and wrong use gives 2 throughout.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <map>

#include "cli/cli_command.h"
#include "core/program_paths.h"
#include "core/song_table.h"
#include "settings/settings.h"

namespace {

constexpr const char* kProgramUsage = "sonarch-cli [--data DIR] [--settings FILE] COMMAND [ARGUMENT...]";

struct Registered {
  QString synopsis;
  QString summary;
  CliHandler handler;
};

// The map lives inside the function so that it is built on first use. The static CliCommand
// objects of other source files may be constructed in any order, and a global map here might not
// exist yet when they register. Being sorted by name, it also lists the commands alphabetically in
// the help.
std::map<QString, Registered>& commands() {
  static std::map<QString, Registered> all;
  return all;
}

void writeUsage(QTextStream& stream) {
  stream << "usage: " << kProgramUsage << "\n";
  for (const auto& [name, command] : commands()) stream << "       sonarch-cli " << command.synopsis << "\n";
}

void writeHelp(QTextStream& stream) {
  stream << "usage: " << kProgramUsage << "\n"
         << "       sonarch-cli COMMAND --help\n\n"
         << "The batch front end of the Sonarch song catalogue.\n\n"
         << "Options:\n"
         << "  --data DIR        the data folder with the databases (default: data beside the program,\n"
         << "                    or ~/.local/share/Sonarch/data when installed system-wide)\n"
         << "  --settings FILE   the settings file (default: sonarch.ini beside the program,\n"
         << "                    or ~/.config/Sonarch/sonarch.ini when installed system-wide)\n"
         << "  --help            this text\n"
         << "  --version         the program's version\n\n"
         << "Commands:\n";
  for (const auto& [name, command] : commands()) {
    stream << "  " << command.synopsis << "\n";
    if (!command.summary.isEmpty()) stream << "      " << command.summary << "\n";
  }
  stream << "\nExit status: 0 done, 1 refused or failed, 2 wrong use.\n";
}

void writeCommandHelp(QTextStream& stream, const Registered& command) {
  stream << "usage: sonarch-cli " << command.synopsis << "\n";
  if (!command.summary.isEmpty()) stream << "\n" << command.summary << "\n";
}

// A wrong call of the program itself: one line, then the usage.
int wrongUse(QTextStream& err, const QString& problem) {
  err << "sonarch-cli: " << problem << "\n";
  writeUsage(err);
  return 2;
}

// `--help` among a command's options (before a "--" that ends them).
bool asksForHelp(const QStringList& arguments) {
  // In "-- --help" the second word is an operand, so the search ends at the "--".
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--")) return false;
    if (argument == QLatin1String("--help")) return true;
  }
  return false;
}

}  // namespace

// Splits the usage text at its first run of three spaces: "tags FILE...   the song record" gives
// the synopsis "tags FILE..." and the summary "the song record". A synopsis must therefore never
// contain three spaces in a row. Without a gap, left(-1) returns the whole text and the summary
// stays empty. A second command of the same name would replace the first.
CliCommand::CliCommand(const char* name, const char* usage, CliHandler handler) {
  const QString text = QString::fromUtf8(usage);
  const qsizetype gap = text.indexOf(QLatin1String("   "));
  commands()[QString::fromLatin1(name)] = {text.left(gap).trimmed(),
                                           gap < 0 ? QString() : text.mid(gap).trimmed(), handler};
}

// Returns the status for wrong use, so a handler can report and leave in one return statement.
int usageError(CliContext& context, const QString& problem) {
  context.err << "sonarch-cli " << context.command << ": " << problem << "\n"
              << "usage: sonarch-cli " << context.usage << "\n";
  return 2;
}

// Keeps a field on one line and inside its tab-separated column. The backslash is escaped too, so
// the text can be turned back: a real tab becomes a backslash and t, while a backslash and t in
// the field become two backslashes and t.
QString escapeField(const QString& field) {
  QString escaped;
  escaped.reserve(field.size());
  for (const QChar c : field) {
    const char* escape = c == QLatin1Char('\t')   ? "\\t"
                         : c == QLatin1Char('\r') ? "\\r"
                         : c == QLatin1Char('\n') ? "\\n"
                         : c == QLatin1Char('\\') ? "\\\\"
                                                  : nullptr;
    if (escape)
      escaped += QLatin1String(escape);
    else
      escaped += c;
  }
  return escaped;
}

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("sonarch-cli"));
  QTextStream out(stdout);
  QTextStream err(stderr);

  // Global options stand before the command; everything after the command is its own.
  QStringList arguments = app.arguments();
  arguments.removeFirst();
  const ProgramPaths paths = ProgramPaths::forProgramFolder(QCoreApplication::applicationDirPath());
  QString dataFolder = paths.dataFolder;
  QString settingsFile = paths.settingsFile;
  // Stops at the first argument without a leading dash, which is the command. A given option may
  // be repeated, and the last value wins.
  while (!arguments.isEmpty() && arguments.first().startsWith(QLatin1Char('-'))) {
    const QString option = arguments.takeFirst();
    if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
      writeHelp(out);
      return 0;
    }
    if (option == QLatin1String("--version")) {
      out << "sonarch-cli " << SONARCH_VERSION << "\n";
      return 0;
    }
    if (option != QLatin1String("--data") && option != QLatin1String("--settings"))
      return wrongUse(err, QStringLiteral("unknown option %1").arg(option));
    if (arguments.isEmpty()) return wrongUse(err, QStringLiteral("%1 needs a value").arg(option));
    // Made absolute against the current folder: "../db" given in /srv/music becomes /srv/db. The
    // next argument is taken as the value whatever it looks like, even with a leading dash.
    const QString value = QDir::cleanPath(QDir::current().absoluteFilePath(arguments.takeFirst()));
    (option == QLatin1String("--data") ? dataFolder : settingsFile) = value;
  }
  if (arguments.isEmpty()) return wrongUse(err, QStringLiteral("no command given"));
  const QString name = arguments.takeFirst();
  const auto found = commands().find(name);
  if (found == commands().end()) return wrongUse(err, QStringLiteral("unknown command %1").arg(name));
  // Answered before the settings file is looked at, so help works even when that file is unusable.
  if (asksForHelp(arguments)) {
    writeCommandHelp(out, found->second);
    return 0;
  }

  // A FIFO or a device would never end (or never start) being read.
  if (QFileInfo(settingsFile).exists() && !QFileInfo(settingsFile).isFile())
    return wrongUse(err, QStringLiteral("the settings file %1 is not a regular file").arg(settingsFile));
  // A settings file that does not exist passes the test above; only an existing path that is no
  // regular file is refused.
  const Settings settings(settingsFile);
  // How long a statement waits for another program's lock; tests make it short.
  if (const int busyMs = qEnvironmentVariableIntValue("SONARCH_BUSY_TIMEOUT_MS"); busyMs > 0)
    SongTable::setBusyTimeout(busyMs);
  // The context carries the streams and settings of main, which outlive the handler call. The
  // synopsis goes along because usageError prints it.
  CliContext context{dataFolder, settingsFile, out, err, settings, name, found->second.synopsis};
  const int status = found->second.handler(context, arguments);
  // Ending a line with "\n" does not flush a QTextStream, so what the command left in the two
  // buffers is written out here, results before messages.
  out.flush();
  err.flush();
  return status;
}
