#pragma once

#include <QString>

#include "settings/text_registry.h"

class QAction;
class QLabel;
class QMenu;
class QWidget;

// Shorthands for the usual kinds of text a key sets, each with its read-back for checks.
void bindCaption(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
                 QAction* action);
void bindMenuTitle(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
                   QMenu* menu);
// A label's, button's or check box's text; a window's caption.
void bindText(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
              QWidget* widget);
void bindWindowTitle(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
                     QWidget* window);
// The control's hint (SetHint: "short|long").
void bindHint(TextRegistry& registry, TextStage stage, const QString& section, const QString& key,
              QWidget* widget);

// The program's own (Slovak) text of the control named `control`, as the language keys
// list it (LanguageKeys(); a menu there as "menu <name>"): the windows build their
// controls with it, so each replaceable text is written once. Empty for a control that no
// key sets.
QString DefaultText(const char* control);
// The program's own text of the key `key` of `section` (a caption, a hint, a dialog's
// title that no single control carries); empty for an unknown key.
QString KeyText(const QString& section, const char* key);

// A field label as the windows show them: "Interpret :".
QString labelWord(const QString& word);
// A group box title framed by blanks, as the windows show them; and the text inside.
QString framedTitle(const QString& text);
QString unframedTitle(const QString& title);

// The text shown by a label, button, check box or group box; empty for other widgets.
QString widgetText(const QWidget* widget);
void setWidgetText(QWidget* widget, const QString& text);
