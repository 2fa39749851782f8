/*
 * Builds the listing window and keeps its five order boxes consistent with each other. The first
 * box sets the top level; the second and third levels each have two alternative boxes, and picking
 * in one empties the other. Each choice refills the boxes below with the words still free, so
 * stored choices must be applied from the top down. A ready-made arrangement fills the boxes,
 * while a user's pick in a box switches to the custom one. Choices travel as word indices, which
 * lets them survive a change of language and a round trip through the settings.
 */
#include "gui/listing/save_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/core/text_bindings.h"
#include "gui/core/window_placement.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"

namespace {

// One past the valid word indices 0 to 2. RadioGrClick casts the words of a ListingOrder to the
// same numbers, so the two must agree.
constexpr int kNoWord = 3;
constexpr int kBoxWidth = 120;

}  // namespace

TSaveForm::TSaveForm(const MessageTexts& texts) : QDialog(nullptr), m_texts(texts) {
  setObjectName(QStringLiteral("SaveForm"));
  setWindowTitle(KeyText(kListSettingsSection, "sw1"));
  setModal(true);
  auto* column = new QVBoxLayout(this);

  gbUsporiadanie = new QGroupBox(QStringLiteral(" Usporiadanie skladieb : "), this);
  gbUsporiadanie->setObjectName(QStringLiteral("gbUsporiadanie"));
  auto* orderGrid = new QGridLayout(gbUsporiadanie);
  // addOrderBox takes gbUsporiadanie as the parent, so the group has to exist by now.
  combUsp1 = addOrderBox("combUsp1");
  combUsp2 = addOrderBox("combUsp2");
  combUsp3 = addOrderBox("combUsp3");
  combUsp2d = addOrderBox("combUsp2d");
  combUsp3d = addOrderBox("combUsp3d");
  // Each column is one level of the order; the second row holds the alternatives for levels two
  // and three.
  orderGrid->addWidget(combUsp1, 0, 0);
  orderGrid->addWidget(combUsp2, 0, 1);
  orderGrid->addWidget(combUsp3, 0, 2);
  orderGrid->addWidget(combUsp2d, 1, 1);
  orderGrid->addWidget(combUsp3d, 1, 2);

  RadioGr = new QGroupBox(QStringLiteral(" Predvolené usporiadanie skladieb : "), gbUsporiadanie);
  RadioGr->setObjectName(QStringLiteral("RadioGr"));
  auto* choices = new QVBoxLayout(RadioGr);
  m_choices = new QButtonGroup(this);
  for (int choice = 0; choice <= kCustomArrangement; ++choice) {
    auto* item = new QRadioButton(RadioGr);
    item->setObjectName(QStringLiteral("RadioGr%1").arg(choice));
    // The button id equals the arrangement number, so checkedId() can be used directly as the
    // choice.
    m_choices->addButton(item, choice);
    choices->addWidget(item);
    RadioItems << item;
  }
  RadioItems.last()->setText(KeyText(kListSettingsSection, "sw2"));
  // idClicked comes from clicks only. Code that checks a button through setRadioGrIndex must call
  // RadioGrClick itself if the boxes should follow.
  connect(m_choices, &QButtonGroup::idClicked, this, [this] { RadioGrClick(); });
  orderGrid->addWidget(RadioGr, 2, 0, 1, 3);
  column->addWidget(gbUsporiadanie);

  gbNastavenia = new QGroupBox(QStringLiteral(" Nastavenia : "), this);
  gbNastavenia->setObjectName(QStringLiteral("gbNastavenia"));
  auto* optionGrid = new QGridLayout(gbNastavenia);
  const QList<QCheckBox*> boxes{
      cbCisloSkl = addOptionBox("cbCisloSkl", DefaultText("cbCisloSkl")),
      cbSklPodlaAbc = addOptionBox("cbSklPodlaAbc", DefaultText("cbSklPodlaAbc")),
      cbSklPodlaTrk = addOptionBox("cbSklPodlaTrk", DefaultText("cbSklPodlaTrk")),
      cbVelkSub = addOptionBox("cbVelkSub", DefaultText("cbVelkSub")),
      cbDlzkaSkl = addOptionBox("cbDlzkaSkl", DefaultText("cbDlzkaSkl")),
      cbKapSekc = addOptionBox("cbKapSekc", DefaultText("cbKapSekc")),
      cbCasSekc = addOptionBox("cbCasSekc", DefaultText("cbCasSekc")),
      cbPocSkl = addOptionBox("cbPocSkl", DefaultText("cbPocSkl")),
      cbCelkKap = addOptionBox("cbCelkKap", DefaultText("cbCelkKap")),
      cbCelkCas = addOptionBox("cbCelkCas", DefaultText("cbCelkCas")),
      cbWrap = addOptionBox("cbWrap", DefaultText("cbWrap")),
      cbPrezri = addOptionBox("cbPrezri", DefaultText("cbPrezri")),
  };
  // Half the boxes, rounded up, filled column by column: 12 boxes give 6 rows, so box 0 is at the
  // top left and box 6 at the top of the second column.
  const int rows = int(boxes.size() + 1) / 2;
  for (int i = 0; i < boxes.size(); ++i) optionGrid->addWidget(boxes.at(i), i % rows, i / rows);
  connect(cbSklPodlaAbc, &QCheckBox::toggled, this, [this] { cbSklPodlaAbcClick(); });
  connect(cbSklPodlaTrk, &QCheckBox::toggled, this, [this] { cbSklPodlaTrkClick(); });
  column->addWidget(gbNastavenia);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  SaveBtn = new QPushButton(KeyText(kListSettingsSection, "sw6"), this);
  SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
  // combUsp1Change enables the button once the first box holds a word.
  SaveBtn->setEnabled(false);
  // With auto-default off for both buttons, Enter pressed elsewhere in the dialog neither saves
  // nor closes.
  SaveBtn->setAutoDefault(false);
  connect(SaveBtn, &QPushButton::clicked, this, [this] {
    if (onSave) onSave();
  });
  ZrusBtn = new QPushButton(m_texts.InterfaceWords().sClose, this);
  ZrusBtn->setObjectName(QStringLiteral("ZrusBtn"));
  ZrusBtn->setAutoDefault(false);
  connect(ZrusBtn, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(SaveBtn);
  buttons->addWidget(ZrusBtn);
  column->addLayout(buttons);

  const TInterfaceWords& words = m_texts.InterfaceWords();
  // The words must be in the boxes before loadSettings, which selects among them.
  setWords({words.sArtists, words.sAlbums, words.sSongs});
  setRadioGrIndex(0);
  loadSettings(ListSettings());
}

QComboBox* TSaveForm::addOrderBox(const char* name) {
  auto* box = new QComboBox(gbUsporiadanie);
  box->setObjectName(QLatin1String(name));
  box->setMinimumWidth(kBoxWidth);
  // A pick by the user makes the arrangement the user's own before the box's rule runs.
  connect(box, &QComboBox::activated, this, [this, box] {
    combUsp1Click();
    runChange(box);
  });
  return box;
}

QCheckBox* TSaveForm::addOptionBox(const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, gbNastavenia);
  box->setObjectName(QLatin1String(name));
  return box;
}

