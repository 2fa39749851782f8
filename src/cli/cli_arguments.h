#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <initializer_list>

struct CliContext;
class Volumes;

// A command's arguments split into its options and the rest. An argument that starts
// with "--" is an option; "--" alone ends the options, so that what follows may start
// with "--" too.
struct CliArguments {
  QMap<QString, QString> values;  // "--mode" -> "2"; the last one given counts
  QStringList operands;           // the rest, in order
  int status = 0;                 // 2 when the arguments were refused (said on err)

  bool has(const char* option) const { return values.contains(QLatin1String(option)); }
  QString value(const char* option) const { return values.value(QLatin1String(option)); }
};

// Each of `valueOptions` takes the argument after it as its value; any other option is
// refused with usageError, as is a value option at the end.
CliArguments parseArguments(CliContext& context, const QStringList& arguments,
                            std::initializer_list<const char*> valueOptions);

// A path given in the catalogue's notation (E:\Rock\a.mp3, also E:/Rock/a.mp3) as it
// stands, with backslashes; any other path is one of this machine (relative to the
// current folder), which the drive table brings into that notation. Empty when no drive
// holds it or it cannot be written so (a name with a backslash).
QString cataloguePathArgument(const QString& given, const Volumes& volumes);
