#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "listing/list_settings.h"
#include "listing/listing_options.h"
#include "listing/listing_order.h"
#include "settings/listing_texts.h"

class MessageTexts;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Nastavenia výpisu skladieb": the window in which the user shapes a song listing (the
// order boxes, the ready-made arrangements, the option boxes) before "Vygeneruj" writes
// it. Created hidden at start-up by the main window, which owns it; the listing
// controller shows it modally and carries out "Vygeneruj". Each order box keeps its
// word's index as the item's data, so a language that renames the words shifts nothing.
class TSaveForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSaveForm(const MessageTexts& texts);

  QGroupBox* gbUsporiadanie = nullptr;
  QComboBox* combUsp1 = nullptr;
  QComboBox* combUsp2 = nullptr;
  QComboBox* combUsp3 = nullptr;
  QComboBox* combUsp2d = nullptr;
  QComboBox* combUsp3d = nullptr;
  QGroupBox* RadioGr = nullptr;
  QList<QRadioButton*> RadioItems;  // choices 0..7
  QGroupBox* gbNastavenia = nullptr;
  QCheckBox* cbCisloSkl = nullptr;
  QCheckBox* cbSklPodlaAbc = nullptr;
  QCheckBox* cbSklPodlaTrk = nullptr;
  QCheckBox* cbVelkSub = nullptr;
  QCheckBox* cbDlzkaSkl = nullptr;
  QCheckBox* cbKapSekc = nullptr;
  QCheckBox* cbCasSekc = nullptr;
  QCheckBox* cbPocSkl = nullptr;
  QCheckBox* cbCelkKap = nullptr;
  QCheckBox* cbCelkCas = nullptr;
  QCheckBox* cbWrap = nullptr;
  QCheckBox* cbPrezri = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* ZrusBtn = nullptr;

  // The working texts: the wait window's text and the five sum texts.
  ListingTexts Texts;
  // What SaveDlg keeps between uses: the file type (1 text, 2 HTML), the file name
  // without folder and extension, and the folder last written to.
  int FilterIndex = 1;
  QString FileName = QStringLiteral("SongList");
  QString Folder;

  // Runs on "Vygeneruj".
  std::function<void()> onSave;

  // The three words (artists, albums, songs): every order box is emptied and refilled
  // with them, and the arrangements take captions built from them. The boxes keep the
  // word indices they held, so a language's words never lose the user's own arrangement.
  void setWords(const QStringList& words);
  // Applies word indices (0..2, 3 for none) to combUsp1, combUsp2, combUsp3, combUsp2d,
  // combUsp3d in turn, each box's change rule following.
  void applyWordIndices(const std::array<int, 5>& indices);
  // The word index of a box's choice; 3 when it has none.
  static int wordIndexOf(const QComboBox* box);
  ListingOrder order() const;
  ListingOptions options() const;

  // The chosen arrangement 0..7; -1 when none.
  int RadioGrIndex() const;
  void setRadioGrIndex(int choice);

  // Takes the kept choices ([ListSettings]): option boxes, arrangement or own order,
  // file type and name.
  void loadSettings(const ListSettings& list);
  ListSettings settingsToKeep() const;

  void RadioGrClick();
  void combUsp1Click();
  void combUsp1Change();
  void combUsp2Change();
  void combUsp3Change();
  void combUsp2dChange();
  void combUsp3dChange();
  void cbSklPodlaAbcClick();
  void cbSklPodlaTrkClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  // Empties box and fills it with the words whose indices are not in `taken`, in word
  // order, without a choice.
  void fillBox(QComboBox* box, const QList<int>& taken);
  QComboBox* addOrderBox(const char* name);
  // The change rule of box.
  void runChange(QComboBox* box);
  QCheckBox* addOptionBox(const char* name, const QString& caption);

  const MessageTexts& m_texts;
  QStringList m_words;
  QButtonGroup* m_choices = nullptr;
};
