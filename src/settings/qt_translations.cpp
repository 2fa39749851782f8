#include "settings/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "settings/settings_log.h"

namespace {

// Qt 6 asks for the standard buttons' texts (Yes, No, Cancel, ...) in the context
// QPlatformTheme, but several languages still translate them only in the context
// QDialogButtonBox, where Qt 5 asked: answer the one from the other.
class ButtonTextTranslator : public QTranslator {
 public:
  ButtonTextTranslator(const QTranslator& qtTexts, QObject* parent)
      : QTranslator(parent), m_qtTexts(qtTexts) {}

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (qstrcmp(context, "QPlatformTheme") != 0) return {};
    return m_qtTexts.translate("QDialogButtonBox", sourceText, disambiguation, n);
  }
  bool isEmpty() const override { return false; }

 private:
  const QTranslator& m_qtTexts;
};

}  // namespace

bool installQtTranslations(QCoreApplication& application, const QLocale& language) {
  auto* qtTexts = new QTranslator(&application);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!qtTexts->load(language, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
      !QCoreApplication::installTranslator(qtTexts)) {
    qCWarning(lcSettings) << "no Qt translation for" << language.name() << "in" << folder;
    delete qtTexts;
    return false;
  }
  // Installed later, asked first; a text it lacks is looked up in qtTexts as usual.
  QCoreApplication::installTranslator(new ButtonTextTranslator(*qtTexts, qtTexts));
  return true;
}
