// LoadLanguage over the real windows: every registered text follows the file, a second
// language leaves nothing of the first, missing keys keep their texts; the first-start
// rule; the help window, the F1 topics, the toolbar's right-click help and the about box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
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
#include <QSet>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include "core/catalogue.h"
#include "gui/browse/search_form.h"
#include "gui/core/main_form.h"
#include "gui/core/new_db_form.h"
#include "gui/core/unbuilt_window.h"
#include "gui/edit/edit_form.h"
#include "gui/import/adresar_form.h"
#include "gui/import/import_controller.h"
#include "gui/import/wait_form.h"
#include "gui/listing/save_form.h"
#include "gui/playback/playlist_form.h"
#include "gui/settings/help_form.h"
#include "gui/settings/language_controller.h"
#include "gui/settings/settings_form.h"
#include "gui/settings/text_bindings.h"
#include "settings/language_file.h"
#include "settings/language_keys.h"
#include "settings/plain_caption.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

const QString kShippedLang = QStringLiteral(SONARCH_TEST_DATA "/../../lang");

QByteArray shipped(const char* name) {
  QFile file(kShippedLang + QLatin1Char('/') + QLatin1String(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"english.lng", "slovak.lng", "english.html", "slovak.html"})
      folder.writeFile(QStringLiteral("lang/") + QLatin1String(name), shipped(name));
  }

  void makeForm() {
    form = std::make_unique<TMainForm>(folder.programPaths(), &dialogs);
    form->CreateOtherWindows();
  }

  void load(const QString& langFile) {
    form->catalogue().LanguageFile = folder.path(QStringLiteral("lang/") + langFile);
    form->languages().LoadLanguage();
  }

  QList<QWidget*> windows() const {
    const TMainForm::OtherWindows& w = form->windows();
    return {form.get(),    w.NewDbForm, w.WaitForm,     w.SearchForm,  w.EditForm,
            w.AdresarForm, w.SaveForm,  w.PlaylistForm, w.SettingsForm};
  }

  // Every text a user can meet in the windows: captions, labels, buttons, items, hints,
  // menu items, column titles.
  QStringList shownTexts() const {
    QStringList texts;
    for (QWidget* window : windows()) {
      QList<QWidget*> widgets = window->findChildren<QWidget*>();
      widgets.prepend(window);
      for (QWidget* widget : widgets) {
        texts << widget->windowTitle() << widget->toolTip() << widget->statusTip() << widgetText(widget);
        if (auto* box = qobject_cast<QComboBox*>(widget))
          for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        if (auto* menu = qobject_cast<QMenu*>(widget)) texts << menu->title();
      }
      for (QAction* action : window->findChildren<QAction*>()) texts << action->text() << action->toolTip();
    }
    const QAbstractItemModel* grid = control<QTableView>(*form, "DBGridEh")->model();
    for (int i = 0; i < grid->columnCount(); ++i) texts << grid->headerData(i, Qt::Horizontal).toString();
    texts.removeAll(QString());
    return texts;
  }

  TempDataFolder folder;
  ScriptedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
};

// The value of each key in a shipped language file.
QHash<QString, QString> valuesOf(const char* name) {
  const LanguageFile file(kShippedLang + QLatin1Char('/') + QLatin1String(name));
  QHash<QString, QString> values;
  for (const LanguageKey& key : LanguageKeys())
    values.insert(key.section + '/' + key.key, file.text(key.section, key.key));
  return values;
}

TEST_F(LanguageTest, WindowsShowTheSlovakTextOfEveryKeyBeforeAnyLanguageFile) {
  makeForm();
  int checked = 0;
  for (const TextRegistry::Binding& binding : form->languages().texts().bindings()) {
    if (!binding.current) continue;
    const LanguageKey* key = FindLanguageKey(binding.section, binding.keys.first());
    ASSERT_NE(key, nullptr) << binding.keys.first().toStdString();
    EXPECT_EQ(binding.current(), key->slovak) << key->section.toStdString() << "/" << key->key.toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 150);
}

