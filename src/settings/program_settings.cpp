/*
 * Carries the typed settings between ProgramSettings and the keyed sections of a Settings. Reading
 * starts from a default ProgramSettings and mostly passes each member's present value as the
 * fallback, so the defaults stand in the struct alone. The key tables and key builders here serve
 * both directions, which keeps the names read and written the same. Writing is split into two
 * functions so that a caller can write another section between them.
 */
#include "settings/program_settings.h"

#include <climits>

#include "settings/settings.h"

namespace {

const QString kLanguage = QStringLiteral("Language");
const QString kMainWindow = QStringLiteral("MainWindow");
const QString kSettings = QStringLiteral("Settings");
const QString kEditWindow = QStringLiteral("EditWindow");
const QString kSearchWindow = QStringLiteral("SearchWindow");
const QString kPlaylistWindow = QStringLiteral("PlaylistWindow");

// Ties a key to a member, so one loop reads all the booleans and another writes them; a new option
// needs only its member and a row below.
struct BoolKey {
  const char* key;
  bool ProgramSettings::Options::*value;
};

// [Settings]'s booleans in the order in which they are written.
constexpr BoolKey kOptionKeys[] = {
    {"TimeElapsed", &ProgramSettings::Options::timeElapsed},
    {"PlaylistNum", &ProgramSettings::Options::playlistNumbers},
    {"UseWinamp", &ProgramSettings::Options::useWinamp},
    {"AutoFitColWidth", &ProgramSettings::Options::autoFitColumns},
    {"OnlyExDisks", &ProgramSettings::Options::onlyExistingDisks},
    {"ShowWindows", &ProgramSettings::Options::showWindows},
    {"NoMiniWindows", &ProgramSettings::Options::noMiniWindows},
    {"GrayedBtns", &ProgramSettings::Options::grayedButtons},
    {"FlatBtns", &ProgramSettings::Options::flatButtons},
    {"AutoOpenPlaylist", &ProgramSettings::Options::autoOpenPlaylist},
    {"Indicator", &ProgramSettings::Options::gridIndicator},
    {"OnlyExistFiles", &ProgramSettings::Options::onlyExistingFiles},
};

// Columns count from 0: n = 0 with "name" gives "Column0_name".
QString columnKey(int n, const char* ending) {
  return QStringLiteral("Column") + QString::number(n) + QLatin1Char('_') + QLatin1String(ending);
}

QString templateKey(int n) { return QLatin1Char('f') + QString::number(n); }

// INT_MIN stands for a key that is not there, so 0 and negative positions still count as real
// edges.
std::optional<int> readEdge(const Settings& settings, const QString& section, const QString& key) {
  const int value = settings.readInteger(section, key, INT_MIN);
  return value == INT_MIN ? std::nullopt : std::optional<int>(value);
}

// Works in two passes: the first gives each column its stored name if that is usable, the second
// fills the gaps. With fields A, B, C and stored names B, x, B the result is B, A, C: the unknown
// x and the second B leave gaps, which A and C fill in design order.
QList<ProgramSettings::Column> readColumns(const Settings& settings, const QStringList& gridFields) {
  QList<ProgramSettings::Column> columns;
  QStringList taken;
  for (int n = 0; n < gridFields.size(); ++n) {
    ProgramSettings::Column column;
    const QString stored = settings.readString(kMainWindow, columnKey(n, "name"));
    const int sort = settings.readInteger(kMainWindow, columnKey(n, "sort"), 0);
    const int width = settings.readInteger(kMainWindow, columnKey(n, "width"), 0);
    // Case is ignored in the match, but the field takes the spelling of gridFields, so later exact
    // comparisons hold.
    QString field;
    for (const QString& known : gridFields)
      if (known.compare(stored, Qt::CaseInsensitive) == 0 && !taken.contains(known)) field = known;
    // A damaged name takes its sort marker and width with it; a missing one does not.
    const bool keepValues = !field.isEmpty() || stored.isEmpty();
    if (!field.isEmpty()) taken << field;
    column.field = field;
    // A column without a name but with sort 1 and width 80 keeps both for the field it is given
    // below; one with an unknown or repeated name starts from 0 and 0.
    if (keepValues) {
      column.sort = sort >= 0 && sort <= 2 ? sort : 0;
      column.width = width > 0 ? width : 0;
    }
    columns << column;
  }
  QStringList unused;
  for (const QString& field : gridFields)
    if (!taken.contains(field)) unused << field;
  // There are as many columns as grid fields and each name is taken at most once, so takeFirst()
  // finds a field for every gap. This needs gridFields to name no field twice.
  for (ProgramSettings::Column& column : columns)
    if (column.field.isEmpty()) column.field = unused.takeFirst();
  return columns;
}

// The two edges are read apart, so one may be given while the other stays empty.
ProgramSettings::ToolWindowPlace readToolWindow(const Settings& settings, const QString& section) {
  ProgramSettings::ToolWindowPlace window;
  window.left = readEdge(settings, section, QStringLiteral("Left"));
  window.top = readEdge(settings, section, QStringLiteral("Top"));
  window.onTop = settings.readInteger(section, QStringLiteral("OnTop"), window.onTop);
  window.mini = settings.readInteger(section, QStringLiteral("Mini"), window.mini);
  window.visible = settings.readBool(section, QStringLiteral("Visible"), window.visible);
  return window;
}

void writeToolWindow(Settings& settings, const QString& section,
                     const ProgramSettings::ToolWindowPlace& window) {
  if (window.left) settings.writeInteger(section, QStringLiteral("Left"), *window.left);
  if (window.top) settings.writeInteger(section, QStringLiteral("Top"), *window.top);
  settings.writeInteger(section, QStringLiteral("OnTop"), window.onTop);
  settings.writeInteger(section, QStringLiteral("Mini"), window.mini);
  settings.writeBool(section, QStringLiteral("Visible"), window.visible);
}

}  // namespace

