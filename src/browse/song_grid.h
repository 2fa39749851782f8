#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Catalogue;
class MessageTexts;
class SongTable;
class Volumes;

// Whether a file exists at a path in the catalogue's notation (E:\Rock\a.mp3).
using CatalogueFileExists = std::function<bool(const QString& cataloguePath)>;

// The drive state that resolving a stored path needs.
struct DriveContext {
  QChar cdDriveLetter;    // Catalogue::CDDriveLetter()
  QStringList driveList;  // Catalogue::DriveList
  CatalogueFileExists exists;
};

// Checks files through the drive table (Volumes::toNativePath).
CatalogueFileExists volumeFileExists(const Volumes& volumes);
DriveContext driveContext(const Catalogue& catalogue, const Volumes& volumes);

// The stored path with its first character replaced by the letter of a drive that holds
// the file now: the CD drive when the file is there (whatever the serial), else the drive
// that the drive list gives for serial when the file is there, else "?" (the disk is in
// no drive). An empty path is taken as one blank.
QString ResolveDrive(const QString& path, const QString& serial, const DriveContext& drives);

// The stored path (subor) of one song; empty on failure. Runs on Query1.
QString ReadSongPath(SongTable& table, int id);
// ReadSongPath resolved with ResolveDrive for the song's serial; empty on failure.
QString GetSongPath(SongTable& table, int id, qint32 serial, const DriveContext& drives);

// The grid's current song and its texts.
struct CurrentSong {
  int id = 0;
  QString title;     // CurrentSongTitle: interpret " - " skladba
  QString path;      // CurrentSongPath
  QString diskPath;  // LabDiskPath: disklab " -> " path
};

// Command states of UpdateCommands.
struct ListState {
  bool open = false;    // the song list is open
  int songCount = 0;    // songs in the list
  int markedCount = 0;  // marked rows
  bool nodeSelected = false;
  int playlistEntries = 0;
  bool treeEmpty = false;
};

struct CommandStates {
  bool importSongs = false;    // "Načítaj skladby", bbOpenMp3Btn
  bool scanFolder = false;     // "Prehľadaj adresár", bbPrehlAdrBtn
  bool listing = false;        // "Vegeneruj výpis skladieb", bbVypisBtn
  bool edit = false;           // "Editovanie...", bbEditBtn
  bool search = false;         // "Vyhľadávanie ( filter ) ...", bbSearchBtn
  bool deleteMarked = false;   // "Vymaž označené skladby", bbVymazOznBtn
  bool emptyDatabase = false;  // "Vyprázdni databázu", bbVyprDbBtn
  bool sendPlaylist = false;   // "Odovzdaj playlist do Winamp-u"
  bool clearPlaylist = false;  // "Vymaž playlist"
  bool resetCaption = false;   // the tree is empty: caption "Sonarch", current song cleared
};
CommandStates UpdateCommands(const ListState& state);

// The status bar's hint for a mouse position x (pixels from its left edge); empty for
// none.
QString SBarHint(int x, const MessageTexts& texts);