void TSaveForm::setWords(const QStringList& words) {
  // Read before the refill, which clears every selection. The sequence 1, 2, 3, 2d, 3d is the same
  // in applyWordIndices, order() and the saved combos, and must stay so.
  const std::array<int, 5> kept{wordIndexOf(combUsp1), wordIndexOf(combUsp2), wordIndexOf(combUsp3),
                                wordIndexOf(combUsp2d), wordIndexOf(combUsp3d)};
  m_words = words;
  // combUsp1 keeps the full list from here, as no handler refills it; the lower boxes are narrowed
  // again when the kept choices are applied.
  for (QComboBox* box : {combUsp1, combUsp2, combUsp3, combUsp2d, combUsp3d}) fillBox(box, {});
  applyWordIndices(kept);
  for (int choice = 0; choice < kArrangementCount; ++choice)
    RadioItems.at(choice)->setText(arrangementCaption(choice, m_words));
}

// Each item carries its index in m_words as data, because rows shift when words are left out: with
// word 0 taken, word 1 sits in row 0 but still has data 1. kNoWord in `taken` matches nothing.
void TSaveForm::fillBox(QComboBox* box, const QList<int>& taken) {
  box->clear();
  for (int index = 0; index < m_words.size(); ++index)
    if (!taken.contains(index)) box->addItem(m_words.at(index), index);
  // Adding to an empty combo box selects its first item, so the selection is taken back.
  box->setCurrentIndex(-1);
}

