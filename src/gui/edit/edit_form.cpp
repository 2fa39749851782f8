/*
 * Builds the edit window and translates its events into calls on EditController or into changes of
 * its own fields. The constructor lays out the field part and the template part; button() and
 * formatBox() route their signals through command(), which hands the handler to RunCommand. The
 * controller reads the window with fields(), locks() and caseModes() and writes it with
 * fillUnlocked() and showFields(). Key rules for the number fields and the template box sit in
 * eventFilter, while showing and closing call FormShow and FormClose, so the controller must still
 * exist then.
 */
#include "gui/edit/edit_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/seconds_to_text.h"
#include "edit/format_text.h"
#include "edit/template_list.h"
#include "gui/core/caption_bar.h"
#include "gui/core/command_boundary.h"
#include "gui/core/text_bindings.h"
#include "gui/edit/edit_controller.h"
#include "gui/edit/lock_button.h"
#include "gui/edit/typing_limit.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

namespace {

constexpr int kTextLength = 128;
// The largest eight-digit number, 99999999, still fits the int that toInt() returns in
// ebDlzkaChange.
constexpr int kLengthDigits = 8;

bool isDigitKey(const QKeyEvent* key) {
  return key->text().size() == 1 && key->text().at(0) >= QLatin1Char('0') &&
         key->text().at(0) <= QLatin1Char('9');
}

// A key that types a character into the field: not one that moves the cursor or the
// focus, deletes, or presses the window's buttons (Enter, Escape).
bool typesCharacter(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return false;
    default:
      // Arrows and function keys have no text and pass. A Ctrl combination can carry a control
      // character and then counts as typing, which is why ebDlzkaKeyPress names select-all and
      // copy as exceptions.
      return !key->text().isEmpty();
  }
}

QLabel* labelFor(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  if (buddy) label->setBuddy(buddy);
  return label;
}

}  // namespace

