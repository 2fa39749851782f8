/*
 * Checks the drawn title strip of a window in two layers. The pure functions for button places,
 * picture origin, sizes and frame edges are called with plain numbers and compared with exact
 * pixels, without a window. The other tests put a CaptionBar on a real widget, wait until it is
 * exposed, send mouse events to the strip or the frame, and read the result back from both the bar
 * and the window. Button numbers depend on the CaptionKind: rolling up is button 2 in a tool
 * window and button 3 in the player.
 */
#include "gui/core/caption_bar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>
#include <vector>

#include "support/main_form_controls.h"

namespace {

// Set by hand so that the expected pixels do not depend on the screen or the font. The button
// height of 18 is not what CaptionMetricsFor(96, 10) gives, which is 15.
CaptionMetrics designMetrics() {
  CaptionMetrics m;
  m.frameWidth = m.frameHeight = 4;
  m.buttonWidth = 16;
  m.buttonHeight = 18;
  m.transportGap = 25;
  m.glyphScale = 1;
  return m;
}

TEST(CaptionLayout, ButtonsLieRightToLeftAndTheTransportReadsPreviousToNextAfterTheGap) {
  // A slot is 16 wide but the button in it 14: in a width of 383 the frame of 4 leaves 379, the
  // slot starts at 363 and the button at 365. Each further slot lies 16 to the left, hence 349 and
  // 333.
  const CaptionMetrics m = designMetrics();
  const int width = 383;
  // The edit and search windows: the close box takes the rightmost slot, the pin the next.
  EXPECT_EQ(CaptionButtonRect(CaptionKind::ToolWindow, 0, width, m), QRect(365, 5, 14, 15));
  EXPECT_EQ(CaptionButtonRect(CaptionKind::ToolWindow, 1, width, m), QRect(349, 5, 14, 15));
  EXPECT_EQ(CaptionButtonRect(CaptionKind::ToolWindow, 2, width, m), QRect(333, 5, 14, 15));
  // The playlist window: its own close box is button 1.
  EXPECT_EQ(CaptionButtonRect(CaptionKind::Player, 1, width, m), QRect(365, 6, 14, 15));
  EXPECT_EQ(CaptionButtonRect(CaptionKind::Player, 3, width, m), QRect(333, 6, 14, 15));
  // The gap comes on top of the usual step: 333 - 16 - 25 = 292.
  const QRect next = CaptionButtonRect(CaptionKind::Player, 4, width, m);
  EXPECT_EQ(next.left(), 333 - 16 - 25);
  int left = CaptionButtonRect(CaptionKind::Player, 3, width, m).left();
  for (int number = 4; number <= 8; ++number) {  // next, stop, pause, play, previous
    const QRect r = CaptionButtonRect(CaptionKind::Player, number, width, m);
    EXPECT_LT(r.left(), left) << number;
    // QRect::right() is the last column inside the rectangle, so a value of left - 1 means two
    // buttons that touch without sharing a column.
    EXPECT_LE(r.right(), left - 1) << "buttons do not overlap: " << number;
    left = r.left();
  }
}

TEST(CaptionLayout, ThePictureSitsInTheMiddleAndMovesRightAndDownWhenPressed) {
  CaptionMetrics m = designMetrics();
  const QRect button(100, 5, 14, 15);
  // The 8 by 8 picture leaves 6 columns and 7 rows free: 100 + 3 = 103, and the odd row goes above
  // it, 5 + 4 = 9.
  EXPECT_EQ(CaptionGlyphOrigin(button, m, false), QPoint(103, 9));
  EXPECT_EQ(CaptionGlyphOrigin(button, m, true), QPoint(104, 10));
  m.glyphScale = 2;
  // At scale 2 the picture is 16 wide, wider than the button, so it starts one column left of the
  // face: 100 + (14 - 16) / 2 = 99.
  EXPECT_EQ(CaptionGlyphOrigin(button, m, false), QPoint(99, 5));
}

TEST(CaptionLayout, SizesGrowWithTheScreenAndTheStripHoldsItsText) {
  const CaptionMetrics normal = CaptionMetricsFor(96, 10);
  EXPECT_EQ(normal.buttonHeight, 15);
  EXPECT_EQ(normal.glyphScale, 1);
  const CaptionMetrics fine = CaptionMetricsFor(192, 10);
  EXPECT_EQ(fine.buttonHeight, 30);
  EXPECT_EQ(fine.frameWidth, 8);
  EXPECT_EQ(fine.transportGap, 50);
  EXPECT_EQ(fine.glyphScale, 2);
  EXPECT_GE(CaptionMetricsFor(96, 20).buttonHeight, 23);
  EXPECT_EQ(CaptionMetricsFor(72, 10).buttonHeight, 15);  // never below the design size
}

TEST(CaptionLayout, TheFrameResizesByItsEdgesAndCorners) {
  const CaptionMetrics m = designMetrics();
  // With a frame of 4, columns 0 to 3 and 196 to 199 are the side edges. Point (190, 98) touches
  // only the bottom frame, yet it still counts as the corner, 10 columns from the right end.
  const QSize size(200, 100);
  const struct {
    QPoint at;
    Qt::Edges edges;
  } cases[] = {
      {{100, 50}, {}},
      {{1, 50}, Qt::LeftEdge},
      {{198, 50}, Qt::RightEdge},
      {{100, 0}, Qt::TopEdge},
      {{100, 97}, Qt::BottomEdge},
      {{2, 2}, Qt::LeftEdge | Qt::TopEdge},
      {{190, 98}, Qt::RightEdge | Qt::BottomEdge},  // a corner reaches along the edge
      {{199, 10}, Qt::RightEdge | Qt::TopEdge},
      {{250, 50}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CaptionFrameEdges(c.at, size, m), c.edges) << c.at.x() << "," << c.at.y();
}

TEST(CaptionPictures, EveryPictureIsEightByEightWithATransparentCorner) {
  // Holds the pictures met so far; QImage compares by content, so two names that lead to the same
  // drawing are caught.
  QList<QImage> seen;
  for (const char* name :
       {"NOTONTOP", "ONTOP", "ZROLUJ", "ROZVIN", "CLOSE", "NEXT", "STOP", "PAUSE", "PLAY", "PREV"}) {
    const QImage picture = CaptionPicture(QLatin1String(name));
    ASSERT_EQ(picture.size(), QSize(8, 8)) << name;
    int shown = 0;
    // The last pixel stands for the background, and each pixel that differs from it counts as
    // drawn. Of the 64 pixels, 5 to 47 must differ.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) shown += picture.pixel(x, y) != picture.pixel(7, 7) ? 1 : 0;
    EXPECT_GT(shown, 4) << name;
    EXPECT_LT(shown, 48) << name << ": a picture, not a filled square";
    EXPECT_FALSE(seen.contains(picture)) << name;
    seen << picture;
  }
  EXPECT_TRUE(CaptionPicture(QStringLiteral("NOSUCH")).isNull());
}

TEST(CaptionPictures, AButtonShowsItsPictureOnItsFaceAndOnePixelFurtherWhenPressed) {
  const CaptionMetrics m = designMetrics();
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(200, 200, 200));
  palette.setColor(QPalette::ButtonText, QColor(10, 20, 30));
  TCaptionButton stop;
  stop.ButtonRect = QRect(5, 5, 14, 15);
  // Both entries get the same picture, so the outcome does not depend on the checked state.
  stop.Glyphs[0] = stop.Glyphs[1] = CaptionPicture(QStringLiteral("STOP"));  // a square from (1, 1) to (6, 6)
  for (const bool pressed : {false, true}) {
    stop.Pressed = pressed;
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawCaptionButton(painter, stop, m, palette, true, QPoint());
    painter.end();
    // The free space puts the picture at 5 + 3 = 8 across and 5 + 4 = 9 down; pressing adds one to
    // both.
    const QPoint glyph = CaptionGlyphOrigin(stop.ButtonRect, m, pressed);
    EXPECT_EQ(glyph, pressed ? QPoint(9, 10) : QPoint(8, 9));
    EXPECT_EQ(image.pixel(glyph), palette.color(QPalette::Button).rgb()) << "transparent corner";
    EXPECT_EQ(image.pixel(glyph + QPoint(1, 1)), palette.color(QPalette::ButtonText).rgb());
    EXPECT_EQ(image.pixel(glyph + QPoint(6, 6)), palette.color(QPalette::ButtonText).rgb());
    EXPECT_EQ(image.pixel(stop.ButtonRect.topLeft()),
              palette.color(pressed ? QPalette::Dark : QPalette::Light).rgb())
        << "raised, or sunken while pressed";
  }
}

// A tool window with a 200 pixel high body and its title strip.
class CaptionBarTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so the window already exists. The
  // label and the layout are its children and go with it.
  CaptionBarTest() {
    window->setWindowTitle(QStringLiteral("Okno"));
    auto* column = new QVBoxLayout(window.get());
    content = new QLabel(QStringLiteral("inside"), window.get());
    content->setFixedHeight(200);
    column->addWidget(content);
    bar = new CaptionBar(*window, CaptionKind::ToolWindow);
    window->resize(300, 260);
    window->move(100, 100);
  }
  // Returns nothing because an ASSERT can only stand in a void function. The wait lets the layout
  // and the native window settle before a test measures them.
  void show() {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  // Mouse events sent to the bar need places counted from the bar's own corner, hence
  // buttonRectInBar.
  QPoint centreOf(int number) const { return bar->buttonRectInBar(number).center(); }
  QPoint titlePlace() const { return QPoint(10, bar->height() / 2); }

  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QLabel* content = nullptr;
  CaptionBar* bar = nullptr;
};

TEST_F(CaptionBarTest, TheWindowIsAFramelessToolWindowOnTopWithTheStripAboveItsBody) {
  show();
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(CaptionBar::of(window.get()), bar);
  EXPECT_TRUE(bar->StaysOnTop());
  EXPECT_FALSE(bar->RolledUp());
  EXPECT_EQ(bar->button(1).HitCode, 28);
  EXPECT_EQ(bar->button(2).HitCode, 29);
  const CaptionMetrics& m = bar->metrics();
  // The strip lies inside the frame at the left, top and right, so it is two frame widths narrower
  // than the window.
  EXPECT_EQ(bar->geometry(),
            QRect(m.frameWidth, m.frameHeight, window->width() - 2 * m.frameWidth, m.stripHeight()));
  EXPECT_GE(content->mapTo(window.get(), QPoint()).y(), bar->geometry().bottom());
  EXPECT_EQ(bar->shownTitle(), QStringLiteral("Okno"));
}

TEST_F(CaptionBarTest, RollingUpKeepsTheStripAndUnrollingGivesTheExactHeightBackWhateverCameBetween) {
  show();
  const int full = window->height();
  bar->setChecked(bar->rollUpButton(), 1);
  EXPECT_TRUE(bar->RolledUp());
  EXPECT_EQ(window->height(), bar->decorationHeight());
  EXPECT_FALSE(content->isVisible());
  EXPECT_EQ(bar->button(2).Checked, 1);

  // Rolling up again keeps the full height; a resize while rolled up does not become it.
  bar->setChecked(bar->rollUpButton(), 1);
  // Height 500 must be neither applied nor remembered, or unrolling would give back 500 in place
  // of full.
  window->resize(window->width(), 500);
  EXPECT_EQ(window->height(), bar->decorationHeight()) << "a rolled-up window keeps its size";
  EXPECT_EQ(bar->NormalHeight(), full);

  bar->setChecked(bar->rollUpButton(), 0);
  EXPECT_FALSE(bar->RolledUp());
  EXPECT_EQ(window->height(), full);
  EXPECT_TRUE(content->isVisible());
  bar->setChecked(bar->rollUpButton(), 0);
  EXPECT_EQ(window->height(), full);

  // The window can be made taller again and lower down to its content, as before.
  window->resize(window->width(), full + 40);
  // Whatever held the height while rolled up has to be lifted by now, or this taller size would be
  // refused.
  EXPECT_EQ(window->height(), full + 40);
  window->resize(window->width(), 50);
  // The floor is the label's fixed 200 plus the decoration, so the requested 50 is not reached.
  EXPECT_GE(window->height(), 200 + bar->decorationHeight());
}

TEST_F(CaptionBarTest, AWindowNeverShownRollsUpFromTheHeightItWillHave) {
  // A window that was never given a size, unlike the fixture's, so the height to return to has to
  // come from its size hint.
  auto fresh = std::make_unique<QWidget>();
  auto* column = new QVBoxLayout(fresh.get());
  auto* inside = new QLabel(QStringLiteral("x"), fresh.get());
  inside->setFixedHeight(120);
  column->addWidget(inside);
  auto* strip = new CaptionBar(*fresh, CaptionKind::ToolWindow);
  strip->setChecked(strip->rollUpButton(), 1);
  fresh->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
  EXPECT_EQ(fresh->height(), strip->decorationHeight());
  strip->setChecked(strip->rollUpButton(), 0);
  EXPECT_EQ(fresh->height(), fresh->sizeHint().height());
  EXPECT_GE(inside->height(), 120);
}

TEST_F(CaptionBarTest, DoubleClickOnTheStripRollsUpAndDownAndShowsTheArrow) {
  show();
  const int full = window->height();
  QTest::mouseDClick(bar, Qt::LeftButton, {}, titlePlace());
  EXPECT_TRUE(bar->RolledUp());
  EXPECT_EQ(bar->button(bar->rollUpButton()).Checked, 1);  // the down arrow
  QTest::mouseDClick(bar, Qt::LeftButton, {}, titlePlace());
  EXPECT_FALSE(bar->RolledUp());
  EXPECT_EQ(window->height(), full);
}

TEST_F(CaptionBarTest, ThePinClickedTakesTheWindowOutOfTheTopLayerWhereItStands) {
  show();
  const QPoint place = window->pos();
  QTest::mouseClick(bar, Qt::LeftButton, {}, centreOf(1));
  EXPECT_FALSE(bar->StaysOnTop());
  EXPECT_EQ(bar->button(1).Checked, 0);  // the tilted pin
  // QWidget and its native QWindow each keep their own flags, and both must agree. setWindowFlags
  // hides a shown widget, so visibility and position are checked too.
  EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), place);
  QTest::mouseClick(bar, Qt::LeftButton, {}, centreOf(1));
  EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window->pos(), place);
}

