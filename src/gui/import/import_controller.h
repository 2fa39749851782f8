#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "gui/core/job_controller.h"

class Catalogue;
class CommandRegistry;
class ImportSession;
class LongCommandRunner;
class QAction;
class SongBrowser;
class TAdresarForm;
class TStatusBar;
class Volumes;

// The main window's controls that the import works on.
struct ImportControls {
  QAction* miNacSkl = nullptr;
  QAction* miPrehlAdr = nullptr;
  TStatusBar* SBar = nullptr;
};

// The two import commands: "Načítaj skladby" (marked MP3 files and playlists) and
// "Prehľadaj adresár" (every MP3 file or playlist below a folder). Each runs as a long
// command that holds the current table until it ends.
class ImportController : public JobController {
  Q_OBJECT

 public:
  ImportController(const JobContext& context, const ImportControls& controls, QObject* parent = nullptr);

  // `chooser` is the folder chooser of "Prehľadaj adresár".
  void setup(TAdresarForm* chooser);

  // "Načítaj skladby": marked MP3 files and M3U playlists.
  void miNacSklClick();
  // Imports these MP3 files and M3U playlists into the current database, asking for
  // disk names as the import needs them.
  void ImportMarkedFiles(const QStringList& files);
  // "Prehľadaj adresár": every MP3 file (or playlist) below a chosen folder.
  void miPrehlAdrClick();

  // The open dialog openMP3 of "Načítaj skladby" (its filter in Qt's form); the language
  // file replaces them.
  void setOpenTitle(const QString& title) { OpenTitle = title; }
  const QString& openTitle() const { return OpenTitle; }
  void setOpenFilter(const QString& filter) { OpenFilter = filter; }
  const QString& openFilter() const { return OpenFilter; }

 private:
  // This job's part of the main window's frame.
  const ImportControls m_frame;

  // "Načítaj skladby" and "Prehľadaj adresár" follow the song list.
  void updateCommands();
  bool databaseOpen();
  // Runs one import as a long command; answers the message for its end: the songs
  // stored, the files skipped and why.
  QString runImport(const Volumes& volumes, const std::function<void(ImportSession&)>& work);
  void showPanel(const QString& text);

  TAdresarForm* m_chooser = nullptr;
  QString m_lastMarkedFolder;
  QString OpenTitle;
  QString OpenFilter;
};
