/*
 * Runs the commands that take over databases of versions 1.x and 2.x from the main window, with
 * every dialog answered by a script. A test writes an old table into a folder of its own, queues
 * the answers and triggers the command, which asks in turn for the file, the code page of a
 * version 1 table and the name of the new database. Afterwards it checks the recorded dialogs, the
 * files in the data folder, the grid and the message panel. The answers must be queued before the
 * trigger, since the command runs to its end inside it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/grid_columns.h"
#include "gui/convert/convert_controller.h"
#include "gui/core/status_bar.h"
#include "gui/core/wait_form.h"
#include "gui/main/main_form.h"
#include "support/main_form_controls.h"
#include "support/paradox_tables.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// Scripted dialogs that also tell when the file dialog comes up.
class WatchedDialogs : public ScriptedDialogs {
 public:
  // Called just before the scripted answer is given, so a test can look at the window while the
  // command is waiting for a file. Left empty, it changes nothing.
  std::function<void()> onOpen;
  QStringList chooseOpenFiles(const QString& title, const QString& filter, const QString& folder) override {
    if (onOpen) onOpen();
    return ScriptedDialogs::chooseOpenFiles(title, filter, folder);
  }
};

// The main window without any database, and an old catalogue folder beside it.
class ConvertWindowTest : public ::testing::Test {
 protected:
  ConvertWindowTest() {
    // The folder for old tables has to exist before a test writes into it.
    QDir().mkpath(folder.path(QStringLiteral("old")));
    form = std::make_unique<TMainForm>(folder.programPaths(), &dialogs);
    form->CreateOtherWindows();
  }

  QString old(const QString& name) const { return folder.path(QStringLiteral("old/") + name); }
  QString panel6() const { return control<TStatusBar>(*form, "SBar")->panelText(TStatusBar::kMessagePanel); }
  // Lists only the data folder itself, sorted by name, so the old tables do not count. An empty
  // list therefore proves that no new database was made.
  QStringList databases() const {
    return QDir(folder.dataFolder()).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
  }

  // Triggers the command and records each text that panel 6 shows meanwhile.
  QStringList trigger(const char* command) {
    // The command blocks until it is done, so the panel can only be watched from a timer that
    // fires when the command lets events through. Duplicates are dropped keeping the first: "",
    // "25", "50", "" comes back as "", "25", "50". The last entry is thus not always the final
    // text, and tests ask panel6() for that.
    QStringList shown;
    QTimer watch;
    // An interval of zero makes the timer fire whenever the event loop gets a turn, so that
    // short-lived texts are not overlooked.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (shown.isEmpty() || shown.last() != panel6()) shown << panel6();
    });
    watch.start();
    control<QAction>(*form, command)->trigger();
    // The timer may not have fired since the last change, so the final text is added by hand.
    shown << panel6();
    shown.removeDuplicates();
    return shown;
  }

  // The form keeps a pointer to the dialogs and works in the folder. Members are destroyed in
  // reverse order, so the form has to stay last.
  TempDataFolder folder;
  WatchedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
};

TEST_F(ConvertWindowTest, SixtyRowsGoOverWithTheCountAtTwentyFiveAndFiftyAndEndInTheGrid) {
  writeVersion1Table(old(QStringLiteral("Zbierka.db")), numberedSongs(60));
  folder.writeFile(QStringLiteral("old/Zbierka.dat"), "[MP3 Disky]\n1A2B3C4D=Rock 01\n");
  dialogs.answerOpenFiles({old(QStringLiteral("Zbierka.db"))});
  // No answer is queued for the code page dialog that comes between the file and the name; the
  // conversion still goes on with the page offered.
  dialogs.answerName(QStringLiteral("Zbierka"));

  const QStringList shown = trigger("miPrekonvertujDB");
  // With 60 rows the count passes 25 and 50, and both texts must have been visible while the
  // command ran. By its end the panel is empty again.
  EXPECT_TRUE(shown.contains(QStringLiteral("Počet vložených skladieb = 25")))
      << shown.join('|').toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Počet vložených skladieb = 50")))
      << shown.join('|').toStdString();
  EXPECT_EQ(panel6(), QString());

  const ScriptedDialogs::Shown& open = dialogs.shown().at(0);
  EXPECT_EQ(open.kind, QStringLiteral("open"));
  EXPECT_EQ(open.text, QStringLiteral("Označ databázu z v1.x"));
  EXPECT_EQ(open.caption, QStringLiteral("MP3 databáza (*.db)"));
  ASSERT_GE(dialogs.shown().size(), 3u);
  const ScriptedDialogs::Shown& codePage = dialogs.shown().at(1);
  EXPECT_EQ(codePage.kind, QStringLiteral("item"));
  EXPECT_EQ(codePage.field, QStringLiteral("CP1250")) << "the table's own code page is offered";
  const ScriptedDialogs::Shown& name = dialogs.shown().at(2);
  EXPECT_EQ(name.kind, QStringLiteral("name"));
  EXPECT_EQ(name.field, QStringLiteral("Zbierka")) << "the old table's name is proposed";
  EXPECT_EQ(dialogs.count(QStringLiteral("message")), 0) << dialogs.messages().join('|').toStdString();

  EXPECT_EQ(databases(), QStringList{QStringLiteral("Zbierka.db")});
  EXPECT_EQ(form->catalogue().CurrentTable(), QStringLiteral("Zbierka.db"));
  EXPECT_EQ(form->browse().SelectedNode()->text(0), QStringLiteral("Zbierka"));
  // The new database is also selected, so its 60 songs show in the grid without any further step.
  EXPECT_EQ(form->browse().gridColumns()->rowCount(), 60);
  EXPECT_EQ(form->catalogue().table()->CountSongs(), 60);
  // The end of the command has to put the window back to use: the wait window is gone and the
  // commands are enabled.
  EXPECT_FALSE(form->windows().WaitForm->isVisible());
  EXPECT_TRUE(control<QAction>(*form, "miNovaDB")->isEnabled());
}

TEST_F(ConvertWindowTest, CancellingTheNewDatabaseShowsTheWarningAndConvertsNothing) {
  writeVersion1Table(old(QStringLiteral("rock.db")), numberedSongs(3));
  dialogs.answerOpenFiles({old(QStringLiteral("rock.db"))});
  dialogs.cancelName();
  trigger("miPrekonvertujDB");

  // Exactly one message, the warning, and neither a file nor an open table left behind.
  ASSERT_EQ(dialogs.count(QStringLiteral("message")), 1);
  const ScriptedDialogs::Shown& warning = dialogs.shown().back();
  EXPECT_EQ(warning.text, QStringLiteral("Pre konvertovanie DB z v1.x je potrebné vytvoriť novú DB"));
  EXPECT_EQ(warning.caption, QStringLiteral("Upozornenie"));
  EXPECT_EQ(warning.icon, Dialogs::Icon::Warning);
  EXPECT_TRUE(databases().isEmpty());
  EXPECT_EQ(form->catalogue().CurrentTable(), QString());
}

TEST_F(ConvertWindowTest, CancellingTheFileDialogEmptiesThePanel) {
  // An empty list stands for a cancelled file dialog.
  dialogs.answerOpenFiles({});
  QString atOpen;
  // The panel is emptied before the command returns, so its text can only be caught while the
  // dialog is up.
  dialogs.onOpen = [&] { atOpen = panel6(); };
  trigger("miPrekonvertujDB");
  EXPECT_EQ(atOpen, QStringLiteral("Konvertovanie DB z v1.x"));
  EXPECT_EQ(panel6(), QString());
  EXPECT_EQ(dialogs.count(QStringLiteral("name")), 0);
}

TEST_F(ConvertWindowTest, SkippedRowsAreReportedAfterTheSongsThatWentOver) {
  QList<OldSong> songs = numberedSongs(4);
  // The old disk field must be a hexadecimal number. C, D, 0 and 7 are all valid digits; it is the
  // hyphen that makes this row unusable.
  songs[2].disk = QStringLiteral("CD-07");
  writeVersion1Table(old(QStringLiteral("rock.db")), songs);
  dialogs.answerOpenFiles({old(QStringLiteral("rock.db"))});
  dialogs.answerName(QStringLiteral("rock"));
  trigger("miPrekonvertujDB");

  // One bad row does not stop the conversion: three of four songs go over, and a single message
  // gives the reason, the count and the first offending value.
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages().first(),
            QStringLiteral("Niektoré skladby starej databázy sa neprevzali (1 z 4):\n"
                           "– disk nie je hexadecimálne číslo: 1 (prvý: CD-07)"));
  EXPECT_EQ(form->browse().gridColumns()->rowCount(), 3);
  EXPECT_EQ(panel6(), QString());
}

TEST_F(ConvertWindowTest, TheCodePageThatTheTextsShowIsOfferedAndTheUsersChoiceIsRead) {
  QList<OldSong> songs = numberedSongs(2);
  songs[0].interpret = QStringLiteral("Mária Čapáková");
  writeVersion1Table(old(QStringLiteral("rock.db")), songs);  // Windows-1250 texts ...
  QFile table(old(QStringLiteral("rock.db")));
  // The code page is stored low byte first: 0x04E4 is 4 * 256 + 228 = 1252. Only the header
  // changes, the text bytes stay Windows-1250.
  ASSERT_TRUE(table.open(QIODevice::ReadWrite) && table.seek(0x6A));
  table.write(QByteArray("\xE4\x04", 2));  // ... under a header that names Windows-1252
  table.close();

  // Cancelling the choice makes no database.
  dialogs.answerOpenFiles({old(QStringLiteral("rock.db"))});
  // An index of -1 cancels the list. The name is asked for only after this choice, so no name
  // dialog may appear.
  dialogs.answerItem(-1);
  trigger("miPrekonvertujDB");
  EXPECT_TRUE(databases().isEmpty());
  EXPECT_EQ(dialogs.count(QStringLiteral("name")), 0);
  ASSERT_EQ(dialogs.count(QStringLiteral("item")), 1);
  const ScriptedDialogs::Shown offered = dialogs.shown().at(1);
  // The texts outweigh the header in what is offered, and the dialog still mentions the page that
  // the header names.
  EXPECT_EQ(offered.field, QStringLiteral("CP1250"));
  EXPECT_TRUE(offered.text.contains(QStringLiteral("1252"))) << offered.text.toStdString();

  dialogs.answerOpenFiles({old(QStringLiteral("rock.db"))});
  dialogs.answerItem(1);  // CP1252, as the header says
  dialogs.answerName(QStringLiteral("rock"));
  trigger("miPrekonvertujDB");
  QSqlQuery query(form->catalogue().table()->database());
  ASSERT_TRUE(query.exec(QStringLiteral("select interpret from songs order by track")) && query.next());
  // The letter Č is byte 0xC8 in Windows-1250, and the same byte is È in Windows-1252, while á is
  // 0xE1 in both. The altered first letter proves that the user's choice was used for reading.
  EXPECT_EQ(query.value(0).toString(), QStringLiteral("Mária Èapáková"));
}

TEST_F(ConvertWindowTest, SecondVersionTableBesideTheFirstVersionsCommand) {
  const QList<QAction*> items = control<QMenu>(*form, "MSubory")->actions();
  const qsizetype first = items.indexOf(control<QAction>(*form, "miPrekonvertujDB"));
  // Without this check an absent command would give -1, and the comparisons below would look at
  // the first menu entry.
  ASSERT_GE(first, 0);
  EXPECT_EQ(items.value(first + 1), control<QAction>(*form, "miNacitajDBv2"));
  EXPECT_EQ(items.value(first + 1)->text(), QStringLiteral("Načítaj data&bázu z v2.x"));

  QList<OldSong> songs = numberedSongs(2);
  // Gaps in the track numbers show that they are taken over as they are; songs numbered afresh
  // from 1 would fail below.
  songs[0].track = 4;
  songs[1].track = 9;
  songs[1].disklab = QStringLiteral("Pop 2");
  writeVersion2Table(old(QStringLiteral("pop.db")), songs, Version2Shape::Narrow);
  // A first-version table is refused before any database is made for it.
  writeVersion1Table(old(QStringLiteral("v1.db")), numberedSongs(2));
  dialogs.answerOpenFiles({old(QStringLiteral("v1.db"))});
  trigger("miNacitajDBv2");
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages().first(),
            QStringLiteral("V databáze \"v1.db\" chýbajú stĺpce serial, disklab."));
  EXPECT_TRUE(databases().isEmpty());

  // Clears the record of the refused attempt, so that the first dialog and the messages checked
  // below belong to the second one.
  dialogs.clear();
  dialogs.answerOpenFiles({old(QStringLiteral("pop.db"))});
  dialogs.answerName(QStringLiteral("pop"));
  trigger("miNacitajDBv2");
  EXPECT_EQ(dialogs.messages(), QStringList());
  EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("Označ databázu z v2.x"));
  EXPECT_EQ(form->browse().gridColumns()->rowCount(), 2);
  QSqlQuery query(form->catalogue().table()->database());
  // Ordering by the row id gives the songs in the order in which they were inserted.
  ASSERT_TRUE(query.exec(QStringLiteral("select track, disklab from songs order by skladba_id")));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 4);
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 9);
  EXPECT_EQ(query.value(1).toString(), QStringLiteral("Pop 2"));
}

}  // namespace
