/*
 * Builds the preferences dialog and moves its choices to the settings, the player, the catalogue
 * and the language loader. The constructor makes the three tabs once; each opening then goes
 * through showEvent() to FormShow(), which fills the controls from the current state without
 * setting off their handlers. Check boxes act as they are toggled, the priority goes to the player
 * when the mouse is released, and a language loads on request. Closing ends in done(), where
 * FormClose() settles the outside player, the engine and the drive letter.
 * SettingsController::Parts must be filled before the first opening, since FormShow() dereferences
 * its player.
 */
#include "gui/settings/settings_form.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include "core/catalogue.h"
#include "core/dialogs.h"
#include "gui/core/gui_log.h"
#include "gui/core/hints.h"
#include "gui/core/text_bindings.h"
#include "gui/core/track_bar.h"
#include "gui/settings/language_controller.h"
#include "gui/settings/settings_controller.h"
#include "playback/outside_player.h"
#include "playback/playback_controller.h"
#include "settings/cd_drive_letter.h"
#include "settings/language_keys.h"
#include "settings/language_list.h"

namespace {

// The drive field takes one letter from C to Z and shows it in capitals, typed or pasted.
class CdDriveValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // An empty field is accepted so that the letter can be deleted before another is typed. Invalid
  // makes the line edit refuse the input. `input` is a reference, so the capital written into it
  // is what the field shows: "e" becomes "E", while "ef" is refused for its size.
  State validate(QString& input, int&) const override {
    if (input.isEmpty()) return Acceptable;
    if (input.size() != 1 || !IsCdDriveLetter(input.front())) return Invalid;
    input = input.toUpper();
    return Acceptable;
  }
};

template <typename T>
T* named(T* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// The folder where the file dialog starts, taken from the program in a player command: a program
// at C:/Apps/player.exe gives C:/Apps. A command without a program gives an empty string.
QString folderOf(const QString& command) {
  const QString program = OutsidePlayerProgram(command);
  return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

}  // namespace

TSettingsForm::TSettingsForm(QWidget* parent, SettingsController& settings, LanguageController& languages,
                             Catalogue& catalogue, const ProgramPaths& paths)
    : QDialog(parent), m_settings(settings), m_languages(languages), m_catalogue(catalogue), m_paths(paths) {
  setObjectName(QStringLiteral("SettingsForm"));
  setWindowTitle(QStringLiteral("Predvoľby"));
  setWindowModality(Qt::ApplicationModal);
  OpenWaDlgTitle = KeyText(kSettingsWindowSection, "s9");

  PageControl = named(new QTabWidget(this), "PageControl");
  buildPlayerTab();
  buildOptionTab();
  buildLanguageTab();

  ZatvorBtn = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                    catalogue.texts().InterfaceWords().sClose, this),
                    "ZatvorBtn");
  // Push buttons in a QDialog are auto-default, so without this line Enter in one of the edit
  // fields could press the button and close the dialog.
  ZatvorBtn->setAutoDefault(false);
  // reject() ends in done(), as Esc and the window's own close button do in a QDialog, so
  // FormClose() runs for each of them.
  connect(ZatvorBtn, &QPushButton::clicked, this, &QDialog::reject);  // ZatvorBtnClick

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ZatvorBtn);
  auto* column = new QVBoxLayout(this);
  column->addWidget(PageControl, 1);
  column->addLayout(buttons);
  resize(440, 400);
}

