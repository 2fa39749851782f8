// LoadLanguage over the real windows: every registered text follows the file, a second
// language leaves nothing of the first, missing keys keep their texts; the first-start
// rule; the help window, the F1 topics, the toolbar's right-click help and the about box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include "core/catalogue.h"
#include "gui/browse/search_form.h"
#include "gui/convert/convert_controller.h"
#include "gui/core/hints.h"
#include "gui/core/new_db_form.h"
#include "gui/core/text_bindings.h"
#include "gui/core/wait_form.h"
#include "gui/edit/edit_form.h"
#include "gui/import/adresar_form.h"
#include "gui/import/import_controller.h"
#include "gui/listing/listing_controller.h"
#include "gui/listing/save_form.h"
#include "gui/main/main_form.h"
#include "gui/playback/playlist_controller.h"
#include "gui/playback/playlist_form.h"
#include "gui/settings/help_form.h"
#include "gui/settings/language_controller.h"
#include "gui/settings/settings_form.h"
#include "settings/language_file.h"
#include "settings/language_keys.h"
#include "settings/plain_caption.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

// The macro is a string literal, so the compiler joins it with the relative part; the shipped
// language files are read from there and not changed.
const QString kShippedLang = QStringLiteral(SONARCH_TEST_DATA "/../../lang");

// A file that cannot be opened gives an empty array rather than an error, and SetUp then writes an
// empty file under that name.
QByteArray shipped(const char* name) {
  QFile file(kShippedLang + QLatin1Char('/') + QLatin1String(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps one main form over a temporary folder. SetUp places just the language and help files; each
// test calls makeForm() itself, so that it can first change the folder or the settings file, and
// then picks its way to a language: load() for a given file, LoadSettings() for the start-up rule.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"english.lng", "slovak.lng", "english.html", "slovak.html"})
      folder.writeFile(QStringLiteral("lang/") + QLatin1String(name), shipped(name));
  }

  // Leaves the form hidden and the settings unread, so the windows still show their built-in
  // texts. A test that restarts calls form.reset() first: otherwise the new form would be built
  // while the old one is still alive, as the assignment destroys the old one last.
  void makeForm() {
    form = std::make_unique<TMainForm>(folder.programPaths(), &dialogs);
    form->CreateOtherWindows();
  }

  // Takes a bare file name within lang/. The path goes straight into the catalogue, from where
  // LoadLanguage() works, so neither the settings file nor the preferences dialog has a part in
  // the switch.
  void load(const QString& langFile) {
    form->catalogue().LanguageFile = folder.path(QStringLiteral("lang/") + langFile);
    form->languages().LoadLanguage();
  }

  // The windows that shownTexts() walks. The help window is not among them. Should one of them be
  // a child of another, its texts come up twice, which does no harm because the callers just look
  // for texts and do not count them.
  QList<QWidget*> windows() const {
    const TMainForm::OtherWindows& w = form->windows();
    return {form.get(),    w.NewDbForm, w.WaitForm,     w.SearchForm,  w.EditForm,
            w.AdresarForm, w.SaveForm,  w.PlaylistForm, w.SettingsForm};
  }

  // Every text a user can meet in `window`: captions, labels, buttons, items, hints,
  // menu items; each with the name of the control that shows it.
  static QList<std::pair<QString, QString>> textsOf(QWidget* window) {
    QList<std::pair<QString, QString>> texts;
    // Empty texts are dropped here, so the callers need not skip them when they look for words of
    // a language.
    const auto add = [&texts](const QObject* control, const QString& text) {
      if (!text.isEmpty()) texts.append({control->objectName(), text});
    };
    // findChildren() goes through all levels below the window but leaves out the window itself,
    // which is why it is put in front.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
      for (const QString& text :
           {widget->windowTitle(), widget->toolTip(), widget->statusTip(), widgetText(widget)})
        add(widget, text);
      // The items of a closed combo box are data and not child widgets, so they are read through
      // the box.
      if (auto* box = qobject_cast<QComboBox*>(widget))
        for (int i = 0; i < box->count(); ++i) add(box, box->itemText(i));
      if (auto* menu = qobject_cast<QMenu*>(widget)) add(menu, menu->title());
      // Column titles live in the table's model. A table without a model has none to read, hence
      // the second condition.
      if (auto* list = qobject_cast<QTableView*>(widget); list && list->model()) {
        const QAbstractItemModel* model = list->model();
        for (int i = 0; i < model->columnCount(); ++i)
          add(list, model->headerData(i, Qt::Horizontal).toString());
      }
    }
    // Actions are no widgets and need a walk of their own. QAction::toolTip() falls back to the
    // action's text without its accelerator when no tip was set, so one action can give nearly the
    // same text twice.
    for (QAction* action : window->findChildren<QAction*>()) {
      add(action, action->text());
      add(action, action->toolTip());
    }
    return texts;
  }

  QStringList shownTexts() const {
    QStringList texts;
    for (QWidget* window : windows())
      for (const auto& [name, text] : textsOf(window)) texts << text;
    return texts;
  }

  TempDataFolder folder;
  ScriptedDialogs dialogs;
  // Declared last, so it is destroyed first: the form holds a pointer to dialogs and works on the
  // files in folder.
  std::unique_ptr<TMainForm> form;
};

