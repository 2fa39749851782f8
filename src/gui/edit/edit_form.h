#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "edit/edit_fields.h"

class EditController;
class MessageTexts;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLockButton;

// "Editovanie": the title, artist, album, track and length of the grid's current song,
// the locks that keep values from song to song, the case formats and the path template.
// A tool window over the main window (`parent`), created hidden at start-up; the main
// window owns it. The window reads and fills its controls; saving, walking the marked
// rows and the apply commands are the controller's.
class TEditForm : public QWidget {
  Q_OBJECT

 public:
  TEditForm(EditController& edit, const MessageTexts& texts, QWidget* parent);

  // The fields as they stand, the locks and the three format boxes' modes.
  EditFields fields() const;
  EditLocks locks() const;
  CaseModes caseModes() const;
  // FillEditWindow's copy of a song: the unlocked fields, the length always, the path.
  void fillUnlocked(const EditFields& song, const QString& path);
  // Every field, locked or not (the defaults a save wrote, a template's result).
  void showFields(const EditFields& fields);

  // The template box's text and list (the settings keep them).
  QString pathTemplate() const;
  QStringList templates() const;
  void setTemplates(const QString& text, const QStringList& list);

  // Puts the window where it was kept; it then no longer centres itself when first shown.
  void placeAt(const QPoint& topLeft);

  // Applies the template box's text to the path field and the format boxes' modes to the
  // result, in the window only.
  void ApplyTemplate();

  QLineEdit* ebSubor = nullptr;
  QLineEdit* ebSkl = nullptr;
  TLockButton* sbSkl = nullptr;
  QLineEdit* ebInt = nullptr;
  TLockButton* sbInt = nullptr;
  QLineEdit* ebAlb = nullptr;
  TLockButton* sbAlb = nullptr;
  QLineEdit* ebTrk = nullptr;
  TLockButton* sbTrk = nullptr;
  QLineEdit* ebDlzka = nullptr;
  QLabel* DlzkaLab = nullptr;
  QGroupBox* FormatBox = nullptr;
  QComboBox* cmbSkl = nullptr;
  QComboBox* cmbInt = nullptr;
  QComboBox* cmbAlb = nullptr;
  QPushButton* UlozBtn = nullptr;
  QPushButton* ZrusBtn = nullptr;
  QPushButton* ZatvorBtn = nullptr;
  QComboBox* combFormat = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* ApplySelBtn = nullptr;
  QPushButton* ApplyAllBtn = nullptr;

  // The template last picked from the list, and whether no key came since.
  QString PickedTemplate;
  bool TemplatePicked = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildFields(const MessageTexts& texts);
  QWidget* buildTemplate();
  QComboBox* formatBox(const char* name, QLineEdit* field);
  QPushButton* button(const char* name, const QString& caption, void (TEditForm::*handler)());
  void command(const QString& name, const std::function<void()>& handler);

  void UlozBtnClick();
  void ZrusBtnClick();
  void ZatvorBtnClick();
  void ApplyBtnClick();
  void ApplySelBtnClick();
  void ApplyAllBtnClick();
  void ebDlzkaChange();
  bool ebDlzkaKeyPress(QKeyEvent* key);
  bool ebTrkKeyPress(QKeyEvent* key);
  void combFormatExit();
  void combFormatClick();
  void combFormatKeyDown(QKeyEvent* key);

  EditController& m_edit;
  bool m_placed = false;
};
