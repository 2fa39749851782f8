#pragma once

#include <QList>

// The help topic of a window (F1), a menu (F1 while it is open) or a toolbar button
// (right click), by the control's objectName. A topic N is the anchor "tN" of the help
// file. `withCtrl` marks the topic a button gives while Ctrl is held.
struct HelpTopic {
  const char* control;
  int topic;
  bool withCtrl = false;
};

const QList<HelpTopic>& HelpTopics();

// The topic that "Obsah" shows and the windows without a topic of their own lead to.
constexpr int kMainHelpTopic = 1;