void TSettingsForm::buildPlayerTab() {
  PlayerTab = named(new QWidget, "PlayerTab");
  PageControl->addTab(PlayerTab, KeyText(kSettingsWindowSection, "s1"));

  cbInterny = named(new QRadioButton(DefaultText("cbInterny"), PlayerTab), "cbInterny");
  cbInterny->setChecked(true);
  gbInterny =
      named(new QGroupBox(QStringLiteral(" Priorita interného prehrávača : "), PlayerTab), "gbInterny");
  Slider = named(new TTrackBarNew(Qt::Horizontal, gbInterny), "Slider");
  // Slider positions are the numbers of TPlayPriority: FormShow() and SliderMouseUp() cast between
  // the two, so the range has to match that type.
  Slider->setRange(0, kSliderMaximum);
  Slider->setPageStep(1);
  Slider->setTickInterval(1);
  Slider->setTickPosition(QSlider::TicksBelow);
  Slider->setOwnMouseHandling(false);
  connect(Slider, &TTrackBarNew::mouseDown, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) { SliderMouseDown(at.x()); });
  connect(Slider, &TTrackBarNew::mouseMove, this,
          [this](Qt::MouseButtons held, Qt::KeyboardModifiers, QPoint at) { SliderMouseMove(held, at.x()); });
  connect(Slider, &TTrackBarNew::mouseUp, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { SliderMouseUp(); });
  LabMin = named(new QLabel(DefaultText("LabMin"), gbInterny), "LabMin");
  LabAktPr = named(new QLabel(DefaultText("LabAktPr"), gbInterny), "LabAktPr");
  LabMax = named(new QLabel(DefaultText("LabMax"), gbInterny), "LabMax");
  auto* priority = new QGridLayout(gbInterny);
  priority->addWidget(Slider, 0, 0, 1, 3);
  priority->addWidget(LabMin, 1, 0, Qt::AlignLeft);
  priority->addWidget(LabAktPr, 1, 1, Qt::AlignHCenter);
  priority->addWidget(LabMax, 1, 2, Qt::AlignRight);

  cbWinamp = named(new QRadioButton(QStringLiteral("Winamp"), PlayerTab), "cbWinamp");
  gbWinamp = named(new QGroupBox(QStringLiteral(" Winamp : "), PlayerTab), "gbWinamp");
  LabCesta = named(new QLabel(DefaultText("LabCesta"), gbWinamp), "LabCesta");
  ebWinampPath = named(new QLineEdit(gbWinamp), "ebWinampPath");
  LabCesta->setBuddy(ebWinampPath);
  OpenWampBtn = named(new QToolButton(gbWinamp), "OpenWampBtn");
  OpenWampBtn->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  SetHint(OpenWampBtn, KeyText(kSettingsWindowSection, "s10"));
  connect(OpenWampBtn, &QToolButton::clicked, this, &TSettingsForm::OpenWampBtnClick);
  RegBtn = named(new QToolButton(gbWinamp), "RegBtn");
  RegBtn->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
  SetHint(RegBtn, KeyText(kSettingsWindowSection, "s11"));
  connect(RegBtn, &QToolButton::clicked, this, &TSettingsForm::RegBtnClick);
  LabComment =
      named(new QLabel(QStringLiteral("Pre správne fungovanie prehrávania z playlistu ( sledovanie "
                                      "ukončenia skladby ) je potrebné, aby bolo vo Winamp-e vypnuté "
                                      "opakovanie a náhodný výber skladby."),
                       gbWinamp),
            "LabComment");
  LabComment->setWordWrap(true);
  LabComment->setTextFormat(Qt::PlainText);
  auto* path = new QHBoxLayout;
  path->addWidget(ebWinampPath, 1);
  path->addWidget(OpenWampBtn);
  path->addWidget(RegBtn);
  auto* outside = new QVBoxLayout(gbWinamp);
  outside->addWidget(LabCesta);
  outside->addLayout(path);
  outside->addWidget(LabComment);

  auto* column = new QVBoxLayout(PlayerTab);
  column->addWidget(cbInterny);
  column->addWidget(gbInterny);
  column->addWidget(cbWinamp);
  column->addWidget(gbWinamp);
  column->addStretch(1);
}

