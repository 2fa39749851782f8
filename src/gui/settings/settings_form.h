#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/program_paths.h"

class Catalogue;
class LanguageController;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class SettingsController;
class TTrackBarNew;

// The preferences ("Predvoľby"): the player and the built-in player's priority, the
// outside player's program, the options of the grid, the toolbar, the playlist and the
// tool windows, the CD-ROM drive, and the language. Created hidden at start-up over the
// main window, which owns it; its check boxes show the kept options (the settings'
// values()) each time it opens and change them at once. The priority, the grid, the
// toolbar and the language act at once; the player and its program when the dialog
// closes, the CD drive after it has closed.
class TSettingsForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kSliderMaximum = 6;

  // Made over the main window `parent`; the preferences change the kept values of
  // `settings`, load languages through `languages` and look for language files below
  // `paths`.
  TSettingsForm(QWidget* parent, SettingsController& settings, LanguageController& languages,
                Catalogue& catalogue, const ProgramPaths& paths);

  // "Predvoľby...": shows the dialog, modal to the program; returns at once (the close
  // does the rest).
  void miPredvolbyClick();

  QTabWidget* PageControl = nullptr;
  QWidget* PlayerTab = nullptr;
  QRadioButton* cbInterny = nullptr;
  QRadioButton* cbWinamp = nullptr;
  QGroupBox* gbInterny = nullptr;
  TTrackBarNew* Slider = nullptr;
  QLabel* LabMin = nullptr;
  QLabel* LabAktPr = nullptr;
  QLabel* LabMax = nullptr;
  QGroupBox* gbWinamp = nullptr;
  QLabel* LabCesta = nullptr;
  QLineEdit* ebWinampPath = nullptr;
  QToolButton* OpenWampBtn = nullptr;
  QToolButton* RegBtn = nullptr;
  QLabel* LabComment = nullptr;
  QWidget* OptionTab = nullptr;
  QCheckBox* cbGridColumns = nullptr;
  QCheckBox* cbGridIndicator = nullptr;
  QCheckBox* cbFlatBtns = nullptr;
  QCheckBox* cbGrayedBtns = nullptr;
  QCheckBox* cbPlaylist = nullptr;
  QCheckBox* cbWindows = nullptr;
  QCheckBox* cbMiniWindows = nullptr;
  QCheckBox* cbOnlyExists = nullptr;
  QLineEdit* ebCdDrive = nullptr;
  QLabel* LabCdDrive = nullptr;
  QWidget* LangTab = nullptr;
  QLabel* LabVyber = nullptr;
  QListWidget* lbLanguage = nullptr;
  QPushButton* AktivujBtn = nullptr;
  QPushButton* ZatvorBtn = nullptr;

  // Full paths of the language files, in the order of their names in lbLanguage.
  QStringList LanguageFiles;
  // The title of the dialog that looks for the outside player's program.
  QString OpenWaDlgTitle;

  // The slider's mouse: a press or a drag with the left button at x puts the thumb
  // under the pointer (nothing within 7 pixels of either end); the release hands the
  // position to the built-in player as its priority.
  void SliderMouseDown(int x);
  void SliderMouseMove(Qt::MouseButtons buttons, int x);
  void SliderMouseUp();

  void OpenWampBtnClick();
  void RegBtnClick();
  void AktivujBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void buildPlayerTab();
  void buildOptionTab();
  void buildLanguageTab();
  void FormShow();
  void FormClose();
  void cbFlatBtnsClick();
  void lbLanguageClick();
  void sliderToPointer(int x);

  SettingsController& m_settings;
  LanguageController& m_languages;
  Catalogue& m_catalogue;
  ProgramPaths m_paths;
  bool m_sliderPressed = false;
};
