#pragma once

#include "core/dialogs.h"

// sonarch-cli never shows a window: messages go nowhere, questions are answered No and
// prompts cancelled. Commands that must ask answer from their options instead.
class NoDialogs : public Dialogs {
 public:
  void showMessage(const QString&, const QString&, Icon) override {}
  bool askYesNo(const QString&, const QString&) override { return false; }
  bool promptName(const QString&, const QString&, int, QString&) override { return false; }
  QStringList chooseOpenFiles(const QString&, const QString&, const QString&) override { return {}; }
  QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};
