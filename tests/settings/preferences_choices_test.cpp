// What the preferences offer: the languages of the lang folder by their declared names,
// and the CD-ROM drive letter.
#include <gtest/gtest.h>

#include "settings/cd_drive_letter.h"
#include "settings/language_list.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

// The files are written slovak first but expected back as a.lng, b.lng, slovak.lng, so the order
// comes from the listing. A file without a language line, or without a section, is still listed as
// "unknown", while english.html and old.lng.bak are left out because their names do not end in
// .lng.
TEST(LanguageList, FilesAreListedByTheirDeclaredNamesAndFoundWhateverTheCase) {
  TempDataFolder folder;
  folder.writeFile(QStringLiteral("lang/slovak.lng"), "[Main]\nlanguage=Slovensky\n");
  folder.writeFile(QStringLiteral("lang/b.lng"), "[Main]\ns1=no name here\n");
  folder.writeFile(QStringLiteral("lang/a.lng"), "; nothing at all\n");
  folder.writeFile(QStringLiteral("lang/english.html"), "<html></html>");
  folder.writeFile(QStringLiteral("lang/old.lng.bak"), "[Main]\nlanguage=Old\n");

  const LanguageList list = FindLanguageFiles(folder.path(QStringLiteral("lang")));
  EXPECT_EQ(list.names,
            (QStringList{QStringLiteral("unknown"), QStringLiteral("unknown"), QStringLiteral("Slovensky")}));
  ASSERT_EQ(list.files.size(), 3);
  // Two languages without a name are still two files, each its own.
  EXPECT_EQ(list.files[0], folder.path(QStringLiteral("lang/a.lng")));
  EXPECT_EQ(list.files[1], folder.path(QStringLiteral("lang/b.lng")));

  // The stored path is found although folder and file are spelt in other letter case; slovak.lng
  // is third, so its index is 2. Next, "lang/./b.lng" must match b.lng at 1, so paths are not
  // compared as raw text.
  EXPECT_EQ(IndexOfLanguageFile(list.files, folder.path(QStringLiteral("LANG/Slovak.LNG"))), 2);
  EXPECT_EQ(IndexOfLanguageFile(list.files, folder.path(QStringLiteral("lang/./b.lng"))), 1);
  EXPECT_EQ(IndexOfLanguageFile(list.files, folder.path(QStringLiteral("lang/german.lng"))), -1);
  EXPECT_EQ(IndexOfLanguageFile(list.files, QString()), -1);

  EXPECT_EQ(LanguageNameOf(folder.path(QStringLiteral("lang/missing.lng"))), QStringLiteral("unknown"));
  const LanguageList none = FindLanguageFiles(folder.path(QStringLiteral("no-such-folder")));
  EXPECT_TRUE(none.names.isEmpty() && none.files.isEmpty());
}

TEST(CdDriveLetter, OnlyDrivesCToZAreTaken) {
  // A colon after the letter is accepted, a leading space is not. "ſ" is here because its Unicode
  // upper case is a plain S, which a check made after upper-casing would let through.
  const std::pair<QString, QChar> cases[] = {
      {QStringLiteral("C"), u'C'},  {QStringLiteral("z"), u'Z'},
      {QStringLiteral("e:"), u'E'}, {QStringLiteral("A"), u'?'},
      {QStringLiteral("b"), u'?'},  {QStringLiteral("1"), u'?'},
      {QStringLiteral("?"), u'?'},  {QString(), u'?'},
      {QStringLiteral("ſ"), u'?'},  {QStringLiteral("Ž"), u'?'},
      {QStringLiteral(" D"), u'?'},
  };
  for (const auto& [text, letter] : cases) EXPECT_EQ(CdDriveLetterOf(text), letter) << text.toStdString();
  // The sweep ends at 0x24F and so takes in accented Latin letters and "ſ" (0x17F).
  for (char16_t c = 0; c < 0x250; ++c)
    EXPECT_EQ(IsCdDriveLetter(QChar(c)), (c >= u'C' && c <= u'Z') || (c >= u'c' && c <= u'z')) << int(c);
}

}  // namespace
