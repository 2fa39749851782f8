/*
 * Turns the choices of the listing window into one request and writes a listing file from it as a
 * long command. setup must come first: it stores the window, loads the saved choices and wires the
 * button. The menu action opens the window, and its button asks for a file, gathers the request
 * from window, browser and table, runs the writer and reports the outcome. The choices as last
 * read or written are remembered, for comparison when they are saved again.
 */
#include "gui/listing/listing_controller.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>

#include "browse/song_grid.h"
#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "core/sort_keys.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/song_browser.h"
#include "gui/core/text_bindings.h"
#include "gui/core/wait_form.h"
#include "gui/listing/listing_window_texts.h"
#include "gui/listing/save_form.h"
#include "listing/list_settings.h"
#include "listing/listing_writer.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

namespace {

constexpr int kNoDatabase = 1;

const QString kDefaultSuffix = QStringLiteral("html");

}  // namespace

ListingController::ListingController(const JobContext& context, const ListingControls& controls,
                                     QObject* parent)
    : JobController(context, parent),
      m_frame(controls),
      OpenDocument(&QDesktopServices::openUrl),
      SaveTitle(KeyText(kListSettingsSection, "sw7")),
      SaveFilters(SaveFileTypes(KeyText(kListSettingsSection, "sw8"), KeyText(kListSettingsSection, "sw9"))) {
}

void ListingController::setup(TSaveForm* form, TWaitForm* waitForm) {
  m_form = form;
  m_waitForm = waitForm;
  m_readSettings = readListSettings(m_catalogue.settings());
  m_form->loadSettings(m_readSettings);
  // The button belongs to the form and not to the command registry, so the callback goes through
  // RunCommand itself.
  m_form->onSave = [this] { RunCommand(m_catalogue, QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); }); };
  // The listing only reads, but it holds the current table while it runs: like the
  // commands that change data, it waits while another long command runs.
  m_commands.connect(m_frame.miVypisSkl, CommandRegistry::Scope::ChangesData, [this] { miVypisSklClick(); });
  connect(&m_browse, &SongBrowser::listStateChanged, this, &ListingController::updateCommands);
  updateCommands();
}

void ListingController::updateCommands() {
  m_commands.setEnabled(m_frame.miVypisSkl, ::UpdateCommands(m_browse.listState()).listing);
}

void ListingController::miVypisSklClick() {
  if (!m_browse.songList() || !m_browse.songList()->isOpen() || !m_catalogue.table()) {
    ShowError(m_catalogue, m_catalogue.texts().MessageText(kNoDatabase));
    return;
  }
  // SaveBtnClick runs inside this exec() and does not close the window, so several listings can be
  // made in a row.
  m_form->exec();
}

void ListingController::SaveBtnClick() {
  const std::optional<ListingShape> shape = listingShape(m_form->order());
  if (!shape) return;  // the window enables "Vygeneruj" only for an order it allows
  const QString offered =
      m_form->Folder.isEmpty() ? m_form->FileName : m_form->Folder + QLatin1Char('/') + m_form->FileName;
  // The form counts file types from 1, the list from 0. Clamping keeps a stray stored value
  // usable: with two types, 0 becomes 0, 2 becomes 1 and 9 also becomes 1.
  int filterIndex = qBound(0, m_form->FilterIndex - 1, int(SaveFilters.size()) - 1);
  const QString file = m_catalogue.dialogs().chooseSaveFileOfType(SaveTitle, SaveFilters, offered,
                                                                  kDefaultSuffix, filterIndex);
  if (file.isEmpty()) return;
  // The choices change only once a file was picked, so a cancelled dialog leaves them alone.
  // completeBaseName drops just the last suffix: "songs.v2.html" is kept as "songs.v2", ready for
  // either file type.
  m_form->FilterIndex = filterIndex + 1;
  m_form->FileName = QFileInfo(file).completeBaseName();
  m_form->Folder = QFileInfo(file).absolutePath();

  // The table is fetched and checked again because the file dialog has run since the window was
  // opened. The shared pointer keeps it alive for the whole run.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (!table) {
    ShowError(m_catalogue, m_catalogue.texts().MessageText(kNoDatabase));
    return;
  }
  ListingRequest request;
  // Relies on the order that SaveFileTypes gives: text at 0, HTML at 1.
  request.format = filterIndex == 1 ? ListingFormat::Html : ListingFormat::Text;
  request.shape = *shape;
  request.options = m_form->options();
  request.source.path = m_browse.SelectedNodePath();
  request.source.filter = m_browse.CurrentFilterOptions();
  request.source.hasTrack = table->hasTrack();
  request.source.sortKeys = sortKeyState(table->database());
  request.texts = m_form->Texts;

  ListingResult result;
  // The wait window opens over this modal window, so it is modal too for "Preruš".
  LongCommandDisplay display;
  display.waitText = request.texts.waitText;
  display.startedFrom = m_form;
  const bool ran = m_runner.run(QStringLiteral("listing"), display, [&](LongCommand& command) {
    result = WriteListingFile(*table, request, file, command);
  });
  // Without a run there is no result to report.
  if (!ran) return;
  // Both failures return before the viewer is reached. A stopped listing is not a failure in
  // itself: it is logged as stopped and can still be opened.
  if (result.failure == ListingResult::Failure::Query) {
    ShowError(m_catalogue, m_catalogue.texts().OwnText("eListingFailed") + QLatin1Char('\n') + result.reason);
    return;
  }
  if (result.failure == ListingResult::Failure::Write) {
    ShowError(m_catalogue,
              m_catalogue.texts().OwnText("eFileNotWritten", {file}) + QLatin1Char('\n') + result.reason);
    return;
  }
  qCInfo(lcGui) << "listing" << file << "holds" << result.songs << "songs"
                << (result.stopped ? "(stopped)" : "");
  // The tests run from left to right: the viewer starts only if the user wants it, the file exists
  // and a function is set, since calling an empty std::function throws. Failing to open it is just
  // a warning, because the listing is already written.
  if (m_form->cbPrezri->isChecked() && QFileInfo::exists(file) && OpenDocument &&
      !OpenDocument(QUrl::fromLocalFile(file))) {
    qCWarning(lcGui) << "no program opens" << file;
    m_catalogue.dialogs().showMessage(m_catalogue.texts().OwnText("eNoViewer", {file}),
                                      m_catalogue.texts().InterfaceWords().msgWarning,
                                      Dialogs::Icon::Warning);
  }
}

// Does nothing before setup has supplied the window, or when the settings have no path.
void ListingController::SaveSettings() {
  if (!m_form || m_catalogue.settings().path().isEmpty()) return;
  const ListSettings kept = m_form->settingsToKeep();
  // The remembered state moves on only after a successful write, so after a failed one the next
  // save still compares with the old values.
  if (writeListSettings(m_catalogue.settings(), kept, &m_readSettings)) m_readSettings = kept;
}