TEditForm::TEditForm(EditController& edit, const MessageTexts& texts, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_edit(edit) {
  setObjectName(QStringLiteral("EditForm"));
  setWindowTitle(QStringLiteral("Editovanie"));

  auto* column = new QVBoxLayout(this);
  column->addWidget(buildFields(texts));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  column->addWidget(line);
  column->addWidget(buildTemplate());
  adjustSize();
  new CaptionBar(*this, CaptionKind::ToolWindow);
}

QWidget* TEditForm::buildFields(const MessageTexts& texts) {
  auto* page = new QWidget(this);
  ebSubor = new QLineEdit(page);
  ebSubor->setObjectName(QStringLiteral("ebSubor"));
  ebSubor->setReadOnly(true);

  auto textField = [page](const char* name) {
    auto* field = new QLineEdit(page);
    field->setObjectName(QLatin1String(name));
    field->setMinimumWidth(260);
    new TTypingLimit(field, kTextLength);
    return field;
  };
  ebSkl = textField("ebSkl");
  ebInt = textField("ebInt");
  ebAlb = textField("ebAlb");
  ebTrk = new QLineEdit(page);
  ebTrk->setObjectName(QStringLiteral("ebTrk"));
  ebTrk->setMaximumWidth(60);
  ebTrk->installEventFilter(this);
  ebDlzka = new QLineEdit(page);
  ebDlzka->setObjectName(QStringLiteral("ebDlzka"));
  ebDlzka->setMaximumWidth(80);
  ebDlzka->setFrame(false);  // drawn like a label
  ebDlzka->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
  new TTypingLimit(ebDlzka, kLengthDigits);
  ebDlzka->installEventFilter(this);
  // textChanged also fires on setText, so DlzkaLab follows a filled-in length as well as a typed
  // one; DlzkaLab must exist before the first text goes in.
  connect(ebDlzka, &QLineEdit::textChanged, this, &TEditForm::ebDlzkaChange);
  DlzkaLab = labelFor(page, "DlzkaLab", QStringLiteral("00:00"));

  sbSkl = new TLockButton("sbSkl", KeyText(kMainSection, "d9"), page);
  sbInt = new TLockButton("sbInt", KeyText(kMainSection, "d10"), page);
  sbAlb = new TLockButton("sbAlb", KeyText(kMainSection, "d11"), page);
  sbTrk = new TLockButton("sbTrk", KeyText(kMainSection, "d35"), page);

  FormatBox = new QGroupBox(QStringLiteral(" Formátuj text : "), page);
  FormatBox->setObjectName(QStringLiteral("FormatBox"));
  // The fields have to exist by now, because each box's handler keeps a pointer to its field.
  cmbSkl = formatBox("cmbSkl", ebSkl);
  cmbInt = formatBox("cmbInt", ebInt);
  cmbAlb = formatBox("cmbAlb", ebAlb);
  auto* formats = new QVBoxLayout(FormatBox);
  for (QComboBox* box : {cmbSkl, cmbInt, cmbAlb}) formats->addWidget(box);

  const TInterfaceWords& words = texts.InterfaceWords();
  UlozBtn = button("UlozBtn", words.sSave, &TEditForm::UlozBtnClick);
  ZrusBtn = button("ZrusBtn", words.sUndo, &TEditForm::ZrusBtnClick);
  ZatvorBtn = button("ZatvorBtn", words.sClose, &TEditForm::ZatvorBtnClick);
  // Default-button handling of Enter belongs to QDialog and this is a plain QWidget, so
  // keyPressEvent clicks UlozBtn when the focus is elsewhere.
  UlozBtn->setDefault(true);

  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(ebSubor, 0, 0, 1, 4);
  grid->addWidget(labelFor(page, "LabSkl", QStringLiteral("Skladba :"), ebSkl), 1, 0);
  grid->addWidget(ebSkl, 1, 1);
  grid->addWidget(sbSkl, 1, 2);
  grid->addWidget(labelFor(page, "LabInt", QStringLiteral("Interpret :"), ebInt), 2, 0);
  grid->addWidget(ebInt, 2, 1);
  grid->addWidget(sbInt, 2, 2);
  grid->addWidget(labelFor(page, "LabAlb", QStringLiteral("Album :"), ebAlb), 3, 0);
  grid->addWidget(ebAlb, 3, 1);
  grid->addWidget(sbAlb, 3, 2);
  grid->addWidget(labelFor(page, "LabTrk", QStringLiteral("Stopa :"), ebTrk), 4, 0);
  grid->addWidget(ebTrk, 4, 1, Qt::AlignLeft);
  grid->addWidget(sbTrk, 4, 2);
  grid->addWidget(labelFor(page, "LabDlzka", KeyText(kMainSection, "d12"), ebDlzka), 5, 0);
  grid->addWidget(ebDlzka, 5, 1, Qt::AlignLeft);
  grid->addWidget(labelFor(page, "LabDlzkaCas", KeyText(kMainSection, "d13")), 6, 0);
  grid->addWidget(DlzkaLab, 6, 1);
  grid->addWidget(FormatBox, 1, 3, 4, 1, Qt::AlignTop);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {UlozBtn, ZrusBtn, ZatvorBtn}) buttons->addWidget(b);
  grid->addLayout(buttons, 5, 3, 2, 1, Qt::AlignBottom);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget* TEditForm::buildTemplate() {
  auto* page = new QWidget(this);
  combFormat = new QComboBox(page);
  combFormat->setObjectName(QStringLiteral("combFormat"));
  combFormat->setEditable(true);
  // Enter must not add the text to the list; combFormatExit sees to that when the box loses the
  // focus.
  combFormat->setInsertPolicy(QComboBox::NoInsert);
  combFormat->setMaxVisibleItems(kMaxTemplates);
  combFormat->installEventFilter(this);
  connect(combFormat, &QComboBox::activated, this, &TEditForm::combFormatClick);
  setTemplates(DefaultPathTemplate(), DefaultPathTemplates());

  ApplyBtn = button("ApplyBtn", DefaultText("ApplyBtn"), &TEditForm::ApplyBtnClick);
  ApplySelBtn = button("ApplySelBtn", DefaultText("ApplySelBtn"), &TEditForm::ApplySelBtnClick);
  ApplyAllBtn = button("ApplyAllBtn", DefaultText("ApplyAllBtn"), &TEditForm::ApplyAllBtnClick);

  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(labelFor(page, "LabFormat", KeyText(kMainSection, "d31"), combFormat), 0, 0, 1, 3);
  grid->addWidget(combFormat, 1, 0, 1, 3);
  const char* const signs[][2] = {{"LabSign1", "%1 - Interpret"},
                                  {"LabSign2", "%2 - Skladba"},
                                  {"LabSign3", "%3 - Album"},
                                  {"LabSign4", "%4 - Stopa"},
                                  {"LabSignAny", "* - Ľubovoľný počet znakov"}};
  // Fills column by column, three signs in the first: i = 2 goes to row 4, column 0, and i = 4 to
  // row 3, column 1.
  for (int i = 0; i < 5; ++i)
    grid->addWidget(labelFor(page, signs[i][0], QString::fromUtf8(signs[i][1])), 2 + i % 3, i / 3);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ApplyBtn, ApplySelBtn, ApplyAllBtn}) buttons->addWidget(b);
  grid->addLayout(buttons, 2, 2, 3, 1);
  grid->setColumnStretch(1, 1);
  return page;
}

