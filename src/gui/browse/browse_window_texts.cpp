/*
 * Puts the interface words on the grid's column titles and on the search window. The two Register
 * functions hand the registry lambdas that look the words up when they run, so a language change
 * needs no new registration.
 */
#include "gui/browse/browse_window_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "gui/browse/grid_columns.h"
#include "gui/browse/search_form.h"
#include "gui/core/main_frame.h"
#include "gui/core/text_bindings.h"
#include "settings/language_keys.h"
#include "settings/message_texts.h"
#include "settings/plain_caption.h"

// The grid's column titles follow the words, each by the field its column shows.
void TitleGridColumns(QTableView* grid, const TInterfaceWords& words) {
  // A grid with another model, or none yet, is left untouched.
  auto* columns = qobject_cast<TGridColumns*>(grid->model());
  if (!columns) return;
  for (int i = 0; i < columns->columnCount(); ++i) {
    const QString field = columns->fieldOf(i);
    // Matching goes by field, not by position, so it holds when a column is given another field.
    const QString title = field == QLatin1String("interpret") ? words.sArtist
                          : field == QLatin1String("skladba") ? words.sSong
                          : field == QLatin1String("album")   ? words.sAlbum
                          : field == QLatin1String("time")    ? words.sTime
                          : field == QLatin1String("track")   ? words.sTrack
                                                              : QString();
    // An empty title means that the field has no word, or that the word itself is empty; the old
    // title then stays.
    if (!title.isEmpty()) columns->setTitle(i, title);
  }
}

void RegisterGridTitles(TextRegistry& registry, TMainFrame& frame, const MessageTexts& texts) {
  // The lambda keeps plain pointers, so the frame and the texts must live as long as the registry
  // can call it.
  TMainFrame* f = &frame;
  const MessageTexts* t = &texts;
  registry.derive(TextStage::GridTitles, [f, t] { TitleGridColumns(f->DBGridEh, t->InterfaceWords()); });
}

void RegisterSearchFormTexts(TextRegistry& registry, TSearchForm& form, const TMainFrame& frame,
                             const MessageTexts& texts) {
  constexpr TextStage stage = TextStage::SearchWindow;
  TSearchForm* w = &form;
  const TMainFrame* f = &frame;
  const MessageTexts* t = &texts;
  registry.derive(stage, [w, f, t] {
    const TInterfaceWords& words = t->InterfaceWords();
    w->ZatvorBtn->setText(words.sClose);
    // The caption is read from the menu item, so that item must have its text before this runs.
    w->setWindowTitle(PlainCaption(f->miVyhlSkl->text()));
    w->LabSkl->setText(labelWord(words.sSong));
    w->LabInter->setText(labelWord(words.sArtist));
    w->LabAlb->setText(labelWord(words.sAlbum));
  });
  bindText(registry, stage, kMainSection, QStringLiteral("d14"), w->cbAktiv);
  bindText(registry, stage, kMainSection, QStringLiteral("d15"), w->LabHint);
}
