/*
 * Connects the texts of the program's windows and of some controllers to the language keys, with
 * one function for each target. Every function files its entries under one stage of the registry:
 * bindings write a key's text into a control or a member and mostly can read it back, while
 * derived texts are put together from the shared interface words and the main menu's captions. The
 * callbacks keep plain pointers, so the windows, controllers, frame and message texts must outlive
 * them, and a window's controls must be built before its function is called.
 */
#include "gui/settings/window_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "gui/browse/search_form.h"
#include "gui/convert/convert_controller.h"
#include "gui/core/hints.h"
#include "gui/core/main_frame.h"
#include "gui/core/new_db_form.h"
#include "gui/core/track_bar.h"
#include "gui/core/wait_form.h"
#include "gui/edit/edit_form.h"
#include "gui/edit/lock_button.h"
#include "gui/import/adresar_form.h"
#include "gui/listing/listing_controller.h"
#include "gui/listing/save_form.h"
#include "gui/playback/player_controller.h"
#include "gui/playback/playlist_controller.h"
#include "gui/playback/playlist_form.h"
#include "gui/settings/settings_form.h"
#include "gui/settings/text_bindings.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"
#include "settings/plain_caption.h"

namespace {

// Makes a field label from a shared word: "Album" becomes "Album :".
QString labelWord(const QString& word) { return word + QStringLiteral(" :"); }

// A group box title framed by blanks, as the windows show them.
QString framed(const QString& text) { return QLatin1Char(' ') + text + QLatin1Char(' '); }

// Undoes framed() when a title is read back: " Sorting " gives "Sorting". Blanks at either end of
// the language text itself are lost on the way.
QString unframed(const QString& title) { return title.trimmed(); }

// Finds a control by its object name, at any depth below the window. The result is null when no
// child has both that name and that type, so renaming a control in its form breaks the link
// without a compile error.
template <typename T>
T* child(QWidget& window, const char* name) {
  return window.findChild<T*>(QLatin1String(name));
}

}  // namespace

// This window takes only shared words, so it has a derived entry and no keys of its own.
void RegisterNewDbFormTexts(TextRegistry& registry, TNewDbForm& form, const MessageTexts& texts) {
  TNewDbForm* w = &form;
  const MessageTexts* t = &texts;
  registry.derive(TextStage::NamePrompt, [w, t] {
    w->OkBtn->setText(t->InterfaceWords().sOk);
    w->CancelBtn->setText(t->InterfaceWords().sCancel);
  });
}

void RegisterAdresarFormTexts(TextRegistry& registry, TAdresarForm& form, const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::FolderChooser;
  TAdresarForm* w = &form;
  const MessageTexts* t = &texts;
  registry.derive(stage, [w, t] {
    w->OkBtn->setText(t->InterfaceWords().sOk);
    w->CancelBtn->setText(t->InterfaceWords().sCancel);
  });
  bindWindowTitle(registry, stage, kMainSection, QStringLiteral("d7"), w);
  bindText(registry, stage, kMainSection, QStringLiteral("d8"), w->Label1);
  // The values arrive in the order of the keys: v[0] is d4 and v[1] is d5. The file patterns are
  // added here and so stay the same in every language. setItemText() changes existing entries and
  // adds none, so the form must have put both items into FilterCb.
  registry.bindAll(stage, kMainSection, {QStringLiteral("d4"), QStringLiteral("d5")},
                   [w](const QStringList& v) {
                     w->FilterCb->setItemText(0, v[0] + QStringLiteral(" (*.mp3)"));
                     w->FilterCb->setItemText(1, v[1] + QStringLiteral(" (*.m3u)"));
                   });
}

