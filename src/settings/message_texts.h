#pragma once

#include <QString>

// The program-wide message texts s1 to s37, Slovak by default; a language file may
// replace any of them. Shown texts fill "%d" with a number and "%s" with a text.
QString MessageText(int number);
void setMessageText(int number, const QString& text);
constexpr int kMessageTextCount = 37;

// s<n> with "%d" or "%s" filled in.
QString MessageText(int number, long long value);
QString MessageText(int number, const QString& value);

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
TInterfaceWords& InterfaceWords();