TEST_F(LanguageTest, EnglishThenSlovakLeavesNoEnglishTextAnywhere) {
  makeForm();
  load(QStringLiteral("english.lng"));
  const QHash<QString, QString> english = valuesOf("english.lng");
  for (const TextRegistry::Binding& binding : form->languages().texts().bindings()) {
    if (!binding.current) continue;
    EXPECT_EQ(binding.current(), english.value(binding.section + '/' + binding.keys.first()))
        << binding.keys.first().toStdString();
  }
  // Composed and derived texts.
  EXPECT_EQ(control<QToolButton>(*form, "bbOpenMp3Btn")->toolTip(), QStringLiteral("Add songs [ Ctrl+F2 ]"));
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
  EXPECT_EQ(form->windows().SaveForm->Texts.totalCount, QStringLiteral("total number of songs:  %d"));
  EXPECT_EQ(form->catalogue().texts().MessageText(3, 5), QStringLiteral("Songs added = 5"));
  const QStringList titles = [&] {
    QStringList t;
    const QAbstractItemModel* grid = control<QTableView>(*form, "DBGridEh")->model();
    for (int i = 0; i < grid->columnCount(); ++i) t << grid->headerData(i, Qt::Horizontal).toString();
    return t;
  }();
  EXPECT_TRUE(titles.contains(QStringLiteral("Artist")) && titles.contains(QStringLiteral("Title")))
      << titles.join(',').toStdString();

  load(QStringLiteral("slovak.lng"));
  QSet<QString> englishOnly;
  const QHash<QString, QString> slovak = valuesOf("slovak.lng");
  const QSet<QString> slovakValues(slovak.cbegin(), slovak.cend());
  for (const QString& value : english)
    if (!slovakValues.contains(value) && !slovakValues.contains(PlainCaption(value)))
      englishOnly.insert(PlainCaption(value));
  for (const QString& text : shownTexts()) {
    EXPECT_FALSE(englishOnly.contains(PlainCaption(text))) << text.toStdString();
    for (const QString& word : englishOnly) {
      if (word.size() < 8) continue;
      EXPECT_FALSE(text.contains(word)) << text.toStdString() << " holds " << word.toStdString();
    }
  }
  // Even the Slovak file changes the toolbar hints: they are built from the menu captions.
  EXPECT_EQ(control<QToolButton>(*form, "bbOpenMp3Btn")->toolTip(),
            QStringLiteral("Načítaj skladby [ Ctrl+F2 ]"));
}

TEST_F(LanguageTest, FileLackingKeysKeepsThoseTextsAndChangesTheHelp) {
  makeForm();
  load(QStringLiteral("english.lng"));
  EXPECT_TRUE(form->languages().HelpFile().endsWith(QLatin1String("lang/english.html")));
  QHash<int, QString> before;
  const QList<TextRegistry::Binding>& bindings = form->languages().texts().bindings();
  for (int i = 0; i < bindings.size(); ++i)
    if (bindings[i].current) before.insert(i, bindings[i].current());
  const QString treeHint = control<QTreeWidget>(*form, "Tree")->statusTip();
  const QString openFilter = form->imports().OpenFilter;

  // Only the language and its help; then d4 and d5 without d6.
  folder.writeFile(QStringLiteral("lang/bare.lng"), "[Main]\nlanguage=Bare\nhelp=slovak.hlp\n");
  load(QStringLiteral("bare.lng"));
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    EXPECT_EQ(bindings[it.key()].current(), it.value());
  EXPECT_EQ(control<QTreeWidget>(*form, "Tree")->statusTip(), treeHint);
  EXPECT_TRUE(form->languages().HelpFile().endsWith(QLatin1String("lang/slovak.html")));

  folder.writeFile(QStringLiteral("lang/part.lng"), "[Main]\nd4=tunes\nd5=lists\n");
  load(QStringLiteral("part.lng"));
  EXPECT_EQ(form->imports().OpenFilter, openFilter);
  EXPECT_EQ(control<QComboBox>(*form->windows().AdresarForm, "FilterCb")->itemText(1),
            QStringLiteral("lists (*.m3u)"));
  EXPECT_TRUE(form->languages().HelpFile().endsWith(QLatin1String("sonarch.html")));
}

