#pragma once

#include <QDialog>

class MessageTexts;
class QLabel;
class QLineEdit;
class QPushButton;

// The one-line name prompt: a new database's name, a disk's name. The characters
// * / : ? and backslash never reach the field, whether typed or pasted.
class TNewDbForm : public QDialog {
  Q_OBJECT

 public:
  explicit TNewDbForm(const MessageTexts& texts, QWidget* parent = nullptr);

  // Shows the prompt modally with `name` proposed in the field; true when confirmed,
  // and then `name` holds the typed text.
  bool Prompt(const QString& caption, const QString& prompt, int maxLength, QString& name);

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void Edit1Change(const QString& text);
};
