// The real dialogs, answered by keys and clicks on the shown box or file dialog.
#include "gui/core/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/qstring_printer.h"

namespace {

// Runs `user` on the modal window once it is up.
template <typename Window>
void whenShown(std::function<void(Window&)> user) {
  QTimer::singleShot(0, [user] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (!window) {
      ADD_FAILURE() << "no modal window of the expected kind";
      if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
      return;
    }
    if (!QTest::qWaitForWindowExposed(window)) ADD_FAILURE() << "the window never showed";
    user(*window);
  });
}

TEST(QtDialogsTest, EnterOnAQuestionKeepsTheData) {
  QWidget owner;
  QtDialogs dialogs(&owner);
  whenShown<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::No));
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_FALSE(dialogs.askYesNo(QStringLiteral("Vymazať?"), QStringLiteral("Potvrdenie")));
  whenShown<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  EXPECT_TRUE(dialogs.askYesNo(QStringLiteral("Vymazať?"), QStringLiteral("Potvrdenie")));
}

TEST(QtDialogsTest, ANameTypedWithoutExtensionGetsTheChosenTypes) {
  QTemporaryDir folder;
  QWidget owner;
  QtDialogs dialogs(&owner);
  const QStringList filters{QStringLiteral("TXT súbor (*.txt)"), QStringLiteral("HTML súbor (*.html)")};
  const struct {
    int offered;  // the type the dialog opens with
    int picked;   // the type the user picks in the dialog, -1 for none
    const char* expected;
  } cases[] = {{0, -1, "list.txt"}, {1, -1, "list.html"}, {1, 0, "list.txt"}, {0, 1, "list.html"}};
  for (const auto& c : cases) {
    whenShown<QFileDialog>([&c](QFileDialog& dialog) {
      if (c.picked >= 0) {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!types) {
          ADD_FAILURE() << "no file type box";
        } else {
          // A user's pick emits both signals: the dialog takes the filter from one and tells
          // filterSelected from the other.
          types->setCurrentIndex(c.picked);
          emit types->activated(c.picked);
          emit types->textActivated(types->itemText(c.picked));
        }
      }
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name) name->setText(QStringLiteral("list"));
      static_cast<QDialog&>(dialog).accept();
    });
    int type = c.offered;
    const QString file = dialogs.chooseSaveFileOfType(
        QStringLiteral("Ulož"), filters, folder.path() + "/SongList", QStringLiteral("html"), type);
    EXPECT_EQ(file, folder.filePath(QLatin1String(c.expected))) << c.offered << " " << c.picked;
    EXPECT_EQ(type, c.picked >= 0 ? c.picked : c.offered);
  }
}

}  // namespace
