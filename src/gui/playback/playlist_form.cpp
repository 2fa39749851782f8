#include "gui/playback/playlist_form.h"

#include "gui/core/main_form.h"

TPlaylistForm::TPlaylistForm(TMainForm& mainForm) : QWidget(nullptr, Qt::Window), m_main(&mainForm) {
  setObjectName(QStringLiteral("PlaylistForm"));
  setWindowTitle(QStringLiteral("Prehrávač playlistu"));
}
