#pragma once

#include <QString>
#include <functional>

// What became of one file to copy.
struct FileCopyOutcome {
  enum class Kind { Copied, Existing, Failed, Stopped };
  Kind kind = Kind::Failed;
  QString reason;  // the system's words for a failure
};

// Copies the file `source` into `folder` under `name`: first into a temporary file in
// that folder, which takes the name only when complete and only while no file bears it
// (an existing file is never replaced, also not one that appears meanwhile). The copy
// keeps the source's modification time. `stopRequested` is asked between blocks; a
// stopped or failed copy leaves no file behind.
FileCopyOutcome copyFileInto(const QString& source, const QString& folder, const QString& name,
                             const std::function<bool()>& stopRequested);
