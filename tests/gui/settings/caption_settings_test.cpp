/*
 * Checks that the on-top and rolled-up states of the edit, search and playlist windows survive a
 * restart of the program. start() builds a main form over the fixture's temporary folder and
 * scripted dialogs: it creates the other windows, loads the settings and then shows the form. A
 * restart is played by closing the form, after which the states stand in sonarch.ini, destroying
 * it and calling start() again on the same folder. The states pass from one run to the next
 * through that file.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "gui/browse/search_form.h"
#include "gui/core/caption_bar.h"
#include "gui/core/main_form.h"
#include "gui/edit/edit_form.h"
#include "gui/playback/playlist_form.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

namespace {

class CaptionSettingsTest : public ::testing::Test {
 protected:
  void writeIni(const QByteArray& text) const { folder.writeFile(QStringLiteral("sonarch.ini"), text); }
  Settings ini() const { return Settings(folder.path(QStringLiteral("sonarch.ini"))); }
  // The -1 default tells a key that was never written from a stored 0 or 1.
  int stored(const char* section, const char* key) const {
    return ini().readInteger(QLatin1String(section), QLatin1String(key), -1);
  }

  std::unique_ptr<TMainForm> start() {
    auto form = std::make_unique<TMainForm>(folder.programPaths(), &dialogs);
    form->CreateOtherWindows();
    form->LoadSettings();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }
  static CaptionBar* bar(QWidget* window) { return CaptionBar::of(window); }

  // Each form made by start() is given a pointer to dialogs; as fixture members both outlive the
  // form that a test holds locally.
  TempDataFolder folder;
  ScriptedDialogs dialogs;
};

TEST_F(CaptionSettingsTest, BothStatesOfEveryToolWindowComeBackAfterARestart) {
  writeIni("[Language]\nFileName=\n[Settings]\nShowWindows=1\nNoMiniWindows=0\n");
  auto form = start();
  CaptionBar* edit = bar(form->windows().EditForm);
  CaptionBar* search = bar(form->windows().SearchForm);
  CaptionBar* playlist = bar(form->windows().PlaylistForm);
  ASSERT_TRUE(edit && search && playlist);
  for (CaptionBar* b : {edit, search, playlist}) {  // the first start: on top, not rolled up
    EXPECT_TRUE(b->StaysOnTop());
    EXPECT_FALSE(b->RolledUp());
  }
  // The clicks leave three different pairs of OnTop and Mini: edit 0 and 0, search 1 and 1,
  // playlist 0 and 1. Mixed-up windows or keys therefore show in the checks.
  edit->ToggleCaptionButton(edit->stayOnTopButton());
  form->windows().SearchForm->show();
  search->ToggleCaptionButton(search->rollUpButton());
  // Read after rolling up, so it is the height to return to, not the present one.
  const int searchHeight = search->NormalHeight();
  playlist->ToggleCaptionButton(playlist->rollUpButton());
  playlist->ToggleCaptionButton(playlist->stayOnTopButton());
  form->close();
  EXPECT_EQ(stored("EditWindow", "OnTop"), 0);
  EXPECT_EQ(stored("EditWindow", "Mini"), 0);
  EXPECT_EQ(stored("SearchWindow", "OnTop"), 1);
  EXPECT_EQ(stored("SearchWindow", "Mini"), 1);
  EXPECT_EQ(stored("PlaylistWindow", "OnTop"), 0);
  EXPECT_EQ(stored("PlaylistWindow", "Mini"), 1);
  form.reset();

  form = start();
  edit = bar(form->windows().EditForm);
  search = bar(form->windows().SearchForm);
  playlist = bar(form->windows().PlaylistForm);
  EXPECT_FALSE(edit->StaysOnTop());
  EXPECT_FALSE(form->windows().EditForm->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(edit->RolledUp());
  ASSERT_TRUE(form->windows().SearchForm->isVisible());
  EXPECT_TRUE(search->RolledUp()) << "without the preference a rolled-up window opens rolled up";
  EXPECT_EQ(form->windows().SearchForm->height(), search->decorationHeight());
  EXPECT_TRUE(search->StaysOnTop());
  EXPECT_TRUE(playlist->RolledUp());
  EXPECT_FALSE(playlist->StaysOnTop());
  form->close();
  form.reset();

  // With the preference on, the window opens at its full height.
  Settings settings = ini();
  // Written while no form exists, so the next LoadSettings() finds it.
  settings.writeBool(QStringLiteral("Settings"), QStringLiteral("NoMiniWindows"), true);
  form = start();
  search = bar(form->windows().SearchForm);
  ASSERT_TRUE(form->windows().SearchForm->isVisible());
  EXPECT_FALSE(search->RolledUp());
  EXPECT_EQ(form->windows().SearchForm->height(), searchHeight);
  EXPECT_TRUE(bar(form->windows().PlaylistForm)->RolledUp()) << "a closed window stays as it was kept";
}

}  // namespace
