#pragma once

#include <QString>
#include <QStringList>

// Every message box, question, name prompt and file dialog goes through this seam:
// the windows supply the real one, sonarch-cli and the tests supply their own.
class Dialogs {
 public:
  enum class Icon { None, Information, Warning, Error, Question };
  enum class Choice { Abort, Retry, Ignore };

  virtual ~Dialogs();

  // A message box with an OK button.
  virtual void showMessage(const QString& text, const QString& caption, Icon icon) = 0;
  // A question with Yes and No; true for Yes. The questions asked this way delete or
  // overwrite, so the answer that Enter gives is No.
  virtual bool askYesNo(const QString& text, const QString& caption) = 0;
  // The one-line name prompt. `name` holds the proposed text on entry and the typed
  // text on exit; true when the prompt was confirmed. The prompt drops the characters
  // * / : ? and backslash as they are typed and keeps at most maxLength characters.
  virtual bool promptName(const QString& caption, const QString& prompt, int maxLength, QString& name) = 0;
  // The open dialog for several files; an empty list when cancelled. `filter` is in
  // Qt's form ("Desc (*.mp3 *.m3u);;Other (*.m3u)").
  virtual QStringList chooseOpenFiles(const QString& title, const QString& filter, const QString& folder) = 0;
  // The save dialog; empty when cancelled.
  virtual QString chooseSaveFile(const QString& title, const QString& filter, const QString& folder) = 0;
  // The save dialog with a choice of file types, one per entry of `filters` in Qt's form
  // ("TXT súbor (*.txt)"). `filterIndex` holds the type offered (0 the first) on entry
  // and the type chosen on exit; `file` is the name offered. A name typed without an
  // extension gets the chosen type's extension (`defaultSuffix` when the type names
  // none); an existing file is replaced only when the user agrees. Empty when cancelled.
  // A message with the buttons Abort, Retry and Ignore; closing it answers Abort.
  virtual Choice askAbortRetryIgnore(const QString& text, const QString& caption, Icon icon);
  virtual QString chooseSaveFileOfType(const QString& title, const QStringList& filters, const QString& file,
                                       const QString& defaultSuffix, int& filterIndex);
  // A choice of one of `items`: `chosen` holds the item offered on entry and the one
  // chosen on exit; false when cancelled. Without a window the offered item stands.
  virtual bool chooseItem(const QString& caption, const QString& prompt, const QStringList& items,
                          int& chosen);
};
