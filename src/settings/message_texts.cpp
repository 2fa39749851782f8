/*
 * Fills the replaceable texts with their Slovak defaults and answers lookups of them. Numbered
 * texts live in a list, own texts in a hash by key; the constructor fills both, and the setters
 * afterwards only replace entries that are there. The lookups that take values fetch the plain
 * text first and hand it to FormatMessage, so a missing text and a misfitting placeholder are
 * dealt with in one place each. Interface words are reached through a table of member pointers
 * instead.
 */
#include "settings/message_texts.h"

#include <QStringList>

#include "settings/program_texts.h"
#include "settings/settings_log.h"

// The position in this list is the text's number: the first entry is s1, the last s37 at index 36.
// Inserting or dropping an entry shifts the numbers after it, and the list must keep
// kMessageTextCount entries because the range checks below trust that constant and not the list's
// size.
MessageTexts::MessageTexts()
    : m_texts{
          QStringLiteral("Musí byť otvorená nejaká databáza!"),
          QStringLiteral("Čítam údaje z označených súborov"),
          QStringLiteral("Počet vložených skladieb = %d"),
          QStringLiteral("Naozaj chceš vyprázdniť databázu \"%s\" ?"),
          QStringLiteral("Prehľadávam databázu..."),
          QStringLiteral("Meno nesmie mať nulovú dĺžku!"),
          QStringLiteral("Dĺžka mena môže byť max. %d znakov!"),
          QStringLiteral("Databázy nemôžu mať rovnaké meno!"),
          QStringLiteral("MP3 disky nemôžu mať rovnaké meno!"),
          QStringLiteral("Naozaj chceš vymazať všetky označené skladby?"),
          QStringLiteral("Naozaj chceš vymazať všetky zobrazené skladby?"),
          QStringLiteral("Naozaj chceš vymazať databázu \"%s\" ?"),
          QStringLiteral("Konvertovanie DB z v1.x"),
          QStringLiteral("Pre konvertovanie DB z v1.x je potrebné vytvoriť novú DB"),
          QStringLiteral("Zapisujem zmenu do databázy"),
          QStringLiteral("Kopírujem skladby do zvolenej databázy"),
          QStringLiteral("V cieľovej databáze už existuje iný MP3 disk s názvom \"%s\""),
          QStringLiteral("Pre vkladané skladby je potrebné zadať nový názov disku."),
          QStringLiteral("Počet skopírovaných skladieb = %d"),
          QStringLiteral("Vyhľadávam MP3/M3U súbory a čítam ID3 Tag"),
          QStringLiteral("Vkladám existujúce skladby do playlistu"),
          QStringLiteral("prvá úroveň stromu (filtra)"),
          QStringLiteral("druhá úroveň stromu (filtra)"),
          QStringLiteral("tretia úroveň stromu (filtra)"),
          QStringLiteral("počet všetkých skladieb v databáze"),
          QStringLiteral("počet skladieb zodpovedajúcich filtru"),
          QStringLiteral("hlásenia programu"),
          QStringLiteral("Detaily pozri v nápovede"),
          QStringLiteral("Nová databáza"),
          QStringLiteral("Názov súboru databázy :"),
          QStringLiteral("Názov disku"),
          QStringLiteral("Nový názov disku :"),
          QStringLiteral("Nie je možné editovať názvy adresárov!"),
          QStringLiteral("Naozaj chceš aplikovať túto funkciu na všetky skladby v zozname?"),
          QStringLiteral("Naozaj chceš aplikovať túto funkciu na všetky označené skladby v zozname?"),
          QStringLiteral("Návrat nie je možný!"),
          QStringLiteral("Disk nie je prístupný"),
      } {
  // These keys are the whole set of own texts, since setOwnText adds none later.
  for (const ProgramTextKey& own : ProgramTextKeys())
    m_own.insert(QLatin1String(own.key), QString::fromUtf8(own.slovak));
}

QString MessageTexts::MessageText(int number) const {
  // Numbers count from 1, so 37 reads index 36, while 0 and 38 give an empty text before at()
  // could leave the list.
  if (number < 1 || number > kMessageTextCount) return {};
  return m_texts.at(number - 1);
}

void MessageTexts::setMessageText(int number, const QString& text) {
  // A number out of range is ignored; the list never grows.
  if (number < 1 || number > kMessageTextCount) return;
  m_texts[number - 1] = text;
}

// With the default texts, number 3 and value 12 give "Počet vložených skladieb = 12". A number out
// of range has an empty text without a placeholder, so the value still shows, after a blank.
QString MessageTexts::MessageText(int number, long long value) const {
  return FormatMessage(MessageText(number), {MessageArgument(value)});
}

QString MessageTexts::MessageText(int number, const QString& value) const {
  return FormatMessage(MessageText(number), {MessageArgument(value)});
}

// The values must come in the order of the text's placeholders.
QString MessageTexts::MessageText(int number, const QList<MessageArgument>& values) const {
  return FormatMessage(MessageText(number), values);
}

QString MessageTexts::OwnText(const char* key) const {
  const auto found = m_own.constFind(QLatin1String(key));
  if (found != m_own.constEnd()) return found.value();
  // Showing the key keeps a gap visible in the window as well as in the log.
  qCWarning(lcSettings) << "no text of the key" << key;
  return QLatin1String(key);
}

QString MessageTexts::OwnText(const char* key, const QList<MessageArgument>& values) const {
  return FormatMessage(OwnText(key), values);
}

void MessageTexts::setOwnText(const QString& key, const QString& text) {
  // The test is needed because operator[] on a QHash inserts a key it does not find.
  if (m_own.contains(key)) m_own[key] = text;
}

// A caller applies a member to its own TInterfaceWords, as in words.*entry.member, so one table
// serves for reading and for replacing. A word added to the struct needs a row here, or code that
// walks the table passes it by.
const QList<InterfaceWordKey>& InterfaceWordKeys() {
  static const QList<InterfaceWordKey> keys{
      {"sSave", &TInterfaceWords::sSave},
      {"sCancel", &TInterfaceWords::sCancel},
      {"sClose", &TInterfaceWords::sClose},
      {"sOk", &TInterfaceWords::sOk},
      {"sAbort", &TInterfaceWords::sAbort},
      {"sUndo", &TInterfaceWords::sUndo},
      {"msgWarning", &TInterfaceWords::msgWarning},
      {"msgError", &TInterfaceWords::msgError},
      {"msgConfirm", &TInterfaceWords::msgConfirm},
      {"sArtist", &TInterfaceWords::sArtist},
      {"sAlbum", &TInterfaceWords::sAlbum},
      {"sSong", &TInterfaceWords::sSong},
      {"sTime", &TInterfaceWords::sTime},
      {"sTrack", &TInterfaceWords::sTrack},
      {"sArtists", &TInterfaceWords::sArtists},
      {"sAlbums", &TInterfaceWords::sAlbums},
      {"sSongs", &TInterfaceWords::sSongs},
      {"sDisks", &TInterfaceWords::sDisks},
      {"sDirs", &TInterfaceWords::sDirs},
      {"h4", &TInterfaceWords::h4},
      {"h5", &TInterfaceWords::h5},
  };
  return keys;
}

const MessageTexts& defaultMessageTexts() {
  // Built at the first call and const, so texts replaced in another MessageTexts do not show here.
  static const MessageTexts texts;
  return texts;
}
