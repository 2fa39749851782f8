#pragma once

#include <QString>
#include <QStringList>

// The edit window's list of path templates.
constexpr int kMaxTemplates = 10;

// The template box's text and list before the settings give their own.
QString DefaultPathTemplate();
QStringList DefaultPathTemplates();

// The box lost the focus: its text joins the end of the list when the list holds fewer
// than kMaxTemplates entries and no entry equal to it without regard to case. An empty
// text never joins. Answers whether it was added.
bool RememberTemplate(QStringList& list, const QString& text);