// The value of each key in a shipped language file.
QHash<QString, QString> valuesOf(const char* name) {
  // The result has an entry "section/key" for each key that LanguageKeys() lists, also where the
  // file lacks it; the value is then whatever text() gives for such a key. The tests look values
  // up under the same joined name.
  const LanguageFile file(kShippedLang + QLatin1Char('/') + QLatin1String(name));
  QHash<QString, QString> values;
  for (const LanguageKey& key : LanguageKeys())
    values.insert(key.section + '/' + key.key, file.text(key.section, key.key));
  return values;
}

// Compares what each control shows now with the Slovak default in the key table, which is the text
// that stays on screen when no language file can be loaded.
TEST_F(LanguageTest, WindowsShowTheSlovakTextOfEveryKeyBeforeAnyLanguageFile) {
  makeForm();
  int checked = 0;
  for (const TextRegistry::Binding& binding : form->languages().texts().bindings()) {
    // A binding without a reader can set its text but not tell it, so there is nothing to compare.
    if (!binding.current) continue;
    // A binding may list several keys; the first one is the key whose text it is compared with.
    const LanguageKey* key = FindLanguageKey(binding.section, binding.keys.first());
    ASSERT_NE(key, nullptr) << binding.keys.first().toStdString();
    EXPECT_EQ(binding.current(), key->slovak) << key->section.toStdString() << "/" << key->key.toStdString();
    ++checked;
  }
  // The loop would also pass over an empty registry. This floor makes sure that more than 150
  // texts were really compared.
  EXPECT_GT(checked, 150);
}

// The dialogs' file types join the words of several keys; the Slovak file joins the same.
TEST_F(LanguageTest, FileTypesBeforeAnyLanguageFileAreThoseOfTheSlovakFile) {
  makeForm();
  // Reads the filters afresh at each call, so the same five texts can be taken before and after a
  // load: the open filter, the chooser's two items and the two listing types.
  const auto fileTypes = [this] {
    const QComboBox* chooser = control<QComboBox>(*form->windows().AdresarForm, "FilterCb");
    return QStringList{form->imports().openFilter(), chooser->itemText(0), chooser->itemText(1)} +
           form->listings().saveFilters();
  };
  const QStringList defaults = fileTypes();
  // Two semicolons separate the entries of a Qt file filter. The first entry covers both patterns,
  // and the next two offer songs and playlists apart. Fixing the words here first means that the
  // comparison after the load is made against known texts.
  EXPECT_EQ(
      defaults,
      (QStringList{QStringLiteral("skladby a playlisty (*.mp3 *.m3u);;skladby (*.mp3);;playlisty (*.m3u)"),
                   QStringLiteral("skladby (*.mp3)"), QStringLiteral("playlisty (*.m3u)"),
                   QStringLiteral("TXT súbor (*.txt)"), QStringLiteral("HTML súbor (*.html)")}));
  load(QStringLiteral("slovak.lng"));
  EXPECT_EQ(fileTypes(), defaults);
}

