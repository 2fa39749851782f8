#pragma once

#include <QString>

// A caption without its accelerator marks. Going from the start, each "&" is kept only
// when the character after it is a blank or another "&"; an "&" at the very end is
// dropped; every other character stays. So "&Súbory" gives "Súbory", "A&&B" gives "A&B"
// (the first "&" stays, the second, before a letter, goes) and "A & B" stays.
QString PlainCaption(const QString& text);
