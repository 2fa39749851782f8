/*
 * Runs the database and drive commands of the main form against real files in a temporary data
 * folder, with ScriptedDialogs giving the answers. The tests make .db files, emit
 * applicationActivationChanged so that the tree picks them up, and then trigger menu actions;
 * selecting a node opens its database. Results are read from the tree, the catalogue, the status
 * bar and the files. Answers must be queued before the action is triggered, since the dialogs are
 * answered while it runs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/core/status_bar.h"
#include "gui/main/main_form.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

class DatabaseCommandsTest : public ::testing::Test {
 protected:
  // folder and dialogs are declared before form, which is built from them and must be destroyed
  // first. CreateOtherWindows wires the commands.
  DatabaseCommandsTest() : form(folder.programPaths(), &dialogs) { form.CreateOtherWindows(); }

  // Writes the file straight into the data folder without telling the form, so the tree shows it
  // only after the next activation. Songs count from 0: two songs are by Artist 0 and Artist 1.
  void makeDatabase(const QString& name, int songs = 0) {
    const QString path = folder.dataFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    SongTable table(path);
    ASSERT_TRUE(table.open());
    for (int i = 0; i < songs; ++i) {
      TSongInfo song;
      song.interpret = QStringLiteral("Artist %1").arg(i);
      song.skladba = QString::number(i);
      ASSERT_TRUE(table.InsertSong(song));
    }
  }
  QStringList topTexts() const {
    QStringList texts;
    for (int i = 0; i < control<QTreeWidget>(form, "Tree")->topLevelItemCount(); ++i)
      texts << control<QTreeWidget>(form, "Tree")->topLevelItem(i)->text(0);
    return texts;
  }
  // Gives null when no top node has exactly this text. The comparison minds the case, unlike the
  // matching of nodes to files.
  QTreeWidgetItem* top(const QString& text) const {
    for (int i = 0; i < control<QTreeWidget>(form, "Tree")->topLevelItemCount(); ++i) {
      if (control<QTreeWidget>(form, "Tree")->topLevelItem(i)->text(0) == text)
        return control<QTreeWidget>(form, "Tree")->topLevelItem(i);
    }
    return nullptr;
  }
  // Only stores the setting, whose third field is a hexadecimal number that turns up in decimal in
  // DriveList. The list itself changes when a command rebuilds it.
  void mapDrive(const QString& letter, const QString& value) {
    form.catalogue().settings().writeString(QStringLiteral("Drives"), letter, value);
  }
  Catalogue& catalogue() { return form.catalogue(); }

  TempDataFolder folder;
  ScriptedDialogs dialogs;
  TMainForm form;
};

}  // namespace

TEST_F(DatabaseCommandsTest, ActivationBringsTheTreeIntoLineWithTheDataFolder) {
  makeDatabase(QStringLiteral("Pop"));
  makeDatabase(QStringLiteral("rock"));
  // A dot inside the name: only the final .db may be cut off, or this would show as a second rock.
  makeDatabase(QStringLiteral("rock.old"));
  // Node pop and file Pop.db differ in case and still count as the same database, while gone has
  // no file and must disappear.
  QTreeWidgetItem* pop = form.browse().AddTreeNode(nullptr, QStringLiteral("pop"), NodeKind::Database);
  QTreeWidgetItem* artist = form.browse().AddTreeNode(pop, QStringLiteral("Queen"), NodeKind::Artist);
  pop->setExpanded(true);
  form.browse().AddTreeNode(nullptr, QStringLiteral("gone"), NodeKind::Database);
  control<QTreeWidget>(form, "Tree")->setCurrentItem(artist);

  emit form.applicationActivationChanged();
  EXPECT_EQ(topTexts(),
            (QStringList{QStringLiteral("Pop"), QStringLiteral("rock"), QStringLiteral("rock.old")}));
  EXPECT_EQ(top(QStringLiteral("Pop")), pop) << "the node stays, in the file's spelling";
  EXPECT_EQ(pop->childCount(), 1);
  EXPECT_TRUE(pop->isExpanded());
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->currentItem(), artist);
  // The current item is the artist, so a child node also stands for the database above it.
  EXPECT_EQ(catalogue().CurrentTable(), QStringLiteral("Pop.db"));
  EXPECT_FALSE(top(QStringLiteral("rock"))->icon(0).isNull());

  // Files removed outside the program take their nodes with them; the open one closes.
  control<QTreeWidget>(form, "Tree")->setCurrentItem(top(QStringLiteral("rock")));
  ASSERT_EQ(catalogue().CurrentTable(), QStringLiteral("rock.db"));
  for (const char* file : {"Pop.db", "rock.db", "rock.old.db"}) {
    QFile::remove(folder.dataFolder() + QLatin1Char('/') + QLatin1String(file));
  }
  emit form.applicationActivationChanged();
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->topLevelItemCount(), 0);
  EXPECT_EQ(catalogue().CurrentTable(), QString());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonarch"));
}

TEST_F(DatabaseCommandsTest, NewDatabaseIsSelectedAndOpened) {
  makeDatabase(QStringLiteral("rock"), 2);
  emit form.applicationActivationChanged();
  ASSERT_TRUE(control<QAction>(form, "miNovaDB")->isEnabled());

  dialogs.answerName(QStringLiteral("Jazz"));
  control<QAction>(form, "miNovaDB")->trigger();
  EXPECT_EQ(topTexts(), (QStringList{QStringLiteral("Jazz"), QStringLiteral("rock")}));
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->currentItem(), top(QStringLiteral("Jazz")));
  EXPECT_EQ(catalogue().CurrentTable(), QStringLiteral("Jazz.db"));
  EXPECT_TRUE(form.browse().songList()->isOpen());
  // The other database holds 2 songs, so a zero in both panels cannot come from it.
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(0), QStringLiteral("0"));
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(2), QStringLiteral("0"));
  // One dialog in all: the name prompt, with no message after it.
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Nová databáza"));
  EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Názov súboru databázy :"));
  EXPECT_EQ(dialogs.shown()[0].maxLength, 200);
}

TEST_F(DatabaseCommandsTest, ExistingNameThenCancelKeepsTheCurrentDatabase) {
  makeDatabase(QStringLiteral("rock"), 2);
  makeDatabase(QStringLiteral("pop"));
  emit form.applicationActivationChanged();
  control<QTreeWidget>(form, "Tree")->setCurrentItem(top(QStringLiteral("pop")));
  // Three answers for three prompts: Rock collides with rock.db although the case differs, the two
  // dots are refused as a file name, and the cancel ends the asking.
  dialogs.answerName(QStringLiteral("Rock"));
  dialogs.answerName(QStringLiteral(".."));
  dialogs.cancelName();
  control<QAction>(form, "miNovaDB")->trigger();
  EXPECT_EQ(dialogs.count(QStringLiteral("name")), 3);
  // Each refused name says why before the prompt comes back.
  EXPECT_EQ(dialogs.messages(),
            (QStringList{QStringLiteral("Databáza s menom \"Rock\" už existuje."),
                         QStringLiteral("Meno \"..\" sa nedá použiť ako meno súboru databázy.")}));
  EXPECT_EQ(catalogue().CurrentTable(), QStringLiteral("pop.db"));
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->currentItem(), top(QStringLiteral("pop")));
  EXPECT_EQ(topTexts(), (QStringList{QStringLiteral("pop"), QStringLiteral("rock")}));
  EXPECT_FALSE(QFileInfo::exists(folder.dataFolder() + QStringLiteral("/Rock.db")));
}

TEST_F(DatabaseCommandsTest, EmptyingKeepsTheNodeAndItsFiles) {
  makeDatabase(QStringLiteral("rock"), 3);
  emit form.applicationActivationChanged();
  QTreeWidgetItem* rock = top(QStringLiteral("rock"));
  control<QTreeWidget>(form, "Tree")->setCurrentItem(rock);
  // An artist node is selected and not the database itself, so the command has to find the
  // database it belongs to.
  control<QTreeWidget>(form, "Tree")
      ->setCurrentItem(form.browse().AddTreeNode(rock, QStringLiteral("Artist 1"), NodeKind::Artist));
  ASSERT_TRUE(control<QAction>(form, "miVyprDb")->isEnabled());

  // Answering no must leave both the tree and the songs alone; only the second run, answered yes,
  // empties.
  dialogs.answerYesNo(false);
  control<QAction>(form, "miVyprDb")->trigger();
  EXPECT_EQ(rock->childCount(), 1);
  ASSERT_NE(catalogue().table(), nullptr);
  EXPECT_EQ(catalogue().table()->CountSongs(), 3);

  dialogs.answerYesNo(true);
  control<QAction>(form, "miVyprDb")->trigger();
  // Both runs asked, so index 1 below is the second question.
  ASSERT_EQ(dialogs.count(QStringLiteral("question")), 2);
  EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Naozaj chceš vyprázdniť databázu \"rock\" ?"));
  EXPECT_EQ(dialogs.shown()[1].caption, QStringLiteral("Potvrdenie"));
  EXPECT_EQ(rock->childCount(), 0);
  // The selected artist node is gone, and the selection must land on its database, which stays
  // open.
  EXPECT_EQ(control<QTreeWidget>(form, "Tree")->currentItem(), rock);
  EXPECT_EQ(catalogue().table()->CountSongs(), 0);
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(0), QStringLiteral("0"));
  EXPECT_EQ(topTexts(), QStringList{QStringLiteral("rock")});
  EXPECT_TRUE(QFileInfo::exists(folder.dataFolder() + QStringLiteral("/rock.db")));
}

TEST_F(DatabaseCommandsTest, DriveCommandsRebuildTheDriveList) {
  QTemporaryDir disk;
  // X points to an existing folder, Y to one that does not exist. 0x1A2B3C4D is 439041101, the
  // number listed for X; the missing drive gets -1.
  mapDrive(QStringLiteral("X"), disk.path() + QStringLiteral(";CD07;1A2B3C4D;cdrom"));
  mapDrive(QStringLiteral("Y"), disk.path() + QStringLiteral("/missing;;;cdrom"));
  makeDatabase(QStringLiteral("rock"), 1);
  emit form.applicationActivationChanged();
  control<QTreeWidget>(form, "Tree")->setCurrentItem(top(QStringLiteral("rock")));

  catalogue().setCDDriveLetter(QLatin1Char('Y'));
  control<QAction>(form, "miAktCD")->trigger();
  EXPECT_TRUE(catalogue().DriveList.contains(QStringLiteral("439041101=X")));
  EXPECT_TRUE(catalogue().DriveList.contains(QStringLiteral("-1=Y")));
  // Rebuilding the list keeps the chosen letter even though its folder is missing.
  EXPECT_EQ(catalogue().CDDriveLetter(), QLatin1Char('Y'));

  // Created after the first command, so it counts only the second: the song list may reopen once,
  // although both the drives and the filter change.
  QSignalSpy reopened(form.browse().songList(), &SongListModel::opened);
  // Added after the last rebuild, so 1=W can only appear if this command reads the drives again.
  mapDrive(QStringLiteral("W"), disk.path() + QStringLiteral(";NEW;00000001;removable"));
  control<QAction>(form, "miIbaExiDisky")->trigger();
  EXPECT_TRUE(control<QAction>(form, "miIbaExiDisky")->isChecked());
  EXPECT_TRUE(control<QToolButton>(form, "bbOnlyExistDisks")->isChecked());
  EXPECT_TRUE(catalogue().DriveList.contains(QStringLiteral("1=W")));
  EXPECT_EQ(reopened.count(), 1);
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(2), QStringLiteral("0"))
      << "no song of the database is on a drive now";

  // Switches the filter off through the button this time; the one song is then counted again.
  control<QToolButton>(form, "bbOnlyExistDisks")->click();
  EXPECT_FALSE(control<QAction>(form, "miIbaExiDisky")->isChecked());
  EXPECT_FALSE(control<QToolButton>(form, "bbOnlyExistDisks")->isChecked());
  EXPECT_EQ(control<TStatusBar>(form, "SBar")->panelText(2), QStringLiteral("1"));
}
