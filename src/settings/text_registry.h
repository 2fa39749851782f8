#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class LanguageFile;
class MessageTexts;

// When a text is applied by LoadLanguage: later stages build texts from earlier ones
// (toolbar hints from menu captions, window captions from menu items).
enum class TextStage {
  Messages,        // s1..s37 of [Main]
  Words,           // the interface words of [Main]
  GridTitles,      // the grid's column titles, from the words
  MainWindow,      // the main window's texts, [Main]
  NamePrompt,      // TNewDbForm, [Main]
  FolderChooser,   // TAdresarForm, [Main]
  EditWindow,      // TEditForm, [Main]
  SearchWindow,    // TSearchForm, [Main]
  WaitWindow,      // TWaitForm, [Main]
  ListingWindow,   // TSaveForm, [ListSettingsWindow]
  SettingsWindow,  // TSettingsForm, [SettingsWindow]
  PlaylistWindow,  // TPlaylistForm, [Main]
};

// Every text a language file can replace, with what it sets. The message texts and the
// interface words are bound here (BindMessageTexts); each window binds its own controls
// once, in a function of its own (e.g. RegisterEditFormTexts), called when the window
// is created. Adding a window's texts is that one function and one call: the key
// itself with its Slovak text is listed in LanguageKeys().
//
// Apply() runs the bindings by stage, and within a stage in the order they were bound.
// A binding whose key the file lacks does nothing, so the text keeps its value.
class TextRegistry {
 public:
  using Setter = std::function<void(const QString&)>;
  using Getter = std::function<QString()>;

  struct Binding {
    TextStage stage;
    QString section;
    QStringList keys;  // empty for a derived text
    std::function<void(const QStringList&)> apply;
    Getter current;  // the text it sets, when it sets one text as given (for checks)
  };

  // One key sets one text; `current` reads that text back (optional).
  void bind(TextStage stage, const QString& section, const QString& key, Setter set, Getter current = {});
  // A text composed of several keys: set only when the file gives them all.
  void bindAll(TextStage stage, const QString& section, const QStringList& keys,
               std::function<void(const QStringList&)> set);
  // A text built from texts already applied, rebuilt at every load.
  void derive(TextStage stage, std::function<void()> build);

  void Apply(const LanguageFile& file) const;

  const QList<Binding>& bindings() const { return m_bindings; }
  // The "section/key" names that some binding reads.
  QStringList boundKeys() const;

 private:
  QList<Binding> m_bindings;
};

// Binds s1..s37, the interface words and the program's own texts of [Main] to `texts`,
// which must outlive the
// registry's use.
void BindMessageTexts(TextRegistry& registry, MessageTexts& texts);
