/*
 * Drives the real main window as a user would, over databases made in a temporary folder. A test
 * calls addDatabase() to write songs and get a tree node, then select() or doubleClick() to make
 * the form react, and reads the outcome through texts(), gridColumn() and panel(). Dialogs are
 * answered by the scripted ones handed to the form.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "browse/song_list_model.h"
#include "core/catalogue.h"
#include "core/song_table.h"
#include "gui/browse/browse_controller.h"
#include "gui/browse/grid_columns.h"
#include "gui/browse/tree_node_item.h"
#include "gui/core/status_bar.h"
#include "gui/main/main_form.h"
#include "support/main_form_controls.h"
#include "support/qstring_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_data_folder.h"

struct SongRow {
  const char* artist;
  const char* title;
  const char* album;
  const char* disk;
  const char* path;
  int seconds = 180;
  int kb = 3000;
  int track = 0;
};

// The main window over a data folder holding the database "rock" with these songs; the
// database node is in the tree, the window is shown.
class BrowseWindowTest : public ::testing::Test {
 protected:
  BrowseWindowTest() : form(folder.programPaths(), &dialogs) { form.CreateOtherWindows(); }

  void SetUp() override {
    form.show();
    // Clicks are aimed at item rectangles, so the window has to be on screen before a test starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  // Creates the database "name" with these songs and puts its node into the tree.
  QTreeWidgetItem* addDatabase(const QString& name, const std::vector<SongRow>& songs) {
    const QString file = folder.dataFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
    // EXPECT and not ASSERT: the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(SongTable::CreateSongTable(file));
    {
      // The block ends this table object before the form gets a node for the same file.
      SongTable table(file);
      EXPECT_TRUE(table.open());
      for (const SongRow& row : songs) {
        TSongInfo song;
        song.interpret = QString::fromUtf8(row.artist);
        song.skladba = QString::fromUtf8(row.title);
        song.album = QString::fromUtf8(row.album);
        song.disklab = QString::fromUtf8(row.disk);
        song.subor = QString::fromUtf8(row.path);
        song.serial = 7;
        song.sekundy = row.seconds;
        song.velkost = row.kb;
        song.track = row.track;
        EXPECT_TRUE(table.InsertSong(song));
      }
    }
    return form.browse().AddTreeNode(nullptr, name, NodeKind::Database);
  }

  QTreeWidgetItem* child(QTreeWidgetItem* node, const char* text) {
    for (int i = 0; i < node->childCount(); ++i)
      if (node->child(i)->text(0) == QString::fromUtf8(text)) return node->child(i);
    // The caller still receives null, so the failure recorded here names the missing node before
    // anything uses the pointer.
    ADD_FAILURE() << "no child " << text << " below " << node->text(0).toStdString();
    return nullptr;
  }

  static QStringList texts(const QTreeWidgetItem* node) {
    QStringList list;
    for (int i = 0; i < node->childCount(); ++i) list << node->child(i)->text(0);
    return list;
  }

  void select(QTreeWidgetItem* node) { control<QTreeWidget>(form, "Tree")->setCurrentItem(node); }

  // A command of the tree's pop-up menu, with the states the menu would show.
  void treeCommand(QAction* item) {
    // The menu is never really opened, so its signal is sent by hand to bring the item states up
    // to date. Triggering a disabled action does nothing, hence the check before trigger().
    emit control<QMenu>(form, "TreePM")->aboutToShow();
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    item->trigger();
  }

  void doubleClick(QTreeWidgetItem* node) {
    // visualItemRect() of a node scrolled out of view lies outside the viewport, and a click there
    // would miss it.
    control<QTreeWidget>(form, "Tree")->scrollToItem(node);
    const QPoint at = control<QTreeWidget>(form, "Tree")->visualItemRect(node).center();
    // The single click makes the node current, as it would for a user, before the double-click
    // acts on it.
    QTest::mouseClick(control<QTreeWidget>(form, "Tree")->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(control<QTreeWidget>(form, "Tree")->viewport(), Qt::LeftButton, {}, at);
  }

  // The texts of one grid column, top to bottom.
  QStringList gridColumn(const char* field) {
    const int column = form.browse().gridColumns()->columnOfField(QLatin1String(field));
    QStringList list;
    for (int row = 0; row < form.browse().gridColumns()->rowCount(); ++row)
      list << form.browse().gridColumns()->index(row, column).data().toString();
    return list;
  }

  void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    // The rectangle is in viewport coordinates, so the click must go to the viewport and not to
    // the table view.
    const QRect rect =
        control<QTableView>(form, "DBGridEh")->visualRect(form.browse().gridColumns()->index(row, 1));
    QTest::mouseClick(control<QTableView>(form, "DBGridEh")->viewport(), Qt::LeftButton, modifiers,
                      rect.center());
  }

  QString panel(int n) const { return control<TStatusBar>(form, "SBar")->panelText(n); }

  // The order matters: form takes the paths and the dialogs in its constructor, so it is built
  // after both and destroyed before them.
  TempDataFolder folder;
  ScriptedDialogs dialogs;
  TMainForm form;
};