int TSaveForm::wordIndexOf(const QComboBox* box) {
  return box->currentIndex() < 0 ? kNoWord : box->currentData().toInt();
}

// Each handler prepares the boxes that follow. For {0, 1, 2, 3, 3}, word 0 in combUsp1 leaves 1
// and 2 for combUsp2, and word 1 there leaves 2 for combUsp3; the last two stay empty. A word
// already used higher up is not found, so its box stays empty.
void TSaveForm::applyWordIndices(const std::array<int, 5>& indices) {
  QComboBox* boxes[] = {combUsp1, combUsp2, combUsp3, combUsp2d, combUsp3d};
  for (size_t i = 0; i < 5; ++i) {
    QComboBox* box = boxes[i];
    box->setCurrentIndex(indices[i] == kNoWord ? -1 : box->findData(indices[i]));
    // An empty first box still runs its handler, which disables SaveBtn. An empty lower box must
    // not: combUsp2dChange, for one, would wipe the word just set in combUsp2.
    if (i > 0 && box->currentIndex() < 0) continue;
    runChange(box);
  }
}

void TSaveForm::runChange(QComboBox* box) {
  if (box == combUsp1)
    combUsp1Change();
  else if (box == combUsp2)
    combUsp2Change();
  else if (box == combUsp3)
    combUsp3Change();
  else if (box == combUsp2d)
    combUsp2dChange();
  else
    combUsp3dChange();
}

ListingOrder TSaveForm::order() const {
  ListingOrder order;
  const QComboBox* boxes[] = {combUsp1, combUsp2, combUsp3, combUsp2d, combUsp3d};
  for (size_t i = 0; i < 5; ++i) order.boxes[i] = listingWordOf(wordIndexOf(boxes[i]));
  return order;
}

ListingOptions TSaveForm::options() const {
  ListingOptions options;
  options.number = cbCisloSkl->isChecked();
  options.orderByTitle = cbSklPodlaAbc->isChecked();
  options.orderByTrack = cbSklPodlaTrk->isChecked();
  options.size = cbVelkSub->isChecked();
  options.length = cbDlzkaSkl->isChecked();
  options.sectionSize = cbKapSekc->isChecked();
  options.sectionLength = cbCasSekc->isChecked();
  options.count = cbPocSkl->isChecked();
  options.totalSize = cbCelkKap->isChecked();
  options.totalLength = cbCelkCas->isChecked();
  options.wrap = cbWrap->isChecked();
  return options;
}

int TSaveForm::RadioGrIndex() const { return m_choices->checkedId(); }

// Changes only the radio buttons, not the order boxes. A number outside the list, for example from
// the settings, leaves nothing checked, and RadioGrIndex then gives -1.
void TSaveForm::setRadioGrIndex(int choice) {
  if (choice >= 0 && choice < RadioItems.size()) {
    RadioItems.at(choice)->setChecked(true);
    return;
  }
  // No choice at all: the group must let go of its exclusive check for a moment.
  m_choices->setExclusive(false);
  for (QRadioButton* item : std::as_const(RadioItems)) item->setChecked(false);
  m_choices->setExclusive(true);
}

void TSaveForm::loadSettings(const ListSettings& list) {
  const ListingOptions& o = list.options;
  cbCisloSkl->setChecked(o.number);
  cbVelkSub->setChecked(o.size);
  cbDlzkaSkl->setChecked(o.length);
  cbSklPodlaAbc->setChecked(o.orderByTitle);
  // If both orders are stored as on, the track wins: checking this box triggers the handler that
  // clears cbSklPodlaAbc.
  cbSklPodlaTrk->setChecked(o.orderByTrack);
  cbKapSekc->setChecked(o.sectionSize);
  cbCasSekc->setChecked(o.sectionLength);
  cbPocSkl->setChecked(o.count);
  cbCelkKap->setChecked(o.totalSize);
  cbCelkCas->setChecked(o.totalLength);
  cbWrap->setChecked(o.wrap);
  cbPrezri->setChecked(list.showList);
  setRadioGrIndex(list.selectedFormat);
  // The stored words count only for the custom arrangement. Any other is worked out again from its
  // number, and an unusable number falls back to arrangement 1.
  if (RadioGrIndex() == kCustomArrangement) {
    applyWordIndices(list.combos);
  } else {
    if (RadioGrIndex() < 0) setRadioGrIndex(1);
    RadioGrClick();
  }
  FilterIndex = list.filterIndex;
  FileName = list.fileName;
}

