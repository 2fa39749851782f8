/*
 * Tests the window that arranges and writes a song listing, first alone and then from the main
 * window's F4 command to the finished file. The form tests follow five order boxes that exclude
 * each other's words and are filled from an arrangement, from stored settings or by hand. The
 * fixture tests select a database node, queue scripted answers and button clicks, and only then
 * trigger the command, because it does not return until the window is closed. The last test runs
 * the program twice over one settings file to see that a custom arrangement survives.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/core/wait_form.h"
#include "gui/listing/listing_controller.h"
#include "gui/listing/save_form.h"
#include "gui/main/main_form.h"
#include "listing/list_settings.h"
#include "settings/message_texts.h"
#include "settings/settings.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// A pick in an order box, as the user makes it.
void pick(QComboBox* box, int wordIndex) {
  // The row is looked up by the word's index, because a box leaves out words already taken and the
  // two numbers then differ.
  const int row = box->findData(wordIndex);
  ASSERT_GE(row, 0) << box->objectName().toStdString() << " offers no word " << wordIndex;
  box->setCurrentIndex(row);
  // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
  // signal is sent by hand.
  emit box->activated(row);
}

// The boxes' words in the order first, second, third, then the lower row's second and third. 0
// stands for artists, 1 for albums, 2 for songs, and 3 means that the box has no choice.
std::array<int, 5> boxes(const TSaveForm& form) {
  return {TSaveForm::wordIndexOf(form.combUsp1), TSaveForm::wordIndexOf(form.combUsp2),
          TSaveForm::wordIndexOf(form.combUsp3), TSaveForm::wordIndexOf(form.combUsp2d),
          TSaveForm::wordIndexOf(form.combUsp3d)};
}

TEST(SaveForm, OrderBoxesFollowTheArrangementsAndTheirOwnRules) {
  const MessageTexts texts;
  TSaveForm form(texts);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Nastavenia výpisu skladieb"));
  EXPECT_EQ(form.RadioItems.at(5)->text(), QStringLiteral("Albumy / Interpreti - Skladby"));
  EXPECT_EQ(form.RadioGrIndex(), 0);
  EXPECT_EQ(boxes(form), (std::array<int, 5>{0, 2, 1, 3, 3}));
  EXPECT_TRUE(form.SaveBtn->isEnabled());

  form.RadioItems.at(5)->click();
  // Albums in the first box, then artists and songs in the lower row: the part of the
  // arrangement's name after the slash goes to the boxes ending in "d".
  EXPECT_EQ(boxes(form), (std::array<int, 5>{1, 3, 3, 0, 2}));
  // A third box can be used only when the second box of its own row has a word.
  EXPECT_FALSE(form.combUsp3->isEnabled());
  EXPECT_TRUE(form.combUsp3d->isEnabled());

  // A word picked by hand makes the arrangement the user's own; the second row and the
  // first take position 2 from each other.
  pick(form.combUsp2, 0);
  EXPECT_EQ(form.RadioGrIndex(), kCustomArrangement);
  // Artists move from the lower second box to the upper one. The lower third box had songs (2) but
  // loses it, as the box before it is now empty.
  EXPECT_EQ(boxes(form), (std::array<int, 5>{1, 0, 3, 3, 3}));
  EXPECT_TRUE(form.combUsp3->isEnabled());
  pick(form.combUsp3, 2);
  pick(form.combUsp3d, 2);
  // The third position is exclusive too: songs picked in the lower row disappear from the upper
  // third box.
  EXPECT_EQ(boxes(form), (std::array<int, 5>{1, 0, 3, 3, 2}));
  pick(form.combUsp2d, 2);
  // Songs in the lower second box take the position from artists above, and the lower third box
  // gives songs up because a box before it now has that word.
  EXPECT_EQ(boxes(form), (std::array<int, 5>{1, 3, 3, 2, 3}));
  EXPECT_FALSE(form.combUsp3->isEnabled());
  EXPECT_EQ(form.combUsp3d->count(), 1);  // only the word that no box before has taken
  // The order 1, then 2 in the lower row, becomes the fields album and title.
  const std::optional<ListingShape> shape = listingShape(form.order());
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->fields, QStringList({"Album", "Skladba"}));

  // Showing the window again keeps the hand-made boxes.
  form.show();
  EXPECT_EQ(boxes(form), (std::array<int, 5>{1, 3, 3, 2, 3}));
  form.hide();

  // The two sort boxes exclude each other, yet unlike radio buttons both may be off: the last
  // click on the checked box clears it and leaves neither set.
  form.cbSklPodlaAbc->click();
  form.cbSklPodlaTrk->click();
  EXPECT_FALSE(form.cbSklPodlaAbc->isChecked());
  form.cbSklPodlaAbc->click();
  EXPECT_FALSE(form.cbSklPodlaTrk->isChecked());
  form.cbSklPodlaAbc->click();
  EXPECT_FALSE(form.cbSklPodlaAbc->isChecked() || form.cbSklPodlaTrk->isChecked());
}

TEST(SaveForm, StoredChoicesComeBackAndRenamedWordsKeepTheirMeaning) {
  const MessageTexts texts;
  TSaveForm form(texts);
  ListSettings stored;
  // 7 is the custom arrangement, so the combos below are taken as they stand and not replaced by a
  // ready-made order.
  stored.selectedFormat = 7;
  stored.combos = {1, 3, 3, 2, 3};
  stored.options.wrap = true;
  stored.showList = false;
  form.loadSettings(stored);
  EXPECT_EQ(form.RadioGrIndex(), 7);
  EXPECT_EQ(boxes(form), stored.combos);
  EXPECT_TRUE(form.cbWrap->isChecked());
  EXPECT_FALSE(form.cbPrezri->isChecked());
  EXPECT_EQ(form.settingsToKeep().combos, stored.combos);

  // A third position without a second stays without a choice; without a first word
  // "Vygeneruj" waits.
  stored.combos = {0, 3, 1, 3, 3};
  form.loadSettings(stored);
  // The stored 1 in the third box is dropped, because the second box of that row holds 3, no
  // choice.
  EXPECT_EQ(boxes(form), (std::array<int, 5>{0, 3, 3, 3, 3}));
  EXPECT_TRUE(form.SaveBtn->isEnabled());
  stored.combos = {3, 3, 3, 3, 3};
  form.loadSettings(stored);
  EXPECT_FALSE(form.SaveBtn->isEnabled());

  // New words change the texts but not the indexes: arrangement 3 still gives 0 and a lower 2, now
  // read as "Artists / Songs".
  form.setWords({QStringLiteral("Artists"), QStringLiteral("Albums"), QStringLiteral("Songs")});
  form.RadioItems.at(3)->click();
  EXPECT_EQ(form.RadioItems.at(3)->text(), QStringLiteral("Artists / Songs"));
  EXPECT_EQ(form.combUsp2d->currentText(), QStringLiteral("Songs"));
  EXPECT_EQ(boxes(form), (std::array<int, 5>{0, 3, 3, 2, 3}));
}

// The main window over a database "rock"; its node is selected.
class ListingWindowTest : public ::testing::Test {
 protected:
  ListingWindowTest() : form(ProgramPaths::forProgramFolder(folder.root()), &dialogs) {
    form.CreateOtherWindows();
    // Records the address in place of starting a program. Returning true tells the listing that
    // the file was shown.
    form.listings().setOpenDocument([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }

  // Kept out of the constructor, because one test needs the main window without a database.
  void openDatabase() {
    const QString path = folder.dataFolder() + QStringLiteral("/rock.db");
    ASSERT_TRUE(SongTable::CreateSongTable(path));
    {
      // The inner block closes this table before the form opens the same file.
      SongTable table(path);
      ASSERT_TRUE(table.open());
      // Two songs by one artist show that an artist's node limits the listing, and the title with
      // markup shows whether HTML escapes it.
      const char* songs[][3] = {{"Queen", "One Vision", "Best"},
                                {"Abba", "SOS", "Gold"},
                                {"Queen", "<b>Rock & Roll</b>", "Jazz"},
                                {"Toto", "Africa", "IV"}};
      for (const auto& s : songs) {
        TSongInfo song;
        song.interpret = QString::fromUtf8(s[0]);
        song.skladba = QString::fromUtf8(s[1]);
        song.album = QString::fromUtf8(s[2]);
        song.velkost = 1000;
        song.sekundy = 100;
        song.disklab = QStringLiteral("CD07");
        song.serial = 7;
        song.subor = QStringLiteral("E:\\a.mp3");
        ASSERT_TRUE(table.InsertSong(song));
      }
    }
    // The file was created after the form, so its node is added by hand; selecting it must open
    // the song list.
    rock = form.browse().AddTreeNode(nullptr, QStringLiteral("rock"), NodeKind::Database);
    control<QTreeWidget>(form, "Tree")->setCurrentItem(rock);
    ASSERT_TRUE(form.browse().songList()->isOpen());
  }

  // Presses F4 and, in the listing window, runs `inWindow`, then closes the window.
  void inListingWindow(const std::function<void(TSaveForm&)>& inWindow) {
    // Queued before the trigger below, which blocks while the window is open; the window's own
    // event loop then runs this step.
    QTimer::singleShot(0, &form, [this, inWindow] {
      TSaveForm* window = form.windows().SaveForm;
      EXPECT_TRUE(window->isVisible());
      inWindow(*window);
      // Without this click the window would stay open and the trigger below would not return.
      window->ZrusBtn->click();
    });
    QAction* f4 = control<QAction>(form, "miVypisSkl");
    ASSERT_TRUE(f4->isEnabled());
    f4->trigger();
  }

  // A file that cannot be opened gives an empty string.
  static QString read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  TempDataFolder folder;
  ScriptedDialogs dialogs;
  TMainForm form;
  QTreeWidgetItem* rock = nullptr;
  QList<QUrl> opened;
};

TEST_F(ListingWindowTest, F4NeedsADatabase) {
  // Called directly, since triggering a disabled action does nothing and the message would not
  // appear.
  form.listings().miVypisSklClick();
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Musí byť otvorená nejaká databáza!")});
  EXPECT_FALSE(control<QAction>(form, "miVypisSkl")->isEnabled());
  EXPECT_FALSE(control<QWidget>(form, "bbVypisBtn")->isEnabled());
}

TEST_F(ListingWindowTest, TheChosenFileTypeDecidesAndTheFinishedFileOpens) {
  openDatabase();
  EXPECT_TRUE(control<QWidget>(form, "bbVypisBtn")->isEnabled());
  // The node of one artist: the listing holds exactly its songs.
  control<QTreeWidget>(form, "Tree")
      ->setCurrentItem(form.browse().AddTreeNode(rock, QStringLiteral("Queen"), NodeKind::Artist));
  const QString file = folder.path(QStringLiteral("out/list.html"));
  QDir().mkpath(folder.path(QStringLiteral("out")));
  // The second argument picks the file type counted from 0: 0 is TXT and 1 is HTML.
  dialogs.answerSaveFile(file, 0);
  inListingWindow([](TSaveForm& window) {
    window.RadioItems.at(1)->click();
    window.SaveBtn->click();
    // The listing has ended by now, and the window must accept input again.
    EXPECT_TRUE(window.isEnabled());
  });
  ASSERT_EQ(dialogs.count(QStringLiteral("save")), 1);
  const ScriptedDialogs::Shown& save = dialogs.shown().back();
  EXPECT_EQ(save.text, QStringLiteral("Ulož do súboru"));
  EXPECT_EQ(save.caption, QStringLiteral("TXT súbor (*.txt);;HTML súbor (*.html)"));
  // No listing has been written yet, so the dialog offers the default name.
  EXPECT_EQ(save.field, QStringLiteral("SongList"));
  // Text under an .html name: the first file type was chosen.
  const QString text = read(file);
  EXPECT_TRUE(text.startsWith(QStringLiteral(" 1. Queen"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("<b>Rock & Roll</b>")));
  EXPECT_FALSE(text.contains(QStringLiteral("SOS")));
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
  // The wait window is shared with the import. During a listing it shows another text, and
  // afterwards it must have the import's text back.
  EXPECT_EQ(form.windows().WaitForm->LabSprava->text(), QStringLiteral("Načítavam údaje z MP3 súborov"));
  EXPECT_FALSE(form.windows().WaitForm->isVisible());

  // The next time the dialog offers the name and folder written to, and HTML escapes.
  dialogs.answerSaveFile(folder.path(QStringLiteral("out/page.html")), 1);
  inListingWindow([](TSaveForm& window) { window.SaveBtn->click(); });
  // The name comes back without its extension, so "out/list.html" is offered as "out/list".
  EXPECT_EQ(dialogs.shown().back().field, folder.path(QStringLiteral("out/list")));
  const QString html = read(folder.path(QStringLiteral("out/page.html")));
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Rock &amp; Roll&lt;/b&gt;")));
  // The kept index counts from 1, so the second type, chosen above as 1, is stored as 2.
  EXPECT_EQ(form.windows().SaveForm->settingsToKeep().filterIndex, 2);
}

TEST_F(ListingWindowTest, PrerusStopsTheListingWhichStillEndsWithItsTotals) {
  openDatabase();
  const QString file = folder.path(QStringLiteral("list.txt"));
  dialogs.answerSaveFile(file, 0);
  inListingWindow([this](TSaveForm& window) {
    window.RadioItems.at(3)->click();
    window.cbPocSkl->setChecked(true);
    window.cbPrezri->setChecked(false);
    TWaitForm* wait = form.windows().WaitForm;
    // Queued before the listing starts, so that it runs at the first moment the listing lets
    // events through and stops it right there.
    QTimer::singleShot(0, wait, [wait] {
      EXPECT_TRUE(wait->isVisible());
      EXPECT_EQ(wait->LabSprava->text(), QStringLiteral("Generujem výpis skladieb"));
      wait->PrerusBtn->click();
    });
    window.SaveBtn->click();
  });
  const QString text = read(file);
  EXPECT_TRUE(text.contains(QStringLiteral("Abba")));
  EXPECT_FALSE(text.contains(QStringLiteral("Queen")));
  // Abba comes first in the order by artist and has one song. The stop falls after that song, so
  // the total is 1, and the totals are written despite the stop.
  EXPECT_TRUE(text.endsWith(QStringLiteral("celkový počet skladieb :  1\r\n\r\n"))) << text.toStdString();
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ListingWindowTest, AListingWithoutAProgramToShowItSaysSo) {
  openDatabase();
  // The opener now reports that no program took the file. The file itself must still be there, and
  // the message names it.
  form.listings().setOpenDocument([](const QUrl&) { return false; });
  QDir().mkpath(folder.path(QStringLiteral("out")));
  const QString file = folder.path(QStringLiteral("out/list.txt"));
  dialogs.answerSaveFile(file, 0);
  inListingWindow([](TSaveForm& window) { window.SaveBtn->click(); });
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(dialogs.messages(),
            QStringList{QStringLiteral("Na zobrazenie súboru %1 sa nenašiel žiadny program.").arg(file)});
}

TEST_F(ListingWindowTest, AFileThatCannotBeWrittenIsReportedAndNotOpened) {
  openDatabase();
  // A plain file stands where the path needs a folder, so the write fails whatever rights the test
  // runs with.
  const QString plain = folder.writeFile(QStringLiteral("plain"), "a file where a folder should be");
  dialogs.answerSaveFile(plain + QStringLiteral("/list.txt"), 0);
  inListingWindow([](TSaveForm& window) { window.SaveBtn->click(); });
  ASSERT_EQ(dialogs.messages().size(), 1);
  // Just the start of the message is compared, up to the file name and the failure.
  EXPECT_TRUE(dialogs.messages().first().startsWith(
      QStringLiteral("Súbor %1/list.txt sa nepodarilo zapísať").arg(plain)))
      << dialogs.messages().first().toStdString();
  EXPECT_TRUE(opened.isEmpty());

  // The window's choices are kept at the end of the run.
  form.close();
  EXPECT_EQ(readListSettings(Settings(folder.path(QStringLiteral("sonarch.ini")))).fileName,
            QStringLiteral("list"));
}

}  // namespace

namespace {

// A whole run over a settings file that holds a custom arrangement (titles under each
// album): the language's words come after the listing's keys and must not clear them.
TEST(ListingSettingsRun, ACustomArrangementSurvivesTheStartAndAnUntouchedRunWritesNoKeys) {
  TempDataFolder folder;
  QFile english(QStringLiteral(SONARCH_TEST_DATA "/../../lang/english.lng"));
  ASSERT_TRUE(english.open(QIODevice::ReadOnly));
  folder.writeFile(QStringLiteral("lang/english.lng"), english.readAll());
  // Boxes without a key have no choice, so these two keys stand for {1, 3, 3, 2, 3}.
  const QByteArray stored =
      "[Language]\nFileName=lang\\english.lng\n"
      "[ListSettings]\nSelectedFormat=7\nCombo1=1\nCombo2d=2\n";
  const QString ini = folder.writeFile(QStringLiteral("sonarch.ini"), stored);
  ScriptedDialogs dialogs;
  // Both runs use the same file: the first never shows the listing window, and the second starts
  // from what the first one wrote.
  for (const bool openWindow : {false, true}) {
    TMainForm form(folder.programPaths(), &dialogs);
    form.CreateOtherWindows();
    form.LoadSettings();
    TSaveForm* window = form.windows().SaveForm;
    if (openWindow) {
      window->show();
      window->hide();
    }
    EXPECT_EQ(window->RadioGrIndex(), 7) << openWindow;
    EXPECT_EQ(boxes(*window), (std::array<int, 5>{1, 3, 3, 2, 3})) << openWindow;
    EXPECT_EQ(window->combUsp1->currentText(), QStringLiteral("Albums"));
    EXPECT_TRUE(window->SaveBtn->isEnabled()) << openWindow;
    form.close();
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Carriage returns are removed, so the comparison holds for either kind of line end.
    const QString written = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r'));
    EXPECT_TRUE(written.contains(QStringLiteral("SelectedFormat=7\nCombo1=1\nCombo2d=2\n")))
        << written.toStdString();
    // This also covers "Combo3d", as the shorter name is part of it. A box without a choice must
    // not get a key.
    EXPECT_FALSE(written.contains(QStringLiteral("Combo3"))) << written.toStdString();
  }
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

}  // namespace