// Goes through two languages in a row. The English pass checks that each readable binding and a
// number of composed texts took the file's words; the Slovak pass then looks for English words
// left behind in the windows' texts.
TEST_F(LanguageTest, EnglishThenSlovakLeavesNoEnglishTextAnywhere) {
  makeForm();
  load(QStringLiteral("english.lng"));
  // The expected values come from the shipped file itself, so a rewording there needs no change in
  // this loop. The literals below it do have to follow such a change.
  const QHash<QString, QString> english = valuesOf("english.lng");
  for (const TextRegistry::Binding& binding : form->languages().texts().bindings()) {
    if (!binding.current) continue;
    EXPECT_EQ(binding.current(), english.value(binding.section + '/' + binding.keys.first()))
        << binding.keys.first().toStdString();
  }
  // Composed and derived texts.
  EXPECT_EQ(control<QToolButton>(*form, "bbOpenMp3Btn")->toolTip(), QStringLiteral("Add songs [ Ctrl+F2 ]"));
  // One hint covers both actions of the button, a line for each: the plain click and the click
  // with Ctrl.
  EXPECT_EQ(control<QToolButton>(*form, "bbNextBtn")->toolTip(),
            QStringLiteral("Next [ Click ]\nLast [ Ctrl + Click ]"));
  EXPECT_EQ(control<QToolButton>(*form, "bbNetriedBtn")->toolTip(), QStringLiteral("Do not sort songs"));
  EXPECT_EQ(control<QTreeWidget>(*form, "Tree")->statusTip(),
            QStringLiteral("|Tree => song filter over the databases"));
  EXPECT_EQ(control<QAction>(*form, "gmiEdit")->text(), QStringLiteral("&Edit..."));
  EXPECT_EQ(control<QAction>(*form, "tmiAdresare")->text(), QStringLiteral("Folders"));
  EXPECT_EQ(form->windows().EditForm->windowTitle(), QStringLiteral("Edit..."));
  EXPECT_EQ(control<QLabel>(*form->windows().EditForm, "LabSign1")->text(), QStringLiteral("%1 - Artist"));
  EXPECT_EQ(form->windows().SaveForm->RadioItems.first()->text(), QStringLiteral("Artists - Songs - Albums"));
  // The text still carries its %d, as the number of songs is put in later.
  EXPECT_EQ(form->windows().SaveForm->Texts.totalCount, QStringLiteral("total number of songs:  %d"));
  // Here the number is already filled in: message 3 with the count 5 gives "Songs added = 5".
  EXPECT_EQ(form->catalogue().texts().MessageText(3, 5), QStringLiteral("Songs added = 5"));
  // The titles are collected from the model and then searched, so the order of the columns does
  // not matter to the test.
  const QStringList titles = [&] {
    QStringList t;
    const QAbstractItemModel* grid = control<QTableView>(*form, "DBGridEh")->model();
    for (int i = 0; i < grid->columnCount(); ++i) t << grid->headerData(i, Qt::Horizontal).toString();
    return t;
  }();
  EXPECT_TRUE(titles.contains(QStringLiteral("Artist")) && titles.contains(QStringLiteral("Title")))
      << titles.join(',').toStdString();

  load(QStringLiteral("slovak.lng"));
  // Gathers the texts that would prove a leftover. A value that Slovak has too, either as written
  // or without its accelerator, proves nothing and is left out.
  QSet<QString> englishOnly;
  const QHash<QString, QString> slovak = valuesOf("slovak.lng");
  const QSet<QString> slovakValues(slovak.cbegin(), slovak.cend());
  for (const QString& value : english)
    if (!slovakValues.contains(value) && !slovakValues.contains(PlainCaption(value)))
      englishOnly.insert(PlainCaption(value));
  // Both sides are compared without accelerators, so a caption such as "&Edit..." cannot escape
  // notice through its ampersand.
  for (const QString& text : shownTexts()) {
    EXPECT_FALSE(englishOnly.contains(PlainCaption(text))) << text.toStdString();
    for (const QString& word : englishOnly) {
      // A short word could turn up by chance inside a Slovak one. A text of 7 characters is
      // therefore just compared whole, by the check above, while one of 8 or more is also looked
      // for inside longer texts such as composed hints.
      if (word.size() < 8) continue;
      EXPECT_FALSE(text.contains(word)) << text.toStdString() << " holds " << word.toStdString();
    }
  }
  // Even the Slovak file changes the toolbar hints: they are built from the menu captions.
  EXPECT_EQ(control<QToolButton>(*form, "bbOpenMp3Btn")->toolTip(),
            QStringLiteral("Načítaj skladby [ Ctrl+F2 ]"));
}

