/*
 * Builds the search window and decides when its patterns take effect. The check box is the switch:
 * toggling it reopens the song list, and whoever builds a filter asks searchActive() before
 * reading patterns(). Enter in a field, the close button and Escape all end in that same switch or
 * in closeEvent, which turns the search off.
 */
#include "gui/browse/search_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/browse/browse_controller.h"
#include "gui/core/caption_bar.h"
#include "gui/core/text_bindings.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

namespace {

constexpr int kPatternLength = 50;

}  // namespace

TSearchForm::TSearchForm(BrowseController& browse, const MessageTexts& texts, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_browse(browse) {
  setObjectName(QStringLiteral("SearchForm"));
  setWindowTitle(QStringLiteral("Vyhľadávanie ( filter ) ..."));

  // The three fields share one Enter handler, so Enter in whichever field applies all three
  // patterns.
  auto pattern = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(kPatternLength);
    edit->setMinimumWidth(200);
    connect(edit, &QLineEdit::returnPressed, this, &TSearchForm::ebInterEnter);
    return edit;
  };
  // The buddy link makes the label's underlined letter move the focus to its field, which is why
  // the fields are created before the labels.
  auto label = [this](const char* name, const QString& text, QLineEdit* buddy) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
  };
  ebInter = pattern("ebInter");
  ebSkl = pattern("ebSkl");
  ebAlb = pattern("ebAlb");
  LabInter = label("LabInter", QStringLiteral("&Interpret :"), ebInter);
  LabSkl = label("LabSkl", QStringLiteral("&Skladba :"), ebSkl);
  LabAlb = label("LabAlb", QStringLiteral("&Album :"), ebAlb);

  LabHint = new QLabel(KeyText(kMainSection, "d15"), this);
  LabHint->setObjectName(QStringLiteral("LabHint"));
  // Plain text keeps Qt from reading anything in the hint as markup.
  LabHint->setTextFormat(Qt::PlainText);
  LabHint->setWordWrap(true);

  cbAktiv = new QCheckBox(KeyText(kMainSection, "d14"), this);
  cbAktiv->setObjectName(QStringLiteral("cbAktiv"));
  connect(cbAktiv, &QCheckBox::toggled, this, &TSearchForm::cbAktivClick);

  ZatvorBtn = new QPushButton(texts.InterfaceWords().sClose, this);
  ZatvorBtn->setObjectName(QStringLiteral("ZatvorBtn"));
  ZatvorBtn->setAutoDefault(false);
  connect(ZatvorBtn, &QPushButton::clicked, this, &QWidget::close);

  auto* fields = new QGridLayout;
  fields->addWidget(LabInter, 0, 0);
  fields->addWidget(ebInter, 0, 1);
  fields->addWidget(LabSkl, 1, 0);
  fields->addWidget(ebSkl, 1, 1);
  fields->addWidget(LabAlb, 2, 0);
  fields->addWidget(ebAlb, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cbAktiv);
  buttons->addStretch(1);
  buttons->addWidget(ZatvorBtn);
  auto* column = new QVBoxLayout(this);
  column->addLayout(fields);
  column->addWidget(LabHint);
  column->addLayout(buttons);
  new CaptionBar(*this, CaptionKind::ToolWindow);
}

// A checked box in a hidden window does not count, so both conditions are needed.
bool TSearchForm::searchActive() const { return isVisible() && cbAktiv->isChecked(); }

SearchPatterns TSearchForm::patterns() const { return {ebInter->text(), ebSkl->text(), ebAlb->text()}; }

void TSearchForm::cbAktivClick() { m_browse.OpenSongList(); }

// Typing alone re-reads nothing; Enter applies the patterns, checking the box first.
void TSearchForm::ebInterEnter() {
  // Checking an unchecked box emits toggled, and cbAktivClick then reopens the list. A box already
  // checked would emit nothing, so the list is reopened directly.
  if (cbAktiv->isChecked())
    m_browse.OpenSongList();
  else
    cbAktiv->setChecked(true);
}

void TSearchForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ebInter->setFocus();
}

void TSearchForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // A refused close leaves the window open and the search as it was; with the box unchecked there
  // is no filter to lift.
  if (!event->isAccepted() || !cbAktiv->isChecked()) return;
  // The window still counts as visible during its close event, so unchecking the box is what makes
  // searchActive() false before the list is read again.
  cbAktiv->setChecked(false);
  m_browse.OpenSongList();
}

void TSearchForm::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget does not close on Escape as a dialog does. Going through close() runs
  // closeEvent, so the search is switched off as well.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
