#pragma once

#include <QString>
#include <functional>

// What became of one file to copy.
struct FileCopyOutcome {
  enum class Kind { Copied, Existing, Failed, Stopped };
  Kind kind = Kind::Failed;
  QString reason;  // the system's words for a failure
};

// Copies the file `source` into the open folder `folder` under `name` (one name, no
// slash): first into a temporary file in that folder, written to the disk, which takes
// the name only when complete and only while nothing bears it (an existing file is never
// replaced, also not one that appears meanwhile, and a link standing there is not
// followed). The copy keeps the source's modification time. `stopRequested` is asked
// between blocks; a stopped or failed copy leaves no file behind.
FileCopyOutcome copyFileInto(const QString& source, int folder, const QString& name,
                             const std::function<bool()>& stopRequested);
// The same into the folder at the path `folder`.
FileCopyOutcome copyFileInto(const QString& source, const QString& folder, const QString& name,
                             const std::function<bool()>& stopRequested);