// Loads English first, so that a text which is kept can be told from one that falls back to the
// built-in Slovak.
TEST_F(LanguageTest, FileLackingKeysKeepsThoseTextsAndChangesTheHelp) {
  makeForm();
  load(QStringLiteral("english.lng"));
  EXPECT_TRUE(form->languages().HelpFile().endsWith(QLatin1String("lang/english.html")));
  QHash<int, QString> before;
  // Held by reference across the loads, with the saved texts filed under their position. This
  // works as long as LoadLanguage() neither adds, removes nor reorders bindings.
  const QList<TextRegistry::Binding>& bindings = form->languages().texts().bindings();
  for (int i = 0; i < bindings.size(); ++i)
    if (bindings[i].current) before.insert(i, bindings[i].current());
  // These two are saved by themselves, as the loop above covers just the bindings that have a
  // reader.
  const QString treeHint = control<QTreeWidget>(*form, "Tree")->statusTip();
  const QString openFilter = form->imports().openFilter();

  // Only the language and its help; then d4 and d5 without d6.
  folder.writeFile(QStringLiteral("lang/bare.lng"), "[Main]\nlanguage=Bare\nhelp=slovak.hlp\n");
  load(QStringLiteral("bare.lng"));
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    EXPECT_EQ(bindings[it.key()].current(), it.value());
  EXPECT_EQ(control<QTreeWidget>(*form, "Tree")->statusTip(), treeHint);
  // The file names slovak.hlp, and the program opens slovak.html in the same folder: an entry with
  // the old ending leads to the page of the same base name.
  EXPECT_TRUE(form->languages().HelpFile().endsWith(QLatin1String("lang/slovak.html")));

  folder.writeFile(QStringLiteral("lang/part.lng"), "[Main]\nd4=tunes\nd5=lists\n");
  load(QStringLiteral("part.lng"));
  // The filter for opening needs all three words. With d4 and d5 given but d6 absent it stays
  // wholly English rather than mixing languages, whereas the chooser's second item needs d5 alone
  // and becomes "lists (*.m3u)".
  EXPECT_EQ(form->imports().openFilter(), openFilter);
  EXPECT_EQ(control<QComboBox>(*form->windows().AdresarForm, "FilterCb")->itemText(1),
            QStringLiteral("lists (*.m3u)"));
  // Without a help entry the program turns to its general sonarch.html and does not keep the page
  // of the language loaded before.
  EXPECT_TRUE(form->languages().HelpFile().endsWith(QLatin1String("sonarch.html")));
}

