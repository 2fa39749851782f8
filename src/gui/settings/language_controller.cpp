/*
 * Applies the interface language and answers the requests for help. setup fills three tables that
 * lead from menus, windows and toolbar buttons to topic numbers, and eventFilter looks them up on
 * F1 or a right click. LoadLanguage applies the texts and changes m_helpFile, which the help calls
 * read at the moment of use. The help window is made on the first request and reused after that.
 */
#include "gui/settings/language_controller.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>

#include "core/catalogue.h"
#include "core/dialogs.h"
#include "gui/core/command_registry.h"
#include "gui/core/gui_log.h"
#include "gui/settings/help_form.h"
#include "gui/settings/main_window_texts.h"
#include "settings/help_topics.h"
#include "settings/language_file.h"
#include "settings/plain_caption.h"
#include "settings/qt_translations.h"

#ifndef SONARCH_VERSION
#define SONARCH_VERSION "2.2"
#endif

// Until LoadLanguage runs, the help file is the one found for slovak.html, so help has a file to
// ask for even when no language file is chosen.
LanguageController::LanguageController(QMainWindow& window, const LanguageControls& controls,
                                       Catalogue& catalogue, CommandRegistry& commands,
                                       const ProgramPaths& paths, QObject* parent)
    : QObject(parent),
      m_form(window),
      m_frame(controls),
      m_catalogue(catalogue),
      m_commands(commands),
      m_paths(paths),
      m_helpFile(HelpFileFor(QStringLiteral("slovak.html"), paths.langFolder, paths.programFolder)) {}

// The help window is created without a parent, so no Qt parent deletes it; deleting a null pointer
// is fine when help was never opened.
LanguageController::~LanguageController() { delete m_helpForm; }

void LanguageController::setup(const QList<QWidget*>& windows) {
  MessageTexts& texts = m_catalogue.texts();
  BindMessageTexts(m_texts, texts);
  m_commands.connect(m_frame.miNapoveda, CommandRegistry::Scope::ReadsOnly, [this] { miNapovedaClick(); });
  m_commands.connect(m_frame.miAbout, CommandRegistry::Scope::ReadsOnly, [this] { miAboutClick(); });
  m_commands.setEnabled(m_frame.miNapoveda, true);
  m_commands.setEnabled(m_frame.miAbout, true);
  connectHelpTopics(windows);
}

// A topic's control name is tried as a toolbar button, then as a menu, then as one of the given
// windows. A name that fits none of them is passed over.
void LanguageController::connectHelpTopics(const QList<QWidget*>& windows) {
  for (const HelpTopic& help : HelpTopics()) {
    const QString name = QLatin1String(help.control);
    if (auto* button = m_form.findChild<QToolButton*>(name)) {
      // Two entries may name the same button: a plain topic 5 and a Ctrl topic 6 make the pair {5,
      // 6}. The half without an entry stays 0, which eventFilter reads as "no topic of its own".
      auto& topics = m_buttonTopics[button];
      (help.withCtrl ? topics.second : topics.first) = help.topic;
      button->installEventFilter(this);
    } else if (auto* menu = m_form.findChild<QMenu*>(name)) {
      m_menuTopics.insert(menu, help.topic);
      menu->installEventFilter(this);
    } else {
      // The main window's own F1 is "Obsah".
      for (QWidget* window : windows)
        if (window && window->objectName() == name) setHelpTopic(window, help.topic);
    }
  }
}

void LanguageController::setHelpTopic(QWidget* window, int topic) {
  if (!window) return;
  // A tool window shares its owner's shortcuts, so a shortcut of its own would clash with
  // the main window's F1 ("Obsah"): the window claims the key before shortcuts are matched.
  if (m_windowTopics.isEmpty()) qApp->installEventFilter(this);
  // The table is no longer empty after this, so the application's filter is installed once. A
  // second call for the same window replaces its topic.
  m_windowTopics.insert(window, topic);
}