void RegisterEditFormTexts(TextRegistry& registry, TEditForm& form, const TMainFrame& frame,
                           const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::EditWindow;
  TEditForm* w = &form;
  const TMainFrame* f = &frame;
  const MessageTexts* t = &texts;
  registry.derive(stage, [w, f, t] {
    const TInterfaceWords& words = t->InterfaceWords();
    w->UlozBtn->setText(words.sSave);
    w->ZrusBtn->setText(words.sUndo);
    w->ZatvorBtn->setText(words.sClose);
    w->setWindowTitle(PlainCaption(f->miEditSkl->text()));
    // The "%1 - " pieces are joined with +, not filled by arg(), so the sign itself stays visible:
    // LabSign1 reads "%1 - Artist" when sArtist is "Artist". These labels are reached by object
    // name instead of through members of the form.
    const std::pair<const char*, QString> labels[] = {
        {"LabInt", labelWord(words.sArtist)},
        {"LabSkl", labelWord(words.sSong)},
        {"LabAlb", labelWord(words.sAlbum)},
        {"LabTrk", labelWord(words.sTrack)},
        {"LabSign1", QStringLiteral("%1 - ") + words.sArtist},
        {"LabSign2", QStringLiteral("%2 - ") + words.sSong},
        {"LabSign3", QStringLiteral("%3 - ") + words.sAlbum},
        {"LabSign4", QStringLiteral("%4 - ") + words.sTrack},
    };
    // A name that finds no label is passed over, and the other labels still get their texts.
    for (const auto& [name, text] : labels)
      if (QLabel* label = child<QLabel>(*w, name)) label->setText(text);
    w->FormatBox->setTitle(QLatin1Char(' ') + f->tmiFormText->text() + QStringLiteral(" : "));
  });
  bindHint(registry, stage, kMainSection, QStringLiteral("d9"), w->sbSkl);
  bindHint(registry, stage, kMainSection, QStringLiteral("d10"), w->sbInt);
  bindHint(registry, stage, kMainSection, QStringLiteral("d11"), w->sbAlb);
  bindHint(registry, stage, kMainSection, QStringLiteral("d35"), w->sbTrk);
  // The reader drops exactly the four characters "* - " that the writer puts in front, so the
  // prefix and the number in mid(4) have to change together.
  if (QLabel* any = child<QLabel>(*w, "LabSignAny"))
    registry.bind(
        stage, kMainSection, QStringLiteral("d30"),
        [any](const QString& text) { any->setText("* - " + text); }, [any] { return any->text().mid(4); });
  bindText(registry, stage, kMainSection, QStringLiteral("d31"), child<QLabel>(*w, "LabFormat"));
  bindText(registry, stage, kMainSection, QStringLiteral("d32"), w->ApplyBtn);
  bindText(registry, stage, kMainSection, QStringLiteral("d33"), w->ApplySelBtn);
  bindText(registry, stage, kMainSection, QStringLiteral("d34"), w->ApplyAllBtn);
  bindText(registry, stage, kMainSection, QStringLiteral("d12"), child<QLabel>(*w, "LabDlzka"));
  bindText(registry, stage, kMainSection, QStringLiteral("d13"), child<QLabel>(*w, "LabDlzkaCas"));
  registry.bind(
      stage, kMainSection, QStringLiteral("tm16"),
      [w, f](const QString& text) {
        // Only the first entry comes from key tm16; the other four copy the menu's captions as
        // they are at this moment. The menu must therefore have its texts in the new language
        // before this writer runs, or the boxes would keep the old ones.
        const QStringList items{text, f->fmiFormTextu1->text(), f->fmiFormTextu2->text(),
                                f->fmiFormTextu3->text(), f->fmiFormTextu4->text()};
        for (QComboBox* box : {w->cmbSkl, w->cmbInt, w->cmbAlb}) {
          for (int i = 0; i < items.size() && i < box->count(); ++i) box->setItemText(i, items[i]);
          // Every write puts the three boxes back on their first entry, whatever was chosen
          // before.
          box->setCurrentIndex(0);
        }
      },
      [w] { return w->cmbSkl->itemText(0); });
}

void RegisterSearchFormTexts(TextRegistry& registry, TSearchForm& form, const TMainFrame& frame,
                             const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::SearchWindow;
  TSearchForm* w = &form;
  const TMainFrame* f = &frame;
  const MessageTexts* t = &texts;
  // The words are fetched from MessageTexts inside the callback, so each run uses those of the
  // current language, not those present at registration.
  registry.derive(stage, [w, f, t] {
    const TInterfaceWords& words = t->InterfaceWords();
    w->ZatvorBtn->setText(words.sClose);
    w->setWindowTitle(PlainCaption(f->miVyhlSkl->text()));
    w->LabSkl->setText(labelWord(words.sSong));
    w->LabInter->setText(labelWord(words.sArtist));
    w->LabAlb->setText(labelWord(words.sAlbum));
  });
  bindText(registry, stage, kMainSection, QStringLiteral("d14"), w->cbAktiv);
  bindText(registry, stage, kMainSection, QStringLiteral("d15"), w->LabHint);
}

