#pragma once

#include <QByteArray>
#include <QString>

#include "convert/conversion.h"
#include "gui/core/job_controller.h"

struct ConvertResult;
class DatabaseController;
class ParadoxTable;
class QAction;
class TStatusBar;

// The main window's controls that the conversion works on.
struct ConvertControls {
  QAction* miPrekonvertujDB = nullptr;
  QAction* miNacitajDBv2 = nullptr;
  TStatusBar* SBar = nullptr;
};

// The two commands that take an old catalogue over into a new database: "Prekonvertuj DB
// z v1.x" (the first version's table with its ".dat" disk names) and "Načítaj databázu
// z v2.x" (the previous version's table in any of its forms). Each runs as a long
// command on the new database, which it makes through the new-database prompt.
class ConvertController : public JobController {
  Q_OBJECT

 public:
  ConvertController(const JobContext& context, const ConvertControls& controls, QObject* parent = nullptr);

  // `databases` makes the new database and its node in the tree.
  void setup(DatabaseController& databases);

  void miPrekonvertujDBClick();
  void miNacitajDBv2Click();

  // The texts a language file replaces: d1 and the second version's own title, the word
  // of the open dialog's filter (d2), the status text and the refusal of the second
  // version (the first version's are the message texts s13 and s14).
  struct Texts {
    QString FirstVersionTitle;
    QString SecondVersionTitle;
    QString DatabaseFilterWord;
    QString SecondVersionPanel;
    QString SecondVersionNeedsDatabase;
  };
  const Texts& texts() const { return m_texts; }
  void setTexts(const Texts& texts) { m_texts = texts; }

 private:
  // This job's part of the main window's frame.
  const ConvertControls m_frame;

  void convert(OldForm form);
  // Runs the conversion of the old table at `path` into the current database.
  ConvertResult runConversion(const QString& path, OldForm form, const QByteArray& codePage);
  // The code page to read the old table's texts in, offered as the table's own (or the
  // one its texts show); empty when the user cancels.
  QByteArray chooseCodePage(const ParadoxTable& old, const QString& caption);
  void showPanel(const QString& text);

  DatabaseController* m_databases = nullptr;
  QString m_lastFolder;
  Texts m_texts;
};
