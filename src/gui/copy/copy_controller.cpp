/*
 * Copies the songs of the selected tree node into a folder the user chooses. The copy window is
 * first run as a modal dialog for the choices, then shown again without blocking while the long
 * command runs. The controller joins the parts through callbacks: the window asks it for a folder
 * and for a stop, and copySongs() asks it to find a song, reread the drives, request a disk and
 * show the file name. A summary box ends a copy that ran.
 */
#include "gui/copy/copy_controller.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

#include "browse/song_grid.h"
#include "copy/copy_songs.h"
#include "copy/song_locator.h"
#include "core/catalogue.h"
#include "core/dialogs.h"
#include "core/long_command.h"
#include "core/song_table.h"
#include "gui/copy/ciel_adr_form.h"
#include "gui/copy/wait_progr_form.h"
#include "gui/core/command_boundary.h"
#include "gui/core/command_registry.h"
#include "gui/core/current_drives.h"
#include "gui/core/gui_log.h"
#include "gui/core/long_command_runner.h"
#include "gui/core/song_browser.h"
#include "import/volumes.h"
#include "settings/message_texts.h"

namespace {

const QString kInsertDisk = QStringLiteral("Vlož CD s názvom : \" %1 \"");
const QString kQueryFailed = QStringLiteral("Zoznam skladieb na kopírovanie sa nepodarilo prečítať:\n%1");

}  // namespace

CopyController::CopyController(const JobContext& context, const CopyControls& controls, QObject* parent)
    : JobController(context, parent), m_frame(controls) {}

void CopyController::setup(TWaitProgrForm* form, TcielAdrForm* chooser, TWaitForm* waitForm) {
  m_form = form;
  m_chooser = chooser;
  m_waitForm = waitForm;
  // setup() has to come before the command is used: these callbacks and the click handler go
  // through the forms stored here.
  m_form->chooseFolder = [this] { return chooseTarget(); };
  m_form->onStop = [this] { m_runner.requestAbort(); };
  // The copy only reads the table, but it holds it while it runs: like the commands that
  // change data, it waits while another long command runs.
  m_commands.connect(m_frame.tmnKopNaDisk, CommandRegistry::Scope::ChangesData,
                     [this] { tmnKopNaDiskClick(); });
  m_commands.setEnabled(m_frame.tmnKopNaDisk, true);  // never disabled by a rule of its own
}

QString CopyController::chooseTarget() {
  m_chooser->setVolumes(m_browse.drives().table());
  // Cancelling gives an empty string, which the copy window takes as "keep the folder already
  // there".
  return m_chooser->exec() == QDialog::Accepted ? m_chooser->chosenFolder() : QString();
}

void CopyController::tmnKopNaDiskClick() {
  if (!m_catalogue.table()) return;
  // Prepare() sets StopFlag and only a press of "Start" clears it, so the flag tells a start from
  // a closed window after exec().
  m_form->Prepare();
  m_form->exec();
  if (m_form->StopFlag) return;  // closed without "Start"
  copy();
}

void CopyController::copy() {
  // Held as a shared pointer, so the table object outlives the reading of the songs.
  const std::shared_ptr<SongTable> table = m_catalogue.sharedTable();
  if (!table) return;
  // The window is hidden by now, but its widgets keep their values until the next Prepare().
  CopyOptions options;
  options.target = m_form->ebAdresar->text();
  options.keepFolders = m_form->cbAdr->isChecked();
  options.keepNames = m_form->cbMeno->isChecked();
  options.pattern = m_form->ebFormat->text();

  CurrentDrives& drives = m_browse.drives();
  drives.rebuild();
  QString error;
  // No value means the query failed, with the reason in error; an empty list is a valid answer and
  // goes on to the copy.
  const std::optional<QList<CopySong>> songs =
      readCopySongs(*table, m_browse.SelectedNodePath(), m_browse.CurrentFilterOptions(), &error);
  if (!songs) {
    ShowError(m_catalogue, kQueryFailed.arg(error));
    return;
  }

  QWidget* mainWindow = m_frame.Tree->window();
  CopySummary summary;
  {
    // The copy window comes back as it was in every case; the runner puts back the rest.
    struct Restore {
      // The destructor runs on each way out of the block, by return or exception, and before the
      // summary box, so the stay-on-top window does not cover that box.
      TWaitProgrForm* form;
      ~Restore() { form->FinishCopying(); }
    } restore{m_form};
    // Comes before show(), since Qt applies a change of modality only to a hidden window. Without
    // it the window would come back modal.
    m_form->StartCopying();
    // One step per song. For an empty list the range is 0 to 0, which Qt draws as a busy bar.
    m_form->ProgressBar1->setMaximum(int(songs->size()));
    m_form->ProgressBar1->setValue(0);
    m_form->show();
    m_form->activateWindow();

    CopyHooks hooks;
    // The drive context is built anew for each call, so a disk found by rebuildDrives is seen at
    // the next try for the same song.
    hooks.locate = [this, &drives](const CopySong& song) {
      return locateSong(song, driveContext(m_catalogue, drives.table()), drives.table());
    };
    hooks.rebuildDrives = [&drives] { drives.rebuild(); };
    hooks.askForDisk = [this](const CopySong& song, const SongLocation&) {
      return m_catalogue.dialogs().askAbortRetryIgnore(kInsertDisk.arg(song.disklab),
                                                       m_catalogue.texts().InterfaceWords().msgConfirm,
                                                       Dialogs::Icon::Information);
    };
    hooks.showFile = [this](const QString& name) { m_form->Label1->setText(name); };
    // The copy window shows the progress and stops the copy; the main window waits.
    LongCommandDisplay display;
    display.startedFrom = mainWindow;
    display.waitWindow = false;
    display.showProgress = [this](int done) { m_form->ProgressBar1->setValue(done); };
    // A false answer means that the copy did not run; the window is then put back and no summary
    // of zeros is shown.
    const bool ran = m_runner.run(QStringLiteral("copy"), display, [&](LongCommand& command) {
      summary = copySongs(*songs, options, hooks, command);
    });
    if (!ran) return;
  }
  qCInfo(lcGui) << "copy into" << options.target << ": copied" << summary.copied << "existing"
                << summary.existing << "name clashes" << summary.clashes << "missing" << summary.missing
                << "failed" << summary.failed << (summary.stopped ? "(stopped)" : "");
  // With 2 name clashes and no failure the icon is a warning; 3 songs missing on skipped disks
  // alone leave it at information.
  m_catalogue.dialogs().showMessage(
      summaryText(summary), QStringLiteral("Kopírovanie súborov"),
      summary.failed > 0 || summary.clashes > 0 ? Dialogs::Icon::Warning : Dialogs::Icon::Information);
}

// The five counts are listed even when zero. The line about the interruption and the reasons
// appear only when there is something to tell.
QString CopyController::summaryText(const CopySummary& summary) {
  QString text;
  if (summary.stopped) text += QStringLiteral("Kopírovanie bolo prerušené.\n\n");
  text += QStringLiteral("Skopírované skladby: %1\n").arg(summary.copied);
  text += QStringLiteral("Vynechané, cieľový súbor už existoval: %1\n").arg(summary.existing);
  text += QStringLiteral("Vynechané, rovnaké meno ako iná skladba: %1\n").arg(summary.clashes);
  text += QStringLiteral("Vynechané na preskočených diskoch: %1\n").arg(summary.missing);
  text += QStringLiteral("Nepodarilo sa skopírovať: %1").arg(summary.failed);
  if (!summary.reasons.isEmpty()) text += QStringLiteral("\n\n") + summary.reasons.join(QLatin1Char('\n'));
  return text;
}