void TSettingsForm::buildOptionTab() {
  OptionTab = named(new QWidget, "OptionTab");
  PageControl->addTab(OptionTab, KeyText(kSettingsWindowSection, "s12"));
  auto box = [this](const char* name, const QString& text) {
    return named(new QCheckBox(text, OptionTab), name);
  };
  cbGridColumns = box("cbGridColumns", DefaultText("cbGridColumns"));
  cbGridIndicator = box("cbGridIndicator", DefaultText("cbGridIndicator"));
  cbFlatBtns = box("cbFlatBtns", DefaultText("cbFlatBtns"));
  // Checked before the signals are connected, so this start value does not reach
  // SettingsController.
  cbFlatBtns->setChecked(true);
  cbGrayedBtns = box("cbGrayedBtns", DefaultText("cbGrayedBtns"));
  cbPlaylist = box("cbPlaylist", DefaultText("cbPlaylist"));
  cbWindows = box("cbWindows", DefaultText("cbWindows"));
  cbMiniWindows = box("cbMiniWindows", DefaultText("cbMiniWindows"));
  cbOnlyExists = box("cbOnlyExists", DefaultText("cbOnlyExists"));
  ebCdDrive = named(new QLineEdit(OptionTab), "ebCdDrive");
  ebCdDrive->setMaxLength(1);
  // setValidator() does not take ownership, so the field is made the validator's parent. Text
  // given by setText() is not validated, which lets FormClose() put a "?" there.
  ebCdDrive->setValidator(new CdDriveValidator(ebCdDrive));  // ebCdDriveKeyPress
  ebCdDrive->setFixedWidth(ebCdDrive->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 3);
  ebCdDrive->setAlignment(Qt::AlignCenter);
  LabCdDrive = named(new QLabel(KeyText(kSettingsWindowSection, "s25"), OptionTab), "LabCdDrive");
  LabCdDrive->setBuddy(ebCdDrive);

  SettingsController& settings = m_settings;
  connect(cbGridColumns, &QCheckBox::toggled, this, [&settings](bool on) { settings.SetAutoFitColumns(on); });
  connect(cbGridIndicator, &QCheckBox::toggled, this, [this](bool on) {
    m_settings.parts().setGridIndicator(on);
    m_settings.values().options.gridIndicator = on;
  });
  connect(cbFlatBtns, &QCheckBox::toggled, this, &TSettingsForm::cbFlatBtnsClick);
  connect(cbGrayedBtns, &QCheckBox::toggled, this, [&settings](bool on) { settings.SetGrayedButtons(on); });
  // The lambdas outlive this function, but capturing a reference by reference binds to the object
  // it names, here the options inside SettingsController. The controller must therefore live as
  // long as these boxes can be toggled.
  ProgramSettings::Options& options = settings.values().options;
  const std::pair<QCheckBox*, bool ProgramSettings::Options::*> kept[] = {
      {cbPlaylist, &ProgramSettings::Options::autoOpenPlaylist},
      {cbWindows, &ProgramSettings::Options::showWindows},
      {cbMiniWindows, &ProgramSettings::Options::noMiniWindows},
      {cbOnlyExists, &ProgramSettings::Options::onlyExistingFiles}};
  // The pointer to member picks the flag: toggling cbWindows writes options.showWindows. `member`
  // is copied by an init capture because C++17 does not let a lambda capture a structured binding
  // directly.
  for (const auto& [check, member] : kept)
    connect(check, &QCheckBox::toggled, this, [&options, member = member](bool on) { options.*member = on; });

  auto* drive = new QHBoxLayout;
  drive->addWidget(ebCdDrive);
  drive->addWidget(LabCdDrive, 1);
  auto* column = new QVBoxLayout(OptionTab);
  for (QCheckBox* check : {cbGridColumns, cbGridIndicator, cbFlatBtns}) column->addWidget(check);
  auto* indented = new QHBoxLayout;
  indented->addSpacing(20);
  indented->addWidget(cbGrayedBtns, 1);
  column->addLayout(indented);
  for (QCheckBox* check : {cbPlaylist, cbWindows, cbMiniWindows, cbOnlyExists}) column->addWidget(check);
  column->addLayout(drive);
  column->addStretch(1);
}