// Plays three starts in the same folder: without a settings file and with english.lng there, then
// with english.lng removed, and last with a settings file that has a FileName key.
TEST_F(LanguageTest, FirstStartLoadsEnglishOrSaysOnceThatNoLanguageFileIsThere) {
  makeForm();
  form->LoadSettings();
  EXPECT_EQ(dialogs.count(QStringLiteral("message")), 0);
  EXPECT_EQ(control<QAction>(*form, "miKoniec")->text(), QStringLiteral("E&xit"));
  form.reset();

  QFile::remove(folder.path(QStringLiteral("lang/english.lng")));
  makeForm();
  form->LoadSettings();
  // Exactly one dialog of whatever kind may have been shown, so a repeated message would fail
  // here.
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Unable to find localization file!"));
  EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Error!"));
  // With no language file to load, the menu keeps its built-in Slovak caption.
  EXPECT_EQ(control<QAction>(*form, "miKoniec")->text(), QStringLiteral("&Koniec"));
  form.reset();

  // The scripted dialogs outlive the forms, so the message of the second start has to be cleared
  // before counting again.
  dialogs.clear();
  // english.lng is still gone, yet no message may come now: the settings file already has its
  // language entry, so this no longer counts as a first start.
  folder.writeFile(QStringLiteral("sonarch.ini"), "[Language]\nFileName=\n");
  makeForm();
  form->LoadSettings();
  EXPECT_EQ(dialogs.count(QStringLiteral("message")), 0);
  EXPECT_TRUE(form->catalogue().LanguageFile.isEmpty());
}

// Follows the ways into the help: the menu entry, F1 in a tool window, the search field and F1
// over an open menu. They share one help window, whose browser shows the topic as the fragment of
// its address.
TEST_F(LanguageTest, HelpOpensAtItsContentsAndEachWindowAtItsTopic) {
  makeForm();
  load(QStringLiteral("english.lng"));
  control<QAction>(*form, "miNapoveda")->trigger();
  // Fetched after the menu entry was triggered, since the test relies on the help window being
  // there from then on.
  THelpForm* help = form->languages().helpForm();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->Browser->source().fileName(), QStringLiteral("english.html"));
  EXPECT_GE(help->lbObsah->count(), 35);
  EXPECT_EQ(help->lbObsah->item(0)->text(), QStringLiteral("The main window"));

  // F1 in a shown tool window opens that window's topic, though the main window's F1
  // ("Obsah") is a shortcut that tool windows share.
  const TMainForm::OtherWindows& w = form->windows();
  const std::pair<QWidget*, const char*> toolTopics[] = {
      {w.EditForm, "t67"}, {w.SearchForm, "t66"}, {w.PlaylistForm, "t68"}};
  form->show();
  for (const auto& [window, topic] : toolTopics) {
    // Clears the address between rounds. Otherwise a key press that did nothing could pass with
    // the topic of an earlier round.
    help->Browser->setSource(QUrl());
    window->show();
    window->activateWindow();
    // Shortcuts and key presses depend on the active window, so the window must have become
    // active, not merely visible, before F1 is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << topic;
    // A real key press goes to the widget with the focus, so the test sends it there and falls
    // back to the window when nothing has the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key_F1);
    EXPECT_EQ(help->Browser->source().fragment(), QLatin1String(topic)) << window->objectName().toStdString();
    // Hidden again so that it cannot compete for activation with the next window.
    window->hide();
  }

  // Return in the search field runs the search, and the hit is left selected in the browser, which
  // is where the test reads it.
  help->ebHladaj->setText(QStringLiteral("MPRIS"));
  QTest::keyClick(help->ebHladaj, Qt::Key_Return);
  EXPECT_EQ(help->Browser->textCursor().selectedText(), QStringLiteral("MPRIS"));

  // A menu open at F1 leads to its topic.
  QMenu* menu = control<QMenu>(*form, "MTriedenie");
  // popup() returns at once, unlike exec(), so the test can go on and press a key in the open
  // menu.
  menu->popup(form->mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  QTest::keyClick(menu, Qt::Key_F1);
  EXPECT_EQ(help->Browser->source().fragment(), QStringLiteral("t22"));
  help->close();
}

