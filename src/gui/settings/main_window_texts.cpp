/*
 * Registers the main window's captions and hints under their language keys, so that the registry
 * can set them again for another language. Texts with a key are bound directly, and texts made
 * from other captions are derived by functions. Those functions read the captions of other items,
 * so the order of registration matters and the toolbar hints come last.
 */
#include "gui/settings/main_window_texts.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include "gui/core/hints.h"
#include "gui/core/main_frame.h"
#include "gui/core/text_bindings.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"
#include "settings/plain_caption.h"

namespace {

constexpr TextStage kStage = TextStage::MainWindow;

// A toolbar hint from a menu item: its plain caption and, when it has one, its shortcut.
QString commandHint(const QAction* item) {
  // A caption "Open" with the shortcut Ctrl+O becomes "Open [ Ctrl+O ]"; without a shortcut it
  // stays "Open". PortableText keeps the key names the same whatever the language.
  QString hint = PlainCaption(item->text());
  if (!item->shortcut().isEmpty())
    hint +=
        QStringLiteral(" [ ") + item->shortcut().toString(QKeySequence::PortableText) + QStringLiteral(" ]");
  return hint;
}

// The hint of a button that goes one step on a click and to the end with Ctrl held.
QString stepHint(const QAction* step, const QAction* end) {
  // The hint has two lines, for example "Next [ Click ]" and "Last [ Ctrl + Click ]".
  return PlainCaption(step->text()) + QStringLiteral(" [ Click ]\r\n") + PlainCaption(end->text()) +
         QStringLiteral(" [ Ctrl + Click ]");
}

}  // namespace


