#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "core/program_paths.h"
#include "gui/core/quit_signals.h"
#include "gui/desktop/given_files.h"
#include "gui/desktop/single_instance.h"
#include "gui/main/main_form.h"
#include "settings/qt_translations.h"

namespace {

// `--settings FILE` (or `--settings=FILE`) names another settings file; it is taken out
// of `arguments`, which keeps the files given to open.
QString takeSettingsFileArgument(QStringList& arguments) {
  const QString option = QStringLiteral("--settings");
  for (int i = 0; i < arguments.size(); ++i) {
    const QString argument = arguments[i];
    if (argument == option && i + 1 < arguments.size()) {
      const QString file = arguments[i + 1];
      arguments.remove(i, 2);
      return file;
    }
    if (argument.startsWith(option + QLatin1Char('='))) {
      arguments.removeAt(i);
      return argument.mid(option.size() + 1);
    }
  }
  return {};
}

QIcon programIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/icons/sonarch-%1.png").arg(size), QSize(size, size));
  return icon;
}

// `--version` and `--help` answer on the terminal before a display is needed.
bool answeredOnTerminal(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("sonarch %s\n", SONARCH_VERSION);
      return true;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "usage: sonarch [--settings FILE] [FILE...]\n\n"
          "The Sonarch song catalogue. MP3 files given are imported into the current database,\n"
          "M3U playlists are loaded into the playlist.\n\n"
          "Options:\n"
          "  --settings FILE   the settings file to use\n"
          "  --version         the program's version\n"
          "  --help            this text\n");
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (answeredOnTerminal(argc, argv)) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sonarch " SONARCH_VERSION));
  QApplication::setApplicationVersion(QStringLiteral(SONARCH_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("sonarch"));
  QApplication::setWindowIcon(programIcon());
  installQtTranslations(app,
                        QLocale(QLocale::Slovak));  // the interface language, until a language file names one

  ProgramPaths paths = ProgramPaths::forProgramFolder(QCoreApplication::applicationDirPath());
  QStringList givenFiles = QCoreApplication::arguments().mid(1);
  const QString settingsFile = takeSettingsFileArgument(givenFiles);
  if (!settingsFile.isEmpty())
    paths.settingsFile = QDir::cleanPath(QDir::current().absoluteFilePath(settingsFile));

  // A copy started while another runs on the same settings hands its files over and ends.
  for (QString& file : givenFiles)
    if (!file.isEmpty()) file = QFileInfo(file).absoluteFilePath();
  SingleInstance instance(paths.settingsFile);
  if (instance.handOver(givenFiles)) return 0;

  TMainForm mainForm(paths);
  mainForm.CreateOtherWindows();
  // A logout, kill -TERM and Ctrl+C close the program as its close box does; a message
  // box or dialog that is open is cancelled first.
  bool closeWhenShown = false;  // the request came before the window was up
  const auto closeProgram = [&mainForm, &closeWhenShown] {
    for (int nested = 0; nested < 8; ++nested) {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->close()) break;
    }
    if (mainForm.isVisible())
      QMetaObject::invokeMethod(&mainForm, &QWidget::close, Qt::QueuedConnection);
    else
      closeWhenShown = true;
  };
  QuitSignals quitSignals;
  QObject::connect(&quitSignals, &QuitSignals::quitRequested, &mainForm, closeProgram);
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainForm, closeProgram);
  // The program ends with its main window, whatever other window is still about.
  QObject::connect(&mainForm, &TMainForm::closing, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  mainForm.LoadSettings();
  mainForm.show();
  if (closeWhenShown) QMetaObject::invokeMethod(&mainForm, &QWidget::close, Qt::QueuedConnection);
  OpenGivenFilesAfterStart(mainForm, givenFiles);
  instance.listen();
  QObject::connect(&instance, &SingleInstance::filesGiven, &mainForm, [&mainForm](const QStringList& files) {
    if (mainForm.isMinimized()) mainForm.showNormal();
    mainForm.raise();
    mainForm.activateWindow();
    OpenGivenFilesAfterStart(mainForm, files);
  });
  return app.exec();
}
