/*
 * Turns the command line into one ListingRequest (format, shape, options and song source) and has
 * the listing writer carry it out. The argument checks come before the database is opened, so a
 * usage error touches no database. The result is then reported on the error stream, with failures
 * to query or write ahead of an interruption. Signals reach the writer through a command object
 * that it is given along with the request.
 */
#include <QFile>
#include <QFileInfo>

#include "cli/cli_command.h"
#include "cli/node_arguments.h"
#include "cli/song_selection.h"
#include "cli/stop_signals.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "core/sort_keys.h"
#include "listing/list_settings.h"
#include "listing/listing_writer.h"

namespace {

// The words of --order, by their word index.
constexpr const char* kOrderWords[] = {"artist", "album", "title", "none"};

// Takes exactly five words, one for each order box, and gives nothing for any other count or an
// unknown word. Empty parts count as words and are refused, so the word none has to be written
// out: "artist,none,title,none,none" is accepted, "artist,,title,," is not.
std::optional<ListingOrder> parseOrder(const QString& text) {
  const QStringList words = text.split(QLatin1Char(','));
  if (words.size() != 5) return std::nullopt;
  ListingOrder order;
  for (int box = 0; box < 5; ++box) {
    const QString word = words.at(box).trimmed();
    const auto found = std::find_if(std::begin(kOrderWords), std::end(kOrderWords),
                                    [&word](const char* name) { return word == QLatin1String(name); });
    if (found == std::end(kOrderWords)) return std::nullopt;
    // The position in kOrderWords is the word index that listingWordOf takes, so the array's order
    // matters: "title" is found at 2, "none" at 3.
    order.boxes[size_t(box)] = listingWordOf(int(found - std::begin(kOrderWords)));
  }
  return order;
}

// Writes a listing as "Vygeneruj" in the listing window does: the songs of a node (and
// the search patterns), in a ready-made arrangement or the five order boxes, with the
// option boxes given or, without --options, those of the settings file.
int writeSongListing(CliContext& context, const QStringList& arguments) {
  const NodeArguments parsed =
      parseCommandArguments(context, arguments, {"--format", "--arrangement", "--order", "--options"});
  if (parsed.status) return parsed.status;
  SongSelection selection = parsed.selection;
  const QString& database = parsed.database;
  const QString format = parsed.value("--format");
  const QString arrangement = parsed.value("--arrangement");
  const QString orderText = parsed.value("--order");
  // Kept optional so that an --options that was given with an empty list is not taken for a
  // missing one, which would bring in the settings instead.
  const std::optional<QString> optionList =
      parsed.has("--options") ? std::optional<QString>(parsed.value("--options")) : std::nullopt;
  const QStringList& outputs = parsed.files;

  if (database.isEmpty()) return usageError(context, QStringLiteral("--database is missing"));
  if (outputs.size() != 1)
    return usageError(context, QStringLiteral("give one output file, or - for standard output"));
  ListingRequest request;
  if (format == QLatin1String("txt"))
    request.format = ListingFormat::Text;
  else if (format == QLatin1String("html"))
    request.format = ListingFormat::Html;
  else
    return usageError(context, QStringLiteral("--format takes txt or html"));

  // The two tests are equal when both are empty or both are filled, so this one comparison refuses
  // neither as well as both.
  if (arrangement.isEmpty() == orderText.isEmpty())
    return usageError(context, QStringLiteral("give either --arrangement or --order"));
  std::optional<ListingOrder> order;
  if (!arrangement.isEmpty()) {
    bool number = false;
    // toInt gives 0 for text that is no number, and 0 is in the accepted range; that is why number
    // is tested as well as the order found.
    order = arrangementOrder(arrangement.toInt(&number));
    if (!number || !order) return usageError(context, QStringLiteral("--arrangement takes 0 to 6"));
  } else {
    order = parseOrder(orderText);
    if (!order)
      return usageError(context,
                        QStringLiteral("--order takes five of artist, album, title, none, comma-separated"));
  }
  // Either way of giving the order ends in five boxes, and from here on both take the same path.
  // Not every combination of words forms a shape.
  const std::optional<ListingShape> shape = listingShape(*order);
  if (!shape)
    return usageError(context,
                      QStringLiteral("the order boxes cannot be combined as %1: a first word, then a flat "
                                     "line of up to three words, a one-word header over one or two song "
                                     "words, or a two-word header over one song word, no word twice")
                          .arg(orderText));
  request.shape = *shape;

  // A list given replaces the settings' boxes as a whole; the two are never merged.
  if (optionList) {
    QString problem;
    const std::optional<ListingOptions> options = parseListingOptions(*optionList, problem);
    if (!options) return usageError(context, QStringLiteral("--options: %1").arg(problem));
    request.options = *options;
  } else {
    request.options = readListSettings(context.settings).options;
  }

  QString file;
  // opened owns the table and must outlive the writing below, which works through the reference.
  const std::unique_ptr<SongTable> opened = openSongTable(context, database, &file);
  if (!opened) return 1;
  SongTable& table = *opened;
  // The node path starts at the database's own name, taken from its file: "music.db" gives
  // "music".
  request.source.path = selection.path(QFileInfo(file).completeBaseName());
  request.source.filter = selection.options;
  request.source.hasTrack = table.hasTrack();
  request.source.sortKeys = sortKeyState(table.database());

  // A signal stops the listing as "Preruš" does: the totals are still written and the
  // file is put in place.
  StopSignals stopSignals("sonarch-cli listing: stopped while still writing; the listing is not complete\n");
  // Built on stopSignals, which is declared first and so is destroyed after it.
  SignalStoppedCommand command(stopSignals);
  ListingResult result;
  const QString& output = outputs.first();
  if (output == QLatin1String("-")) {
    // The listing goes through a QFile of its own on stdout, so text still held in context.out has
    // to go out first to keep its place.
    context.out.flush();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) {
      context.err << "sonarch-cli listing: cannot write to standard output: " << out.errorString() << "\n";
      return 1;
    }
    result = writeListing(table, request, out, command);
    out.flush();
  } else {
    // A named file is left to WriteListingFile, which takes the path and not an open device.
    result = WriteListingFile(table, request, output, command);
  }
  if (result.failure == ListingResult::Failure::Query) {
    context.err << "sonarch-cli listing: the database refused the listing: " << result.reason << "\n";
    return 1;
  }
  if (result.failure == ListingResult::Failure::Write) {
    context.err << "sonarch-cli listing: cannot write " << output << ": " << result.reason << "\n";
    return 1;
  }
  // Looked at only once both failures are ruled out: a listing that was stopped and also failed
  // ends with 1, not with the signal's status.
  if (result.stopped) {
    context.err << "sonarch-cli listing: interrupted; the listing ends where it stopped, with its totals\n";
    return stopSignals.exitStatus();
  }
  return 0;
}

const CliCommand command("listing",
                         "listing --database NAME --format txt|html (--arrangement 0..6 | --order "
                         "W1,W2,W3,W2D,W3D) [--options LIST] [--node KIND=TEXT]... [--artist P] [--title P] "
                         "[--album P] OUT"
                         "   a song listing of a node, as the listing window writes it, into OUT (- for "
                         "standard output); W is artist, album, title or none; LIST names the ticked boxes "
                         "among number, abc, trk, size, len, secsize, seclen, count, totsize, totlen, wrap "
                         "(default: those of the settings file)",
                         writeSongListing);

}  // namespace
