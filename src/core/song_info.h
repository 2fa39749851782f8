#pragma once

#include <QString>
#include <QtGlobal>

// One song on its way from the MP3 reader to InsertSong. A plain value.
struct TSongInfo {
  QString skladba;    // title
  QString interpret;  // artist
  QString album;
  qint32 sekundy = 0;  // length in whole seconds
  qint32 track = 0;
  qint32 velkost = 0;  // size in kB
  qint32 serial = 0;   // volume serial of the disk
  QString disklab;     // disk name
  QString subor;       // full path in the catalogue's notation (E:\Rock\a.mp3)
};
