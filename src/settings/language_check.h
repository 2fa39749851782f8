#pragma once

#include <QStringList>

class LanguageFile;

// How a language file fits the program: keys are written "Section/key".
struct LanguageCheck {
  QStringList missing;       // read by the program, absent from the file
  QStringList unknown;       // in the file, never read by the program
  QStringList placeholders;  // texts whose "%d"/"%s" differ from the Slovak text
};

LanguageCheck CheckLanguageFile(const LanguageFile& file);
