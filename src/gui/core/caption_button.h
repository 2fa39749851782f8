#pragma once

#include <QImage>
#include <QRect>

class QAbstractButton;
class QPainter;
class QPalette;
struct CaptionMetrics;

// What a caption button does when it is clicked.
enum class CaptionAction { Close, StayOnTop, RollUp, Transport };

// One button of a tool window's title strip, numbered from 1 in its window.
struct TCaptionButton {
  int HitCode = 0;   // 27 + the button's number
  QRect ButtonRect;  // relative to the window's top-left corner, frame included; empty while not placed
  bool Pressed = false;
  // Picture 0 shows while Checked is 0, picture 1 while it is 1; the colour of the
  // bottom-right pixel is transparent.
  QImage Glyphs[2];
  // The button's state: the window's setting for the pin and the roll-up button; it
  // flips on every click of the others and shows nothing there (their pictures are one).
  int Checked = 0;

  CaptionAction action = CaptionAction::Close;
  QAbstractButton* source = nullptr;  // the window's own button that a transport button presses
};

// The hit code of caption button `number`.
constexpr int CaptionHitCode(int number) { return 27 + number; }

// A picture of the program by its name ("ONTOP", "PLAY", ...), 8 × 8; null when there is none.
QImage CaptionPicture(const QString& name);

// Draws `button` at its ButtonRect moved by `offset`: a face in the palette's button colour
// with a one-pixel edge, raised or sunken while Pressed, and the picture that Checked
// selects in the button text's colour (greyed when `enabled` is false).
void DrawCaptionButton(QPainter& painter, const TCaptionButton& button, const CaptionMetrics& m,
                       const QPalette& palette, bool enabled, QPoint offset);
