/*
 * Renders the toolbar icons at 18 pixels and compares the resulting images, for the coloured look
 * and for the grey one. Both tests walk the same list of button names, and SCOPED_TRACE adds the
 * current name to a failure message.
 */
#include "gui/core/toolbar_pictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/image_colours.h"

namespace {

const char* const kToolbarButtons[] = {"bbOpenMp3Btn",  "bbPrehlAdrBtn", "bbVypisBtn",       "bbNewBbBtn",
                                       "bbVyprDbBtn",   "bbVymazOznBtn", "bbEditBtn",        "bbSearchBtn",
                                       "bbNetriedBtn",  "bbKontrCdBtn",  "bbOnlyExistDisks", "bbWinampBtn",
                                       "bbPlaylistBtn", "bbVolumeBtn",   "bbPrevBtn",        "bbPlayBtn",
                                       "bbPauseBtn",    "bbStopBtn",     "bbNextBtn",        "bbExitBtn"};

// Sums alpha over the pixels, 0 to 255 apiece, so that faintness can be compared regardless of
// colour.
int opacity(const QImage& image) {
  int sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
  return sum;
}

}  // namespace

TEST(ToolbarPictures, EveryButtonHasItsOwnPictureAndADisabledLook) {
  QList<QImage> seen;
  for (const char* button : kToolbarButtons) {
    SCOPED_TRACE(button);
    const QIcon icon = toolbarPicture(QLatin1String(button), 18);
    // A failed ASSERT ends the whole test, so the buttons after a missing picture are not checked.
    ASSERT_FALSE(icon.isNull());
    const QImage normal = icon.pixmap(18, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(18, QIcon::Disabled).toImage();
    EXPECT_TRUE(hasColour(normal));
    EXPECT_FALSE(hasColour(disabled));
    // Strictly less than half: with a normal sum of 40000, a disabled sum of 20000 still fails.
    EXPECT_LT(opacity(disabled) * 2, opacity(normal));
    EXPECT_FALSE(seen.contains(normal)) << "the same picture as another button";
    seen << normal;
  }
  EXPECT_TRUE(toolbarPicture(QStringLiteral("noSuchButton"), 18).isNull());
}

TEST(ToolbarPictures, TheGreyLookIsGreyOnlyUntilThePointerComesOrTheButtonIsDown) {
  for (const char* button : kToolbarButtons) {
    SCOPED_TRACE(button);
    const QIcon grey = toolbarPicture(QLatin1String(button), 18, true);
    // Without the third argument the icon has its coloured look, the reference for the grey one.
    const QImage colour = toolbarPicture(QLatin1String(button), 18).pixmap(18, QIcon::Normal).toImage();
    const QImage resting = grey.pixmap(18, QIcon::Normal, QIcon::Off).toImage();
    EXPECT_FALSE(hasColour(resting));
    EXPECT_EQ(opacity(resting), opacity(colour));  // grey, not faint like a disabled button
    // Pointer over the button (Active) or button down (On) must each bring back exactly the
    // coloured image.
    EXPECT_EQ(grey.pixmap(18, QIcon::Active, QIcon::Off).toImage(), colour);
    EXPECT_EQ(grey.pixmap(18, QIcon::Normal, QIcon::On).toImage(), colour);
    EXPECT_FALSE(hasColour(grey.pixmap(18, QIcon::Disabled).toImage()));
  }
}
