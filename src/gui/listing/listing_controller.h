#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class BrowseController;
class Catalogue;
class CommandRegistry;
class LongCommandRunner;
class TMainFrame;
class TSaveForm;
class TWaitForm;

// "Vegeneruj výpis skladieb" (F4, bbVypisBtn): shows the listing window and, on its
// "Vygeneruj", writes the listing of the selected node's songs as a long command with
// the wait window up. Keeps the window's choices in the settings file ([ListSettings]).
class ListingController : public QObject {
  Q_OBJECT

 public:
  ListingController(TMainFrame& frame, Catalogue& catalogue, CommandRegistry& commands,
                    LongCommandRunner& runner, BrowseController& browse, QObject* parent = nullptr);

  // `form` is the listing window, `waitForm` the wait window that the runner shows.
  void setup(TSaveForm* form, TWaitForm* waitForm);

  // F4: the listing window, modally, while a database is open.
  void miVypisSklClick();
  // "Vygeneruj": asks for the file and writes the listing.
  void SaveBtnClick();
  // Writes the window's choices to [ListSettings].
  void SaveSettings();

  // Opens a finished listing in the system's viewer; tests put their own in its place.
  std::function<bool(const QUrl&)> OpenDocument;

 private:
  TMainFrame& m_frame;
  Catalogue& m_catalogue;
  CommandRegistry& m_commands;
  LongCommandRunner& m_runner;
  BrowseController& m_browse;
  TSaveForm* m_form = nullptr;
  TWaitForm* m_waitForm = nullptr;
};
