/*
 * Makes an empty, parentless top-level window with a name and title.
 */
#include "gui/core/unbuilt_window.h"

TUnbuiltWindow::TUnbuiltWindow(const char* name, const QString& title) : QWidget(nullptr, Qt::Window) {
  setObjectName(QLatin1String(name));
  setWindowTitle(title);
}