void RegisterWaitFormTexts(TextRegistry& registry, TWaitForm& form, const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::WaitWindow;
  TWaitForm* w = &form;
  const MessageTexts* t = &texts;
  // The abort word is shared with other uses and so is derived, while the caption and the message
  // have keys of their own.
  registry.derive(stage, [w, t] { w->PrerusBtn->setText(t->InterfaceWords().sAbort); });
  bindWindowTitle(registry, stage, kMainSection, QStringLiteral("d16"), w);
  bindText(registry, stage, kMainSection, QStringLiteral("d17"), w->LabSprava);
}

void RegisterSaveFormTexts(TextRegistry& registry, TSaveForm& form, ListingController& listing,
                           const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::ListingWindow;
  const QString& section = kListSettingsSection;
  TSaveForm* w = &form;
  ListingController* l = &listing;
  const MessageTexts* t = &texts;
  registry.derive(stage, [w, t] {
    const TInterfaceWords& words = t->InterfaceWords();
    w->setWords({words.sArtists, words.sAlbums, words.sSongs});
    w->ZrusBtn->setText(words.sClose);
  });
  bindWindowTitle(registry, stage, section, QStringLiteral("sw1"), w);
  bindText(registry, stage, section, QStringLiteral("sw6"), w->SaveBtn);
  // The order is that of the keys s1 to s6, and the loop below pairs them by position: n = 3 binds
  // "s3" to working[2], which is groupSize. A member moved in this list would receive another
  // key's text.
  QString ListingTexts::*const working[] = {&ListingTexts::waitText,  &ListingTexts::groupLength,
                                            &ListingTexts::groupSize, &ListingTexts::totalCount,
                                            &ListingTexts::totalSize, &ListingTexts::totalLength};
  for (int n = 1; n <= 6; ++n) {
    QString ListingTexts::*member = working[n - 1];
    // Both callbacks copy the pointer to member, so each keeps its own target after the loop has
    // gone on.
    registry.bind(
        stage, section, QStringLiteral("s%1").arg(n),
        [w, member](const QString& text) { w->Texts.*member = text; },
        [w, member] { return w->Texts.*member; });
  }
  for (const auto& [key, box] :
       {std::pair{"sw3", w->gbUsporiadanie}, {"sw4", w->RadioGr}, {"sw5", w->gbNastavenia}}) {
    // A plain copy of the pointer, because C++17 does not let a lambda capture the structured
    // binding `box` itself.
    QGroupBox* group = box;
    registry.bind(
        stage, section, QLatin1String(key), [group](const QString& text) { group->setTitle(framed(text)); },
        [group] { return unframed(group->title()); });
  }
  // Key sw2 belongs to whichever button stands last in RadioItems; the form must have filled the
  // list, since last() needs at least one element.
  bindText(registry, stage, section, QStringLiteral("sw2"), w->RadioItems.last());
  // The position in this list decides the key: cbCisloSkl at index 0 gets "c1" and cbSklPodlaTrk
  // at index 11 gets "c12". A new box therefore goes at the end; one put in the middle would shift
  // the keys of those after it.
  const QList<QCheckBox*> boxes{w->cbCisloSkl, w->cbSklPodlaAbc, w->cbVelkSub, w->cbDlzkaSkl,
                                w->cbKapSekc,  w->cbCasSekc,     w->cbPocSkl,  w->cbCelkKap,
                                w->cbCelkCas,  w->cbWrap,        w->cbPrezri,  w->cbSklPodlaTrk};
  for (int i = 0; i < boxes.size(); ++i)
    bindText(registry, stage, section, QStringLiteral("c%1").arg(i + 1), boxes[i]);
  // The title is kept by the listing controller, not by a control of the form, so `listing` has to
  // outlive the registry's callbacks as well.
  registry.bind(
      stage, section, QStringLiteral("sw7"), [l](const QString& text) { l->SaveTitle = text; },
      [l] { return l->SaveTitle; });
  // Both filters are replaced in one assignment, which keeps the text pattern first and the HTML
  // pattern second.
  registry.bindAll(stage, section, {QStringLiteral("sw8"), QStringLiteral("sw9")}, [l](const QStringList& v) {
    l->SaveFilters = {v[0] + QStringLiteral(" (*.txt)"), v[1] + QStringLiteral(" (*.html)")};
  });
}