bool LanguageController::eventFilter(QObject* watched, QEvent* event) {
  // The filter on the application sees events of objects that are not widgets as well, so the type
  // is checked before the cast below.
  if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      watched->isWidgetType()) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The table holds whole windows, so F1 in a child widget is looked up by the window around it.
    // An open menu is a window of its own and goes on to the menu table below.
    const auto window = m_windowTopics.constFind(static_cast<QWidget*>(watched)->window());
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier &&
        window != m_windowTopics.constEnd()) {
      // Accepting the override makes Qt send F1 as an ordinary key press instead of matching
      // shortcuts. That key press comes through here again and opens the help.
      if (event->type() == QEvent::ShortcutOverride)
        event->accept();
      else
        ShowHelpTopic(window.value());
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    const auto menu = m_menuTopics.constFind(watched);
    if (menu != m_menuTopics.constEnd()) {
      // The menu closes first, because an open pop-up would keep the mouse and keyboard from the
      // help window.
      static_cast<QMenu*>(watched)->close();
      ShowHelpTopic(menu.value());
      return true;
    }
  }
  // A right-button press shows the button's help and never runs its command.
  if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    const auto button = m_buttonTopics.constFind(watched);
    if (button != m_buttonTopics.constEnd()) {
      const bool ctrl = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier;
      // Ctrl falls back to the plain topic when the button has no second one: {5, 0} shows 5 with
      // or without Ctrl, while {5, 6} shows 6 with it.
      ShowHelpPopup(ctrl && button->second ? button->second : button->first);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void LanguageController::LoadLanguage() {
  const LanguageFile file(m_catalogue.LanguageFile);
  if (!file.exists()) qCWarning(lcGui) << "cannot read the language file" << m_catalogue.LanguageFile;
  // A help window that is already open keeps its page; the next request passes the new name and
  // load then reads the new file.
  m_helpFile = HelpFileFor(file.helpName(), m_paths.langFolder, m_paths.programFolder);
  m_texts.Apply(file);
  // Qt's own buttons and dialogs follow the language too, from the next one opened.
  if (const std::optional<QLocale> qtLanguage = QtLanguageOf(file))
    installQtTranslations(*QCoreApplication::instance(), *qtLanguage);
}

// Closing the help window only hides it, so the pointer stays valid and the same window is shown
// again.
void LanguageController::miNapovedaClick() {
  if (!m_helpForm) m_helpForm = new THelpForm;
  m_helpForm->ShowContents(m_helpFile);
}

void LanguageController::ShowHelpTopic(int topic) {
  if (!m_helpForm) m_helpForm = new THelpForm;
  m_helpForm->ShowTopic(m_helpFile, topic);
}

void LanguageController::ShowHelpPopup(int topic) {
  ::ShowHelpPopup(m_helpFile, topic, QCursor::pos(), &m_form);
}

void LanguageController::miAboutClick() {
  // A box of its own rather than Dialogs::showMessage: its help line is a link.
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Sonarch"), QString(), QMessageBox::Ok,
                              &m_form);
  box->setObjectName(QStringLiteral("AboutBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setTextFormat(Qt::RichText);
  // The box is rich text, so the translated texts are escaped. The three values go into one arg
  // call, which fills the places in a single pass, so a "%1" inside a translation is not replaced.
  box->setText(QStringLiteral("<b>Sonarch</b> %1<br><br>%2<br><a href=\"help\">%3</a>")
                   .arg(QStringLiteral(SONARCH_VERSION), m_catalogue.texts().MessageText(28).toHtmlEscaped(),
                        PlainCaption(m_frame.miNapoveda->text()).toHtmlEscaped()));
  // This is the name Qt gives the label inside a message box. With external links off, a click on
  // the link is reported by linkActivated instead of being opened as an address.
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    label->setOpenExternalLinks(false);
    connect(label, &QLabel::linkActivated, this, [this, box] {
      // Deletion on close is deferred to the event loop, so the box still exists while this
      // handler of its own label runs.
      box->close();
      miNapovedaClick();
    });
  }
  // open returns at once, which is why the box is on the heap and deletes itself on closing.
  box->open();
}
