#pragma once

#include <QObject>
#include <QString>
#include <functional>

class BrowseController;
class Catalogue;
class CommandRegistry;
class ImportSession;
class LongCommandRunner;
class TAdresarForm;
class TMainFrame;
class Volumes;

// The two import commands: "Načítaj skladby" (marked MP3 files and playlists) and
// "Prehľadaj adresár" (every MP3 file or playlist below a folder). Each runs as a long
// command that holds the current table until it ends.
class ImportController : public QObject {
  Q_OBJECT

 public:
  ImportController(TMainFrame& frame, Catalogue& catalogue, CommandRegistry& commands,
                   LongCommandRunner& runner, BrowseController& browse, QObject* parent = nullptr);

  // `chooser` is the folder chooser of "Prehľadaj adresár".
  void setup(TAdresarForm* chooser);

  // "Načítaj skladby": marked MP3 files and M3U playlists.
  void miNacSklClick();
  // "Prehľadaj adresár": every MP3 file (or playlist) below a chosen folder.
  void miPrehlAdrClick();

 private:
  bool databaseOpen();
  struct Outcome {
    int stored = 0;
    int refused = 0;
    int skipped = 0;
  };
  // Runs one import as a long command; shows what stopped it or what the table refused.
  Outcome runImport(const Volumes& volumes, const std::function<void(ImportSession&)>& work);
  void showPanel(const QString& text);

  TMainFrame& m_frame;
  Catalogue& m_catalogue;
  CommandRegistry& m_commands;
  LongCommandRunner& m_runner;
  BrowseController& m_browse;
  TAdresarForm* m_chooser = nullptr;
  QString m_lastMarkedFolder;
};
