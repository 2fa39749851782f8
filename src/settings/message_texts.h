#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "settings/safe_format.h"

constexpr int kMessageTextCount = 37;

// Program-wide interface words, each named by its language-file key.
struct TInterfaceWords {
  QString sSave = QStringLiteral("Ulož");
  QString sCancel = QStringLiteral("Zruš");
  QString sClose = QStringLiteral("Zatvor");
  QString sOk = QStringLiteral("Potvrď");
  QString sAbort = QStringLiteral("Preruš");
  QString sUndo = QStringLiteral("Späť");
  QString msgWarning = QStringLiteral("Upozornenie");
  QString msgError = QStringLiteral("Chyba!");
  QString msgConfirm = QStringLiteral("Potvrdenie");
  QString sArtist = QStringLiteral("Interpret");
  QString sAlbum = QStringLiteral("Album");
  QString sSong = QStringLiteral("Skladba");
  QString sTime = QStringLiteral("Čas");
  QString sTrack = QStringLiteral("Stopa");
  QString sArtists = QStringLiteral("Interpreti");
  QString sAlbums = QStringLiteral("Albumy");
  QString sSongs = QStringLiteral("Skladby");
  QString sDisks = QStringLiteral("MP3 disky");
  QString sDirs = QStringLiteral("Adresáre");
  QString h4 = QStringLiteral("Celkový čas");
  QString h5 = QStringLiteral("Celková kapacita");
};
// An interface word's language-file key and its member, in reading order.
struct InterfaceWordKey {
  const char* key;
  QString TInterfaceWords::*member;
};
const QList<InterfaceWordKey>& InterfaceWordKeys();

// The texts a language file can replace: the message texts s1 to s37, the interface
// words and the program's own texts, Slovak by default. Catalogue owns the texts of a run; the windows show
// them.
class MessageTexts {
 public:
  MessageTexts();

  // s<number>; empty for a number outside 1 to kMessageTextCount.
  QString MessageText(int number) const;
  // s<number> with its "%d" and "%s" filled in by FormatMessage: a translated text whose
  // placeholders do not fit the values shows the values after the text instead.
  QString MessageText(int number, long long value) const;
  QString MessageText(int number, const QString& value) const;
  QString MessageText(int number, const QList<MessageArgument>& values) const;
  void setMessageText(int number, const QString& text);

  // The program's own texts by their key (ProgramTextKeys()); the key itself for a key
  // that is not one of them.
  QString OwnText(const char* key) const;
  QString OwnText(const char* key, const QList<MessageArgument>& values) const;
  void setOwnText(const QString& key, const QString& text);

  TInterfaceWords& InterfaceWords() { return m_words; }
  const TInterfaceWords& InterfaceWords() const { return m_words; }

 private:
  QStringList m_texts;
  TInterfaceWords m_words;
  QHash<QString, QString> m_own;
};

// The built-in Slovak texts, for what shows before any Catalogue is at hand.
const MessageTexts& defaultMessageTexts();
