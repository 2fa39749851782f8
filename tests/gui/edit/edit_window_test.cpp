/*
 * Drives the song edit window over a database of four songs: following the grid, saving one song
 * or a run of marked ones, refusing a save, keeping the list of path templates and taking fields
 * from a song's path. The tests open the window by its action and compare two strings of the same
 * layout, shown() for the fields and stored() for the database, which tells a change in the window
 * from a saved one. SetUp() has to select the database before open(), which asserts that the
 * action is enabled. Grid rows count from 0 and song ids from 1, so row 2 is song 3.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

#include "gui/browse/browse_window_fixture.h"
#include "gui/core/command_registry.h"
#include "gui/edit/edit_controller.h"
#include "gui/edit/edit_form.h"
#include "gui/edit/lock_button.h"

namespace {

// The paths differ from the stored values on purpose of the checks: the first has "Greatest Hits"
// where the album is "Hits", and the third has the number 300 where the track is 3. A value taken
// from the path can so be told from a stored one.
const std::vector<SongRow> kSongs = {
    {"Queen", "One Vision", "Hits", "CD07", "E:\\Queen - Greatest Hits\\01_One Vision.mp3", 245, 100, 1},
    {"Abba", "Waterloo", "Gold", "CD07", "E:\\Abba - Gold\\02_Waterloo.mp3", 180, 100, 2},
    {"Toto", "Africa", "IV", "CD07", "E:\\Toto - IV\\300_Africa.mp3", 300, 100, 3},
    {"Yes", "Roundabout", "Fragile", "CD07", "E:\\Yes - Fragile\\04_Roundabout.mp3", 500, 100, 4},
};

class EditWindowTest : public BrowseWindowTest {
 protected:
  void SetUp() override {
    BrowseWindowTest::SetUp();
    select(addDatabase(QStringLiteral("rock"), kSongs));
    // The window belongs to the form; this pointer only saves the tests a longer expression.
    edit = form.windows().EditForm;
  }

  // A failed ASSERT_ ends only this helper, and the test goes on after the call.
  void open() {
    QAction* command = control<QAction>(form, "miEditSkl");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_TRUE(edit->isVisible());
  }

  // Rows are marked in the order given, which matters because the edit window visits them in that
  // order.
  void mark(std::initializer_list<int> rows) {
    for (const int row : rows) form.browse().songList()->setMarked(row, true);
  }

  int currentRow() const { return control<QTableView>(form, "DBGridEh")->currentIndex().row(); }

  // The text is sent as key presses, so the limits on typing apply to it; setText() does not pass
  // through the key handling.
  void retype(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
  }

  // "title|artist|album|track|seconds" as stored for the song of a grid row (ids follow rows).
  QString stored(int row) {
    // The query runs on the connection the form itself has open, so it sees what the form has just
    // written.
    SongTable* table = form.catalogue().table();
    QSqlQuery query(table->database());
    query.exec(
        QStringLiteral("select skladba, interpret, album, track, sekundy from songs where skladba_id = %1")
            .arg(row + 1));
    // A song that is not found gives an empty string, which differs from a found song with empty
    // fields, as that still has four bars.
    if (!query.next()) return {};
    QStringList fields;
    for (int column = 0; column < 5; ++column) fields << query.value(column).toString();
    return fields.join(QLatin1Char('|'));
  }

  // The fields are in the same order as in stored(), so one expected string fits both.
  QString shown() const {
    return QStringList{edit->ebSkl->text(), edit->ebInt->text(), edit->ebAlb->text(), edit->ebTrk->text(),
                       edit->ebDlzka->text()}
        .join(QLatin1Char('|'));
  }

  TEditForm* edit = nullptr;
};

}  // namespace

TEST_F(EditWindowTest, ShowsTheCurrentSongAndFollowsTheGrid) {
  for (const char* name : {"miEditSkl", "gmiEdit"})
    EXPECT_TRUE(form.commands().isBuilt(control<QAction>(form, name)));
  EXPECT_TRUE(control<QToolButton>(form, "bbEditBtn")->isEnabled());
  open();
  EXPECT_EQ(edit->windowTitle(), QStringLiteral("Editovanie"));
  EXPECT_EQ(shown(), QStringLiteral("One Vision|Queen|Hits|1|245"));
  // 245 seconds are 4 x 60 + 5, shown as 04:05. The hours appear only from 3600 seconds on, as
  // further down.
  EXPECT_EQ(edit->DlzkaLab->text(), QStringLiteral("04:05"));
  EXPECT_EQ(edit->ebSubor->text(), form.browse().currentSongPath());
  EXPECT_TRUE(edit->ebSubor->isReadOnly());

  // The window stays open during the click and has to take over the song of the new row.
  clickRow(2);
  EXPECT_EQ(shown(), QStringLiteral("Africa|Toto|IV|3|300"));

  // Only digits go into the length and the track; the length's time shows beside it.
  retype(edit->ebDlzka, QStringLiteral("36x00"));
  EXPECT_EQ(edit->ebDlzka->text(), QStringLiteral("3600"));
  EXPECT_EQ(edit->DlzkaLab->text(), QStringLiteral("01:00:00"));
  edit->ebDlzka->clear();
  EXPECT_EQ(edit->DlzkaLab->text(), QStringLiteral("00:00"));
  retype(edit->ebTrk, QStringLiteral("1-2a"));
  EXPECT_EQ(edit->ebTrk->text(), QStringLiteral("12"));
  // Ctrl+A selects the digits, so that the next ones replace them.
  for (QLineEdit* digits : {edit->ebTrk, edit->ebDlzka}) {
    digits->setText(QStringLiteral("12"));
    QTest::keyClick(digits, Qt::Key_A, Qt::ControlModifier);
    // Without the selection the 7 would be added at the end and give 127.
    QTest::keyClicks(digits, QStringLiteral("7"));
    EXPECT_EQ(digits->text(), QStringLiteral("7")) << digits->objectName().toStdString();
  }

  // Typing stops at 128 characters, but a longer value from the program stays whole.
  retype(edit->ebSkl, QString(130, QLatin1Char('x')));
  EXPECT_EQ(edit->ebSkl->text().size(), 128);
  // A QLineEdit with a maximum length set would cut this text as well, so the limit of 128 has to
  // work on typing alone.
  edit->ebSkl->setText(QString(200, QLatin1Char('y')));
  EXPECT_EQ(edit->ebSkl->text().size(), 200);

  edit->ZrusBtn->click();  // "Späť"
  // The button brings back every field, including the title of 200 characters and the 7 left in
  // both the track and the length.
  EXPECT_EQ(shown(), QStringLiteral("Africa|Toto|IV|3|300"));
}

TEST_F(EditWindowTest, WalksThreeMarkedRowsWithALockedAlbum) {
  // The order of marking is not the order of rows, so the walk 3, 0, 2 shows which of them the
  // window follows.
  mark({3, 0, 2});
  open();
  EXPECT_EQ(currentRow(), 3);  // the first row marked
  // The lock keeps the album's text when the window moves on, while the other fields are filled
  // from the next song.
  edit->sbAlb->click();
  edit->ebAlb->setText(QStringLiteral("Greatest Hits"));
  // Saving with marked rows stores the current song and goes to the next marked one; only the save
  // of the last one closes the window.
  edit->UlozBtn->click();
  EXPECT_EQ(currentRow(), 0);
  EXPECT_EQ(shown(), QStringLiteral("One Vision|Queen|Greatest Hits|1|245"));
  edit->UlozBtn->click();
  EXPECT_EQ(currentRow(), 2);
  edit->UlozBtn->click();
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(form.edits().editCursor(), -1);
  EXPECT_EQ(stored(3), QStringLiteral("Roundabout|Yes|Greatest Hits|4|500"));
  EXPECT_EQ(stored(0), QStringLiteral("One Vision|Queen|Greatest Hits|1|245"));
  EXPECT_EQ(stored(2), QStringLiteral("Africa|Toto|Greatest Hits|3|300"));
  // Row 1 was not marked and keeps its album, although the locked text was in the window all the
  // time.
  EXPECT_EQ(stored(1), QStringLiteral("Waterloo|Abba|Gold|2|180"));
  EXPECT_EQ(gridColumn("album"), QStringList({"Greatest Hits", "Gold", "Greatest Hits", "Greatest Hits"}));
}

TEST_F(EditWindowTest, WithoutMarksSavesTheCurrentSongAndKeepsThePosition) {
  clickRow(2);
  open();
  edit->ebSkl->clear();
  edit->ebTrk->clear();
  edit->UlozBtn->click();
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(currentRow(), 2);
  // An empty title is stored as "?" and an empty track as 1, so neither stops the save; only the
  // length does so, as the next test shows.
  EXPECT_EQ(stored(2), QStringLiteral("?|Toto|IV|1|300"));
  EXPECT_EQ(gridColumn("skladba").at(2), QStringLiteral("?"));
}

TEST_F(EditWindowTest, ARefusedSaveSaysWhyAndKeepsWhatWasTyped) {
  open();
  edit->ebSkl->setText(QStringLiteral("New title"));
  edit->ebDlzka->clear();
  QTest::keyClick(edit->ebSkl, Qt::Key_Return);  // Enter presses "Ulož"
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(panel(6), QStringLiteral("Skladba sa neuložila: dĺžka je prázdna."));
  // The last field is empty, hence the bar at the end; the new title is still in the window while
  // the database has the old one.
  EXPECT_EQ(shown(), QStringLiteral("New title|Queen|Hits|1|"));
  EXPECT_EQ(stored(0), QStringLiteral("One Vision|Queen|Hits|1|245"));
  edit->ZrusBtn->click();
  EXPECT_EQ(shown(), QStringLiteral("One Vision|Queen|Hits|1|245"));
  QTest::keyClick(edit->ebSkl, Qt::Key_Escape);  // Escape presses "Zatvor"
  EXPECT_FALSE(edit->isVisible());
}

TEST_F(EditWindowTest, TemplateListGrowsToTenAndLosesAPickedEntryOnDelete) {
  open();
  QComboBox* box = edit->combFormat;
  EXPECT_EQ(box->currentText(), QStringLiteral("?:\\%1 - %3\\??_%2.mp3"));
  ASSERT_EQ(box->count(), 5);
  // The event is sent straight to the box, so leaving it does not depend on which window has the
  // focus. Leaving is what puts the typed text into the list.
  auto leave = [box] {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
  };
  // Six texts are entered one after another. The first five bring the list from 5 to 10, and the
  // sixth finds it full.
  for (int n = 0; n < 6; ++n) {
    box->setEditText(QStringLiteral("?:\\%1\\%2 (%3).mp3").arg(n));
    leave();
  }
  EXPECT_EQ(box->count(), 10);
  EXPECT_FALSE(box->findText(QStringLiteral("?:\\%1\\%2 (5).mp3")) >= 0);  // the eleventh

  box->setCurrentIndex(1);
  // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
  // test emits it itself.
  emit box->activated(1);
  // The text has to be read before the deletion, after which index 1 is another entry.
  const QString picked = box->itemText(1);
  QTest::keyClick(box, Qt::Key_Delete);
  EXPECT_EQ(box->count(), 9);
  EXPECT_EQ(box->findText(picked), -1);
  EXPECT_EQ(box->currentText(), QString());  // Delete took the selected text away too
}

TEST_F(EditWindowTest, ApplyTakesTheFieldsFromThePathInTheWindowOnly) {
  clickRow(2);
  open();
  edit->combFormat->setEditText(QStringLiteral("?:\\%3\\%2.mp3"));
  edit->cmbSkl->setCurrentIndex(4);
  // The signal stands for the user's choice; choice 4 turns the title into capitals at once, and
  // later titles taken from the path as well.
  emit edit->cmbSkl->activated(4);
  EXPECT_EQ(edit->ebSkl->text(), QStringLiteral("AFRICA"));
  edit->ApplyBtn->click();
  // The path is E:\Toto - IV\300_Africa.mp3. Here %3 takes the whole folder name as the album and
  // %2 the whole file name as the title. The template has no %4, so the track becomes 0, and no
  // %1, so the artist stays.
  EXPECT_EQ(shown(), QStringLiteral("300_AFRICA|Toto|Toto - IV|0|300"));
  edit->combFormat->setEditText(QStringLiteral("?:\\%1 - %3\\%4_%2.mp3"));
  edit->ApplyBtn->click();
  // Now the folder is split at " - " into Toto and IV, and the file name at "_" into 300 and
  // Africa. The track keeps only what fits in 8 bits: 300 - 256 = 44.
  EXPECT_EQ(shown(), QStringLiteral("AFRICA|Toto|IV|44|300"));
  EXPECT_EQ(stored(2), QStringLiteral("Africa|Toto|IV|3|300"));
}

TEST_F(EditWindowTest, ApplyToAllAsksThenSavesEverySongFromItsOwnPath) {
  open();
  edit->combFormat->setEditText(QStringLiteral("?:\\%1 - %3\\%4_%2.mp3"));
  // The answer must be ready before the click, since the question is asked and answered within it.
  // With "no" the window must leave the songs alone.
  dialogs.answerYesNo(false);
  edit->ApplyAllBtn->click();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text,
            QStringLiteral(
                "Naozaj chceš aplikovať túto funkciu na všetky skladby v zozname?\r\nNávrat nie je možný!"));
  EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Potvrdenie"));
  EXPECT_EQ(stored(0), QStringLiteral("One Vision|Queen|Hits|1|245"));

  // The locked album goes into every song in place of the one that %3 would take from the path.
  // Choice 2 for the album makes "best of" into "Best Of".
  edit->sbAlb->click();
  edit->ebAlb->setText(QStringLiteral("best of"));
  edit->cmbAlb->setCurrentIndex(2);
  dialogs.answerYesNo(true);
  edit->ApplyAllBtn->click();
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(stored(0), QStringLiteral("One Vision|Queen|Best Of|1|245"));
  EXPECT_EQ(stored(1), QStringLiteral("Waterloo|Abba|Best Of|2|180"));
  // Each song is read from its own path, so this one gets 44 from its 300 while Waterloo gets 2
  // from 02.
  EXPECT_EQ(stored(2), QStringLiteral("Africa|Toto|Best Of|44|300"));
  EXPECT_EQ(panel(6), QStringLiteral("Uložených skladieb = 4"));
  EXPECT_EQ(gridColumn("album"), QStringList({"Best Of", "Best Of", "Best Of", "Best Of"}));
}

TEST_F(EditWindowTest, ApplyToMarkedCountsAndReportsRefusals) {
  // Song 3, in row 2, loses its length, so that exactly one of the two marked songs will be
  // refused.
  QSqlQuery(form.catalogue().table()->database())
      .exec(QStringLiteral("update songs set sekundy = NULL where skladba_id = 3"));
  mark({1, 2});
  open();
  edit->combFormat->setEditText(QStringLiteral("?:\\%1 - %3\\??_%2.mp3"));
  dialogs.answerYesNo(true);
  edit->ApplySelBtn->click();
  EXPECT_FALSE(edit->isVisible());
  // The first dialog is the question and the second the report. A refusal does not stop the run or
  // undo the song saved before it.
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
      QStringLiteral("Naozaj chceš aplikovať túto funkciu na všetky označené skladby v zozname?\r\n")));
  const QString report = QStringLiteral(
      "Uložených skladieb = 1, neuložených = 1. Prvá neuložená: Skladba sa neuložila: dĺžka je prázdna.");
  EXPECT_EQ(dialogs.shown()[1].text, report);
  EXPECT_EQ(panel(6), report);
  EXPECT_EQ(stored(1), QStringLiteral("Waterloo|Abba|Gold|0|180"));
  EXPECT_EQ(stored(0), QStringLiteral("One Vision|Queen|Hits|1|245"));
}