// The right click must show help in a pop-up of its own and leave the button's action alone; a
// left click afterwards must still work as usual.
TEST_F(LanguageTest, RightClickOnAToolbarButtonShowsItsTopicWithoutRunningIt) {
  makeForm();
  load(QStringLiteral("english.lng"));
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  // The pop-up is a top-level window and is looked up by its object name. A hidden one does not
  // count, so a null result means that nothing is on screen, whether or not the object still
  // exists.
  const auto shownPopup = [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QLatin1String("HelpPopup") && top->isVisible()) return top;
    return static_cast<QWidget*>(nullptr);
  };
  const auto popupText = [](QWidget* popup) {
    return popup->findChild<QTextBrowser*>(QStringLiteral("HelpPopupText"))->toPlainText();
  };
  QToolButton* edit = control<QToolButton>(*form, "bbEditBtn");
  QTest::mouseClick(edit, Qt::RightButton);
  QWidget* popup = shownPopup();
  ASSERT_NE(popup, nullptr);
  const QString shown = popupText(popup);
  EXPECT_TRUE(shown.startsWith(QLatin1String("Edit"))) << shown.toStdString();
  // The text must stop at the end of the button's own topic and not run on into another one.
  EXPECT_FALSE(shown.contains(QLatin1String("Search"))) << shown.toStdString();
  // Proves that the click did not open the edit window.
  EXPECT_FALSE(form->windows().EditForm->isVisible());

  // A click outside the pop-up closes it, and so does Esc; the program goes on working.
  QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_EQ(shownPopup(), nullptr);
  // Ctrl picks the topic of the button's second action: its hint gives "Next" for a click and
  // "Last" for Ctrl with a click, so the pop-up has to begin with "Last".
  QTest::mouseClick(control<QToolButton>(*form, "bbNextBtn"), Qt::RightButton, Qt::ControlModifier);
  popup = shownPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popupText(popup).startsWith(QLatin1String("Last"))) << popupText(popup).toStdString();
  // Esc goes to the pop-up's focused child if there is one, as it would from the keyboard.
  QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
  EXPECT_EQ(shownPopup(), nullptr);
  QTest::mouseClick(control<QToolButton>(*form, "bbPlaylistBtn"), Qt::LeftButton);
  EXPECT_TRUE(form->windows().PlaylistForm->isVisible());
}

// The box is looked up after trigger() has returned, so the test depends on the about box being
// opened without waiting for its answer.
TEST_F(LanguageTest, AboutBoxShowsVersionAndLeadsToTheHelp) {
  makeForm();
  load(QStringLiteral("english.lng"));
  control<QAction>(*form, "miAbout")->trigger();
  auto* box = form->findChild<QMessageBox*>(QStringLiteral("AboutBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Sonarch"));
  EXPECT_EQ(box->icon(), QMessageBox::Information);
  EXPECT_TRUE(box->text().contains(QLatin1String("2.2"))) << box->text().toStdString();
  EXPECT_TRUE(box->text().contains(QLatin1String("See the help for details")));
  // This is the object name that QMessageBox itself gives to the label with its text.
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  // Emitting the signal stands for a click on the link, and spares the test from finding the
  // link's place within the text.
  emit label->linkActivated(QStringLiteral("help"));
  ASSERT_NE(form->languages().helpForm(), nullptr);
  EXPECT_TRUE(form->languages().helpForm()->isVisible());
  form->languages().helpForm()->close();
}