void TSettingsForm::buildLanguageTab() {
  LangTab = named(new QWidget, "LangTab");
  PageControl->addTab(LangTab, KeyText(kSettingsWindowSection, "s19"));
  LabVyber = named(new QLabel(DefaultText("LabVyber"), LangTab), "LabVyber");
  lbLanguage = named(new QListWidget(LangTab), "lbLanguage");
  LabVyber->setBuddy(lbLanguage);
  AktivujBtn = named(new QPushButton(DefaultText("AktivujBtn"), LangTab), "AktivujBtn");
  AktivujBtn->setEnabled(false);
  AktivujBtn->setAutoDefault(false);
  connect(lbLanguage, &QListWidget::itemSelectionChanged, this, &TSettingsForm::lbLanguageClick);
  connect(lbLanguage, &QListWidget::itemDoubleClicked, this, &TSettingsForm::AktivujBtnClick);
  connect(AktivujBtn, &QPushButton::clicked, this, &TSettingsForm::AktivujBtnClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(AktivujBtn);
  auto* column = new QVBoxLayout(LangTab);
  column->addWidget(LabVyber);
  column->addWidget(lbLanguage, 1);
  column->addLayout(buttons);
}

// Showing the hidden dialog leads to showEvent() and so to fresh values. If it is already visible,
// its fields stay as they are and it comes to the front.
void TSettingsForm::miPredvolbyClick() {
  show();
  raise();
  activateWindow();
}

void TSettingsForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TSettingsForm::FormShow() {
  PlaybackController& player = *m_settings.parts().player;
  const ProgramSettings::Options& options = m_settings.values().options;
  PageControl->setCurrentWidget(PlayerTab);
  Slider->setValue(int(player.MpegPlay().PlayerPriority()));
  (player.UseWinamp() ? cbWinamp : cbInterny)->setChecked(true);
  ebWinampPath->setText(player.MP3Player1().WinAmpPath());

  // The options as they are kept; only a change by the user acts on them.
  const std::pair<QCheckBox*, bool> states[] = {
      {cbGridColumns, options.autoFitColumns}, {cbGridIndicator, options.gridIndicator},
      {cbFlatBtns, options.flatButtons},       {cbGrayedBtns, options.flatButtons && options.grayedButtons},
      {cbPlaylist, options.autoOpenPlaylist},  {cbWindows, options.showWindows},
      {cbMiniWindows, options.noMiniWindows},  {cbOnlyExists, options.onlyExistingFiles}};
  for (const auto& [check, on] : states) {
    // Without the blocker a change here would act like a click: cbFlatBtns going from off to on
    // would run cbFlatBtnsClick() and tick cbGrayedBtns whatever the kept option says.
    const QSignalBlocker quiet(check);
    check->setChecked(on);
  }
  // Set by hand, because the blocked signal did not run cbFlatBtnsClick(). With flatButtons off
  // and grayedButtons on, the grey box shows unchecked and disabled while the kept flag stays
  // true.
  cbGrayedBtns->setEnabled(cbFlatBtns->isChecked());
  ebCdDrive->setText(QString(CdDriveLetterOf(QString(m_catalogue.CDDriveLetter()))));

  // Searched again at each opening, so language files added or removed while the program runs are
  // noticed. `files` and `names` run in parallel: row n of the list belongs to LanguageFiles[n].
  const LanguageList languages = FindLanguageFiles(m_paths.langFolder);
  LanguageFiles = languages.files;
  {
    const QSignalBlocker quiet(lbLanguage);
    lbLanguage->clear();
    lbLanguage->addItems(languages.names);
    // A negative index means that the catalogue's file is not among those found; no row is then
    // selected, and lbLanguageClick() below disables the button.
    const int chosen = IndexOfLanguageFile(LanguageFiles, m_catalogue.LanguageFile);
    lbLanguage->setCurrentRow(chosen);
    if (chosen < 0) lbLanguage->clearSelection();
  }
  lbLanguageClick();
}

// An empty result leaves the thumb where it is. Only the slider moves here; the player gets the
// value in SliderMouseUp(), so a drag does not change the priority at every step.
void TSettingsForm::sliderToPointer(int x) {
  if (const std::optional<qint64> position = BarPositionAt(x, Slider->width(), kSliderMaximum))
    Slider->setValue(int(*position));
}

void TSettingsForm::SliderMouseDown(int x) { sliderToPointer(x); }

void TSettingsForm::SliderMouseMove(Qt::MouseButtons buttons, int x) {
  if (buttons & Qt::LeftButton) sliderToPointer(x);
}

void TSettingsForm::SliderMouseUp() {
  m_settings.parts().player->MpegPlay().setPlayerPriority(TPlayPriority(Slider->value()));
}

void TSettingsForm::OpenWampBtnClick() {
  QString folder = folderOf(ebWinampPath->text());
  if (ebWinampPath->text().trimmed().isEmpty()) folder = folderOf(WinampPathFromRegistry());
  const QStringList chosen =
      m_catalogue.dialogs().chooseOpenFiles(OpenWaDlgTitle, QStringLiteral("Winamp (*)"), folder);
  // Cancelling gives an empty list and keeps the field. The command goes into the field only;
  // FormClose() hands it to the player if cbWinamp is checked.
  if (!chosen.isEmpty()) ebWinampPath->setText(OutsidePlayerCommandFor(chosen.first()));
}

void TSettingsForm::RegBtnClick() { ebWinampPath->setText(WinampPathFromRegistry()); }

void TSettingsForm::cbFlatBtnsClick() {
  m_settings.SetFlatButtons(cbFlatBtns->isChecked());
  // Grey pictures go with flat buttons: off and disabled without them, on with them.
  cbGrayedBtns->setEnabled(cbFlatBtns->isChecked());
  // The signal is not blocked here, so when the box changes state, its own handler calls
  // SetGrayedButtons() after the SetFlatButtons() above.
  cbGrayedBtns->setChecked(cbGrayedBtns->isEnabled());
}

void TSettingsForm::lbLanguageClick() { AktivujBtn->setEnabled(!lbLanguage->selectedItems().isEmpty()); }

void TSettingsForm::AktivujBtnClick() {
  const QList<QListWidgetItem*> selected = lbLanguage->selectedItems();
  if (selected.isEmpty()) return;
  const int row = lbLanguage->row(selected.first());
  if (row < 0 || row >= LanguageFiles.size()) return;
  // LoadLanguage() is given no file name; the choice travels in LanguageFile, which must be set
  // first.
  m_catalogue.LanguageFile = LanguageFiles[row];
  m_languages.LoadLanguage();
}

// FormClose() comes first, while the dialog is still open, so the fields are settled before
// QDialog::done() hides it and emits finished(). `result` plays no part in what is kept.
void TSettingsForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TSettingsForm::FormClose() {
  const SettingsController::Parts& parts = m_settings.parts();
  PlaybackController& player = *parts.player;
  if (cbWinamp->isChecked()) {
    // The field's own text has priority and the registry is the second try. The next test looks at
    // the field again, so it judges whichever of the two is left there.
    if (!IsOutsidePlayerCommand(ebWinampPath->text())) ebWinampPath->setText(WinampPathFromRegistry());
    if (IsOutsidePlayerCommand(ebWinampPath->text())) {
      player.MP3Player1().setWinAmpPath(ebWinampPath->text());
    } else {
      qCInfo(lcGui) << "no outside player at" << ebWinampPath->text();
      m_catalogue.dialogs().showMessage(
          parts.engineMissingText(), m_catalogue.texts().InterfaceWords().msgWarning, Dialogs::Icon::Warning);
      // The two radio buttons share one parent, so this unchecks cbWinamp and the comparison below
      // sees the built-in player: if Winamp was in use, chooseEngine(false) is called; if not,
      // nothing is.
      cbInterny->setChecked(true);
    }
  }
  // Called on a change only, and after setWinAmpPath(), so the new path is in place when the
  // engine is switched.
  if (cbWinamp->isChecked() != player.UseWinamp()) parts.chooseEngine(cbWinamp->isChecked());
  // The field is filled first so that CdDriveLetterOf() is not given an empty string.
  if (ebCdDrive->text().isEmpty()) ebCdDrive->setText(QStringLiteral("?"));
  // After the close: the drive field names the primary CD-ROM drive.
  m_catalogue.setCDDriveLetter(CdDriveLetterOf(ebCdDrive->text()));
}
