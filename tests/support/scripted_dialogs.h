#pragma once

#include <QStringList>
#include <deque>

#include "core/dialogs.h"

// Dialogs that answer from a script and record what was asked. An unscripted question
// fails the running test and answers No / Cancel, so a test never hangs on a prompt.
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    QString kind;  // "message", "question", "name", "open", "save"
    QString text;
    QString caption;
    Icon icon = Icon::None;
    QString field;  // the proposed text when shown: the name prompt's, the save dialog's file
    int maxLength = 0;
  };

  void answerYesNo(bool yes) { m_yesNo.push_back(yes); }
  // An Abort / Retry / Ignore question ("choice") answered so.
  void answerChoice(Choice choice) { m_choices.push_back(choice); }
  // A name prompt confirmed with this text; std::nullopt-like cancel via cancelName().
  void answerName(const QString& name) { m_names.push_back({true, name}); }
  void cancelName() { m_names.push_back({false, {}}); }
  void answerOpenFiles(const QStringList& files) { m_openFiles.push_back(files); }
  // A file chosen in the save dialog; filterIndex >= 0 also picks that file type.
  void answerSaveFile(const QString& file, int filterIndex = -1) {
    m_saveFiles.push_back({file, filterIndex});
  }
  // A list choice ("item") answered with this item; -1 cancels. Unscripted, the offered
  // item stands (the choice has a sound default).
  void answerItem(int index) { m_items.push_back(index); }

  const std::vector<Shown>& shown() const { return m_shown; }
  QStringList messages() const;  // texts of the message boxes shown, in order
  int count(const QString& kind) const;
  void clear() { m_shown.clear(); }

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
  std::vector<Shown> m_shown;
  std::deque<bool> m_yesNo;
  std::deque<Choice> m_choices;
  std::deque<std::pair<bool, QString>> m_names;
  std::deque<QStringList> m_openFiles;
  std::deque<std::pair<QString, int>> m_saveFiles;
  std::deque<int> m_items;
};
