#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// The help window: the help file of the current language (HTML, one section per topic
// number N under the anchor "tN") with its contents list, a search box and working
// links. Created hidden by the language controller, which owns it.
class THelpForm : public QWidget {
  Q_OBJECT

 public:
  THelpForm();

  // Shows `helpFile` from its beginning (the contents), or at topic `topic`.
  void ShowContents(const QString& helpFile);
  void ShowTopic(const QString& helpFile, int topic);

  QLineEdit* ebHladaj = nullptr;
  QListWidget* lbObsah = nullptr;
  QTextBrowser* Browser = nullptr;

 private:
  void load(const QString& helpFile);
  void search();

  QString m_file;
};

// The section of topic `topic` of the help file's HTML (from the heading that holds the
// anchor "t<topic>" to the next heading of that level); empty when there is none.
QString HelpTopicSection(const QString& html, int topic);

// A small window that shows one topic's section (its text browser is "HelpPopupText"),
// closed by a click outside it or Esc. It deletes itself when closed.
QWidget* ShowHelpPopup(const QString& helpFile, int topic, const QPoint& at, QWidget* owner = nullptr);
