/*
 * Copies songs between two databases that are open at the same time. The parsed node and options
 * go to CopySongs, which calls back into transfer for a disk name when one clashes and is given a
 * LongCommand that can be aborted by a signal. The result is then sorted by how the copy ended,
 * and the order of those tests decides which message and exit status win.
 */
#include <QFileInfo>

#include "browse/song_copy.h"
#include "cli/cli_command.h"
#include "cli/node_arguments.h"
#include "cli/stop_signals.h"
#include "core/batched_transaction.h"
#include "core/long_command.h"
#include "core/song_table.h"

namespace {

// Copies the songs of a node into another database as a drop onto that database's node
// does. A disk that clashes with another disk of the target takes --disk-name.
int transfer(CliContext& context, const QStringList& arguments) {
  const NodeArguments parsed = parseNodeArguments(context, arguments, {"--to-database", "--disk-name"});
  if (parsed.status) return parsed.status;
  if (!parsed.has("--to-database"))
    return usageError(context, QStringLiteral("--to-database NAME is missing"));

  QString sourceFile;
  const std::unique_ptr<SongTable> source = openSongTable(context, parsed.database, &sourceFile);
  if (!source) return 1;
  QString targetFile;
  const std::unique_ptr<SongTable> target =
      openSongTable(context, parsed.value("--to-database"), &targetFile);
  if (!target) return 1;
  // Both tables are open by now, so their real file names are known. Comparing them as files
  // rather than as text also catches one database named in two ways.
  if (QFileInfo(sourceFile) == QFileInfo(targetFile)) {
    context.err << "sonarch-cli transfer: songs are copied into another database, not into their own\n";
    return 1;
  }

  SongCopyRequest request;
  request.node = parsed.selection.path(QFileInfo(sourceFile).completeBaseName());
  request.options = parsed.selection.options;
  QString clash;
  bool diskNameUsed = false;
  // Answers from the command line in place of a dialog. The name is offered once; a further
  // question gets false, as does the first one without --disk-name. The stored name is kept in
  // clash for the message afterwards.
  auto askDiskName = [&](const QString& storedName, QString& field) {
    clash = storedName;
    if (!parsed.has("--disk-name") || diskNameUsed) return false;
    diskNameUsed = true;
    field = parsed.value("--disk-name");
    return true;
  };
  StopSignals stop;
  // The hook refers to the very command being built. That works because it captures by reference
  // and runs only after construction; stop is declared first so that it outlives the command.
  LongCommand command(LongCommand::Hooks{nullptr, [&] {
                                           if (stop.raised()) command.requestAbort();
                                         }});
  const SongCopyResult result = CopySongs(*source, *target, request, askDiskName, &command);
  if (!result.error.isEmpty()) {
    context.err << "sonarch-cli transfer: the songs cannot be read: " << result.error << "; nothing copied\n";
    return 1;
  }
  const BatchReport& written = result.written;
  if (written.fileGone) {
    context.err << "sonarch-cli transfer: " << written.endReason << " while songs were copied into it; "
                << "nothing of the copy is kept\n";
    return 1;
  }
  // Printed ahead of the tests for an early end, so a copy that stopped halfway still tells how
  // many songs it took over.
  context.out << "copied " << result.copied << "\n";
  if (result.refused > 0) {
    context.err << "sonarch-cli transfer: " << targetFile << " refused " << result.refused
                << " songs, the first: " << result.firstRefusal << "\n";
  }
  const QString left = QStringLiteral("%1 songs not copied").arg(result.notAttempted);
  // An abort is left to the last test below, so that it returns the status of the signal and not a
  // plain 1.
  if (written.ended && !result.aborted) {
    context.err << "sonarch-cli transfer: stopped, " << targetFile
                << " took no more songs: " << written.endReason << "; " << left << "\n";
    return 1;
  }
  if (result.cancelled) {
    // A clash without --disk-name counts as wrong use and returns 2, although songs may have been
    // copied already; the message therefore carries the number left over.
    if (!parsed.has("--disk-name"))
      return usageError(context,
                        QStringLiteral("%1 holds another disk named %2 already: give --disk-name NAME; %3")
                            .arg(QFileInfo(targetFile).completeBaseName(), clash, left));
    context.err << "sonarch-cli transfer: no usable disk name for " << clash << ": "
                << (diskNameUsed ? parsed.value("--disk-name") + QStringLiteral(" is taken too")
                                 : QStringLiteral("--disk-name serves one disk only"))
                << "; " << left << "\n";
    return 1;
  }
  if (result.aborted) {
    context.err << "sonarch-cli transfer: stopped; " << left << "\n";
    return stop.exitStatus();
  }
  // A copy that ran to its end still fails when the target refused even one song.
  return result.refused > 0 ? 1 : 0;
}

const CliCommand command(
    "transfer",
    "transfer --database SRC [--node KIND=TEXT]... [--artist P] [--title P] [--album P] --to-database DST"
    " [--disk-name NAME]"
    "   copies the songs of the last node given (no node: all) into another database; a disk whose name"
    " another disk of DST bears takes NAME (without --disk-name such a clash is wrong use)",
    transfer);

}  // namespace