TEST_F(CaptionBarTest, AButtonLeftBeforeTheReleaseComesUpAndDoesNothing) {
  show();
  QTest::mousePress(bar, Qt::LeftButton, {}, centreOf(1));
  EXPECT_TRUE(bar->button(1).Pressed);
  // While the button is held, Pressed follows the pointer: up when it leaves, down when it
  // returns. The action waits for a release over the same button.
  QTest::mouseMove(bar, titlePlace());
  EXPECT_FALSE(bar->button(1).Pressed) << "drawn raised once the pointer is elsewhere";
  QTest::mouseMove(bar, centreOf(1));
  EXPECT_TRUE(bar->button(1).Pressed);
  QTest::mouseMove(bar, centreOf(2));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, centreOf(2));
  EXPECT_FALSE(bar->button(1).Pressed);
  EXPECT_TRUE(bar->StaysOnTop());
  EXPECT_FALSE(bar->RolledUp()) << "released over another button: neither acts";
}

TEST_F(CaptionBarTest, TheCloseBoxClosesTheWindow) {
  show();
  QTest::mouseClick(bar, Qt::LeftButton, {}, centreOf(0));
  // Closing must hide the window and not delete it, since the fixture's pointer still owns it.
  EXPECT_FALSE(window->isVisible());
}

