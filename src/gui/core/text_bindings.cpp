/*
 * Ties texts of actions, menus and widgets to language keys. Each bind function hands the registry
 * a pair of lambdas, one that sets the text and one that reads it back, under a stage, section and
 * key. The lookups of default texts go the other way, from a control's name or a key to the Slovak
 * text in the language key table.
 */
#include "gui/core/text_bindings.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>

#include "gui/core/hints.h"
#include "settings/language_keys.h"

void bindCaption(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
                 QAction* action) {
  // The lambdas hold the bare pointer, here and in the other bind functions, so the target must
  // live as long as the registry may call them.
  registry.bind(
      stage, section, key, [action](const QString& text) { action->setText(text); },
      [action] { return action->text(); });
}

void bindMenuTitle(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
                   QMenu* menu) {
  registry.bind(
      stage, section, key, [menu](const QString& text) { menu->setTitle(text); },
      [menu] { return menu->title(); });
}

void bindText(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
              QWidget* widget) {
  registry.bind(
      stage, section, key, [widget](const QString& text) { setWidgetText(widget, text); },
      [widget] { return widgetText(widget); });
}

void bindWindowTitle(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
                     QWidget* window) {
  registry.bind(
      stage, section, key, [window](const QString& text) { window->setWindowTitle(text); },
      [window] { return window->windowTitle(); });
}

void bindHint(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
              QWidget* widget) {
  registry.bind(
      stage, section, key, [widget](const QString& text) { SetHint(widget, text); },
      [widget] { return Hint(widget); });
}

QString DefaultText(const char* control) {
  // Built from the key table on the first call and kept, so later calls cost one hash lookup.
  static const QHash<QString, QString> byControl = [] {
    QHash<QString, QString> texts;
    for (const LanguageKey& key : LanguageKeys()) {
      QString name = key.sets;
      // Drops the five characters of "menu ", so a menu is found by its bare name. Where several
      // keys set the same control, the last one in the table wins.
      if (name.startsWith(QLatin1String("menu "))) name = name.mid(5);
      texts.insert(name, key.slovak);
    }
    return texts;
  }();
  return byControl.value(QLatin1String(control));
}

QString KeyText(const QString& section, const char* key) {
  const LanguageKey* known = FindLanguageKey(section, QLatin1String(key));
  return known ? known->slovak : QString();
}

QString labelWord(const QString& word) { return word + QStringLiteral(" :"); }

QString framedTitle(const QString& text) { return QLatin1Char(' ') + text + QLatin1Char(' '); }

// Undoes framedTitle(), but it also strips any blanks the text itself had at its ends.
QString unframedTitle(const QString& title) { return title.trimmed(); }

QString widgetText(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  // QAbstractButton covers push buttons, check boxes and radio buttons alike. The kinds tested
  // here must match those in setWidgetText(), or a text that was set could not be read back.
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  return {};
}

void setWidgetText(QWidget* widget, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(text);
  else if (auto* group = qobject_cast<QGroupBox*>(widget))
    group->setTitle(text);
}