// A Slovak text: one with Slovak letters, or a text of slovak.lng that English does not
// share (whole, or a longer one within a text).
class SlovakTexts {
 public:
  SlovakTexts() {
    const QHash<QString, QString> english = valuesOf("english.lng");
    // Compared without their accelerators: the languages mark different letters of a word
    // that both spell alike ("Al&bum", "A&lbum").
    QSet<QString> englishValues;
    for (const QString& value : english) englishValues.insert(PlainCaption(value));
    for (const QString& value : valuesOf("slovak.lng"))
      if (!value.isEmpty() && !englishValues.contains(PlainCaption(value)))
        m_only.insert(PlainCaption(value));
  }

  // Decides in order of cost: a single Slovak letter is enough, then the whole text or its short
  // hint is looked up, and last the longer texts are searched for within it. An accentless Slovak
  // text under 8 characters is thus recognised when it stands alone, but not inside a longer one.
  bool holds(const QString& shown) const {
    // Static, so the expression is compiled once for the many texts of a walk.
    static const QRegularExpression letters(QString::fromUtf8("[áäčďéíĺľňóôŕšťúýžÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ]"));
    const QString text = PlainCaption(shown);
    if (text.contains(letters) || m_only.contains(text) || m_only.contains(ShortHint(text))) return true;
    for (const QString& value : m_only)
      if (value.size() >= 8 && text.contains(value)) return true;
    return false;
  }

 private:
  // Filled by the constructor and not changed later. The texts are stored without accelerators, so
  // holds() must strip them from a shown text too before looking it up.
  QSet<QString> m_only;
};

// Slovak is loaded first on purpose: a text that the English load fails to reach then stays Slovak
// and is found by the walk.
TEST_F(LanguageTest, SlovakThenEnglishLeavesNoSlovakInAnyWindow) {
  makeForm();
  load(QStringLiteral("slovak.lng"));
  load(QStringLiteral("english.lng"));
  const TMainForm::OtherWindows& w = form->windows();
  // Texts that keep their Slovak under every language, as the program was designed: the
  // tree's "Kopíruj na disk" (the copy windows, WaitProgrForm and cielAdrForm, keep
  // theirs too and are not walked here).
  const QStringList slovakByDesign{QStringLiteral("tmnKopNaDisk")};
  // The names go into the failure message, to tell which window shows the text.
  const std::pair<const char*, QWidget*> walked[] = {
      {"main window", form.get()},     {"name prompt", w.NewDbForm},        {"wait window", w.WaitForm},
      {"search window", w.SearchForm}, {"edit window", w.EditForm},         {"folder chooser", w.AdresarForm},
      {"listing window", w.SaveForm},  {"playlist window", w.PlaylistForm}, {"preferences", w.SettingsForm},
  };
  const SlovakTexts slovak;
  QStringList keptSlovak;
  for (const auto& [window, widget] : walked) {
    if (!widget) continue;
    for (const auto& [name, text] : textsOf(widget)) {
      if (slovakByDesign.contains(name)) {
        // An exempt control is noted when it does hold Slovak, instead of being passed over in
        // silence. It can be noted for both its text and its tip, hence the duplicates removed
        // after the walk.
        if (slovak.holds(text)) keptSlovak << name;
        continue;
      }
      EXPECT_FALSE(slovak.holds(text))
          << window << ": " << name.toStdString() << " shows " << text.toStdString();
    }
  }
  // The walk reached the menus, and would have told a Slovak text.
  keptSlovak.removeDuplicates();
  // Fails in two cases: when the exempt item was not met or not recognised as Slovak, which would
  // make the whole walk worthless, and when it has come to be translated, so that the exemption is
  // out of date.
  EXPECT_EQ(keptSlovak, slovakByDesign);

  // Texts the windows hand to dialogs and status lines rather than show.
  TPlaylistForm* playlist = w.PlaylistForm;
  EXPECT_EQ(playlist->windowTitle(), QStringLiteral("Show playlist player"));
  EXPECT_EQ(playlist->FirstBtn->toolTip(), QStringLiteral("First"));
  EXPECT_EQ(playlist->cbOpakovanie->toolTip(),
            QStringLiteral("Do not repeat playlist\nRepeat one song\nRepeat playlist"));
  EXPECT_EQ(form->playlists().playlistsWord(), QStringLiteral("playlists"));
  EXPECT_EQ(form->converts().texts().FirstVersionTitle, QStringLiteral("Choose a v1.x database"));
  EXPECT_EQ(form->converts().texts().SecondVersionTitle, QStringLiteral("Choose a v2.x database"));
  EXPECT_EQ(form->converts().texts().DatabaseFilterWord, QStringLiteral("MP3 database"));
  // These two are tested just for the absence of Slovak, so their English wording can change
  // freely.
  EXPECT_FALSE(slovak.holds(form->converts().texts().SecondVersionPanel));
  EXPECT_FALSE(slovak.holds(form->converts().texts().SecondVersionNeedsDatabase));
}

