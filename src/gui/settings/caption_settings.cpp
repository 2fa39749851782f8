/*
 * Copies a tool window's roll-up and stay-on-top states between its settings record and its
 * CaptionBar, which is looked up from the window on each call.
 */
#include "gui/settings/caption_settings.h"

#include "gui/core/caption_bar.h"

void ApplyCaptionSettings(QWidget* window, const ProgramSettings::ToolWindowPlace& place) {
  CaptionBar* bar = CaptionBar::of(window);
  if (!bar) return;
  bar->setChecked(bar->rollUpButton(), place.mini != 0);
  bar->setChecked(bar->stayOnTopButton(), place.onTop != 0);
}

void CollectCaptionSettings(const QWidget* window, ProgramSettings::ToolWindowPlace& place) {
  const CaptionBar* bar = CaptionBar::of(window);
  if (!bar) return;
  // Written back as 0 or 1, while ApplyCaptionSettings takes a nonzero value as on.
  place.onTop = bar->StaysOnTop() ? 1 : 0;
  place.mini = bar->RolledUp() ? 1 : 0;
}

void FollowOpeningPreference(QWidget* window, const bool& noMiniWindows) {
  if (CaptionBar* bar = CaptionBar::of(window)) bar->setOpenAtNormalSize(noMiniWindows);
}
