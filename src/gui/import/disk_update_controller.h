#pragma once

#include <QString>

#include "gui/core/job_controller.h"

struct DiskUpdateResult;
class QAction;
class QMenu;
class TAdresarForm;
class TStatusBar;

// The main window's controls that the disk update works on.
struct DiskUpdateControls {
  TStatusBar* SBar = nullptr;
  QMenu* TreePM = nullptr;
  QAction* miAktDisk = nullptr;
  QAction* tmiAktDisk = nullptr;
};

// "Aktualizuj disk": a disk of the current database read again (DiskUpdate), from the
// database menu (a folder chosen in the folder chooser) or from the tree's pop-up menu
// (the selected disk node, or a folder node below it, on the drive that holds the disk
// now). Runs as a long command; at its end the summary goes to the status bar and the
// files that are gone are offered for removal.
class DiskUpdateController : public JobController {
  Q_OBJECT

 public:
  DiskUpdateController(const JobContext& context, const DiskUpdateControls& controls,
                       QObject* parent = nullptr);

  // Call after the browsing is set up: the commands follow its song list.
  void setup(TAdresarForm* chooser);

  void miAktDiskClick();
  void tmiAktDiskClick();
  // Updates the disk below this catalogue path ("E:\" or "E:\Rock").
  void UpdateDiskAt(const QString& cataloguePath);

 private:
  // This job's part of the main window's frame.
  const DiskUpdateControls m_frame;

  bool databaseOpen();
  void showPanel(const QString& text);
  void warn(const QString& text);
  // The question that lists the missing files; the number removed, or -1 when kept.
  int offerRemoval(const DiskUpdateResult& result);
  void updateStates();

  TAdresarForm* m_chooser = nullptr;
};
