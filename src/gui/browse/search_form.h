#pragma once

#include <QWidget>

#include "browse/search_conditions.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class BrowseController;
class MessageTexts;

// The search window: artist, title and album patterns that narrow every filter of the
// tree while the window is visible and "Aktívne" is checked. A tool window over the
// main window (`parent`), created hidden at start-up; the main window owns it. Its
// changes reopen the song list of `browse`.
class TSearchForm : public QWidget {
  Q_OBJECT

 public:
  TSearchForm(BrowseController& browse, const MessageTexts& texts, QWidget* parent);

  // The window is visible and "Aktívne" is checked.
  bool searchActive() const;
  SearchPatterns patterns() const;

  QLabel* LabInter = nullptr;
  QLineEdit* ebInter = nullptr;
  QLabel* LabSkl = nullptr;
  QLineEdit* ebSkl = nullptr;
  QLabel* LabAlb = nullptr;
  QLineEdit* ebAlb = nullptr;
  QLabel* LabHint = nullptr;
  QCheckBox* cbAktiv = nullptr;
  QPushButton* ZatvorBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void cbAktivClick();
  void ebInterEnter();

  BrowseController& m_browse;
};
