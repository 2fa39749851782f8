/*
 * Connects the listing window, the working texts of a listing and the save dialog's words to their
 * language-file keys. Much of the mapping goes by position in local arrays, so reordering one of
 * them moves texts to other keys. The bindings keep bare pointers to the form, the controller and
 * the texts, which must exist whenever the registry calls them.
 */
#include "gui/listing/listing_window_texts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "gui/core/text_bindings.h"
#include "gui/listing/listing_controller.h"
#include "gui/listing/save_form.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

void RegisterSaveFormTexts(TextRegistry& registry, TSaveForm& form, ListingController& listing,
                           const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::ListingWindow;
  const QString& section = kListSettingsSection;
  TSaveForm* w = &form;
  ListingController* l = &listing;
  const MessageTexts* t = &texts;
  registry.derive(stage, [w, t] {
    const TInterfaceWords& words = t->InterfaceWords();
    // setWords also refills the order boxes and rewrites the captions of the ready-made
    // arrangements, so those need no keys here.
    w->setWords({words.sArtists, words.sAlbums, words.sSongs});
    w->ZrusBtn->setText(words.sClose);
  });
  bindWindowTitle(registry, stage, section, QStringLiteral("sw1"), w);
  bindText(registry, stage, section, QStringLiteral("sw6"), w->SaveBtn);
  // Position decides the key: s1 is waitText, s2 is groupLength, and so on up to s6, totalLength.
  QString ListingTexts::*const working[] = {&ListingTexts::waitText,  &ListingTexts::groupLength,
                                            &ListingTexts::groupSize, &ListingTexts::totalCount,
                                            &ListingTexts::totalSize, &ListingTexts::totalLength};
  for (int n = 1; n <= 6; ++n) {
    // The lambdas outlive this function, so they capture the member pointer by value and not the
    // local array.
    QString ListingTexts::*member = working[n - 1];
    registry.bind(
        stage, section, QStringLiteral("s%1").arg(n),
        [w, member](const QString& text) { w->Texts.*member = text; },
        [w, member] { return w->Texts.*member; });
  }
  for (const auto& [key, box] :
       {std::pair{"sw3", w->gbUsporiadanie}, {"sw4", w->RadioGr}, {"sw5", w->gbNastavenia}}) {
    // box is a structured binding, which a lambda cannot portably capture before C++20, hence the
    // plain copy.
    QGroupBox* group = box;
    registry.bind(
        stage, section, QLatin1String(key),
        [group](const QString& text) { group->setTitle(framedTitle(text)); },
        [group] { return unframedTitle(group->title()); });
  }
  // The last radio button is the custom arrangement, whose caption is a text of its own and not
  // built from the words.
  bindText(registry, stage, section, QStringLiteral("sw2"), w->RadioItems.last());
  // The order follows the keys c1 to c12 and not the window: cbSklPodlaTrk is third on screen but
  // has c12.
  const QList<QCheckBox*> boxes{w->cbCisloSkl, w->cbSklPodlaAbc, w->cbVelkSub, w->cbDlzkaSkl,
                                w->cbKapSekc,  w->cbCasSekc,     w->cbPocSkl,  w->cbCelkKap,
                                w->cbCelkCas,  w->cbWrap,        w->cbPrezri,  w->cbSklPodlaTrk};
  for (int i = 0; i < boxes.size(); ++i)
    bindText(registry, stage, section, QStringLiteral("c%1").arg(i + 1), boxes[i]);
  registry.bind(
      stage, section, QStringLiteral("sw7"), [l](const QString& text) { l->setSaveTitle(text); },
      [l] { return l->saveTitle(); });
  registry.bindAll(stage, section, {QStringLiteral("sw8"), QStringLiteral("sw9")},
                   [l](const QStringList& v) { l->setSaveFilters(SaveFileTypes(v[0], v[1])); });
}

// The positions matter: SaveBtnClick takes index 1 as HTML.
QStringList SaveFileTypes(const QString& text, const QString& html) {
  return {text + QStringLiteral(" (*.txt)"), html + QStringLiteral(" (*.html)")};
}
