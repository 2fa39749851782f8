/*
 * Makes small MP3 files in a temporary folder, runs the tags command on them and checks the
 * tab-separated line printed for each, with its path given on drive E. The settings file written
 * by writeSettings supplies the drive mapping and, in some steps, the tag code page.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/cli_run.h"
#include "support/mp3_maker.h"

namespace {

// Runs sonarch-cli with a settings file that maps the folder to drive E.
class TagsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings = m_dir.filePath(QStringLiteral("sonarch.ini"));
    writeSettings({});
  }
  // Replaces the whole settings file but keeps the drive mapping. The extra text goes behind the
  // [Drives] lines, so it has to bring its own section header.
  void writeSettings(const QByteArray& extra) {
    QFile file(m_settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Drives]\nE=" + QFile::encodeName(m_dir.path()) + ";MUSIC;1A2B3C4D\n" + extra);
  }
  std::pair<int, QString> run(const QStringList& arguments) {
    const CliRun run = RunCli(QStringList{QStringLiteral("--settings"), m_settings} + arguments);
    return {run.status, run.out};
  }
  // Whole kilobytes, rounded down: 2047 bytes give "1".
  QString kb(const QString& path) const { return QString::number(QFileInfo(path).size() / 1024); }

  QTemporaryDir m_dir;
  QString m_settings;
};

TEST_F(TagsCommandTest, PrintsTheSongRecordOfEachFileInOrder) {
  const QString czech = m_dir.filePath(QStringLiteral("sub/czech.mp3"));
  QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
  ASSERT_TRUE(makeMp3(czech, Mp3Recipe{2.0}));
  TagSpec tag;
  tag.kind = TagKind::Id3v1;
  // ID3v1 does not record its encoding, so the reader needs the same code page to get the title
  // back.
  tag.codePage = QStringLiteral("WINDOWS-1250");
  tag.title = QStringLiteral("Žluťoučký kůň");
  tag.artist = QStringLiteral("Tab\there");
  tag.track = QStringLiteral("3");
  ASSERT_TRUE(writeTags(czech, tag));
  const QString plain = m_dir.filePath(QStringLiteral("plain.mp3"));
  ASSERT_TRUE(makeMp3(plain, Mp3Recipe{1.5}));
  const QString text = m_dir.filePath(QStringLiteral("notes.mp3"));
  QFile notes(text);
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("just some words\n");
  // Closing flushes the text to disk before the command reads it.
  notes.close();

  const auto [status, out] = run({QStringLiteral("tags"), QStringLiteral("--codepage"),
                                  QStringLiteral("WINDOWS-1250"), czech, text, plain});
  // One file that is no MP3 makes the status 1, yet the files after it are still printed.
  EXPECT_EQ(status, 1);
  // A missing artist or album prints as "?", a missing title as the file name, and a length of 1.5
  // as 1.
  EXPECT_EQ(out, QStringLiteral("E:\\\\sub\\\\czech.mp3\tŽluťoučký kůň\tTab\\there\t?\t3\t2\t") + kb(czech) +
                     QStringLiteral("\nE:\\\\notes.mp3\tnot an MP3 file\n") +
                     QStringLiteral("E:\\\\plain.mp3\tplain.mp3\t?\t?\t0\t1\t") + kb(plain) +
                     QStringLiteral("\n"));

  // The code page comes from the settings file unless the command names one.
  writeSettings("[Settings]\nTagCodePage=WINDOWS-1250\n");
  EXPECT_TRUE(run({QStringLiteral("tags"), czech}).second.contains(QStringLiteral("Žluťoučký kůň")));
  writeSettings("[Settings]\nTagCodePage=auto\n");
  // With auto no page is named, and the title must still come out right.
  EXPECT_TRUE(run({QStringLiteral("tags"), czech}).second.contains(QStringLiteral("Žluťoučký kůň")));
  // The option outranks the settings file, so the same bytes now decode to other letters.
  EXPECT_FALSE(
      run({QStringLiteral("tags"), QStringLiteral("--codepage"), QStringLiteral("ISO-8859-1"), czech})
          .second.contains(QStringLiteral("Žluťoučký kůň")));
  EXPECT_EQ(
      run({QStringLiteral("tags"), QStringLiteral("--codepage"), QStringLiteral("NO-SUCH"), czech}).first, 2);
  EXPECT_EQ(run({QStringLiteral("tags")}).first, 2);
}

}  // namespace
