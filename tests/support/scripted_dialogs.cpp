/*
 * Stands in for real dialogs: each one is recorded in m_shown, and those that need an answer take
 * it from the front of a queue, so answers must be queued in the order the calls come. Recording
 * comes first, so a call without an answer is logged too. With an empty queue, questions and name
 * prompts fail the test, file choosers act as cancelled, and chooseItem accepts the current
 * choice.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

QStringList ScriptedDialogs::messages() const {
  QStringList texts;
  for (const Shown& s : m_shown) {
    if (s.kind == QLatin1String("message")) texts << s.text;
  }
  return texts;
}

// Both save methods record the kind "save", so they are counted together.
int ScriptedDialogs::count(const QString& kind) const {
  int n = 0;
  for (const Shown& s : m_shown) n += s.kind == kind;
  return n;
}

void ScriptedDialogs::showMessage(const QString& text, const QString& caption, Icon icon) {
  m_shown.push_back({QStringLiteral("message"), text, caption, icon, {}, 0});
}

bool ScriptedDialogs::askYesNo(const QString& text, const QString& caption) {
  m_shown.push_back({QStringLiteral("question"), text, caption, Icon::Question, {}, 0});
  if (m_yesNo.empty()) {
    // ADD_FAILURE marks the test as failed but lets it run on, so an answer is still needed.
    ADD_FAILURE() << "unscripted question: " << text.toStdString();
    return false;
  }
  const bool answer = m_yesNo.front();
  m_yesNo.pop_front();
  return answer;
}

Dialogs::Choice ScriptedDialogs::askAbortRetryIgnore(const QString& text, const QString& caption, Icon icon) {
  m_shown.push_back({QStringLiteral("choice"), text, caption, icon, {}, 0});
  if (m_choices.empty()) {
    ADD_FAILURE() << "unscripted question: " << text.toStdString();
    return Choice::Abort;
  }
  const Choice answer = m_choices.front();
  m_choices.pop_front();
  return answer;
}

bool ScriptedDialogs::promptName(const QString& caption, const QString& prompt, int maxLength,
                                 QString& name) {
  m_shown.push_back({QStringLiteral("name"), prompt, caption, Icon::None, name, maxLength});
  if (m_names.empty()) {
    ADD_FAILURE() << "unscripted name prompt: " << prompt.toStdString();
    return false;
  }
  const auto [confirmed, typed] = m_names.front();
  m_names.pop_front();
  // name changes only on confirmation, and the typed text is cut to the limit: with maxLength 5,
  // "Playlist" becomes "Playl".
  if (confirmed) name = typed.left(maxLength);
  return confirmed;
}

QStringList ScriptedDialogs::chooseOpenFiles(const QString& title, const QString& filter, const QString&) {
  m_shown.push_back({QStringLiteral("open"), title, filter, Icon::None, {}, 0});
  if (m_openFiles.empty()) return {};
  QStringList files = m_openFiles.front();
  m_openFiles.pop_front();
  return files;
}

QString ScriptedDialogs::chooseSaveFile(const QString& title, const QString& filter, const QString&) {
  m_shown.push_back({QStringLiteral("save"), title, filter, Icon::None, {}, 0});
  if (m_saveFiles.empty()) return {};
  // The queue is shared with chooseSaveFileOfType; the second half of the entry is ignored here.
  QString file = m_saveFiles.front().first;
  m_saveFiles.pop_front();
  return file;
}

QString ScriptedDialogs::chooseSaveFileOfType(const QString& title, const QStringList& filters,
                                              const QString& file, const QString&, int& filterIndex) {
  m_shown.push_back({QStringLiteral("save"), title, filters.join(QStringLiteral(";;")), Icon::None, file, 0});
  if (m_saveFiles.empty()) return {};
  const auto [chosen, type] = m_saveFiles.front();
  m_saveFiles.pop_front();
  // A negative type leaves the caller's filterIndex as it was.
  if (type >= 0) filterIndex = type;
  return chosen;
}

bool ScriptedDialogs::chooseItem(const QString& caption, const QString& prompt, const QStringList& items,
                                 int& chosen) {
  // Records the preselected item before chosen can change; value() gives an empty text when the
  // index is out of range.
  m_shown.push_back({QStringLiteral("item"), prompt, caption, Icon::None, items.value(chosen), 0});
  if (m_items.empty()) return true;
  const int answer = m_items.front();
  m_items.pop_front();
  // A negative answer stands for cancelling and leaves chosen untouched.
  if (answer < 0) return false;
  chosen = answer;
  return true;
}