// The number of names in gridFields decides how many stored columns are read; stored columns
// beyond it are not looked at.
ProgramSettings readProgramSettings(const Settings& settings, const QStringList& gridFields) {
  ProgramSettings values;
  values.languageFileName =
      settings.readString(kLanguage, QStringLiteral("FileName"), values.languageFileName);

  ProgramSettings::MainWindow& main = values.mainWindow;
  main.state = settings.readInteger(kMainWindow, QStringLiteral("State"), main.state);
  // The sizes and positions below get no such check and are taken as read.
  if (main.state < 0 || main.state > 2) main.state = 0;
  main.width = settings.readInteger(kMainWindow, QStringLiteral("Width"), main.width);
  main.height = settings.readInteger(kMainWindow, QStringLiteral("Height"), main.height);
  main.left = settings.readInteger(kMainWindow, QStringLiteral("Left"), main.left);
  main.top = settings.readInteger(kMainWindow, QStringLiteral("Top"), main.top);
  main.treeWidth = settings.readInteger(kMainWindow, QStringLiteral("TreeWidth"), main.treeWidth);
  main.columns = readColumns(settings, gridFields);

  ProgramSettings::Options& options = values.options;
  for (const BoolKey& key : kOptionKeys)
    options.*key.value = settings.readBool(kSettings, QLatin1String(key.key), options.*key.value);
  options.cdDrive = settings.readString(kSettings, QStringLiteral("CDDrive"), options.cdDrive);
  // An empty stored value would otherwise replace the default, so it is turned back into "?".
  if (options.cdDrive.isEmpty()) options.cdDrive = QStringLiteral("?");
  options.playerPriority =
      settings.readInteger(kSettings, QStringLiteral("IntPlayerPriority"), options.playerPriority);
  options.repeat = settings.readInteger(kSettings, QStringLiteral("Repeat"), options.repeat);
  options.winampPath = settings.readString(kSettings, QStringLiteral("WinampPath"), options.winampPath);

  values.editWindow = readToolWindow(settings, kEditWindow);
  const QString absent = QStringLiteral("\n");  // no value read from a line holds a line break
  const QString format = settings.readString(kEditWindow, QStringLiteral("Format"), absent);
  // An empty Format differs from the marker and so counts as stored: the user may have cleared it
  // on purpose, which is not the same as a file without the key.
  values.editTemplatesStored = format != absent;
  if (values.editTemplatesStored) values.editTemplate = format;
  for (int n = 0; n < ProgramSettings::kTemplateKeys; ++n) {
    const QString entry = settings.readString(kEditWindow, templateKey(n), absent);
    values.editTemplatesStored = values.editTemplatesStored || entry != absent;
    // Leaving out empty entries moves later ones up: with f0 "a", f1 empty and f2 "b", "b" gets
    // index 1 and is written back as f1. An empty entry still marks the templates as stored.
    if (entry != absent && !entry.isEmpty()) values.editTemplates << entry;
  }
  values.searchWindow = readToolWindow(settings, kSearchWindow);
  values.playlistWindow = readToolWindow(settings, kPlaylistWindow);
  values.playlistVisible = settings.readBool(kPlaylistWindow, QStringLiteral("PlaylistVisible"), true);
  return values;
}

