/*
 * Takes an old catalogue table over into a newly made database. Both menu commands go through
 * convert(), which differs by form only in its texts and in what is handed on: the user picks a
 * file, the file is checked, a code page is chosen, the new database is made, and only then are
 * the rows converted as a long command. The table file is opened twice, first for the checks and
 * again inside the long command. A ConvertResult carries the counts and errors back, and
 * endMessage() turns it into the closing report.
 */
#include "gui/convert/convert_controller.h"

#include <QAction>
#include <QFileInfo>

#include "convert/disk_name_file.h"
#include "convert/paradox_table.h"
#include "core/catalogue.h"
#include "core/database_set.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/database_controller.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/song_browser.h"
#include "gui/core/status_bar.h"
#include "gui/core/text_bindings.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

namespace {

// Numbers of the message texts, as MessageText() takes them. The first is the progress text and is
// given the number of converted rows.
constexpr int kImportedCount = 3;
constexpr int kConvertingFirstVersion = 13;
constexpr int kFirstVersionNeedsDatabase = 14;

// What differs between the two commands.
struct CommandTexts {
  QString panel;
  QString openTitle;
  QString needsDatabase;
};

// Language key of the sentence for one reason. BatchRefused leaves the switch and shares the
// return below it, so a value outside the cases also gets a key and not a null pointer.
const char* reasonKey(ConvertNotice notice) {
  switch (notice) {
    case ConvertNotice::DiskNotHexadecimal:
      return "eDiskNotHexadecimal";
    case ConvertNotice::RowUnreadable:
      return "eRowUnreadable";
    case ConvertNotice::SongRefused:
      return "eSongRefused";
    case ConvertNotice::BatchRefused:
      break;
  }
  return "eBatchRefused";
}

// The message after a conversion that left rows out or could not read to the end; empty
// when everything went over.
QString endMessage(const MessageTexts& texts, const ConvertResult& result) {
  // With 3 rows left out of 120, two of them unreadable and one refused, this gives one line with
  // 3 and 120, then one line per reason with its count and the first row concerned. Both "stopped"
  // lines can follow, since a read error and an ended write are kept apart.
  QStringList lines;
  if (result.skippedCount() > 0) {
    lines << texts.OwnText("eConvertSkipped", {result.skippedCount(), result.read});
    for (auto it = result.skipped.cbegin(); it != result.skipped.cend(); ++it) {
      lines << texts.OwnText("eConvertSkippedLine", {texts.OwnText(reasonKey(it.key())), it.value(),
                                                     result.firstSubject.value(it.key())});
    }
  }
  if (!result.error.isEmpty()) lines << texts.OwnText("eConvertStopped", {result.error});
  if (result.written.ended) lines << texts.OwnText("eConvertStopped", {result.written.endReason});
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// The braces fill Texts by position, so the keys must stand in the order of its fields: d1_v2
// comes before d2. All five are strings, so a swapped pair would still compile.
ConvertController::ConvertController(const JobContext& context, const ConvertControls& controls,
                                     QObject* parent)
    : JobController(context, parent),
      m_frame(controls),
      m_texts{KeyText(kMainSection, "d1"), KeyText(kMainSection, "d1_v2"), KeyText(kMainSection, "d2"),
              KeyText(kMainSection, "s13_v2"), KeyText(kMainSection, "s14_v2")} {}

// Must run before either command can be used: convert() calls through m_databases, which is null
// until here.
void ConvertController::setup(DatabaseController& databases) {
  m_databases = &databases;
  m_commands.connect(m_frame.miPrekonvertujDB, CommandRegistry::Scope::ChangesData,
                     [this] { miPrekonvertujDBClick(); });
  m_commands.connect(m_frame.miNacitajDBv2, CommandRegistry::Scope::ChangesData,
                     [this] { miNacitajDBv2Click(); });
  m_commands.setEnabled(m_frame.miPrekonvertujDB, true);
  m_commands.setEnabled(m_frame.miNacitajDBv2, true);
}

void ConvertController::showPanel(const QString& text) {
  m_frame.SBar->setPanelText(TStatusBar::kMessagePanel, text);
}

void ConvertController::miPrekonvertujDBClick() { convert(OldForm::Version1); }

void ConvertController::miNacitajDBv2Click() { convert(OldForm::Version2); }

void ConvertController::convert(OldForm form) {
  const MessageTexts& texts = m_catalogue.texts();
  // The first version's panel text and refusal are numbered message texts, read anew at each run;
  // the other words come from m_texts, which a language file can replace.
  const CommandTexts words =
      form == OldForm::Version1
          ? CommandTexts{texts.MessageText(kConvertingFirstVersion), m_texts.FirstVersionTitle,
                         texts.MessageText(kFirstVersionNeedsDatabase)}
          : CommandTexts{m_texts.SecondVersionPanel, m_texts.SecondVersionTitle,
                         m_texts.SecondVersionNeedsDatabase};
  // The panel text stands while the dialog is open; the cancel and refusal paths below empty it
  // again.
  showPanel(words.panel);
  const QStringList chosen = m_catalogue.dialogs().chooseOpenFiles(
      words.openTitle, m_texts.DatabaseFilterWord + QStringLiteral(" (*.db)"), m_lastFolder);
  if (chosen.isEmpty()) {
    showPanel(QString());
    return;
  }
  const QString path = chosen.first();
  // Remembered as soon as a file is picked, so the next dialog opens in this folder even when the
  // file is then refused.
  m_lastFolder = QFileInfo(path).absolutePath();

  // A file that cannot be taken over is refused before a database is made for it.
  QByteArray codePage;
  {
    // The block ends the life of this table object before the database is made; runConversion()
    // opens the file with one of its own.
    ParadoxTable old(path);
    QString refusal;
    if (!old.open()) {
      // The columns are looked at only when the file could be opened, so there is at most one
      // refusal, and an unreadable file is not reported as one of the wrong form.
      refusal = texts.OwnText("eConvertUnreadable", {QFileInfo(path).fileName(), old.error()});
    } else if (const QStringList missing = MissingColumns(old, form); !missing.isEmpty()) {
      refusal = texts.OwnText("eConvertWrongForm",
                              {QFileInfo(path).fileName(), missing.join(QStringLiteral(", "))});
    }
    if (!refusal.isEmpty()) {
      qCWarning(lcGui) << "conversion refused:" << refusal;
      showPanel(QString());
      ShowError(m_catalogue, refusal);
      return;
    }
    // Asked before the database is made, so that a cancel here leaves no empty database behind. An
    // empty answer means cancelled.
    codePage = chooseCodePage(old, words.openTitle);
    if (codePage.isEmpty()) {
      showPanel(QString());
      return;
    }
  }

  // The order matters: runConversion() names no database but writes into the catalogue's table,
  // which must by then be that of the new database.
  if (!m_databases->NewDatabase(DatabaseNameOf(path))) {
    m_catalogue.dialogs().showMessage(words.needsDatabase, texts.InterfaceWords().msgWarning,
                                      Dialogs::Icon::Warning);
    return;
  }
  const ConvertResult result = runConversion(path, form, codePage);
  // An empty message means that nothing was left out and no error was noted, and then the command
  // ends without a box.
  if (const QString message = endMessage(texts, result); !message.isEmpty()) {
    qCWarning(lcGui) << "conversion of" << path << "left out" << result.skippedCount() << "rows"
                     << result.error;
    ShowError(m_catalogue, message);
  }
}

QByteArray ConvertController::chooseCodePage(const ParadoxTable& old, const QString& caption) {
  // The page the table will be read in comes first chosen; the others are those that
  // old catalogues of this region were written in.
  QList<QByteArray> pages{"CP1250", "CP1252", "CP852", "CP850", "CP437"};
  // A page outside the list goes to the front. With CP852 the list stays at five and index 2 is
  // preselected; with CP1251 there are six entries and index 0 is preselected.
  if (!pages.contains(old.codePage())) pages.prepend(old.codePage());
  QStringList items;
  for (const QByteArray& page : std::as_const(pages)) items << QString::fromLatin1(page);
  int chosen = int(pages.indexOf(old.codePage()));
  const QString prompt = m_catalogue.texts().OwnText(
      "eConvertCodePage", {QString::number(old.headerCodePage()), QString::fromLatin1(old.codePage())});
  // The index goes in as the preselection and comes back as the choice. The range check keeps at()
  // below from being called with no valid entry.
  if (!m_catalogue.dialogs().chooseItem(caption, prompt, items, chosen) || chosen < 0 ||
      chosen >= pages.size())
    return {};
  qCInfo(lcGui) << "old table" << old.path() << "read in" << pages.at(chosen);
  return pages.at(chosen);
}

ConvertResult ConvertController::runConversion(const QString& path, OldForm form,
                                               const QByteArray& codePage) {
  // Declared ahead of the clean-up object and the table check, so that the return for a missing
  // table also reopens the song list.
  ConvertResult result;
  // Whatever happens in the conversion, the window ends with the new database's songs.
  struct CleanUp {
    ConvertController* controller;
    ~CleanUp() {
      controller->m_browse.OpenSongList();
      controller->m_browse.UpdateCommands();
    }
  } cleanUp{this};

  // The shared pointer keeps the table object alive until the conversion has returned.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (!table) {
    result.error = m_catalogue.tableError();
    return result;
  }
  LongCommandDisplay display;
  display.progressText = [this](int done) { return m_catalogue.texts().MessageText(kImportedCount, done); };
  // The work captures locals by reference and fills result, so it relies on run() coming back only
  // after the work has ended.
  m_runner.run(QStringLiteral("convert"), display, [&](LongCommand& command) {
    // Disk names belong to the first version's form only; for the second the path is left empty.
    const DiskNameFile diskNames(form == OldForm::Version1 ? path : QString());
    ParadoxTable old(path);
    if (!old.open()) {
      result.error = old.error();
      return;
    }
    // This is a new table object, so the page chosen during the checks has to be set again, before
    // any row is read.
    if (codePage != old.codePage()) old.chooseCodePage(codePage);
    ConvertHooks hooks;
    hooks.progress = [&command](int converted) { command.reportProgress(converted); };
    hooks.keepAlive = [&command] { command.keepAlive(); };
    hooks.aborted = [&command] { return command.aborted(); };
    result = ConvertOldTable(old, form, diskNames, *table, hooks);
  });
  return result;
}
