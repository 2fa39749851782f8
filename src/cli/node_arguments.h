#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "cli/song_selection.h"

struct CliContext;

// The arguments of a command that works on a tree node: --database NAME, the song
// selection (--node KIND=TEXT..., --artist, --title, --album) and the command's own
// value options.
struct NodeArguments {
  QString database;
  SongSelection selection;
  QMap<QString, QString> values;  // the command's own options: "--to" -> "Queen"
  QSet<QString> flags;            // the command's own options without a value given
  QStringList files;              // the arguments that are not options, in order
  int status = 0;                 // 2 when the arguments were refused (said on err)

  bool has(const char* option) const { return values.contains(QLatin1String(option)); }
  bool flag(const char* option) const { return flags.contains(QLatin1String(option)); }
  QString value(const char* option) const { return values.value(QLatin1String(option)); }
};

// Every option takes a value. A missing --database, an unknown option or a wrong --node
// is refused with usageError.
NodeArguments parseNodeArguments(CliContext& context, const QStringList& arguments,
                                 std::initializer_list<const char*> ownOptions);

// The same options, and besides them `ownFlags` that take no value and files (arguments
// without "--"). A missing --database is left to the command.
NodeArguments parseCommandArguments(CliContext& context, const QStringList& arguments,
                                    std::initializer_list<const char*> ownOptions,
                                    std::initializer_list<const char*> ownFlags = {});
