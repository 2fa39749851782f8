/*
 * Drives the name prompt with key presses, clicks and direct calls, then checks what its field and
 * buttons show and what the caller gets back. Tests of the field and buttons alone use a form that
 * is never shown. A modal call returns only when the prompt ends, so the other tests queue the
 * user's actions with whenShown first, then call Prompt or promptName, and check the result and
 * name afterwards.
 */
#include "gui/core/new_db_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "gui/core/qt_dialogs.h"
#include "settings/message_texts.h"
#include "support/qstring_printer.h"

namespace {

// Runs `user` once the modal prompt is up, as the user would act in it.
void whenShown(TNewDbForm& form, std::function<void()> user) {
  // The zero timer fires only when an event loop runs, here the prompt's own, so this has to be
  // called before the prompt opens. `user` is captured by copy because whenShown has returned by
  // then.
  QTimer::singleShot(0, &form, [&form, user] {
    if (!QTest::qWaitForWindowExposed(&form)) ADD_FAILURE() << "the prompt never showed";
    user();
  });
}

TEST(NewDbFormTest, ForbiddenCharactersNeverReachTheField) {
  const MessageTexts texts;
  TNewDbForm form(texts);
  form.Edit1->setMaxLength(200);
  QTest::keyClicks(form.Edit1, QStringLiteral("a?b"));
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("ab"));
  QTest::keyClicks(form.Edit1, QStringLiteral("*/:\\c"));
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("abc"));

  // A paste keeps its other characters, in place.
  form.Edit1->setCursorPosition(1);
  // Inserted after the "a" of "abc", the text loses ":" and "\" and leaves "xyz". The cursor
  // belongs behind what was kept: 1 + 3 = 4, not 1 + 5.
  form.Edit1->insert(QStringLiteral("x:y\\z"));
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("axyzbc"));
  EXPECT_EQ(form.Edit1->cursorPosition(), 4);
}

TEST(NewDbFormTest, ConfirmButtonFollowsTheFieldsEmptiness) {
  const MessageTexts texts;
  TNewDbForm form(texts);
  EXPECT_FALSE(form.OkBtn->isEnabled());
  QTest::keyClicks(form.Edit1, QStringLiteral("r"));
  EXPECT_TRUE(form.OkBtn->isEnabled());
  QTest::keyClick(form.Edit1, Qt::Key_Backspace);
  EXPECT_FALSE(form.OkBtn->isEnabled());
  QTest::keyClicks(form.Edit1, QStringLiteral("?"));
  EXPECT_FALSE(form.OkBtn->isEnabled()) << "a dropped character leaves the field empty";
  // setText emits textChanged but not textEdited, so the button has to follow changes made by code
  // as well as typing.
  form.Edit1->setText(QStringLiteral("Rock"));
  EXPECT_TRUE(form.OkBtn->isEnabled()) << "a caller's proposed name counts as a change";
  EXPECT_EQ(form.OkBtn->text(), QStringLiteral("Potvrď"));
  EXPECT_EQ(form.CancelBtn->text(), QStringLiteral("Zruš"));
  EXPECT_TRUE(form.OkBtn->isDefault());
}

TEST(NewDbFormTest, PromptConfirmsWithEnterAndKeepsTheMaximumLength) {
  const MessageTexts texts;
  TNewDbForm form(texts);
  QString name;
  whenShown(form, [&form] {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nová databáza"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Názov súboru databázy :"));
    EXPECT_FALSE(form.OkBtn->isEnabled());
    EXPECT_TRUE(form.Edit1->hasFocus());
    // Seven keys against a maximum of 5: "f" and "g" are dropped, and Enter confirms "abcde".
    QTest::keyClicks(form.Edit1, QStringLiteral("abcdefg"));
    QTest::keyClick(form.Edit1, Qt::Key_Return);
  });
  EXPECT_TRUE(
      form.Prompt(QStringLiteral("Nová databáza"), QStringLiteral("Názov súboru databázy :"), 5, name));
  EXPECT_EQ(name, QStringLiteral("abcde"));
}

TEST(NewDbFormTest, PromptProposesANameAndCancelsWithEscOrTheCloseBox) {
  const MessageTexts texts;
  TNewDbForm form(texts);
  QString name = QStringLiteral("Rock");
  whenShown(form, [&form] {
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("Rock"));
    EXPECT_TRUE(form.OkBtn->isEnabled());
    // The extra letter changes only the field; after Esc the caller's name must still be "Rock".
    QTest::keyClick(form.Edit1, Qt::Key_X);
    QTest::keyClick(form.Edit1, Qt::Key_Escape);
  });
  EXPECT_FALSE(form.Prompt(QStringLiteral("Názov disku"), QStringLiteral("Nový názov disku :"), 15, name));
  EXPECT_EQ(name, QStringLiteral("Rock"));

  whenShown(form, [&form] { form.close(); });
  EXPECT_FALSE(form.Prompt(QStringLiteral("Názov disku"), QStringLiteral("Nový názov disku :"), 15, name));
}

TEST(NewDbFormTest, DialogsPromptNameGoesThroughTheForm) {
  const MessageTexts texts;
  TNewDbForm form(texts);
  QtDialogs dialogs(nullptr);
  QString name;
  // No user action is queued here, so the call must return false without opening anything that
  // waits for an answer.
  EXPECT_FALSE(dialogs.promptName(QStringLiteral("x"), QStringLiteral("y"), 10, name)) << "no prompt yet";
  dialogs.setNamePrompt(&form);
  whenShown(form, [&form] {
    QTest::keyClicks(form.Edit1, QStringLiteral("Pop"));
    QTest::mouseClick(form.OkBtn, Qt::LeftButton);
  });
  EXPECT_TRUE(dialogs.promptName(QStringLiteral("Nová databáza"), QStringLiteral("Názov :"), 200, name));
  EXPECT_EQ(name, QStringLiteral("Pop"));
}

}  // namespace