// The registered functions keep pointers to the frame and the message texts, so both have to live
// as long as the registry may call them.
void RegisterMainWindowTexts(TextRegistry& registry, TMainFrame& frame, const MessageTexts& texts) {
  TMainFrame* f = &frame;
  const MessageTexts* t = &texts;
  const QString& main = kMainSection;

  // The position in this list makes the key: the first menu is "m1" and the sixth "m6". Changing
  // the order would give the menus each other's titles.
  const QList<QMenu*> menus{f->MSubory,      f->MDatabaza,   f->MTriedenie,
                            f->MPrehravanie, f->MNastavenia, f->MInformacie};
  for (int i = 0; i < menus.size(); ++i)
    bindMenuTitle(registry, kStage, main, QStringLiteral("m%1").arg(i + 1), menus[i]);
  // Keys come from the position here as well, counted from 1: miVyprDb, third in the second list,
  // is "m2_3". An action put in the middle would shift the keys of those after it, so a new one
  // belongs at the end of its list, under a key not bound elsewhere.
  const QList<QList<QAction*>> items{
      {f->miNacSkl, f->miPrehlAdr, f->miVypisSkl, f->miAktCD, f->miNovaDB, f->miPrekonvertujDB, f->miKoniec,
       f->miNacitajDBv2},
      {f->miEditSkl, f->miVyhlSkl, f->miVyprDb},
      {f->miTriedSto, f->miTriedInt, f->miTriedSkl, f->miTriedAlb, f->miTriedCas, f->miTriedNet},
      {f->miPlaylist, f->miOdoPlDoWamp, f->miVymazPl, f->miPrva, f->miPredch, f->miHraj, f->miPauza,
       f->miZastav, f->miNasl, f->miPosl},
      {f->miPredvolby, f->miCasUbehnuty, f->miCasZostvajuci, f->miNeopPlist, f->miOpakSkl, f->miOpakPlist,
       f->miCislaPlist, f->miIbaExiDisky, f->miHrajWamp},
      {f->miNapoveda, f->miAbout},
  };
  for (int m = 0; m < items.size(); ++m)
    for (int i = 0; i < items[m].size(); ++i)
      bindCaption(registry, kStage, main, QStringLiteral("m%1_%2").arg(m + 1).arg(i + 1), items[m][i]);

  // The text passes through PlainCaption, as the captions behind the other toolbar hints do.
  registry.bind(kStage, main, QStringLiteral("sNoSort"),
                [f](const QString& text) { SetHint(f->bbNetriedBtn, PlainCaption(text)); });

  bindHint(registry, kStage, main, QStringLiteral("h1"), f->LabAktPoz);
  bindHint(registry, kStage, main, QStringLiteral("h2"), f->LabTotal);
  bindHint(registry, kStage, main, QStringLiteral("h3"), f->LabTitul);
  bindHint(registry, kStage, main, QStringLiteral("h6"), f->LabDiskPath);
  // Only the status bar shows these two: nothing stands before the "|".
  registry.bind(
      kStage, main, QStringLiteral("h7"),
      [f](const QString& text) { SetHint(f->Tree, QLatin1Char('|') + text); },
      [f] { return Hint(f->Tree).mid(1); });
  // The second function takes off the bar that the first one adds: "Songs" is kept as "|Songs" and
  // read back as "Songs". Without that, a text read and set again would gain another bar.
  registry.bind(
      kStage, main, QStringLiteral("h8"),
      [f](const QString& text) { SetHint(f->DBGridEh, QLatin1Char('|') + text); },
      [f] { return Hint(f->DBGridEh).mid(1); });
  bindHint(registry, kStage, main, QStringLiteral("h9"), f->bbVolumeBtn);

  // The words are fetched when the function runs, not at registration, so they are those of the
  // language applied by then.
  registry.derive(kStage, [f, t] {
    const TInterfaceWords& words = t->InterfaceWords();
    f->tmiInterpreti->setText(words.sArtists);
    f->tmiAlbumy->setText(words.sAlbums);
    f->tmiMP3disky->setText(words.sDisks);
    f->tmiAdresare->setText(words.sDirs);
  });
  const QList<QAction*> treeItems{f->tmiNovyInt, f->tmiNovyAlb,    f->tmiFormText, f->tmiPremenuj,
                                  f->tmiVymaz,   f->tmiObnovVetvu, f->tmiHrajSkl,  f->tmiPridDoPl};
  // The eight items take "tm4" to "tm11"; the four formats further down go on with "tm12" to
  // "tm15".
  for (int i = 0; i < treeItems.size(); ++i)
    bindCaption(registry, kStage, main, QStringLiteral("tm%1").arg(i + 4), treeItems[i]);
  // This item has no key of its own and repeats the caption bound above as "m4_3", so the two
  // menus cannot differ.
  registry.derive(kStage, [f] { f->tmiVymazPl->setText(f->miVymazPl->text()); });
  const QList<QAction*> formats{f->fmiFormTextu1, f->fmiFormTextu2, f->fmiFormTextu3, f->fmiFormTextu4};
  for (int i = 0; i < formats.size(); ++i)
    bindCaption(registry, kStage, main, QStringLiteral("tm%1").arg(i + 12), formats[i]);
  bindCaption(registry, kStage, main, QStringLiteral("gm1"), f->gmiHrajSkl);
  bindCaption(registry, kStage, main, QStringLiteral("gm2"), f->gmiVymaz);
  bindCaption(registry, kStage, main, QStringLiteral("gm3"), f->gmiVsetko);
  // These three copy captions with the keys "tm11", "m4_3" and "m2_1". The copies are registered
  // after their sources, since an earlier run would take over the captions of the previous
  // language.
  registry.derive(kStage, [f] {
    f->gmiPridDoPl->setText(f->tmiPridDoPl->text());
    f->gmiVymazPl->setText(f->miVymazPl->text());
    f->gmiEdit->setText(f->miEditSkl->text());
  });

  // The "m2" keys go on here after "m2_1" to "m2_3" of the table above. A fourth action in the
  // table's second list would claim "m2_4" a second time.
  bindCaption(registry, kStage, main, QStringLiteral("m2_4"), f->miAktDisk);
  bindCaption(registry, kStage, main, QStringLiteral("m2_5"), f->miDuplSkl);
  bindCaption(registry, kStage, main, QStringLiteral("m2_6"), f->miDuplSub);
  bindCaption(registry, kStage, main, QStringLiteral("tm17"), f->tmiAktDisk);

  // Last of the main window: the hints are built from captions that are all set by now
  // (bbVymazOznBtn's from the grid menu's gm2).
  registry.derive(kStage, [f] {
    const QList<std::pair<QToolButton*, QAction*>> withShortcut{
        {f->bbOpenMp3Btn, f->miNacSkl},          {f->bbPrehlAdrBtn, f->miPrehlAdr},
        {f->bbVypisBtn, f->miVypisSkl},          {f->bbEditBtn, f->miEditSkl},
        {f->bbSearchBtn, f->miVyhlSkl},          {f->bbKontrCdBtn, f->miAktCD},
        {f->bbOnlyExistDisks, f->miIbaExiDisky}, {f->bbPlaylistBtn, f->miPlaylist},
        {f->bbWinampBtn, f->miHrajWamp},
    };
    for (const auto& [button, item] : withShortcut) SetHint(button, commandHint(item));
    // These buttons show the caption alone, even if the action has a shortcut.
    const QList<std::pair<QToolButton*, QAction*>> plain{
        {f->bbNewBbBtn, f->miNovaDB}, {f->bbVyprDbBtn, f->miVyprDb}, {f->bbVymazOznBtn, f->gmiVymaz},
        {f->bbPlayBtn, f->miHraj},    {f->bbPauseBtn, f->miPauza},   {f->bbStopBtn, f->miZastav},
        {f->bbExitBtn, f->miKoniec},
    };
    for (const auto& [button, item] : plain) SetHint(button, PlainCaption(item->text()));
    // The first action is the plain click and the second the click with Ctrl, so swapping them
    // would turn the hint round.
    SetHint(f->bbPrevBtn, stepHint(f->miPredch, f->miPrva));
    SetHint(f->bbNextBtn, stepHint(f->miNasl, f->miPosl));
  });
}
