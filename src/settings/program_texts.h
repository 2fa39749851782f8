#pragma once

#include <QList>

// The program's own texts beyond s1 to s37: the reports of failures, refusals and
// skipped files that the windows show. Each is a [Main] key of the language files with
// its Slovak text; "%d" and "%s" are filled as in the message texts. A language file's
// value is one line: a report with details on further lines adds them after its text.
struct ProgramTextKey {
  const char* key;
  const char* slovak;
  const char* shownBy;
};
const QList<ProgramTextKey>& ProgramTextKeys();
