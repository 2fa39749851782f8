/*
 * Runs a program as a child process and gathers its exit code and output. Starting and finishing
 * are separate steps, so that a test can act while the program runs; RunProgram joins them for the
 * plain case.
 */
#include "support/cli_run.h"

QStringList CliRun::lines() const {
  QStringList all = out.split(QLatin1Char('\n'));
  // "a\nb\n" splits into a, b and an empty string, which is dropped. Empty output gives an empty
  // list, and blank lines in between stay.
  if (!all.isEmpty() && all.last().isEmpty()) all.removeLast();
  return all;
}

QStringList CliRun::filledLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

std::unique_ptr<QProcess> StartProgram(const QString& program, const QStringList& arguments,
                                       const QProcessEnvironment& environment) {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(environment);
  // start() does not wait, so a program that cannot be started shows only in FinishRun.
  process->start(program, arguments);
  return process;
}

CliRun FinishRun(QProcess& process, int timeoutMs) {
  CliRun run;
  // A process whose end an event loop has already seen is read as it is.
  const bool ended = process.state() == QProcess::NotRunning ? process.error() != QProcess::FailedToStart
                                                             : process.waitForFinished(timeoutMs);
  if (!ended) return run;
  // exitCode() means something only after a normal exit.
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = process.readAllStandardOutput();
  run.out = QString::fromUtf8(run.output);
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

CliRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) {
  const std::unique_ptr<QProcess> process = StartProgram(program, arguments);
  return FinishRun(*process, timeoutMs);
}