TEST_F(LanguageTest, PlaylistDialogsAndReportsSpeakTheLanguage) {
  makeForm();
  load(QStringLiteral("english.lng"));
  // An empty list is the answer of a user who picks nothing. The dialog is still recorded, and its
  // title and filter are all that matters here.
  dialogs.answerOpenFiles({});
  form->playlists().LoadBtnClick();
  ASSERT_EQ(dialogs.count(QStringLiteral("open")), 1);
  const ScriptedDialogs::Shown& open = dialogs.shown().back();
  EXPECT_EQ(open.text, QStringLiteral("Load playlist"));  // the title
  EXPECT_TRUE(open.caption.startsWith(QLatin1String("playlists ("))) << open.caption.toStdString();

  // The program's own reports speak the language too.
  const QString missing = folder.path(QStringLiteral("missing.m3u"));
  // Passes the path directly, so no open dialog is involved and the one message counted comes from
  // the unreadable file.
  form->playlists().LoadPlaylistFiles({missing});
  ASSERT_EQ(dialogs.count(QStringLiteral("message")), 1);
  const ScriptedDialogs::Shown& error = dialogs.shown().back();
  EXPECT_EQ(error.caption, QStringLiteral("Error!"));
  // Compares the part up to the line break; the reason that follows it is left open.
  EXPECT_TRUE(error.text.startsWith(QStringLiteral("The playlist %1 could not be read:\n").arg(missing)))
      << error.text.toStdString();
}

// Qt's own buttons follow every LoadLanguage, not only the language at start.
TEST_F(LanguageTest, QtsOwnButtonsFollowALanguageSwitchedWhileRunning) {
  makeForm();
  // Builds a new box at each call, because the button takes its text from the translation in force
  // when it is made. The ampersand is removed since styles differ in whether they give the button
  // an accelerator.
  const auto cancelText = [] {
    QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
  };
  load(QStringLiteral("slovak.lng"));
  EXPECT_EQ(cancelText(), QString::fromUtf8("Zrušiť"));
  load(QStringLiteral("english.lng"));
  EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
  // An old language file names no locale: its language name is enough.
  folder.writeFile(QStringLiteral("lang/deutsch.lng"), "[Main]\nlanguage=Deutsch\n");
  load(QStringLiteral("deutsch.lng"));
  EXPECT_EQ(cancelText(), QStringLiteral("Abbrechen"));
  // A file that says nothing of its language leaves Qt's texts as they are.
  folder.writeFile(QStringLiteral("lang/bare.lng"), "[Main]\nsClose=Shut\n");
  load(QStringLiteral("bare.lng"));
  // The text stays German, that of the file loaded before, and does not go back to English.
  EXPECT_EQ(cancelText(), QStringLiteral("Abbrechen"));
  load(QStringLiteral("slovak.lng"));
  EXPECT_EQ(cancelText(), QString::fromUtf8("Zrušiť"));
  // One translator serves every switch.
  EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).size(), 1);
  // The translator hangs on the application and not on this form, so English is put back for the
  // tests that run later in the same process.
  load(QStringLiteral("english.lng"));
}

}  // namespace
