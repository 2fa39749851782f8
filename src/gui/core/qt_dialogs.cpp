#include "gui/core/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "gui/core/new_db_form.h"

namespace {

QMessageBox::Icon boxIcon(Dialogs::Icon icon) {
  switch (icon) {
    case Dialogs::Icon::Information:
      return QMessageBox::Information;
    case Dialogs::Icon::Warning:
      return QMessageBox::Warning;
    case Dialogs::Icon::Error:
      return QMessageBox::Critical;
    case Dialogs::Icon::Question:
      return QMessageBox::Question;
    case Dialogs::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The extension of a filter's first pattern ("TXT súbor (*.txt)" gives "txt"); empty when
// it names none.
QString filterSuffix(const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  return pattern.match(filter).captured(1);
}

// The program's tool windows stay on top; a dialog must open above them.
void keepAboveToolWindows(QWidget& dialog) { dialog.setWindowFlag(Qt::WindowStaysOnTopHint); }

}  // namespace

QtDialogs::QtDialogs(QWidget* window) : m_window(window) {}

// A modal window the user works in (the listing's, the copy's) owns the box, so that the
// window manager keeps the box above it even when a long command's end left no window
// active.
QWidget* QtDialogs::owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* active = QApplication::activeWindow();
  return active ? active : m_window;
}

void QtDialogs::showMessage(const QString& text, const QString& caption, Icon icon) {
  QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, owner());
  keepAboveToolWindows(box);
  box.exec();
}

bool QtDialogs::askYesNo(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner());
  keepAboveToolWindows(box);
  // The program's questions delete or overwrite: a stray Enter keeps the data.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

Dialogs::Choice QtDialogs::askAbortRetryIgnore(const QString& text, const QString& caption, Icon icon) {
  QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                  owner());
  keepAboveToolWindows(box);
  box.setEscapeButton(QMessageBox::Abort);
  switch (box.exec()) {
    case QMessageBox::Retry:
      return Choice::Retry;
    case QMessageBox::Ignore:
      return Choice::Ignore;
    default:
      return Choice::Abort;
  }
}

bool QtDialogs::promptName(const QString& caption, const QString& prompt, int maxLength, QString& name) {
  if (!m_prompt) return false;
  return m_prompt->Prompt(caption, prompt, maxLength, name);
}

QStringList QtDialogs::chooseOpenFiles(const QString& title, const QString& filter, const QString& folder) {
  QFileDialog dialog(owner(), title, folder, filter);
  keepAboveToolWindows(dialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtDialogs::chooseSaveFile(const QString& title, const QString& filter, const QString& folder) {
  QFileDialog dialog(owner(), title, folder, filter);
  keepAboveToolWindows(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString QtDialogs::chooseSaveFileOfType(const QString& title, const QStringList& filters, const QString& file,
                                        const QString& defaultSuffix, int& filterIndex) {
  QFileDialog dialog(owner(), title, file);
  keepAboveToolWindows(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(filterIndex));
  // A name typed without an extension gets the one of the file type chosen.
  const auto suffixFor = [&defaultSuffix](const QString& filter) {
    const QString suffix = filterSuffix(filter);
    return suffix.isEmpty() ? defaultSuffix : suffix;
  };
  dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog, &suffixFor](const QString& filter) { dialog.setDefaultSuffix(suffixFor(filter)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  filterIndex = qMax(0, filters.indexOf(dialog.selectedNameFilter()));
  return dialog.selectedFiles().first();
}

bool QtDialogs::chooseItem(const QString& caption, const QString& prompt, const QStringList& items,
                           int& chosen) {
  bool confirmed = false;
  const QString item = QInputDialog::getItem(owner(), caption, prompt, items,
                                             qBound(0, chosen, int(items.size()) - 1), false, &confirmed);
  if (!confirmed) return false;
  chosen = int(items.indexOf(item));
  return true;
}
