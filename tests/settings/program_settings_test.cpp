/*
 * Checks that the program's settings survive the way through an ini file, and that missing,
 * damaged or odd values turn into usable ones. The fixture's save() and read() each open a new
 * Settings on the same path, so what a test compares has been through the file. Several tests
 * write the text by hand first, to control exactly what the reader meets. Others look at key
 * order, comments and what is left after a failed or killed save. The last test needs no file: it
 * checks where a window is put for a given set of screens.
 */
#include "settings/program_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "settings/settings.h"
#include "settings/window_on_screen.h"
#include "support/qstring_printer.h"

namespace {

// The order matters: it is the order of the columns when the file names none, and the order in
// which gaps are filled.
const QStringList kFields = {QStringLiteral("track"), QStringLiteral("skladba"), QStringLiteral("interpret"),
                             QStringLiteral("album"), QStringLiteral("time")};

// GoogleTest builds a new fixture for each test, so m_dir starts empty and there is no ini file
// until write() or save() makes one.
class ProgramSettingsTest : public ::testing::Test {
 protected:
  QString path() const { return m_dir.filePath(QStringLiteral("sonarch.ini")); }

  // WriteOnly truncates, so each call replaces the whole file. The QFile closes at the end of the
  // method, which puts the text on disk before read() opens it. A failed ASSERT leaves only this
  // method, not the test.
  void write(const QByteArray& text) const {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QByteArray contents() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  ProgramSettings read() const { return readProgramSettings(Settings(path()), kFields); }

  // Both writers work inside one batch, so the main and tool window values reach the file
  // together. The test that kills a save halfway depends on this. The answer is that of commit(),
  // the point where a failure shows.
  bool save(const ProgramSettings& values) const {
    Settings settings(path());
    Settings::Batch batch(settings);
    writeProgramSettings(settings, values);
    writeToolWindowSettings(settings, values);
    return batch.commit();
  }

 private:
  QTemporaryDir m_dir;
};

// Every member changed from its default.
ProgramSettings everyKeyChanged() {
  ProgramSettings values;
  values.languageFileName = QStringLiteral("lang\\deutsch.lng");
  ProgramSettings::MainWindow& main = values.mainWindow;
  main = {0, 900, 700, 120, 80, 240, {}};
  // The columns stand in another order than kFields, so a reader that ignored the stored order
  // would be caught.
  main.columns = {{QStringLiteral("album"), 2, 150},
                  {QStringLiteral("track"), 0, 40},
                  {QStringLiteral("skladba"), 1, 200},
                  {QStringLiteral("interpret"), 0, 130},
                  {QStringLiteral("time"), 0, 60}};
  ProgramSettings::Options& o = values.options;
  o.timeElapsed = false;
  o.playlistNumbers = false;
  o.useWinamp = true;
  o.autoFitColumns = true;
  o.onlyExistingDisks = true;
  o.showWindows = true;
  o.noMiniWindows = false;
  o.grayedButtons = false;
  o.flatButtons = false;
  o.autoOpenPlaylist = false;
  o.gridIndicator = true;
  o.onlyExistingFiles = false;
  o.cdDrive = QStringLiteral("E");
  o.playerPriority = 5;
  o.repeat = 2;
  o.winampPath = QStringLiteral("/usr/bin/audacious");
  values.editWindow = {10, 20, 0, 1, true};
  values.editTemplate = QStringLiteral("?:\\%1 - %3\\??_%2.mp3");
  // Two templates for ten stored slots: f0 and f1 are filled, and f2 to f9 are written empty.
  values.editTemplates = {QStringLiteral("?:\\%1\\%2.mp3"), QStringLiteral("?:\\%3\\%2.mp3")};
  values.editTemplatesStored = true;
  values.searchWindow = {30, 40, 1, 0, true};
  values.playlistWindow = {50, 60, 0, 1, false};
  values.playlistVisible = false;
  return values;
}

// Compares member by member, so a member added to ProgramSettings must be added here too, or no
// test using this helper will notice that it is lost.
void expectSame(const ProgramSettings& a, const ProgramSettings& b) {
  EXPECT_EQ(a.languageFileName, b.languageFileName);
  const auto& m = a.mainWindow;
  const auto& n = b.mainWindow;
  EXPECT_EQ(std::tie(m.state, m.width, m.height, m.left, m.top, m.treeWidth),
            std::tie(n.state, n.width, n.height, n.left, n.top, n.treeWidth));
  // The loop below indexes both lists, so their sizes must agree first. The ASSERT returns from
  // this helper only; the calling test goes on.
  ASSERT_EQ(m.columns.size(), n.columns.size());
  for (int i = 0; i < m.columns.size(); ++i) {
    EXPECT_EQ(m.columns[i].field, n.columns[i].field) << i;
    EXPECT_EQ(m.columns[i].sort, n.columns[i].sort) << i;
    EXPECT_EQ(m.columns[i].width, n.columns[i].width) << i;
  }
  const auto& o = a.options;
  const auto& p = b.options;
  EXPECT_EQ(std::tie(o.timeElapsed, o.playlistNumbers, o.useWinamp, o.autoFitColumns, o.onlyExistingDisks,
                     o.showWindows, o.noMiniWindows, o.grayedButtons, o.flatButtons, o.autoOpenPlaylist,
                     o.gridIndicator, o.onlyExistingFiles),
            std::tie(p.timeElapsed, p.playlistNumbers, p.useWinamp, p.autoFitColumns, p.onlyExistingDisks,
                     p.showWindows, p.noMiniWindows, p.grayedButtons, p.flatButtons, p.autoOpenPlaylist,
                     p.gridIndicator, p.onlyExistingFiles));
  EXPECT_EQ(std::tie(o.cdDrive, o.playerPriority, o.repeat, o.winampPath),
            std::tie(p.cdDrive, p.playerPriority, p.repeat, p.winampPath));
  // Pairs of pointers let one check serve all three tool windows without copying them.
  for (auto [x, y] : {std::pair{&a.editWindow, &b.editWindow}, std::pair{&a.searchWindow, &b.searchWindow},
                      std::pair{&a.playlistWindow, &b.playlistWindow}}) {
    EXPECT_EQ(std::tie(x->left, x->top, x->onTop, x->mini, x->visible),
              std::tie(y->left, y->top, y->onTop, y->mini, y->visible));
  }
  EXPECT_EQ(a.editTemplate, b.editTemplate);
  EXPECT_EQ(a.editTemplates, b.editTemplates);
  EXPECT_EQ(a.editTemplatesStored, b.editTemplatesStored);
  EXPECT_EQ(a.playlistVisible, b.playlistVisible);
}

TEST_F(ProgramSettingsTest, NoFileGivesTheDefaults) {
  const ProgramSettings read = this->read();
  ProgramSettings expected;
  // The default columns come from the field list given to the reader, not from ProgramSettings
  // itself, so they are added here with sort 0 and width 0.
  for (const QString& field : kFields) expected.mainWindow.columns.append({field, 0, 0});
  expectSame(read, expected);
  // expectSame takes its defaults from the same type as the reader, so it would not notice a
  // changed default. These literals pin some of them down.
  EXPECT_EQ(read.languageFileName, QStringLiteral("lang\\english.lng"));
  EXPECT_EQ(read.options.cdDrive, QStringLiteral("?"));
  // A window never placed has no left value at all, which is different from a stored 0.
  EXPECT_FALSE(read.editWindow.left.has_value());
}

TEST_F(ProgramSettingsTest, EveryKeyComesBackAsWrittenInItsOrder) {
  ASSERT_TRUE(save(everyKeyChanged()));
  expectSame(read(), everyKeyChanged());

  const Settings settings(path());
  const QStringList main = {"State", "Width", "Height", "Left", "Top", "TreeWidth"};
  QStringList columns;
  // Gives Column0_name, Column0_sort, Column0_width, Column1_name and so on: the three keys of a
  // column stay together.
  for (int n = 0; n < 5; ++n)
    for (const char* ending : {"name", "sort", "width"})
      columns << QStringLiteral("Column%1_%2").arg(n).arg(ending);
  EXPECT_EQ(settings.keys(QStringLiteral("MainWindow")), main + columns);
  EXPECT_EQ(
      settings.keys(QStringLiteral("Settings")),
      QStringList({"TimeElapsed", "PlaylistNum", "UseWinamp", "AutoFitColWidth", "OnlyExDisks", "ShowWindows",
                   "NoMiniWindows", "GrayedBtns", "FlatBtns", "AutoOpenPlaylist", "Indicator",
                   "OnlyExistFiles", "CDDrive", "IntPlayerPriority", "Repeat", "WinampPath"}));
  // All ten template keys are expected although only two templates exist; an unused one is written
  // as an empty value, as the check for "f2=" below shows.
  EXPECT_EQ(settings.keys(QStringLiteral("EditWindow")),
            QStringList({"Left", "Top", "OnTop", "Mini", "Visible", "Format", "f0", "f1", "f2", "f3", "f4",
                         "f5", "f6", "f7", "f8", "f9"}));
  EXPECT_EQ(settings.keys(QStringLiteral("PlaylistWindow")),
            QStringList({"Left", "Top", "OnTop", "Mini", "Visible", "PlaylistVisible"}));
  const QByteArray text = contents();
  EXPECT_LT(text.indexOf("[Language]"), text.indexOf("[MainWindow]"));
  EXPECT_LT(text.indexOf("[MainWindow]"), text.indexOf("[Settings]"));
  EXPECT_LT(text.indexOf("[Settings]"), text.indexOf("[EditWindow]"));
  EXPECT_LT(text.indexOf("[EditWindow]"), text.indexOf("[SearchWindow]"));
  EXPECT_LT(text.indexOf("[SearchWindow]"), text.indexOf("[PlaylistWindow]"));
  EXPECT_TRUE(text.contains("UseWinamp=1\n")) << text.constData();
  EXPECT_TRUE(text.contains("f2=\n"));
}

TEST_F(ProgramSettingsTest, HandWrittenCommentsUnknownKeysAndOrderSurviveASave) {
  const QByteArray hand =
      "; my settings\n"
      "[Drives]\n"
      "E=/media/cd07;CD07\n"
      "\n"
      "[Settings]\n"
      "; which player\n"
      "UseWinamp=1\n"
      "MyOwnKey=keep me\n"
      "TimeElapsed=0\n";
  write(hand);
  // Nothing is changed between reading and saving, so any difference in the hand-written part
  // comes from the save itself.
  ASSERT_TRUE(save(read()));
  const QByteArray saved = contents();
  // Only the beginning is compared, because the save may add the keys that the hand-written file
  // lacks after it. UseWinamp stays before TimeElapsed, although a new file would have them the
  // other way round.
  EXPECT_TRUE(
      saved.startsWith("; my settings\n[Drives]\nE=/media/cd07;CD07\n\n[Settings]\n; which "
                       "player\nUseWinamp=1\nMyOwnKey=keep me\n"
                       "TimeElapsed=0\n"))
      << saved.constData();
  EXPECT_EQ(Settings(path()).readString(QStringLiteral("Settings"), QStringLiteral("MyOwnKey")),
            QStringLiteral("keep me"));
}

TEST_F(ProgramSettingsTest, AMaximisedWindowKeepsTheNormalPlaceOfAnEarlierExit) {
  write("[MainWindow]\nState=0\nWidth=800\nHeight=500\nLeft=10\nTop=20\n");
  ProgramSettings values = read();
  // The window now reports 1920 by 1080 at 0,0 with state 2. After the save the file must give
  // state 2 but still 800 by 500 at 10,20, so that the window has a normal size to return to.
  values.mainWindow = {2, 1920, 1080, 0, 0, 185, values.mainWindow.columns};
  ASSERT_TRUE(save(values));
  const ProgramSettings::MainWindow main = read().mainWindow;
  EXPECT_EQ(std::tie(main.state, main.width, main.height, main.left, main.top),
            std::tuple(2, 800, 500, 10, 20));
}

TEST_F(ProgramSettingsTest, DamagedGridColumnsFallBackToTheDesignColumns) {
  // The three lists give the expected columns by position: entry n belongs to column n as read.
  struct Case {
    const char* stored;  // ColumnN_name=..., sort and width lines
    QStringList fields;
    QList<int> sorts;
    QList<int> widths;
  };
  // An unknown name loses its sort and width too. Of two columns named album the first counts, and
  // the second's sort 2 and width 77 are dropped. TIME matches without regard to case, while sort
  // 7 and width -4 become 0; skladba keeps place 4, and places 1 to 3 take track, interpret and
  // album in kFields order. A column with no name keeps its stored values: place 1 falls to
  // skladba with sort 1 and width 99.
  const Case cases[] = {
      {"Column0_name=bogus\nColumn0_sort=2\nColumn0_width=300\n", kFields, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {"Column0_name=album\nColumn0_sort=1\nColumn1_name=album\nColumn1_sort=2\nColumn1_width=77\n",
       {"album", "track", "skladba", "interpret", "time"},
       {1, 0, 0, 0, 0},
       {0, 0, 0, 0, 0}},
      {"Column0_name=TIME\nColumn0_sort=7\nColumn0_width=-4\nColumn4_name=skladba\nColumn4_sort=2\n",
       {"time", "track", "interpret", "album", "skladba"},
       {0, 0, 0, 0, 2},
       {0, 0, 0, 0, 0}},
      {"Column1_width=99\nColumn1_sort=1\n", kFields, {0, 1, 0, 0, 0}, {0, 99, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    write(QByteArray("[MainWindow]\n") + c.stored);
    const QList<ProgramSettings::Column> columns = read().mainWindow.columns;
    // Whatever the file holds, each field must appear once, which makes five columns; the loop
    // below relies on that count.
    ASSERT_EQ(columns.size(), 5) << c.stored;
    for (int n = 0; n < 5; ++n) {
      EXPECT_EQ(columns[n].field, c.fields[n]) << c.stored << n;
      EXPECT_EQ(columns[n].sort, c.sorts[n]) << c.stored << n;
      EXPECT_EQ(columns[n].width, c.widths[n]) << c.stored << n;
    }
  }
}

TEST_F(ProgramSettingsTest, OddValuesAreRead) {
  // State 9 is out of range and gives 0, and "wide" is no number and gives 185. Hexadecimal is
  // read: 0x320 is 3 * 256 + 2 * 16 = 800.
  write(
      "[Language]\nFileName=\n"
      "[MainWindow]\nState=9\nWidth=0x320\nTreeWidth=wide\n"
      "[Settings]\nCDDrive=\nRepeat=0x2\n"
      "[EditWindow]\nf0=\nf3=?:\\%2.mp3\nf9=\"  spaced  \"\n");
  const ProgramSettings values = read();
  // A key that is present but empty stays empty; only a missing one gives lang\english.lng. The
  // empty CDDrive below does turn into "?".
  EXPECT_EQ(values.languageFileName, QString());
  EXPECT_EQ(values.mainWindow.state, 0);
  EXPECT_EQ(values.mainWindow.width, 800);
  EXPECT_EQ(values.mainWindow.treeWidth, 185);
  EXPECT_EQ(values.options.cdDrive, QStringLiteral("?"));
  EXPECT_EQ(values.options.repeat, 2);
  EXPECT_TRUE(values.editTemplatesStored);
  // The empty f0 is skipped and the gaps close up, so f3 and f9 become entries 0 and 1. The quotes
  // around f9 are taken off, but the spaces inside them stay.
  EXPECT_EQ(values.editTemplates, QStringList({QStringLiteral("?:\\%2.mp3"), QStringLiteral("  spaced  ")}));
}

TEST_F(ProgramSettingsTest, ALongTemplateAndPathSurviveWhole) {
  ProgramSettings values = read();
  // The template has 3 + 3000 + 7 = 3010 characters and the path below 2001, so a reader or writer
  // with a shorter fixed limit would cut them.
  values.editTemplate = QStringLiteral("?:\\") + QString(3000, QLatin1Char('d')) + QStringLiteral("\\%2.mp3");
  values.options.winampPath = QLatin1Char('/') + QString(2000, QLatin1Char('p'));
  ASSERT_TRUE(save(values));
  EXPECT_EQ(read().editTemplate, values.editTemplate);
  EXPECT_EQ(read().options.winampPath, values.options.winampPath);
}

TEST_F(ProgramSettingsTest, ASaveKilledHalfwayLeavesAWholeFile) {
  // A child saves two versions in turn until it is killed; whatever moment the kill
  // comes, the file holds one version whole.
  const QString marks[] = {QString(40000, QLatin1Char('a')), QString(40000, QLatin1Char('b'))};
  ProgramSettings values = read();
  values.editTemplate = marks[0];
  // A whole file must exist before the first round, since the child may be killed before it
  // finishes any save. This one has marks[0] with the playlist visible, the same pair that the
  // child writes for even i.
  ASSERT_TRUE(save(values));
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no end, so the child never returns into GoogleTest. SIGKILL runs no
      // destructors either, so the child does not remove the temporary folder the parent still
      // uses.
      for (int i = 0;; ++i) {
        ProgramSettings next = values;
        next.editTemplate = marks[i % 2];
        next.playlistVisible = i % 2 == 0;
        save(next);
      }
    }
    // The wait grows from 2 ms in round 0 to 18.5 ms in round 11, so the kills land at different
    // moments of a save.
    usleep(2000 + round * 1500);
    kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the file is read, or it could still replace it; waiting also
    // clears up the ended process.
    waitpid(child, &status, 0);
    const ProgramSettings found = read();
    const bool first = found.editTemplate == marks[0];
    EXPECT_TRUE(first || found.editTemplate == marks[1]) << round << " " << found.editTemplate.size();
    // The two values lie in different sections and belong together: marks[0] with true, marks[1]
    // with false. A mixed pair would mean that parts of two saves had met in one file.
    EXPECT_EQ(found.playlistVisible, first) << round;
  }
}

TEST_F(ProgramSettingsTest, ASaveThatCannotReplaceTheFileFails) {
  QTemporaryDir dir;
  // The folder "missing" is never created, so the file cannot be made. The failure has to show in
  // the answer of commit().
  Settings settings(dir.filePath(QStringLiteral("missing/sonarch.ini")));
  Settings::Batch batch(settings);
  writeProgramSettings(settings, ProgramSettings());
  EXPECT_FALSE(batch.commit());
}

TEST(WindowPlaceOnScreens, WindowsOffEveryScreenComeBack) {
  const QRect primary(0, 0, 1920, 1040);
  const QRect right(1920, 0, 1280, 1024);
  struct Case {
    QRect frame;
    QList<QRect> screens;
    QPoint expected;
  };
  // A window brought back moves only as far as needed: 1920 - 632 = 1288 puts its right edge on
  // the screen's, and a caption at -200 goes to 0. At x 1800, 120 pixels of caption still show and
  // the window stays; at 1900 only 20 do and it moves. A window larger than the screen goes to the
  // top left corner when it has to move, so y 10 becomes 0 there. With no screens the place is
  // left as it is.
  const Case cases[] = {
      {{50, 50, 632, 401}, {primary}, {50, 50}},               // on the screen
      {{1800, 900, 632, 401}, {primary}, {1800, 900}},         // partly off, caption grabbable
      {{2500, 100, 632, 401}, {primary, right}, {2500, 100}},  // on the second screen
      {{2500, 100, 632, 401}, {primary}, {1288, 100}},         // the second screen has gone
      {{-5000, -5000, 632, 401}, {primary}, {0, 0}},
      {{100, -200, 632, 401}, {primary}, {100, 0}},     // caption above the screen
      {{1900, 500, 632, 401}, {primary}, {1288, 500}},  // only a sliver of the caption shows
      {{10, 10, 3000, 2000}, {primary}, {10, 10}},      // larger than the screen, yet on it
      {{-5000, 10, 3000, 2000}, {primary}, {0, 0}},
      {{-5000, 10, 300, 200}, {}, {-5000, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowPlaceOnScreens(c.frame, c.screens), c.expected) << c.frame.x();
}

}  // namespace