// The counterpart of loadSettings. Folder is neither loaded nor kept here, so it lasts only as
// long as the window object.
ListSettings TSaveForm::settingsToKeep() const {
  ListSettings list;
  list.options = options();
  list.showList = cbPrezri->isChecked();
  list.selectedFormat = RadioGrIndex();
  list.combos = {wordIndexOf(combUsp1), wordIndexOf(combUsp2), wordIndexOf(combUsp3), wordIndexOf(combUsp2d),
                 wordIndexOf(combUsp3d)};
  list.filterIndex = FilterIndex;
  list.fileName = FileName;
  return list;
}

void TSaveForm::RadioGrClick() {
  const std::optional<ListingOrder> order = arrangementOrder(RadioGrIndex());
  // A choice that has no order of its own leaves the boxes as they are.
  if (!order) return;
  std::array<int, 5> indices{};
  for (size_t i = 0; i < 5; ++i) indices[i] = int(order->boxes[i]);
  applyWordIndices(indices);
}

void TSaveForm::combUsp1Click() { setRadioGrIndex(kCustomArrangement); }

// A new top word discards everything below it: both second-level boxes are refilled without that
// word, and the third level is emptied and locked until a second word is chosen.
void TSaveForm::combUsp1Change() {
  if (combUsp1->currentIndex() < 0) {
    SaveBtn->setEnabled(false);
    return;
  }
  SaveBtn->setEnabled(true);
  for (QComboBox* box : {combUsp2, combUsp2d}) {
    fillBox(box, {wordIndexOf(combUsp1)});
    box->setEnabled(true);
  }
  for (QComboBox* box : {combUsp3, combUsp3d}) {
    box->clear();
    box->setEnabled(false);
  }
}

// With word 0 on top and word 2 here, both third-level boxes offer only word 1, and either may be
// used.
void TSaveForm::combUsp2Change() {
  combUsp2d->setCurrentIndex(-1);
  for (QComboBox* box : {combUsp3, combUsp3d}) {
    fillBox(box, {wordIndexOf(combUsp1), wordIndexOf(combUsp2)});
    box->setEnabled(true);
  }
}

// Below this alternative the third level can be chosen only in combUsp3d, so combUsp3 is locked.
void TSaveForm::combUsp2dChange() {
  combUsp2->setCurrentIndex(-1);
  for (QComboBox* box : {combUsp3, combUsp3d}) fillBox(box, {wordIndexOf(combUsp1), wordIndexOf(combUsp2d)});
  combUsp3d->setEnabled(true);
  combUsp3->setEnabled(false);
  combUsp3->setCurrentIndex(-1);
}

void TSaveForm::combUsp3Change() { combUsp3d->setCurrentIndex(-1); }

void TSaveForm::combUsp3dChange() { combUsp3->setCurrentIndex(-1); }

// Unchecking the other box triggers its handler too, but that one sees an unchecked box and stops,
// so the pair cannot loop. Both may be off.
void TSaveForm::cbSklPodlaAbcClick() {
  if (cbSklPodlaAbc->isChecked()) cbSklPodlaTrk->setChecked(false);
}

void TSaveForm::cbSklPodlaTrkClick() {
  if (cbSklPodlaTrk->isChecked()) cbSklPodlaAbc->setChecked(false);
}

void TSaveForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Runs each time the window is shown and applies the chosen arrangement anew. Centring comes last
// because adjustSize can change the window's size.
void TSaveForm::FormShow() {
  RadioGrClick();
  adjustSize();
  CentreOnScreen(*this);
}