TEST_F(CaptionBarTest, DraggingTheStripMovesTheWindowAndTheFrameResizesIt) {
  show();
  const QPoint place = window->pos();
  QTest::mousePress(bar, Qt::LeftButton, {}, titlePlace());
  QTest::mouseMove(bar, titlePlace() + QPoint(30, 20));
  // The window has already moved by the time of the release, so the release must not shift it a
  // second time.
  QTest::mouseRelease(bar, Qt::LeftButton, {}, titlePlace() + QPoint(30, 20));
  if (window->windowHandle()->startSystemMove()) GTEST_SKIP() << "the window system moves windows itself";
  EXPECT_EQ(window->pos(), place + QPoint(30, 20));

  const QSize size = window->size();
  // Last row of the window, halfway along: on the bottom frame and far from both corners, so only
  // the height may change.
  const QPoint bottom(size.width() / 2, size.height() - 1);
  QTest::mousePress(window.get(), Qt::LeftButton, {}, bottom);
  QTest::mouseMove(window.get(), bottom + QPoint(0, 35));
  QTest::mouseRelease(window.get(), Qt::LeftButton, {}, bottom + QPoint(0, 35));
  EXPECT_EQ(window->size(), size + QSize(0, 35));
  EXPECT_EQ(window->pos(), place + QPoint(30, 20));
}

