/*
 * Asks for a folder and a kind of file in a modal dialog. The drive box and the tree are run by a
 * DriveFolderTree, which the form asks for the folder, while the extension comes from the filter
 * box. Each call of Choose sets the drives, runs the dialog and copies the answers out after it is
 * accepted. The filter is not reset between calls, so its last choice stands.
 */
#include "gui/import/adresar_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/dialogs.h"
#include "gui/core/drive_folder_tree.h"
#include "gui/core/text_bindings.h"
#include "gui/core/window_placement.h"
#include "gui/import/import_window_texts.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

// CustomizeWindowHint turns off the default title bar buttons, so the title and the close button
// have to be requested by name.
TAdresarForm::TAdresarForm(Dialogs& dialogs, const MessageTexts& texts)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_texts(texts) {
  setObjectName(QStringLiteral("AdresarForm"));
  setWindowTitle(KeyText(kMainSection, "d7"));
  setModal(true);

  DriveCb = new QComboBox(this);
  DriveCb->setObjectName(QStringLiteral("DriveCb"));
  DirLb = new QTreeWidget(this);
  DirLb->setObjectName(QStringLiteral("DirLb"));
  DirLb->setMinimumSize(260, 240);
  Label1 = new QLabel(KeyText(kMainSection, "d8"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  FilterCb = new QComboBox(this);
  FilterCb->setObjectName(QStringLiteral("FilterCb"));
  // The extension travels as item data, so the caption's wording has no effect on what
  // chosenExtension returns.
  FilterCb->addItem(SongsFileType(KeyText(kMainSection, "d4")), QStringLiteral(".mp3"));
  FilterCb->addItem(PlaylistsFileType(KeyText(kMainSection, "d5")), QStringLiteral(".m3u"));
  OkBtn = new QPushButton(m_texts.InterfaceWords().sOk, this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(m_texts.InterfaceWords().sCancel, this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(DriveCb, 0, 0, 1, 2);
  layout->addWidget(DirLb, 1, 0, 1, 2);
  layout->addWidget(Label1, 2, 0);
  layout->addWidget(FilterCb, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons, 3, 0, 1, 2);
  layout->setColumnStretch(1, 1);

  // Takes over the drive box and the tree, so both must be built before it; setVolumes and the
  // folder getters need it in turn.
  m_folders = new DriveFolderTree(DriveCb, DirLb, dialogs, m_texts, this);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAdresarForm::Choose(const Volumes& volumes, QString& nativeFolder, QString& extension) {
  setVolumes(volumes);
  // Read again at each call, so interface words changed since construction show up on the buttons.
  OkBtn->setText(m_texts.InterfaceWords().sOk);
  CancelBtn->setText(m_texts.InterfaceWords().sCancel);
  // After a cancel or a close both output arguments keep their old values.
  if (exec() != QDialog::Accepted) return false;
  nativeFolder = chosenFolder();
  extension = chosenExtension();
  // An accepted dialog without a folder also counts as no choice, though the outputs have been
  // overwritten by then.
  return !nativeFolder.isEmpty();
}

void TAdresarForm::setVolumes(const Volumes& volumes) { m_folders->setVolumes(volumes); }

QString TAdresarForm::chosenFolder() const { return m_folders->currentFolder(); }

QChar TAdresarForm::shownDrive() const { return m_folders->shownDrive(); }

QString TAdresarForm::chosenExtension() const { return FilterCb->currentData().toString(); }

void TAdresarForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
}
