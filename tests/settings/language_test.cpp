// Language files: the safe formatter, PlainCaption, reading and applying a file (also a
// hostile or Windows-1250 one), the help file it names, and the two shipped languages.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "settings/help_topics.h"
#include "settings/language_check.h"
#include "settings/language_file.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"
#include "settings/plain_caption.h"
#include "settings/safe_format.h"
#include "settings/text_registry.h"
#include "support/qstring_printer.h"
#include "support/temp_data_folder.h"

namespace {

// SONARCH_TEST_DATA is joined to the rest as a string literal at compile time, so the shipped
// files are read from the source tree and not from a copy.
const QString kLangFolder = QStringLiteral(SONARCH_TEST_DATA "/../../lang");

QString readAll(const QString& path) {
  QFile file(path);
  // A file that cannot be read gives an empty text, so callers must check for that before
  // searching it.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The message texts after applying a language file with these bytes.
MessageTexts applied(TempDataFolder& folder, const QByteArray& contents,
                     MessageTexts texts = MessageTexts()) {
  // Each call writes the same lang/test.lng, replacing the one before. The texts come in by value,
  // so the caller's object is not changed, and a result can be passed in again to load one file
  // over another.
  const LanguageFile file(folder.writeFile(QStringLiteral("lang/test.lng"), contents));
  TextRegistry registry;
  // Binding comes first: Apply() writes the file's values into the texts that the registry has
  // been told about.
  BindMessageTexts(registry, texts);
  registry.Apply(file);
  return texts;
}

TEST(SafeFormat, FillsMatchingPlaceholdersAndAppendsArgumentsOtherwise) {
  struct Case {
    const char* text;
    QList<MessageArgument> arguments;
    const char* shown;
  };
  // Filling is all or nothing. The placeholders must agree with the arguments in number, kind and
  // order; otherwise the text stays as it is and the arguments follow, each after a blank. "Count
  // %d of %d" with only 12 gives "Count %d of %d 12", with not even the first %d filled.
  const Case cases[] = {
      {"Count = %d", {MessageArgument(12)}, "Count = 12"},
      {"Delete \"%s\" ?", {MessageArgument(QStringLiteral("rock"))}, "Delete \"rock\" ?"},
      {"%s has %d songs", {MessageArgument(QStringLiteral("rock")), MessageArgument(3)}, "rock has 3 songs"},
      // A translation that lost, added or swapped a placeholder: the arguments follow.
      {"Count", {MessageArgument(12)}, "Count 12"},
      {"Count %d of %d", {MessageArgument(12)}, "Count %d of %d 12"},
      {"Count %s", {MessageArgument(12)}, "Count %s 12"},
      {"%d has %s songs",
       {MessageArgument(QStringLiteral("rock")), MessageArgument(3)},
       "%d has %s songs rock 3"},
      {"%s%s%s%n", {MessageArgument(QStringLiteral("x"))}, "%s%s%s%n x"},
      // Only %d and %s are placeholders; a value is never read as one.
      {"100% = %d%%", {MessageArgument(5)}, "100% = 5%%"},
      {"%s", {MessageArgument(QStringLiteral("%d%s"))}, "%d%s"},
      {"trailing %", {}, "trailing %"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatMessage(QString::fromUtf8(c.text), c.arguments), QString::fromUtf8(c.shown)) << c.text;
}

TEST(PlainCaption, RemovesAcceleratorMarks) {
  // A mark before a letter or at the end is dropped, and a doubled one becomes a single "&".
  // Standing between blanks, "&" and "&&" are ordinary text and stay unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"&Súbory", "Súbory"},
      {"Ko&niec", "Koniec"},
      {"A&&B", "A&B"},
      {"Rock & Roll", "Rock & Roll"},
      {"Koniec&", "Koniec"},
      {"&&", "&"},
      {"&", ""},
      {"a && b", "a && b"},
      {"", ""},
  };
  for (const auto& [text, plain] : cases)
    EXPECT_EQ(PlainCaption(QString::fromUtf8(text)), QString::fromUtf8(plain)) << text;
}

TEST(LanguageFile, KeysTheFileLacksKeepTheirTexts) {
  TempDataFolder folder;
  MessageTexts first = applied(folder, "[Main]\ns1=First one\ns3=Added %d\nsSave=Keep\n");
  // The numbers in the calls belong to the keys: MessageText(1) is the text of s1.
  EXPECT_EQ(first.MessageText(1), QStringLiteral("First one"));
  EXPECT_EQ(first.MessageText(3, 4), QStringLiteral("Added 4"));
  // A second file over the first: what it lacks stays as the first file set it.
  MessageTexts second = applied(folder, "[main]\nS3=Now %d\n", first);
  EXPECT_EQ(second.MessageText(1), QStringLiteral("First one"));
  EXPECT_EQ(second.MessageText(3, 4), QStringLiteral("Now 4"));
  EXPECT_EQ(second.InterfaceWords().sSave, QStringLiteral("Keep"));
  // Neither file has s2, so it still equals the text of a newly made MessageTexts.
  EXPECT_EQ(second.MessageText(2), MessageTexts().MessageText(2));
  // An empty value sets an empty text.
  EXPECT_EQ(applied(folder, "[Main]\ns5=\n").MessageText(5), QString());
}

TEST(LanguageFile, HostileFileShowsTextsAndNeverReadsMissingArguments) {
  TempDataFolder folder;
  // 100 KiB in a single value, which has to arrive without being cut.
  const QByteArray huge(100 * 1024, 'x');
  const MessageTexts texts = applied(
      folder, "[Main]\n=\n=only\ns3=%s%s%s%n\ns4=" + huge + "\ns12=%d %d\n[Main]\ns1=second section\n");
  // One number cannot fill three %s, so nothing is filled and the 7 is appended. Passing such a
  // text to a printf-style function would make it read arguments that were never given.
  EXPECT_EQ(texts.MessageText(3, 7), QStringLiteral("%s%s%s%n 7"));
  EXPECT_EQ(texts.MessageText(4, QStringLiteral("rock")),
            QString::fromLatin1(huge) + QStringLiteral(" rock"));
  // The number of arguments is wrong and so is the kind: a text does not fit %d, so it is appended
  // too.
  EXPECT_EQ(texts.MessageText(12, QStringLiteral("rock")), QStringLiteral("%d %d rock"));
  EXPECT_EQ(texts.MessageText(1), MessageTexts().MessageText(1));  // the first [Main] counts
}

TEST(LanguageFile, OldWindows1250FilesLoad) {
  TempDataFolder folder;
  // "Musí byť otvorená" in Windows-1250: not valid UTF-8.
  const MessageTexts texts =
      applied(folder, "[Main]\r\ns1=Mus\xed by\x9d otvoren\xe1\r\nsArtist=\x8alabik\r\n");
  // One byte stands for each accented letter: \xed is í, \x9d is ť and \xe1 is á. Read as UTF-8,
  // these bytes would be invalid.
  EXPECT_EQ(texts.MessageText(1), QStringLiteral("Musí byť otvorená"));
  EXPECT_EQ(texts.InterfaceWords().sArtist, QStringLiteral("Šlabik"));
}

TEST(LanguageFile, HelpFileIsTheNamedFileInLangElseTheProgramsOwn) {
  TempDataFolder folder;
  folder.writeFile(QStringLiteral("lang/english.html"), "<html></html>");
  const QString lang = folder.path(QStringLiteral("lang"));
  const QString own = folder.path(QStringLiteral("sonarch.html"));
  // The named file exists in the lang folder, so it is preferred to the program's own help.
  EXPECT_EQ(HelpFileFor(QStringLiteral("english.html"), lang, folder.root()), lang + "/english.html");
  // An old language file's Windows help names the HTML help of the same base name.
  EXPECT_EQ(HelpFileFor(QStringLiteral("english.hlp"), lang, folder.root()), lang + "/english.html");
  // The ending is recognised in any case, but the base name keeps its capitals, so ENGLISH.html is
  // looked for.
  EXPECT_EQ(HelpFileFor(QStringLiteral("ENGLISH.CHM"), lang, folder.root()), own);  // no ENGLISH.html
  EXPECT_EQ(HelpFileFor(QStringLiteral("german.html"), lang, folder.root()), own);
  EXPECT_EQ(HelpFileFor(QString(), lang, folder.root()), own);
  // Only the last part of the name is used, with a backslash taken as a separator on any platform,
  // so a language file cannot point outside the lang folder.
  EXPECT_EQ(HelpFileFor(QStringLiteral("..\\english.html"), lang, folder.root()), lang + "/english.html");
}

TEST(LanguageCheck, ReportsMissingUnknownAndChangedPlaceholders) {
  TempDataFolder folder;
  const LanguageFile file(folder.writeFile(QStringLiteral("lang/x.lng"),
                                           "[Main]\ns3=Added %s\ns4=Empty \"%s\"?\nbogus=1\n"
                                           "[ListSettingsWindow]\ns3=size %d kB\ns2=time\n"));
  const LanguageCheck check = CheckLanguageFile(file);
  // s3 takes a number but has %s, and s2 has lost its placeholder. The other s3, with its %d, is
  // in order and not listed.
  EXPECT_EQ(check.placeholders, QStringList({"Main/s3", "ListSettingsWindow/s2"}));
  EXPECT_EQ(check.unknown, QStringList({"Main/bogus"}));
  // The small file lacks nearly every key, so the test looks for samples instead of comparing the
  // full list.
  EXPECT_TRUE(check.missing.contains(QStringLiteral("Main/s1")));
  EXPECT_TRUE(check.missing.contains(QStringLiteral("SettingsWindow/s25")));
  // s4 is present with the %s it needs, so none of the checks should name it.
  EXPECT_FALSE(check.missing.contains(QStringLiteral("Main/s4")));
}

TEST(ShippedLanguages, BothFilesHoldEveryKeyWithMatchingPlaceholders) {
  for (const char* name : {"english.lng", "slovak.lng"}) {
    const LanguageFile file(kLangFolder + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(file.exists()) << name;
    const LanguageCheck check = CheckLanguageFile(file);
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the keys concerned.
    EXPECT_EQ(check.missing, QStringList()) << name;
    EXPECT_EQ(check.unknown, QStringList()) << name;
    EXPECT_EQ(check.placeholders, QStringList()) << name;
  }
}

TEST(ShippedLanguages, SlovakFileHoldsTheProgramsOwnTexts) {
  const LanguageFile slovak(kLangFolder + QStringLiteral("/slovak.lng"));
  // The built-in texts and slovak.lng are two copies of the same words, so a change to one needs
  // the same change in the other.
  for (const LanguageKey& key : LanguageKeys())
    EXPECT_EQ(slovak.text(key.section, key.key), key.slovak)
        << key.section.toStdString() << "/" << key.key.toStdString();
}

TEST(ShippedLanguages, EveryHelpTopicIsAnAnchorOfBothHelpFiles) {
  // Several help entries may share a topic; the set has each number checked once per file.
  QSet<int> topics;
  for (const HelpTopic& help : HelpTopics()) topics.insert(help.topic);
  for (const char* name : {"english.html", "slovak.html"}) {
    const QString html = readAll(kLangFolder + QLatin1Char('/') + QLatin1String(name));
    // Stops here if the file was not read; otherwise every topic below would fail as well.
    ASSERT_FALSE(html.isEmpty()) << name;
    // The anchor is searched for as exact text, so t5 must stand in the HTML as <a name="t5"></a>,
    // without other attributes or content.
    for (int topic : topics)
      EXPECT_TRUE(html.contains(QStringLiteral("<a name=\"t%1\"></a>").arg(topic))) << name << " t" << topic;
    // Every link inside the file leads to an anchor it has.
    for (auto it = QRegularExpression(QStringLiteral("href=\"#(t\\d+)\"")).globalMatch(html); it.hasNext();) {
      // The captured part is the name without the #, for example t12, as it stands in the anchor.
      const QString anchor = it.next().captured(1);
      EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(anchor)))
          << name << " " << anchor.toStdString();
    }
  }
  for (const char* name : {"english.lng", "slovak.lng"}) {
    const LanguageFile file(kLangFolder + QLatin1Char('/') + QLatin1String(name));
    // The program folder given here is /nowhere, so falling back to the program's own help would
    // give a different path. The test passes only if each language file names a help file that is
    // present in the lang folder.
    EXPECT_EQ(HelpFileFor(file.helpName(), kLangFolder, QStringLiteral("/nowhere")),
              kLangFolder + QLatin1Char('/') + file.helpName());
  }
}

}  // namespace
