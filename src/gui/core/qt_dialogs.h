#pragma once

#include "core/dialogs.h"

class QWidget;
class TNewDbForm;

// The real dialogs: message boxes, the name prompt TNewDbForm and the file dialogs.
class QtDialogs : public Dialogs {
 public:
  // `window` is the owner of the boxes when no other window of the program is active.
  explicit QtDialogs(QWidget* window);

  // The name prompt, which exists once the main window has made its other windows.
  void setNamePrompt(TNewDbForm* prompt) { m_prompt = prompt; }

  void showMessage(const QString& text, const QString& caption, Icon icon) override;
  bool askYesNo(const QString& text, const QString& caption) override;
  Choice askAbortRetryIgnore(const QString& text, const QString& caption, Icon icon) override;
  bool promptName(const QString& caption, const QString& prompt, int maxLength, QString& name) override;
  QStringList chooseOpenFiles(const QString& title, const QString& filter, const QString& folder) override;
  QString chooseSaveFile(const QString& title, const QString& filter, const QString& folder) override;
  QString chooseSaveFileOfType(const QString& title, const QStringList& filters, const QString& file,
                               const QString& defaultSuffix, int& filterIndex) override;
  bool chooseItem(const QString& caption, const QString& prompt, const QStringList& items,
                  int& chosen) override;

 private:
  QWidget* owner() const;

  QWidget* m_window;
  TNewDbForm* m_prompt = nullptr;
};