// The item's index is the case mode passed to FormatText and returned by caseModes(), so the order
// of the items must not change. name must be a string literal or live as long: the handler keeps
// the bare pointer.
QComboBox* TEditForm::formatBox(const char* name, QLineEdit* field) {
  auto* box = new QComboBox(this);
  box->setObjectName(QLatin1String(name));
  // "Leave the case", then the four case formats of the tree's menu.
  box->addItem(KeyText(kMainSection, "tm16"));
  for (const char* item : {"fmiFormTextu1", "fmiFormTextu2", "fmiFormTextu3", "fmiFormTextu4"})
    box->addItem(DefaultText(item));
  box->setCurrentIndex(0);
  // cmbSklClick, cmbIntClick, cmbAlbClick: the field re-cased at once by the box's mode.
  connect(box, &QComboBox::activated, this, [this, field, name](int mode) {
    command(QLatin1String(name), [field, mode] { field->setText(FormatText(mode, field->text())); });
  });
  return box;
}

QPushButton* TEditForm::button(const char* name, const QString& caption, void (TEditForm::*handler)()) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(QLatin1String(name));
  // Turned off, since an autoDefault button takes Enter while it has the focus, and keyPressEvent
  // gives Enter to UlozBtn.
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this,
          [this, name, handler] { command(QLatin1String(name), [this, handler] { (this->*handler)(); }); });
  return b;
}

void TEditForm::command(const QString& name, const std::function<void()>& handler) {
  RunCommand(m_edit.catalogue(), name, handler);
}

EditFields TEditForm::fields() const {
  return {ebSkl->text(), ebInt->text(), ebAlb->text(), ebTrk->text(), ebDlzka->text()};
}

EditLocks TEditForm::locks() const {
  return {sbSkl->isChecked(), sbInt->isChecked(), sbAlb->isChecked(), sbTrk->isChecked()};
}

CaseModes TEditForm::caseModes() const {
  return {cmbSkl->currentIndex(), cmbInt->currentIndex(), cmbAlb->currentIndex()};
}

// A locked field keeps its text from song to song, and through ZrusBtn too; length and path belong
// to the one song and are replaced regardless.
void TEditForm::fillUnlocked(const EditFields& song, const QString& path) {
  if (!sbSkl->isChecked()) ebSkl->setText(song.title);
  if (!sbInt->isChecked()) ebInt->setText(song.artist);
  if (!sbAlb->isChecked()) ebAlb->setText(song.album);
  if (!sbTrk->isChecked()) ebTrk->setText(song.track);
  ebDlzka->setText(song.length);
  ebSubor->setText(path);
}

// Ignores the locks, unlike fillUnlocked: the callers pass values that came from this window's own
// fields(), after a save or a template has worked on them. The path stays.
void TEditForm::showFields(const EditFields& fields) {
  ebSkl->setText(fields.title);
  ebInt->setText(fields.artist);
  ebAlb->setText(fields.album);
  ebTrk->setText(fields.track);
  ebDlzka->setText(fields.length);
}

QString TEditForm::pathTemplate() const { return combFormat->currentText(); }

QStringList TEditForm::templates() const {
  QStringList list;
  for (int i = 0; i < combFormat->count(); ++i) list << combFormat->itemText(i);
  return list;
}

void TEditForm::setTemplates(const QString& text, const QStringList& list) {
  combFormat->clear();
  combFormat->addItems(list);
  // Comes last because filling an empty box makes its first item current and overwrites the edit
  // text.
  combFormat->setEditText(text);
}

void TEditForm::ApplyTemplate() {
  // Works on a copy of the fields and shows the result; nothing is written to the table until a
  // save follows.
  EditFields edited = fields();
  ::ApplyTemplate({pathTemplate(), locks(), caseModes()}, ebSubor->text(), edited);
  showFields(edited);
}

