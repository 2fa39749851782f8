#pragma once

class QWidget;

// Moves the window, frame included, to the middle of the primary screen's free area.
void CentreOnScreen(QWidget& window);