TEST(CaptionBarPlayer, TheTransportHasAPlaceOnlyWhileRolledUpAndPressesTheWindowsButtons) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  QList<QPushButton*> own;
  int clicks[5] = {};
  for (int n = 0; n < 5; ++n) {
    own << new QPushButton(QString::number(n), &window);
    column->addWidget(own.last());
    QObject::connect(own.last(), &QPushButton::clicked, [&clicks, n] { ++clicks[n]; });
  }
  // Declared after the window, so it is destroyed while the window it refers to still exists.
  CaptionBar bar(window, CaptionKind::Player);
  bar.setTransport(own[0], own[1], own[2], own[3], own[4]);
  window.resize(383, 266);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(bar.buttonCount(), 8);
  EXPECT_TRUE(bar.button(4).ButtonRect.isEmpty());
  // At design size button 3 is centred at 339, so this point is 339 - 16 - 30 = 293, inside the
  // 292 to 305 that button 4 takes when rolled up. Unrolled, it must hit nothing.
  EXPECT_EQ(bar.buttonAt(bar.buttonRectInBar(3).center() - QPoint(bar.metrics().buttonWidth + 30, 0)), -1)
      << "where the transport would be, the strip moves the window";

  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.buttonRectInBar(3).center());
  ASSERT_TRUE(bar.RolledUp());
  EXPECT_EQ(window.height(), bar.decorationHeight());
  EXPECT_EQ(bar.button(3).ButtonRect.left() - bar.button(4).ButtonRect.left(),
            bar.metrics().buttonWidth + bar.metrics().transportGap);
  own[3]->setEnabled(false);
  for (int number = 4; number <= 8; ++number)
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.buttonRectInBar(number).center());
  // Five clicks give one count for each enabled button, so no two strip buttons reach the same
  // one. The extra parentheses keep the macro from splitting its arguments at the commas in
  // braces.
  EXPECT_EQ((std::vector<int>(clicks, clicks + 5)), (std::vector<int>{1, 1, 1, 0, 1}))
      << "a disabled one does nothing";

  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.buttonRectInBar(1).center());
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
