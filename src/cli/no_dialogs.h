#pragma once

#include "core/dialogs.h"

// Nothing in sonarch-cli ever shows a window: every question answers No or Cancel.
class NoDialogs : public Dialogs {
 public:
  void showMessage(const QString&, const QString&, Icon) override {}
  bool askYesNo(const QString&, const QString&) override { return false; }
  bool promptName(const QString&, const QString&, int, QString&) override { return false; }
  QStringList chooseOpenFiles(const QString&, const QString&, const QString&) override { return {}; }
  QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};
