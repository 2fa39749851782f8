#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

// One finished run of sonarch-cli (or another program a test starts).
struct CliRun {
  int status = -1;    // the exit code; -1 when the program crashed or did not end in time
  QByteArray output;  // standard output as written
  QString out;        // standard output, read as UTF-8
  QString err;        // standard error, read as UTF-8

  // The lines of standard output, without the empty one after the last line break.
  QStringList lines() const;
  // Only the lines of standard output that hold something.
  QStringList filledLines() const;
};

// Starts `program` with `arguments` in `environment`; the test may watch the process
// while it runs and then collect it with FinishRun.
std::unique_ptr<QProcess> StartProgram(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
// Waits at most `timeoutMs` for the process to end (unless it has ended) and reads what
// it wrote.
CliRun FinishRun(QProcess& process, int timeoutMs = 60000);
CliRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 60000);

#ifdef SONARCH_CLI
// The same for the sonarch-cli of this build (the binaries of tests/cli know its path).
inline std::unique_ptr<QProcess> StartCli(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  return StartProgram(QStringLiteral(SONARCH_CLI), arguments, environment);
}
inline CliRun RunCli(const QStringList& arguments, int timeoutMs = 60000) {
  return RunProgram(QStringLiteral(SONARCH_CLI), arguments, timeoutMs);
}
#endif
