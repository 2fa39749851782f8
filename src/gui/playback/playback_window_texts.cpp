/*
 * Ties the texts of the playlist window and the player's warning to the language registry. Texts
 * with a key of their own are bound to it, while the window's title and transport hints are
 * derived from captions and hints that the main window already has. The registry keeps the
 * functions given here, so the form, the frame and the controllers must live as long as it may
 * call them.
 */
#include "gui/playback/playback_window_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "gui/core/hints.h"
#include "gui/core/main_frame.h"
#include "gui/core/text_bindings.h"
#include "gui/core/track_bar.h"
#include "gui/playback/player_controller.h"
#include "gui/playback/playlist_controller.h"
#include "gui/playback/playlist_form.h"
#include "settings/language_keys.h"
#include "settings/plain_caption.h"

void RegisterPlaylistFormTexts(TextRegistry& registry, TPlaylistForm& form, PlaylistController& playlists,
                               const TMainFrame& frame) {
  constexpr TextStage stage = TextStage::PlaylistWindow;
  const QString& main = kMainSection;
  TPlaylistForm* w = &form;
  const TMainFrame* f = &frame;
  // Hints taken from menu captions lose their accelerator marks: a tooltip has no use
  // for them.
  registry.derive(stage, [w, f] {
    // The captions are read when the registry runs this function, not while it is being
    // registered, so the main window's texts must be in the new language by then.
    w->setWindowTitle(PlainCaption(f->miPlaylist->text()));
    SetHint(w->LabTitul, Hint(f->LabTitul));
    SetHint(w->LabAktPoz, Hint(f->LabAktPoz));
    SetHint(w->LabTotal, Hint(f->LabTotal));
    SetHint(w->VolumeBar, Hint(f->bbVolumeBtn));
    const std::pair<QWidget*, const QAction*> fromMenu[] = {
        {w->FirstBtn, f->miPrva},       {w->PrevBtn, f->miPredch},    {w->PlayBtn, f->miHraj},
        {w->PauseBtn, f->miPauza},      {w->StopBtn, f->miZastav},    {w->NextBtn, f->miNasl},
        {w->LastBtn, f->miPosl},        {w->WaBtn, f->miOdoPlDoWamp}, {w->VymazOznBtn, f->gmiVymaz},
        {w->VymazAllBtn, f->miVymazPl},
    };
    for (const auto& [control, item] : fromMenu)
      SetHint(control, PlainCaption(item->text()) + QLatin1Char('|'));
    // One control stands for three menu items here, so its hint lists the three repeat captions,
    // each on its own line.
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
  // This word goes to the controller instead of a widget. The pointer is captured by value because
  // the function is called after this one has returned.
  registry.bind(stage, main, QStringLiteral("d5"), [p](const QString& text) { p->setPlaylistsWord(text); });
}

void RegisterPlayerTexts(TextRegistry& registry, PlayerController& players) {
  PlayerController* p = &players;
  // The first function stores a new text in the controller and the second reads back the one in
  // use, since no widget holds it.
  registry.bind(
      TextStage::SettingsWindow, kSettingsWindowSection, QStringLiteral("s22"),
      [p](const QString& text) { p->setWinampMissingText(text); }, [p] { return p->winampMissingText(); });
}