void TEditForm::UlozBtnClick() { m_edit.SaveAndNext(); }
void TEditForm::ZrusBtnClick() { m_edit.FillEditWindow(); }
void TEditForm::ZatvorBtnClick() { close(); }
void TEditForm::ApplyBtnClick() { ApplyTemplate(); }
void TEditForm::ApplySelBtnClick() { m_edit.ApplySelBtnClick(); }
void TEditForm::ApplyAllBtnClick() { m_edit.ApplyAllBtnClick(); }

void TEditForm::ebDlzkaChange() {
  const QString text = ebDlzka->text();
  DlzkaLab->setText(text.isEmpty() ? QStringLiteral("00:00") : SecondsToText(text.toInt(), false));
}

// Digits only; selecting all and copying still work, so that typing can replace the text.
bool TEditForm::ebDlzkaKeyPress(QKeyEvent* key) {
  // True swallows the key. The letter a types and is no digit, so it is held back; 7 passes, and
  // so does the Left arrow, which types nothing.
  return typesCharacter(key) && !isDigitKey(key) && !key->matches(QKeySequence::SelectAll) &&
         !key->matches(QKeySequence::Copy);
}

bool TEditForm::ebTrkKeyPress(QKeyEvent* key) { return ebDlzkaKeyPress(key); }

void TEditForm::combFormatExit() {
  QStringList list = templates();
  if (RememberTemplate(list, combFormat->currentText())) {
    const QString text = combFormat->currentText();
    combFormat->addItem(text);
    combFormat->setEditText(text);
  }
}

void TEditForm::combFormatClick() {
  combFormat->lineEdit()->selectAll();
  // Together with the selection this arms combFormatKeyDown: Delete pressed next, with the whole
  // picked text still selected, removes the template from the list.
  PickedTemplate = combFormat->currentText();
  TemplatePicked = true;
}

void TEditForm::combFormatKeyDown(QKeyEvent* key) {
  // Any other key ends the chance to remove the template, so a later Delete only edits the text.
  if (!TemplatePicked || key->key() != Qt::Key_Delete) {
    TemplatePicked = false;
    return;
  }
  if (combFormat->lineEdit()->selectedText() != PickedTemplate) {
    TemplatePicked = false;
    return;
  }
  // The box keeps its text: Delete goes on to do its usual work on it.
  const QString text = combFormat->currentText();
  // MatchFixedString compares the text literally, so the * of a template is no wildcard, and the
  // case must agree as well.
  combFormat->removeItem(combFormat->findText(PickedTemplate, Qt::MatchFixedString | Qt::MatchCaseSensitive));
  // Removing the current item can change the edit text, so it is put back and selected; the Delete
  // that follows then empties it.
  combFormat->setEditText(text);
  combFormat->lineEdit()->selectAll();
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true keeps the key from the field; the template box below only watches, and its
    // key goes on.
    if (watched == ebDlzka) return ebDlzkaKeyPress(key);
    if (watched == ebTrk) return ebTrkKeyPress(key);
    if (watched == combFormat) combFormatKeyDown(key);
  } else if (event->type() == QEvent::FocusOut && watched == combFormat &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    // Opening the drop-down list also takes the focus, with PopupFocusReason; that case is
    // excluded so that a half-typed template is not remembered.
    combFormatExit();
  }
  return QWidget::eventFilter(watched, event);
}

void TEditForm::placeAt(const QPoint& topLeft) {
  m_placed = true;
  move(topLeft);
}

void TEditForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!m_placed) {  // first placed in the middle of the screen
    m_placed = true;
    // Half the window's size is taken off the screen's centre: with the centre at (960, 540), a
    // window of 401 x 301 goes to (760, 390).
    if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());
  }
  m_edit.FormShow();
}

void TEditForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // A refused close leaves the window open, so the walk must go on untouched. When SaveAndNext
  // closes the window, the cursor is already -1 and FormClose does nothing.
  if (event->isAccepted()) m_edit.FormClose();
}

void TEditForm::keyPressEvent(QKeyEvent* event) {
  // Enter on the keypad carries KeypadModifier, so that one is masked out; with Ctrl, Alt or Shift
  // held, the key neither saves nor closes here.
  if (event->modifiers() & ~Qt::KeypadModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // click() takes the same path as the mouse, through command().
    ZatvorBtn->click();
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    UlozBtn->click();
  } else {
    QWidget::keyPressEvent(event);
  }
}
