/*
 * Lets the user pick a drive and folder, or make a new folder in the one shown, and hands back the
 * path. The caller sets the volumes, runs the dialog and reads chosenFolder() after it was
 * accepted. DriveFolderTree does the work behind the drive box and the tree; the form adds the new
 * folder's name and the confirmation.
 */
#include "gui/copy/ciel_adr_form.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "copy/copy_names.h"
#include "gui/core/character_drop_validator.h"
#include "gui/core/drive_folder_tree.h"
#include "gui/core/gui_log.h"
#include "gui/core/window_placement.h"

TcielAdrForm::TcielAdrForm(Dialogs& dialogs, const MessageTexts& texts)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("cielAdrForm"));
  setWindowTitle(QStringLiteral("Cieľový adresár"));
  setModal(true);

  DriveCb = new QComboBox(this);
  DriveCb->setObjectName(QStringLiteral("DriveCb"));
  DirLb = new QTreeWidget(this);
  DirLb->setObjectName(QStringLiteral("DirLb"));
  DirLb->setMinimumSize(260, 240);
  Label1 = new QLabel(QStringLiteral("Vytvor adresár :"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  ebVytv = new QLineEdit(this);
  ebVytv->setObjectName(QStringLiteral("ebVytv"));
  // The validator is told which characters to drop, hence the negated test. The line edit owns it.
  ebVytv->setValidator(new CharacterDropValidator([](QChar c) { return !isNameCharacter(c); }, ebVytv));
  PotvrdBtn = new QPushButton(QStringLiteral("Potvrď"), this);
  PotvrdBtn->setObjectName(QStringLiteral("PotvrdBtn"));
  PotvrdBtn->setDefault(true);
  ZrusBtn = new QPushButton(QStringLiteral("Zruš"), this);
  ZrusBtn->setObjectName(QStringLiteral("ZrusBtn"));
  // Made after the box and the tree, because it is given both pointers.
  m_folders = new DriveFolderTree(DriveCb, DirLb, dialogs, texts, this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(DriveCb, 0, 0, 1, 2);
  layout->addWidget(DirLb, 1, 0, 1, 2);
  layout->addWidget(Label1, 2, 0);
  layout->addWidget(ebVytv, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(PotvrdBtn);
  buttons->addWidget(ZrusBtn);
  layout->addLayout(buttons, 3, 0, 1, 2);
  layout->setColumnStretch(1, 1);

  connect(PotvrdBtn, &QPushButton::clicked, this, &TcielAdrForm::PotvrdBtnClick);
  connect(ZrusBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TcielAdrForm::setVolumes(const Volumes& volumes) { m_folders->setVolumes(volumes); }

QString TcielAdrForm::chosenFolder() const { return m_folders->currentFolder(); }

void TcielAdrForm::PotvrdBtnClick() {
  const QString name = ebVytv->text();
  if (!name.isEmpty()) {
    const QString shown = chosenFolder();
    // The order counts: mkdir() comes last, so nothing is made on disk without a shown folder and
    // a usable name. It also fails for a folder that already exists, and the dialog then stays
    // open with the name still in the field.
    if (shown.isEmpty() || !isUsableFileName(name) || !QDir(shown).mkdir(name)) {
      qCInfo(lcGui) << "cannot make the folder" << name << "in" << shown;
      return;
    }
    // Brings the new folder into the tree before accept(), as the caller reads the chosen folder
    // from there.
    m_folders->addSubfolder(name);
    ebVytv->clear();
  }
  accept();
}

// Runs at each showing, because the form lives on between copies: a name left from last time must
// not become a folder, and the drive's folders may have changed.
void TcielAdrForm::FormShow() {
  ebVytv->clear();
  m_folders->rereadShownDrive();
}

void TcielAdrForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
  CentreOnScreen(*this);
}
