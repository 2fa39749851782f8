#pragma once

#include <QUrl>
#include <functional>

#include "gui/core/job_controller.h"
#include "listing/list_settings.h"

class Catalogue;
class CommandRegistry;
class LongCommandRunner;
class QAction;
class SongBrowser;
class TSaveForm;
class TWaitForm;

// The main window's control that the listing works on.
struct ListingControls {
  QAction* miVypisSkl = nullptr;
};

// "Vegeneruj výpis skladieb" (F4, bbVypisBtn): shows the listing window and, on its
// "Vygeneruj", writes the listing of the selected node's songs as a long command with
// the wait window up. Keeps the window's choices in the settings file ([ListSettings]).
class ListingController : public JobController {
  Q_OBJECT

 public:
  ListingController(const JobContext& context, const ListingControls& controls, QObject* parent = nullptr);

  // `form` is the listing window, `waitForm` the wait window that the runner shows.
  void setup(TSaveForm* form, TWaitForm* waitForm);

  // F4: the listing window, modally, while a database is open.
  void miVypisSklClick();
  // "Vygeneruj": asks for the file and writes the listing.
  void SaveBtnClick();
  // Writes the window's choices to [ListSettings].
  void SaveSettings();

  // Opens a finished listing in the system's viewer; tests put their own in its place.
  void setOpenDocument(std::function<bool(const QUrl&)> open) { OpenDocument = std::move(open); }

  // The save dialog SaveDlg: its title and its two file types (text, HTML) in Qt's form;
  // the language file replaces them.
  void setSaveTitle(const QString& title) { SaveTitle = title; }
  const QString& saveTitle() const { return SaveTitle; }
  void setSaveFilters(const QStringList& filters) { SaveFilters = filters; }
  const QStringList& saveFilters() const { return SaveFilters; }

 private:
  // This job's part of the main window's frame.
  const ListingControls m_frame;

  // "Vygeneruj výpis skladieb" follows the song list.
  void updateCommands();

  std::function<bool(const QUrl&)> OpenDocument;
  QString SaveTitle;
  QStringList SaveFilters;
  TSaveForm* m_form = nullptr;
  ListSettings m_readSettings;  // as the settings file held them: only changes are written back
  TWaitForm* m_waitForm = nullptr;
};
