/*
 * Collects what a language file may replace as a flat list of bindings, and runs them when a file
 * is applied. All three ways of binding end in one form, a list of keys and a function taking
 * their texts, so Apply treats them alike. BindMessageTexts fills in the bindings that belong to
 * no window.
 */
#include "settings/text_registry.h"

#include <algorithm>

#include "settings/language_file.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"
#include "settings/program_texts.h"
#include "settings/settings_log.h"

void TextRegistry::bind(TextStage stage, const QString& section, const QString& key, Setter set,
                        Getter current) {
  // An unlisted key is only reported; the binding is still made and works if the file has the key.
  if (!FindLanguageKey(section, key))
    qCWarning(lcSettings) << "text bound to an unlisted key" << section << key;
  // Apply passes one text for each key, so the list has exactly one element here and first() is
  // valid.
  m_bindings.append(
      {stage, section, {key}, [set](const QStringList& values) { set(values.first()); }, current});
}

void TextRegistry::bindAll(TextStage stage, const QString& section, const QStringList& keys,
                           std::function<void(const QStringList&)> set) {
  for (const QString& key : keys)
    if (!FindLanguageKey(section, key))
      qCWarning(lcSettings) << "text bound to an unlisted key" << section << key;
  m_bindings.append({stage, section, keys, set, {}});
}

void TextRegistry::derive(TextStage stage, std::function<void()> build) {
  // With no keys nothing can be lacking, so Apply runs build at every load.
  m_bindings.append({stage, QString(), {}, [build](const QStringList&) { build(); }, {}});
}

void TextRegistry::Apply(const LanguageFile& file) const {
  QList<const Binding*> order;
  for (const Binding& binding : m_bindings) order.append(&binding);
  // The sort must be stable to keep the order of binding within a stage. Pointers are sorted, so
  // m_bindings itself stays as it was bound.
  std::stable_sort(order.begin(), order.end(),
                   [](const Binding* a, const Binding* b) { return int(a->stage) < int(b->stage); });
  for (const Binding* binding : order) {
    QStringList values;
    bool complete = true;
    for (const QString& key : binding->keys) {
      if (!file.has(binding->section, key)) {
        complete = false;
        break;
      }
      values.append(file.text(binding->section, key));
    }
    if (complete) binding->apply(values);
  }
}

QStringList TextRegistry::boundKeys() const {
  QStringList keys;
  for (const Binding& binding : m_bindings)
    for (const QString& key : binding.keys) keys.append(binding.section + QLatin1Char('/') + key);
  return keys;
}

void BindMessageTexts(TextRegistry& registry, MessageTexts& texts) {
  MessageTexts* target = &texts;
  for (int n = 1; n <= kMessageTextCount; ++n)
    registry.bind(
        TextStage::Messages, kMainSection, QStringLiteral("s%1").arg(n),
        [target, n](const QString& text) { target->setMessageText(n, text); },
        [target, n] { return target->MessageText(n); });
  for (const InterfaceWordKey& word : InterfaceWordKeys()) {
    QString TInterfaceWords::*member = word.member;
    registry.bind(
        TextStage::Words, kMainSection, QLatin1String(word.key),
        [target, member](const QString& text) { target->InterfaceWords().*member = text; },
        [target, member] { return target->InterfaceWords().*member; });
  }
  for (const ProgramTextKey& own : ProgramTextKeys()) {
    // The lambdas keep this pointer, not a copy of the characters, so the key's text must live as
    // long as the registry.
    const char* key = own.key;
    registry.bind(
        TextStage::Messages, kMainSection, QLatin1String(key),
        [target, key](const QString& text) { target->setOwnText(QLatin1String(key), text); },
        [target, key] { return target->OwnText(key); });
  }
}
