#pragma once

#include "gui/core/job_controller.h"

struct CopySummary;
class QAction;
class QTreeWidget;
class TWaitForm;
class TWaitProgrForm;
class TcielAdrForm;

// The main window's controls that the copying works on.
struct CopyControls {
  QTreeWidget* Tree = nullptr;
  QAction* tmnKopNaDisk = nullptr;
};

// "Kopíruj na disk" (tree menu): the songs of the selected node copied into a folder
// disk by disk, with the copy window TWaitProgrForm, its target folder chooser
// TcielAdrForm and the question to insert each disk.
class CopyController : public JobController {
  Q_OBJECT

 public:
  CopyController(const JobContext& context, const CopyControls& controls, QObject* parent = nullptr);

  // `waitForm` is the runner's wait window, which the copy window stands in for while
  // the copy runs.
  void setup(TWaitProgrForm* form, TcielAdrForm* chooser, TWaitForm* waitForm);

  void tmnKopNaDiskClick();

  // The summary shown when a copy ends.
  static QString summaryText(const CopySummary& summary);

 private:
  // This job's part of the main window's frame.
  const CopyControls m_frame;

  QString chooseTarget();
  void copy();

  TWaitProgrForm* m_form = nullptr;
  TcielAdrForm* m_chooser = nullptr;
  TWaitForm* m_waitForm = nullptr;
};