TEST_F(LanguageTest, FirstStartLoadsEnglishOrSaysOnceThatNoLanguageFileIsThere) {
  makeForm();
  form->LoadSettings();
  EXPECT_EQ(dialogs.count(QStringLiteral("message")), 0);
  EXPECT_EQ(control<QAction>(*form, "miKoniec")->text(), QStringLiteral("E&xit"));
  form.reset();

  QFile::remove(folder.path(QStringLiteral("lang/english.lng")));
  makeForm();
  form->LoadSettings();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Unable to find localization file!"));
  EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Error!"));
  EXPECT_EQ(control<QAction>(*form, "miKoniec")->text(), QStringLiteral("Koniec"));
  form.reset();

  dialogs.clear();
  folder.writeFile(QStringLiteral("sonarch.ini"), "[Language]\nFileName=\n");
  makeForm();
  form->LoadSettings();
  EXPECT_EQ(dialogs.count(QStringLiteral("message")), 0);
  EXPECT_TRUE(form->catalogue().LanguageFile.isEmpty());
}

TEST_F(LanguageTest, HelpOpensAtItsContentsAndEachWindowAtItsTopic) {
  makeForm();
  load(QStringLiteral("english.lng"));
  control<QAction>(*form, "miNapoveda")->trigger();
  THelpForm* help = form->languages().helpForm();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->Browser->source().fileName(), QStringLiteral("english.html"));
  EXPECT_GE(help->lbObsah->count(), 35);
  EXPECT_EQ(help->lbObsah->item(0)->text(), QStringLiteral("The main window"));

  QShortcut* f1 = form->windows().EditForm->findChild<QShortcut*>();
  ASSERT_NE(f1, nullptr);
  EXPECT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
  emit f1->activated();
  EXPECT_EQ(help->Browser->source().fragment(), QStringLiteral("t67"));

  help->ebHladaj->setText(QStringLiteral("MPRIS"));
  QTest::keyClick(help->ebHladaj, Qt::Key_Return);
  EXPECT_EQ(help->Browser->textCursor().selectedText(), QStringLiteral("MPRIS"));

  // A menu open at F1 leads to its topic.
  QMenu* menu = control<QMenu>(*form, "MTriedenie");
  QTest::keyClick(menu, Qt::Key_F1);
  EXPECT_EQ(help->Browser->source().fragment(), QStringLiteral("t22"));
  help->close();
}

TEST_F(LanguageTest, RightClickOnAToolbarButtonShowsItsTopicWithoutRunningIt) {
  makeForm();
  load(QStringLiteral("english.lng"));
  QToolButton* edit = control<QToolButton>(*form, "bbEditBtn");
  QTest::mouseClick(edit, Qt::RightButton);
  QWidget* popup = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("HelpPopup") && top->isVisible()) popup = top;
  ASSERT_NE(popup, nullptr);
  const QString shown = static_cast<QTextBrowser*>(popup)->toPlainText();
  EXPECT_TRUE(shown.startsWith(QLatin1String("Edit"))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QLatin1String("Search"))) << shown.toStdString();
  EXPECT_FALSE(form->windows().EditForm->isVisible());
  popup->close();

  QTest::mouseClick(control<QToolButton>(*form, "bbNextBtn"), Qt::RightButton, Qt::ControlModifier);
  bool last = false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() != QLatin1String("HelpPopup") || !top->isVisible()) continue;
    last = static_cast<QTextBrowser*>(top)->toPlainText().startsWith(QLatin1String("Last"));
    top->close();
  }
  EXPECT_TRUE(last);
}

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
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  emit label->linkActivated(QStringLiteral("help"));
  ASSERT_NE(form->languages().helpForm(), nullptr);
  EXPECT_TRUE(form->languages().helpForm()->isVisible());
  form->languages().helpForm()->close();
}

}  // namespace
