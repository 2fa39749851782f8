#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "browse/tree_edit.h"
#include "gui/core/job_controller.h"

class BrowseController;
class QTreeWidget;
class QTreeWidgetItem;

// Editing the catalogue from the filter tree: renaming a node in place (F2, "Premenuj",
// "Formátuj text"), deleting a node's songs or a database ("Vymaž označené", Ctrl+Del),
// "Nový interpret" and "Nový album", and dropping tree nodes and grid rows onto tree
// nodes (songs get another artist or album, or are copied into another database).
class TreeEditController : public JobController {
  Q_OBJECT

 public:
  // `browse` is the browsing itself (the context gives it as SongBrowser).
  TreeEditController(const JobContext& context, BrowseController& browse, QObject* parent = nullptr);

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
