#include "gui/import/adresar_form.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/dialogs.h"
#include "gui/core/window_placement.h"
#include "settings/message_texts.h"

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

QString driveText(const Drive& drive) {
  QString text = drive.letter + QStringLiteral(":");
  if (!drive.label.isEmpty()) text += QStringLiteral(" [") + drive.label + QLatin1Char(']');
  return text;
}

bool isReady(const Drive* drive) { return drive && drive->ready && QFileInfo(drive->root).isDir(); }

QFileInfoList subfolders(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

TAdresarForm::TAdresarForm(Dialogs& dialogs, const MessageTexts& texts)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_dialogs(dialogs),
      m_texts(texts) {
  setObjectName(QStringLiteral("AdresarForm"));
  setWindowTitle(QStringLiteral("Prehľadávaný adresár"));
  setModal(true);

  DriveCb = new QComboBox(this);
  DriveCb->setObjectName(QStringLiteral("DriveCb"));
  DirLb = new QTreeWidget(this);
  DirLb->setObjectName(QStringLiteral("DirLb"));
  DirLb->setHeaderHidden(true);
  DirLb->setColumnCount(1);
  DirLb->setMinimumSize(260, 240);
  Label1 = new QLabel(QStringLiteral("Vyhľadaj :"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  FilterCb = new QComboBox(this);
  FilterCb->setObjectName(QStringLiteral("FilterCb"));
  FilterCb->addItem(QStringLiteral("skladby (*.mp3)"), QStringLiteral(".mp3"));
  FilterCb->addItem(QStringLiteral("playlisty (*.m3u)"), QStringLiteral(".m3u"));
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

  connect(DriveCb, qOverload<int>(&QComboBox::currentIndexChanged), this, &TAdresarForm::DriveCbChange);
  connect(DirLb, &QTreeWidget::itemExpanded, this, &TAdresarForm::fillChildren);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAdresarForm::Choose(const Volumes& volumes, QString& nativeFolder, QString& extension) {
  setVolumes(volumes);
  OkBtn->setText(m_texts.InterfaceWords().sOk);
  CancelBtn->setText(m_texts.InterfaceWords().sCancel);
  if (exec() != QDialog::Accepted) return false;
  nativeFolder = chosenFolder();
  extension = chosenExtension();
  return !nativeFolder.isEmpty();
}

void TAdresarForm::setVolumes(const Volumes& volumes) {
  m_volumes = volumes;
  const QSignalBlocker blocker(DriveCb);
  DriveCb->clear();
  for (const Drive& drive : m_volumes.drives()) DriveCb->addItem(driveText(drive), drive.letter);

  // The drive shown last time when it is still there, else C:, else the first that is
  // ready.
  QList<QChar> candidates{m_shownDrive, QLatin1Char('C')};
  for (const Drive& drive : m_volumes.drives()) candidates << drive.letter;
  m_shownDrive = QChar();
  DirLb->clear();
  for (const QChar letter : candidates) {
    if (!letter.isNull() && isReady(m_volumes.drive(letter)) && showDrive(letter)) break;
  }
  selectDriveInBox(m_shownDrive);
}

void TAdresarForm::DriveCbChange(int index) {
  const QChar letter = DriveCb->itemData(index).toChar();
  if (letter == m_shownDrive) return;
  if (!showDrive(letter)) {
    m_dialogs.showMessage(m_texts.MessageText(37), m_texts.InterfaceWords().msgError, Dialogs::Icon::Error);
    selectDriveInBox(m_shownDrive);
  }
}

bool TAdresarForm::showDrive(QChar letter) {
  const Drive* drive = m_volumes.drive(letter);
  if (!isReady(drive)) return false;
  DirLb->clear();
  auto* root = new QTreeWidgetItem(DirLb, {drive->letter + QStringLiteral(":\\")});
  root->setData(0, kPathRole, drive->root);
  root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  fillChildren(root);
  root->setExpanded(true);
  DirLb->setCurrentItem(root);
  m_shownDrive = drive->letter;
  return true;
}

void TAdresarForm::selectDriveInBox(QChar letter) {
  const QSignalBlocker blocker(DriveCb);
  DriveCb->setCurrentIndex(DriveCb->findData(letter));
}

void TAdresarForm::fillChildren(QTreeWidgetItem* item) {
  if (item->data(0, kFilledRole).toBool()) return;
  item->setData(0, kFilledRole, true);
  const QFileInfoList folders = subfolders(item->data(0, kPathRole).toString());
  for (const QFileInfo& folder : folders) {
    auto* child = new QTreeWidgetItem(item, {folder.fileName()});
    child->setData(0, kPathRole, folder.filePath());
    child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  if (folders.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

QString TAdresarForm::chosenFolder() const {
  const QTreeWidgetItem* item = DirLb->currentItem();
  return item ? item->data(0, kPathRole).toString() : QString();
}

QString TAdresarForm::chosenExtension() const { return FilterCb->currentData().toString(); }

void TAdresarForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
}
