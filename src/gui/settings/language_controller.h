#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <utility>

#include "core/program_paths.h"
#include "settings/text_registry.h"

class Catalogue;
class CommandRegistry;
class QWidget;
class THelpForm;
class QAction;
class QMainWindow;

// The main window's help commands.
struct LanguageControls {
  QAction* miNapoveda = nullptr;
  QAction* miAbout = nullptr;
};

// The language and the help: LoadLanguage applies a language file (Catalogue::LanguageFile)
// to every registered text, the help menu's "Obsah" and "O programe...", F1 in each
// window, and the toolbar's right-click help. Created by the main window, which owns it.
//
// A window's texts are registered once, after the window exists, by its own function
// (RegisterEditFormTexts, …) in its folder, which the main window calls after setup(); a
// window that carries its own F1 topic is among the windows given to setup(), or calls
// setHelpTopic(window, topic).
class LanguageController : public QObject {
  Q_OBJECT

 public:
  LanguageController(QMainWindow& window, const LanguageControls& controls, Catalogue& catalogue,
                     CommandRegistry& commands, const ProgramPaths& paths, QObject* parent = nullptr);
  ~LanguageController() override;

  // Registers the message texts, connects the help commands and the F1 topics of
  // `windows` (each found by its objectName in the help topics). The main window and the
  // other windows register their own texts in texts() afterwards.
  void setup(const QList<QWidget*>& windows);

  // Applies the file named by Catalogue::LanguageFile, which the caller made sure exists
  // (the settings loader at start-up, through SettingsController::languageFileFound).
  void LoadLanguage();

  // The help file of the current language.
  const QString& HelpFile() const { return m_helpFile; }
  void miNapovedaClick();
  void miAboutClick();
  void ShowHelpTopic(int topic);
  // The toolbar's right-click help: the topic's section in a small window.
  void ShowHelpPopup(int topic);
  // F1 in `window` (and its children) shows topic `topic`.
  void setHelpTopic(QWidget* window, int topic);

  TextRegistry& texts() { return m_texts; }
  THelpForm* helpForm() const { return m_helpForm; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void connectHelpTopics(const QList<QWidget*>& windows);

  QMainWindow& m_form;
  const LanguageControls m_frame;
  Catalogue& m_catalogue;
  CommandRegistry& m_commands;
  ProgramPaths m_paths;
  TextRegistry m_texts;
  QString m_helpFile;
  THelpForm* m_helpForm = nullptr;
  QHash<QObject*, int> m_menuTopics;                    // menus: F1 while open
  QHash<const QWidget*, int> m_windowTopics;            // windows: F1 anywhere in them
  QHash<QObject*, std::pair<int, int>> m_buttonTopics;  // toolbar buttons: right click (plain, with Ctrl)
};
