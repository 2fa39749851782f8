#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/song_table.h"
#include "settings/message_texts.h"
#include "settings/settings.h"
#include "settings/tag_code_page_setting.h"

class Dialogs;

// The state that the whole program shares: the data folder, the current database with
// its connection, the settings file, the texts of the language, the drive list and the
// playback flags. The main window owns one and hands it to the other windows;
// sonarch-cli makes its own.
class Catalogue : public QObject {
  Q_OBJECT

 public:
  explicit Catalogue(Dialogs& dialogs, QObject* parent = nullptr);
  ~Catalogue() override;

  Dialogs& dialogs() { return *m_dialogs; }

  // The folder that holds one table file per database (no trailing separator).
  QString DataFolder;
  // File name of the current database's table ("rock.db"), empty while none is open.
  const QString& CurrentTable() const { return m_currentTable; }
  // Points CurrentTable at fileName (empty: none) and opens its connection; the
  // connection of the previous database is closed. Emits currentTableChanged.
  void setCurrentTable(const QString& fileName);
  // The song table of CurrentTable, or nullptr when none is open or the file holds no
  // song table.
  SongTable* table();
  // The same table for a command that must keep it while it runs: closeTable() and
  // setCurrentTable() then only drop the catalogue's own reference, and the table (with
  // its connection) lives until the command lets go.
  std::shared_ptr<SongTable> sharedTable();
  // Why table() answered nullptr for a file that holds a song table (SongTable::openError);
  // empty when the file holds none or no database is current.
  QString tableError() const { return m_table ? m_table->openError() : QString(); }
  // Lets go of the current connection without forgetting CurrentTable; the next table()
  // opens it again. Needed before the database's files are renamed or deleted. The
  // connection closes once no running command holds the table (sharedTable) any more.
  void closeTable();
  QString currentTablePath() const;

  // The drives are read from the file system below this folder; empty: this machine's.
  QString MachineRoot;

  // One line per drive: serial "=" letter.
  QStringList DriveList;

  // How files are read, each changed only here (readingChanged tells of a change):
  // the primary CD-ROM drive, '?' when none is chosen, null before the settings load;
  QChar CDDriveLetter() const { return m_cdDriveLetter; }
  void setCDDriveLetter(QChar letter);
  // the code page of single-byte tag texts (import/tag_code_page.h), "auto" until the
  // settings name a known one. The readers get it with each reading.
  const QString& TagCodePage() const { return m_tagCodePage; }
  void setTagCodePage(const QString& name);

  // Reads the settings file at `path` (once; it is written through settings()). Until
  // then settings() stands for no file.
  void openSettings(const QString& path);
  Settings& settings() { return m_settings; }
  const Settings& settings() const { return m_settings; }
  QString LanguageFile;

  // The message texts and interface words of the language in use.
  MessageTexts& texts() { return m_texts; }
  const MessageTexts& texts() const { return m_texts; }

 signals:
  // Emitted before the current connection closes, so that queries on it can let go.
  void tableClosing();
  void currentTableChanged();
  // The CD drive letter or the tag code page changed.
  void readingChanged();

 private:
  Dialogs* m_dialogs;
  QString m_currentTable;
  std::shared_ptr<SongTable> m_table;
  Settings m_settings;
  MessageTexts m_texts;
  QChar m_cdDriveLetter;
  QString m_tagCodePage = QString::fromLatin1(kDefaultTagCodePage);
};
