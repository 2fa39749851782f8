/*
 * One window with two lives: a modal dialog for the choices of a copy, then a progress window with
 * a stop button. m_copying tells them apart and decides what the button, Escape and closing do.
 * The expected order is Prepare(), the modal showing, StartCopying(), a second showing and
 * FinishCopying(). The window copies nothing itself; it reports a stop through onStop and gets its
 * folder from chooseFolder.
 */
#include "gui/copy/wait_progr_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "copy/copy_names.h"
#include "gui/core/character_drop_validator.h"
#include "gui/core/window_placement.h"

namespace {

// The marks are shown to the user as they stand, so this string must not go through arg().
const QString kPatternHint = QStringLiteral("%1 - interpret\n%2 - skladba\n%3 - album\n%4 - číslo stopy");

}  // namespace

TWaitProgrForm::TWaitProgrForm()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("WaitProgrForm"));
  setWindowTitle(QStringLiteral("Kopírovanie súborov"));

  Label1 = new QLabel(QStringLiteral("Kopírovaný súbor"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setMinimumWidth(320);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  Label3 = new QLabel(QStringLiteral("Cieľový adresár :"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  ebAdresar = new QLineEdit(this);
  ebAdresar->setObjectName(QStringLiteral("ebAdresar"));
  ebAdresar->setReadOnly(true);
  BtnAdresar = new QPushButton(QStringLiteral("..."), this);
  BtnAdresar->setObjectName(QStringLiteral("BtnAdresar"));
  cbAdr = new QCheckBox(QStringLiteral("Pôvodná štruktúra adresárov"), this);
  cbAdr->setObjectName(QStringLiteral("cbAdr"));
  cbAdr->setChecked(true);
  cbMeno = new QCheckBox(QStringLiteral("Pôvodné meno súboru"), this);
  cbMeno->setObjectName(QStringLiteral("cbMeno"));
  Label2 = new QLabel(QStringLiteral("Formát mena súboru :"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setToolTip(kPatternHint);
  ebFormat = new QLineEdit(kDefaultNamePattern, this);
  ebFormat->setObjectName(QStringLiteral("ebFormat"));
  ebFormat->setToolTip(kPatternHint);
  // Drops characters that a file name cannot take as they are entered; the test is negated because
  // the validator asks what to drop.
  ebFormat->setValidator(new CharacterDropValidator([](QChar c) { return !isNameCharacter(c); }, ebFormat));
  BtnAkcia = new QPushButton(QStringLiteral("Start"), this);
  BtnAkcia->setObjectName(QStringLiteral("BtnAkcia"));
  BtnAkcia->setEnabled(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0, 1, 3);
  layout->addWidget(ProgressBar1, 1, 0, 1, 3);
  layout->addWidget(Label3, 2, 0);
  layout->addWidget(ebAdresar, 2, 1);
  layout->addWidget(BtnAdresar, 2, 2);
  layout->addWidget(cbAdr, 3, 0, 1, 3);
  layout->addWidget(cbMeno, 4, 0, 1, 3);
  layout->addWidget(Label2, 5, 0);
  layout->addWidget(ebFormat, 5, 1, 1, 2);
  layout->addWidget(BtnAkcia, 6, 1, 1, 2, Qt::AlignRight);
  layout->setColumnStretch(1, 1);

  connect(BtnAkcia, &QPushButton::clicked, this, &TWaitProgrForm::BtnAkciaClick);
  connect(BtnAdresar, &QPushButton::clicked, this, &TWaitProgrForm::BtnAdresarClick);
  // clicked comes from the user only: code that sets the box with setChecked() must call
  // cbMenoClick() itself to keep the pattern field and the button in step.
  connect(cbMeno, &QCheckBox::clicked, this, &TWaitProgrForm::cbMenoClick);
  connect(ebFormat, &QLineEdit::textChanged, this, &TWaitProgrForm::ebFormatChange);
}

// Resets the folder but not the check boxes or the pattern, so those carry over from the last
// copy. The state of the button follows at the showing, in FormShow().
void TWaitProgrForm::Prepare() {
  StopFlag = true;
  m_copying = false;
  setChoicesEnabled(true);
  ebAdresar->clear();
  BtnAkcia->setText(QStringLiteral("Start"));
  ProgressBar1->setValue(0);
  setModal(true);
}

void TWaitProgrForm::StartCopying() {
  m_copying = true;
  setChoicesEnabled(false);
  BtnAkcia->setText(QStringLiteral("Stop"));
  setModal(false);
}

// Uses hide(), which passes neither reject() nor closeEvent(), so ending the copy is not taken for
// a request to stop.
void TWaitProgrForm::FinishCopying() {
  m_copying = false;
  hide();
}

void TWaitProgrForm::setChoicesEnabled(bool enabled) {
  cbAdr->setEnabled(enabled);
  cbMeno->setEnabled(enabled);
  BtnAdresar->setEnabled(enabled);
  // The pattern counts only when the files do not keep their names, so the field stays disabled
  // while cbMeno is checked.
  ebFormat->setEnabled(enabled && !cbMeno->isChecked());
}

void TWaitProgrForm::updateStartButton() {
  // With a folder chosen and the pattern empty, the button is enabled if cbMeno is checked and
  // disabled if not. With no folder it is disabled in both cases.
  BtnAkcia->setEnabled(!ebAdresar->text().isEmpty() && (cbMeno->isChecked() || !ebFormat->text().isEmpty()));
}

void TWaitProgrForm::BtnAkciaClick() {
  // The first press after Prepare() turns the flag to false and accepts the dialog. The next one,
  // during the copy, turns it to true and asks for the stop; one more turns it back and calls
  // nothing.
  StopFlag = !StopFlag;
  if (m_copying) {
    if (StopFlag && onStop) onStop();
    return;
  }
  accept();
}

void TWaitProgrForm::BtnAdresarClick() {
  if (chooseFolder) {
    const QString folder = chooseFolder();
    // A cancelled chooser keeps the folder picked before.
    if (!folder.isEmpty()) ebAdresar->setText(folder);
  }
  updateStartButton();
}

void TWaitProgrForm::cbMenoClick() {
  ebFormat->setEnabled(!cbMeno->isChecked());
  updateStartButton();
}

void TWaitProgrForm::ebFormatChange() { updateStartButton(); }

void TWaitProgrForm::FormShow() {
  // During the copy the button is "Stop", so it must not be enabled or disabled by the rules for
  // "Start".
  if (!m_copying) updateStartButton();
}

void TWaitProgrForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
  CentreOnScreen(*this);
}

// Sets the flag where the button inverts it, so closing the window twice cannot take the request
// back.
void TWaitProgrForm::requestStop() {
  StopFlag = true;
  if (onStop) onStop();
}

void TWaitProgrForm::reject() {
  if (m_copying) {
    requestStop();
    return;
  }
  QDialog::reject();
}

void TWaitProgrForm::closeEvent(QCloseEvent* event) {
  // The window goes when the copy has ended.
  if (m_copying) {
    // Ignoring the event keeps the window open, with its progress, until FinishCopying() hides it.
    event->ignore();
    requestStop();
    return;
  }
  QDialog::closeEvent(event);
}