void RegisterPlaylistFormTexts(TextRegistry& registry, TPlaylistForm& form, PlaylistController& playlists,
                               const TMainFrame& frame) {
  constexpr TextStage stage = TextStage::PlaylistWindow;
  const QString& main = kMainSection;
  TPlaylistForm* w = &form;
  const TMainFrame* f = &frame;
  // Hints taken from menu captions lose their accelerator marks: a tooltip has no use
  // for them.
  registry.derive(stage, [w, f] {
    w->setWindowTitle(PlainCaption(f->miPlaylist->text()));
    SetHint(w->LabTitul, Hint(f->LabTitul));
    SetHint(w->LabAktPoz, Hint(f->LabAktPoz));
    SetHint(w->LabTotal, Hint(f->LabTotal));
    SetHint(w->VolumeBar, Hint(f->bbVolumeBtn));
    // Pairs each button with the menu action whose caption becomes its hint. The captions are read
    // while the callback runs, so the menu must already have its new texts.
    const std::pair<QWidget*, const QAction*> fromMenu[] = {
        {w->FirstBtn, f->miPrva},       {w->PrevBtn, f->miPredch},    {w->PlayBtn, f->miHraj},
        {w->PauseBtn, f->miPauza},      {w->StopBtn, f->miZastav},    {w->NextBtn, f->miNasl},
        {w->LastBtn, f->miPosl},        {w->WaBtn, f->miOdoPlDoWamp}, {w->VymazOznBtn, f->gmiVymaz},
        {w->VymazAllBtn, f->miVymazPl},
    };
    for (const auto& [control, item] : fromMenu)
      SetHint(control, PlainCaption(item->text()) + QLatin1Char('|'));
    // The hint joins the captions of the three repeat items, one on each line.
    SetHint(w->cbOpakovanie, PlainCaption(f->miNeopPlist->text()) + QStringLiteral("\r\n") +
                                 PlainCaption(f->miOpakSkl->text()) + QStringLiteral("\r\n") +
                                 PlainCaption(f->miOpakPlist->text()) + QLatin1Char('|'));
  });
  bindHint(registry, stage, main, QStringLiteral("d29"), w->LabCelkCas);
  bindText(registry, stage, main, QStringLiteral("d28"), w->cbOpakovanie);
  bindHint(registry, stage, main, QStringLiteral("d19"), w->HideMainBtn);
  bindHint(registry, stage, main, QStringLiteral("d20"), w->HideListBtn);
  bindHint(registry, stage, main, QStringLiteral("d21"), w->ZatvorBtn);
  // The playlist dialogs take their titles from the hints of LoadBtn and SaveBtn.
  bindHint(registry, stage, main, QStringLiteral("d24"), w->FileExistsBtn);
  bindHint(registry, stage, main, QStringLiteral("d25"), w->InvertBtn);
  bindHint(registry, stage, main, QStringLiteral("d26"), w->LoadBtn);
  bindHint(registry, stage, main, QStringLiteral("d27"), w->SaveBtn);
  PlaylistController* p = &playlists;
  // Key d5 also names the *.m3u entry in RegisterAdresarFormTexts(), so a change to its text shows
  // in both places. No reader is given here.
  registry.bind(stage, main, QStringLiteral("d5"), [p](const QString& text) { p->PlaylistsWord = text; });
}