void writeProgramSettings(Settings& settings, const ProgramSettings& values) {
  settings.writeString(kLanguage, QStringLiteral("FileName"), values.languageFileName);

  const ProgramSettings::MainWindow& main = values.mainWindow;
  settings.writeInteger(kMainWindow, QStringLiteral("State"), main.state);
  // Minimised or maximised, the window's present size is not its normal one; skipping these four
  // keys leaves the stored normal place as it was.
  if (main.state == 0) {
    settings.writeInteger(kMainWindow, QStringLiteral("Width"), main.width);
    settings.writeInteger(kMainWindow, QStringLiteral("Height"), main.height);
    settings.writeInteger(kMainWindow, QStringLiteral("Left"), main.left);
    settings.writeInteger(kMainWindow, QStringLiteral("Top"), main.top);
  }
  settings.writeInteger(kMainWindow, QStringLiteral("TreeWidth"), main.treeWidth);
  // The index becomes the number in the key, so the order of the list is the order in which
  // readColumns finds the columns.
  for (int n = 0; n < main.columns.size(); ++n) {
    settings.writeString(kMainWindow, columnKey(n, "name"), main.columns[n].field);
    settings.writeInteger(kMainWindow, columnKey(n, "sort"), main.columns[n].sort);
    settings.writeInteger(kMainWindow, columnKey(n, "width"), main.columns[n].width);
  }

  const ProgramSettings::Options& options = values.options;
  for (const BoolKey& key : kOptionKeys)
    settings.writeBool(kSettings, QLatin1String(key.key), options.*key.value);
  settings.writeString(kSettings, QStringLiteral("CDDrive"), options.cdDrive);
  settings.writeInteger(kSettings, QStringLiteral("IntPlayerPriority"), options.playerPriority);
  settings.writeInteger(kSettings, QStringLiteral("Repeat"), options.repeat);
  settings.writeString(kSettings, QStringLiteral("WinampPath"), options.winampPath);
}

// Each section gets its tool window keys first and its own keys after them.
void writeToolWindowSettings(Settings& settings, const ProgramSettings& values) {
  writeToolWindow(settings, kEditWindow, values.editWindow);
  settings.writeString(kEditWindow, QStringLiteral("Format"), values.editTemplate);
  // All ten keys are written each time: value(n) gives an empty string past the end of the list,
  // so with three templates f3 to f9 are emptied and no longer hold older ones. Templates beyond
  // the tenth are not written.
  for (int n = 0; n < ProgramSettings::kTemplateKeys; ++n)
    settings.writeString(kEditWindow, templateKey(n), values.editTemplates.value(n));
  writeToolWindow(settings, kSearchWindow, values.searchWindow);
  writeToolWindow(settings, kPlaylistWindow, values.playlistWindow);
  settings.writeBool(kPlaylistWindow, QStringLiteral("PlaylistVisible"), values.playlistVisible);
}
