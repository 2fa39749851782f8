/*
 * Shows the HTML help in two forms: a window with a contents list and a search box, and a small
 * pop-up with one topic. Both read the file through readHelp and find topics by anchors such as
 * "t12". In the window, load fills the list and the title from the decoded text, while the browser
 * opens the file by its URL. ShowContents and ShowTopic call load first and then place the browser
 * at the top or at the topic.
 */
#include "gui/settings/help_form.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/core/gui_log.h"
#include "settings/legacy_text.h"

namespace {

// A file that cannot be opened gives an empty string after the warning, and the callers take that
// as "no help text" and show a placeholder.
QString readHelp(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcGui) << "cannot read the help file" << path;
    return {};
  }
  return decodeUtf8OrWindows1250(file.readAll());
}

// Capture 1 is the topic number and capture 2 the heading's text: "<h2><a
// name="t12"></a>Search</h2>" gives "12" and "Search". The anchor has to be empty and the first
// thing in the heading, or the heading gets no entry in the list.
const QRegularExpression kHeading(QStringLiteral("<h2[^>]*>\\s*<a name=\"t(\\d+)\"[^>]*>\\s*</a>(.*?)</h2>"),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption);

// Tags go first, then line breaks and runs of spaces shrink to one space: "<b>Find</b>, a newline,
// songs" ends up on one line, as a list row or a window title needs.
QString plainText(const QString& html) {
  QString text = html;
  text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  return text.simplified();
}

}  // namespace

QString HelpTopicSection(const QString& html, int topic) {
  // The closing quote is part of the search, so topic 1 does not stop at the anchor of topic 12.
  const QString anchor = QStringLiteral("name=\"t%1\"").arg(topic);
  const qsizetype at = html.indexOf(anchor);
  if (at < 0) return {};
  const qsizetype start = html.lastIndexOf(QLatin1String("<h2"), at);
  if (start < 0) return {};
  // The search starts at the anchor, which lies after the section's own "<h2", so it meets the
  // next heading. With the heading at 100, the anchor at 108 and the next heading at 400, the
  // section is the 300 characters from 100.
  qsizetype end = html.indexOf(QLatin1String("<h2"), at);
  // The last section has no heading after it and ends at "</body>", or at the end of the text when
  // that is missing too.
  if (end < 0) end = html.indexOf(QLatin1String("</body>"), at);
  return html.mid(start, end < 0 ? -1 : end - start);
}

THelpForm::THelpForm() : QWidget(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("HelpForm"));
  setWindowTitle(QStringLiteral("Sonarch"));
  resize(760, 520);

  auto* side = new QWidget(this);
  auto* sideColumn = new QVBoxLayout(side);
  sideColumn->setContentsMargins(0, 0, 0, 0);
  ebHladaj = new QLineEdit(side);
  ebHladaj->setObjectName(QStringLiteral("ebHladaj"));
  ebHladaj->setPlaceholderText(QStringLiteral("🔍"));
  ebHladaj->setClearButtonEnabled(true);
  lbObsah = new QListWidget(side);
  lbObsah->setObjectName(QStringLiteral("lbObsah"));
  sideColumn->addWidget(ebHladaj);
  sideColumn->addWidget(lbObsah, 1);

  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("Browser"));
  Browser->setOpenLinks(true);
  Browser->setOpenExternalLinks(true);

  auto* splitter = new QSplitter(this);
  splitter->addWidget(side);
  splitter->addWidget(Browser);
  // The list keeps a stretch of 0, so extra width goes to the browser when the window grows.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({200, 560});
  auto* column = new QHBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->addWidget(splitter);

  connect(ebHladaj, &QLineEdit::returnPressed, this, &THelpForm::search);
  connect(lbObsah, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Browser->scrollToAnchor(item->data(Qt::UserRole).toString()); });
  connect(lbObsah, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Browser->scrollToAnchor(item->data(Qt::UserRole).toString()); });
}

// Does nothing when the same file is already loaded, so repeated help requests do not rebuild the
// list.
void THelpForm::load(const QString& helpFile) {
  if (helpFile == m_file && !Browser->document()->isEmpty()) return;
  m_file = helpFile;
  lbObsah->clear();
  const QString html = readHelp(helpFile);
  // Relative names in the help, such as pictures, are looked up in the help file's own folder.
  Browser->setSearchPaths({QFileInfo(helpFile).absolutePath()});
  Browser->setSource(QUrl::fromLocalFile(helpFile));
  if (html.isEmpty()) Browser->setPlainText(helpFile);
  for (auto it = kHeading.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch heading = it.next();
    auto* item = new QListWidgetItem(plainText(heading.captured(2)), lbObsah);
    // The stored text is the full anchor name, "t" and the digits, which the list's click handlers
    // pass to scrollToAnchor unchanged.
    item->setData(Qt::UserRole, QStringLiteral("t") + heading.captured(1));
  }
  const QRegularExpressionMatch title =
      QRegularExpression(QStringLiteral("<title>(.*?)</title>"), QRegularExpression::CaseInsensitiveOption)
          .match(html);
  setWindowTitle(title.hasMatch() ? plainText(title.captured(1)) : QStringLiteral("Sonarch"));
}

void THelpForm::ShowContents(const QString& helpFile) {
  load(helpFile);
  // load may have returned early while the browser stood on another page reached by a link, so the
  // source is set again.
  Browser->setSource(QUrl::fromLocalFile(helpFile));
  Browser->moveCursor(QTextCursor::Start);
  show();
  raise();
  activateWindow();
}

void THelpForm::ShowTopic(const QString& helpFile, int topic) {
  load(helpFile);
  QUrl url = QUrl::fromLocalFile(helpFile);
  url.setFragment(QStringLiteral("t%1").arg(topic));
  Browser->setSource(url);
  Browser->scrollToAnchor(url.fragment());
  show();
  raise();
  activateWindow();
}

// Finds the next place of the typed text, from the top again after the last one.
void THelpForm::search() {
  const QString text = ebHladaj->text().trimmed();
  if (text.isEmpty()) return;
  // find starts at the text cursor and leaves the match selected, so pressing Return again goes on
  // to the next place.
  bool found = Browser->find(text);
  if (!found) {
    Browser->moveCursor(QTextCursor::Start);
    found = Browser->find(text);
  }
  // A text that is nowhere in the help turns the box red.
  ebHladaj->setStyleSheet(found ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; }"));
}

QWidget* ShowHelpPopup(const QString& helpFile, int topic, const QPoint& at, QWidget* owner) {
  // The pop-up is a plain frame around the text: a frame closes on a click outside it and
  // on Esc, which a text browser as the pop-up itself would swallow, holding every input
  // of the program.
  // An owner takes a pop-up that is still open when the program ends along with it.
  auto* popup = new QFrame(owner, Qt::Popup);
  popup->setObjectName(QStringLiteral("HelpPopup"));
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setFrameShape(QFrame::Box);
  auto* text = new QTextBrowser(popup);
  text->setObjectName(QStringLiteral("HelpPopupText"));
  text->setOpenExternalLinks(true);
  text->setFrameShape(QFrame::NoFrame);
  const QString section = HelpTopicSection(readHelp(helpFile), topic);
  // A missing topic and an unreadable file end here alike: topic 7 shows "#t7" instead of an empty
  // frame.
  if (section.isEmpty())
    text->setPlainText(QStringLiteral("#t%1").arg(topic));
  else
    text->setHtml(section);
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(text);
  popup->resize(380, 220);
  popup->move(at);
  popup->show();
  return popup;
}