void RegisterConvertTexts(TextRegistry& registry, ConvertController& converts) {
  constexpr TextStage stage = TextStage::MainWindow;
  const QString& main = kMainSection;
  ConvertController* c = &converts;
  // These texts live in string members of the controller, so each key is paired with a pointer to
  // member and one loop can bind them all. "d1" and "d1_v2" are separate keys with separate
  // members.
  const std::pair<const char*, QString ConvertController::*> texts[] = {
      {"d1", &ConvertController::FirstVersionTitle},
      {"d2", &ConvertController::DatabaseFilterWord},
      {"d1_v2", &ConvertController::SecondVersionTitle},
      {"s13_v2", &ConvertController::SecondVersionPanel},
      {"s14_v2", &ConvertController::SecondVersionNeedsDatabase},
  };
  for (const auto& [key, member] : texts) {
    QString ConvertController::*text = member;
    registry.bind(
        stage, main, QLatin1String(key), [c, text](const QString& value) { c->*text = value; },
        [c, text] { return c->*text; });
  }
}

// Besides the form this overload needs the player controller, because the text of key s22 is kept
// there and not in the window.
void RegisterSettingsFormTexts(TextRegistry& registry, TSettingsForm& form, const TMainFrame& frame,
                               PlayerController& players, const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::SettingsWindow;
  const QString& section = kSettingsWindowSection;
  TSettingsForm* w = &form;
  const TMainFrame* f = &frame;
  const MessageTexts* t = &texts;
  registry.derive(stage, [w, f, t] {
    w->setWindowTitle(PlainCaption(f->miPredvolby->text()));
    w->ZatvorBtn->setText(t->InterfaceWords().sClose);
  });
  // The outer lambda captures by reference and is used only inside this function; the two it
  // registers live longer and so hold copies of the pointers. They find the tab by its page, not
  // by a fixed index.
  const auto bindTab = [&](const char* key, QWidget* tab) {
    QTabWidget* tabs = w->PageControl;
    registry.bind(
        stage, section, QLatin1String(key),
        [tabs, tab](const QString& text) { tabs->setTabText(tabs->indexOf(tab), text); },
        [tabs, tab] { return tabs->tabText(tabs->indexOf(tab)); });
  };
  bindTab("s1", w->PlayerTab);
  bindText(registry, stage, section, QStringLiteral("s2"), w->cbInterny);
  QGroupBox* priority = w->gbInterny;
  // The blanks are added on writing and removed on reading, so the text read back is the plain
  // word without its frame.
  registry.bind(
      stage, section, QStringLiteral("s3"),
      [priority](const QString& text) { priority->setTitle(framed(text)); },
      [priority] { return unframed(priority->title()); });
  bindText(registry, stage, section, QStringLiteral("s4"), w->LabMin);
  bindText(registry, stage, section, QStringLiteral("s5"), w->LabAktPr);
  bindText(registry, stage, section, QStringLiteral("s6"), w->LabMax);
  bindText(registry, stage, section, QStringLiteral("s7"), w->LabCesta);
  bindText(registry, stage, section, QStringLiteral("s8"), w->LabComment);
  registry.bind(
      stage, section, QStringLiteral("s9"), [w](const QString& text) { w->OpenWaDlgTitle = text; },
      [w] { return w->OpenWaDlgTitle; });
  bindHint(registry, stage, section, QStringLiteral("s10"), w->OpenWampBtn);
  bindHint(registry, stage, section, QStringLiteral("s11"), w->RegBtn);
  bindTab("s12", w->OptionTab);
  // The array is typed QWidget* because LabCdDrive is a label among check boxes. Its keys need not
  // be in sequence: each pair stands by itself, so their order has no effect on which control gets
  // which text.
  const std::pair<const char*, QWidget*> options[] = {
      {"s13", w->cbGridColumns},   {"s14", w->cbFlatBtns},   {"s15", w->cbGrayedBtns},
      {"s16", w->cbPlaylist},      {"s17", w->cbWindows},    {"s18", w->cbMiniWindows},
      {"s23", w->cbGridIndicator}, {"s24", w->cbOnlyExists}, {"s25", w->LabCdDrive}};
  for (const auto& [key, control] : options) bindText(registry, stage, section, QLatin1String(key), control);
  bindTab("s19", w->LangTab);
  bindText(registry, stage, section, QStringLiteral("s20"), w->LabVyber);
  bindText(registry, stage, section, QStringLiteral("s21"), w->AktivujBtn);
  PlayerController* p = &players;
  // Stored for later use by the player controller; no control of this form shows it.
  registry.bind(
      stage, section, QStringLiteral("s22"), [p](const QString& text) { p->WinampMissingText = text; },
      [p] { return p->WinampMissingText; });
}
