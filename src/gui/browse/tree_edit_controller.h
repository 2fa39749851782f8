#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "browse/tree_edit.h"
#include "gui/core/job_controller.h"

class BrowseController;
class QAction;
class QMenu;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TStatusBar;

// The main window's controls that the tree's editing works on: the tree, its pop-up
// menu's editing items, the grid (dragged rows) and the status bar.
struct TreeEditControls {
  QTreeWidget* Tree = nullptr;
  QTableView* DBGridEh = nullptr;
  TStatusBar* SBar = nullptr;
  QMenu* TreePM = nullptr;
  QAction* tmiNovyInt = nullptr;
  QAction* tmiNovyAlb = nullptr;
  QAction* fmiFormTextu1 = nullptr;
  QAction* fmiFormTextu2 = nullptr;
  QAction* fmiFormTextu3 = nullptr;
  QAction* fmiFormTextu4 = nullptr;
  QAction* tmiPremenuj = nullptr;
  QAction* tmiVymaz = nullptr;
};

// Editing the catalogue from the filter tree: renaming a node in place (F2, "Premenuj",
// "Formátuj text"), deleting a node's songs or a database ("Vymaž označené", Ctrl+Del),
// "Nový interpret" and "Nový album", and dropping tree nodes and grid rows onto tree
// nodes (songs get another artist or album, or are copied into another database).
class TreeEditController : public JobController {
  Q_OBJECT

 public:
  // `browse` is the browsing itself (the context gives it as SongBrowser).
  TreeEditController(const JobContext& context, const TreeEditControls& controls, BrowseController& browse,
                     QObject* parent = nullptr);

  void setup();

  void tmiPremenujClick();
  // The end of a label edit (or "Formátuj text") with the node's new text. A refused or
  // failed rename leaves the node's old text.
  void TreeEdited(QTreeWidgetItem* node, const QString& newText);
  void tmiVymazClick();
  void AddNewNode(NodeKind kind, const QString& text);
  // "Formátuj text" with case mode 1 to 4.
  void fmiFormTextuClick(int mode);

  // Whether a drag from `from` may drop on `target` (null: no node under the mouse).
  bool TreeDragOver(DragSource from, QTreeWidgetItem* target) const;
  // The drop of the selected node (from the tree) or of the grid rows `ids` on `target`.
  void TreeDragDrop(DragSource from, QTreeWidgetItem* target, const QList<int>& ids);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // This job's part of the main window's frame.
  const TreeEditControls m_frame;

  QTreeWidget* tree() const;
  DropPlace dropPlace(QTreeWidgetItem* target) const;
  bool dragEvent(QEvent* event);
  bool renameDatabase(QTreeWidgetItem* node, const QString& newText);
  void renameLevelNode(QTreeWidgetItem* node, const QString& newText);
  void copyToDatabase(DragSource from, QTreeWidgetItem* target, const QList<int>& ids);
  void removeBranch(QTreeWidgetItem* node);
  void deleteNode(QTreeWidgetItem* node);
  void warn(const QString& text);
  void showPanel(const QString& text);
  // Runs a change of songs through the runner, with the wait window and the count of
  // songs changed; a stop is said on the status bar. False when another command runs.
  bool runChange(const QString& name, const std::function<void(LongCommand&)>& work, bool* stopped = nullptr);

  BrowseController& m_browse;  // the tree and the list of this folder, hiding the context's
};
