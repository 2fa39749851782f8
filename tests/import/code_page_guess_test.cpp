/*
 * Checks the guess whether the bytes of a tag's texts are Windows-1250 or Western, and the
 * decoding built on it. The first test encodes readable names into the bytes a tag would hold and
 * asks looksLikeWindows1250() about each tag as a whole. The second decodes raw bytes, first one
 * text at a time and then inside a TagTextScope, where one text can change how the others are to
 * be read.
 */
#include "import/code_page_guess.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "import/tag_code_page.h"
#include "support/mp3_maker.h"

namespace {

// Names as Slovak and Czech rips store them (Windows-1250 bytes in a Latin-1 frame)
// and as Western rips do (Latin-1 bytes). Each row is one tag's texts.
const QList<QStringList> kCentralEuropean = {{"Peter Ťapák"},
                                             {"Kôň bez jazdca"},
                                             {"Čierna ruža"},
                                             {"Miro Žbirka"},
                                             {"Ľudová hudba"},
                                             {"Tři sestry"},
                                             {"Věra Bílá"},
                                             {"Antonín Dvořák", "Novosvětská"},
                                             {"Deň čo deň"},
                                             {"Dům u vycházejícího slunce"},
                                             {"Čechomor"},
                                             {"Hrnčíř"},
                                             {"Večerníček"},
                                             {"Mačka"},
                                             {"Vlčí mák"},
                                             {"Pieseň o rodnej zemi"},
                                             {"Loď"},
                                             {"Ďakujem"},
                                             {"Vŕba"},
                                             {"Město"},
                                             {"Půlnoc"},
                                             {"Koňa"},
                                             {"Tieň"},
                                             {"Vrátím se domů"},
                                             {"Čo bolo, bolo"},
                                             {"Ľúbim ťa"},
                                             {"Elán", "Kôň", "Krčmička"},
                                             {"Kabát", "Dvě děti"}};
// Many of these bytes are common letters in Windows-1250 as well: è is E8, which would read as č,
// and ¼ is BC, which would read as Ľ. The last row holds Slovak names whose ü and á have the same
// bytes in both code pages, so either reading gives the same text and the Western answer is
// expected.
const QList<QStringList> kWestern = {{"Mylène Farmer"},
                                     {"Hélène Ségara", "Michèle Torr"},
                                     {"Crème brûlée"},
                                     {"Genève"},
                                     {"Où est la mer"},
                                     {"Là-bas", "Voilà"},
                                     {"Déjà vu"},
                                     {"Françoise Hardy", "Noël"},
                                     {"Loïc Nottet"},
                                     {"Naïve"},
                                     {"Björk", "Sigur Rós"},
                                     {"Søren", "Røyksopp", "Bjørn", "Mø"},
                                     {"Håkan Hellström", "Åsa"},
                                     {"España", "Niño", "Peña", "Mañana"},
                                     {"¿Dónde estás?", "¡Hola!"},
                                     {"São Paulo", "Coração", "Camões"},
                                     {"Città", "Però", "Può", "Più", "Così", "Lunedì"},
                                     {"Perché", "Müller", "Straße", "Für Elise", "Mädchen"},
                                     {"Ænima"},
                                     {"Père Lachaise", "Très bien"},
                                     {"À la claire fontaine", "È la vita"},
                                     {"Île-de-France", "Château", "Forêt", "Garçon", "Ça va"},
                                     {"1¼ hour", "Nº 5", "£100", "¾ time"},
                                     {"Richard Müller", "Zuzana Smatanová", "Elán"}};

// Encodes each text by itself and keeps the row together, because the guess weighs the texts of
// one tag jointly.
QList<QByteArray> encoded(const QStringList& texts, const char* codePage) {
  QList<QByteArray> bytes;
  for (const QString& text : texts) bytes << encodeCodePage(text, QString::fromLatin1(codePage));
  return bytes;
}

}  // namespace

TEST(LooksLikeWindows1250, TellsCentralEuropeanTagsFromWesternOnes) {
  // A failing row prints its texts, so the name that misled the guess can be seen at once.
  for (const QStringList& tag : kCentralEuropean)
    EXPECT_TRUE(looksLikeWindows1250(encoded(tag, "WINDOWS-1250"))) << tag.join(" | ").toStdString();
  for (const QStringList& tag : kWestern)
    EXPECT_FALSE(looksLikeWindows1250(encoded(tag, "ISO-8859-1"))) << tag.join(" | ").toStdString();
  // A Western tag with Windows punctuation (0x80-0x9F) stays Western and shows it.
  EXPECT_FALSE(looksLikeWindows1250({QByteArray("Don\x92t stop \x96 Cr\xe8me")}));
  // Byte 9A lies in the same range as the quote and the dash above, but it is the letter š, and
  // that one letter is enough to decide.
  EXPECT_TRUE(looksLikeWindows1250({QByteArray("Kry\x9atof")}));
  // A tag without texts offers no evidence and counts as Western.
  EXPECT_FALSE(looksLikeWindows1250({}));
}

TEST(LooksLikeWindows1250, AutoDecodesEachTagAsAWhole) {
  // In strict Latin-1 the byte 92 is a control character. The Western reading must therefore
  // follow Windows-1252, where it is the curly apostrophe.
  EXPECT_EQ(decodeTagText("Don\x92t stop"), QStringLiteral("Don’t stop"));
  // The literal is split because a hex escape takes in all hex digits that follow, and the a of
  // "ap" would be one of them. Byte 8D is Ť in Windows-1250 and has no character in Windows-1252.
  EXPECT_EQ(decodeTagText("Peter \x8d"
                          "ap\xe1k"),
            QStringLiteral("Peter Ťapák"));
  // E8 alone could be è or č, and without further evidence it stays Western.
  EXPECT_EQ(decodeTagText("Cr\xe8me"), QStringLiteral("Crème"));
  {
    // While this object lives, decodeTagText() notes its evidence there, although the calls do not
    // name it. The calls above ran without a scope, so they do not influence each other.
    TagTextScope tag;
    // Only the evidence counts here, so the result is ignored: 9A is š, which speaks for
    // Windows-1250.
    decodeTagText("Va\x9ao Patejdl");
    EXPECT_EQ(decodeTagText("Kr\xe8ma"), QStringLiteral("Krèma"));  // read once as Western
    // Ask only after the tag's texts have been decoded, since the deciding byte may be in the last
    // of them.
    ASSERT_TRUE(tag.wantsWindows1250());
    tag.useWindows1250();
    // The same bytes now give č in place of è. Strings returned earlier do not change, so a caller
    // has to decode the whole tag again after the switch.
    EXPECT_EQ(decodeTagText("Kr\xe8ma"), QStringLiteral("Krčma"));  // the tag read again
  }
}
