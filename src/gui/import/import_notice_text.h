#pragma once

#include <QString>

#include "import/import_session.h"

// The windows' words for what an import tells about one file or row.
QString ImportNoticeText(ImportNotice notice, const QString& subject);

// What an import did, as the status bar's last panel says it at the end: the songs
// stored, and how many were refused or skipped when any were.
QString ImportSummaryText(int stored, int refused, int skipped);

// The message box after an import whose rows the database refused.
QString ImportRefusalText(int refused, const QString& reason);
