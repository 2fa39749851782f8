#pragma once

class QWidget;

// Tool windows that have no place of their own (none stored, none set by the user)
// appear centred over the main window, kept inside the screen that shows it. A window
// that was moved once keeps its place. Watches `toolWindow` for as long as it lives.
void PlaceOverMainWindow(QWidget* toolWindow, const QWidget* mainWindow);
