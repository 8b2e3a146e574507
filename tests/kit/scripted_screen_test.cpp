/*
 * Checks the ScriptedScreen that tests use as their Screen, together with the icon rule it
 * applies. ShowMessage records each box with its effective icon and, for a question, takes the
 * next entry of the answers a test has queued. File dialogs draw on a queue of their own, and a
 * question or dialog that finds its queue empty throws std::logic_error. WaitCursor scopes, opened
 * paths and beeps are kept in plain members for the test to read afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/ScriptedScreen.h"

namespace {

TEST(EffectiveIconTest, ByButtonsUnlessNamed) {
  EXPECT_EQ(EffectiveIcon(MsgButtons::Ok, MsgIcon::ByButtons), MsgIcon::Exclamation);
  EXPECT_EQ(EffectiveIcon(MsgButtons::OkCancel, MsgIcon::ByButtons), MsgIcon::Exclamation);
  // Of the three button sets, only YesNo turns ByButtons into a question mark.
  EXPECT_EQ(EffectiveIcon(MsgButtons::YesNo, MsgIcon::ByButtons), MsgIcon::Question);
  EXPECT_EQ(EffectiveIcon(MsgButtons::Ok, MsgIcon::Stop), MsgIcon::Stop);
  // A named icon wins over the buttons, even where YesNo alone would give Question.
  EXPECT_EQ(EffectiveIcon(MsgButtons::YesNo, MsgIcon::Exclamation), MsgIcon::Exclamation);
  EXPECT_EQ(EffectiveIcon(MsgButtons::Ok, MsgIcon::Information), MsgIcon::Information);
}

TEST(ScriptedScreenTest, RecordsMessagesWithTheirEffectiveIcon) {
  ScriptedScreen screen;
  Screen& base = screen;
  // Called through Screen, the icon may be left out; for an Ok box that ends up as Exclamation.
  EXPECT_EQ(base.ShowMessage("Hinweis", MsgButtons::Ok), MsgAnswer::Ok);
  EXPECT_EQ(base.ShowMessage("Fehler", MsgButtons::Ok, MsgIcon::Stop), MsgAnswer::Ok);
  ASSERT_EQ(screen.messages.size(), 2u);
  EXPECT_EQ(screen.messages[0].text, "Hinweis");
  EXPECT_EQ(screen.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(screen.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(screen.messages[1].icon, MsgIcon::Stop);
  EXPECT_EQ(screen.Texts(), (std::vector<std::string>{"Hinweis", "Fehler"}));
}

TEST(ScriptedScreenTest, QuestionsTakeScriptedAnswersInOrder) {
  ScriptedScreen screen;
  // Used from the front: "1?" takes Yes, "2?" No and "3?" Cancel. Three answers serve four boxes,
  // as the Ok box takes none.
  screen.answers = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
  EXPECT_EQ(screen.ShowMessage("1?", MsgButtons::YesNo, MsgIcon::ByButtons), MsgAnswer::Yes);
  // An OK box needs no answer and uses none.
  EXPECT_EQ(screen.ShowMessage("ok", MsgButtons::Ok, MsgIcon::ByButtons), MsgAnswer::Ok);
  EXPECT_EQ(screen.ShowMessage("2?", MsgButtons::YesNo, MsgIcon::ByButtons), MsgAnswer::No);
  EXPECT_EQ(screen.ShowMessage("3?", MsgButtons::OkCancel, MsgIcon::ByButtons), MsgAnswer::Cancel);
  EXPECT_TRUE(screen.answers.empty());
  EXPECT_EQ(screen.messages[0].icon, MsgIcon::Question);
}

TEST(ScriptedScreenTest, UnscriptedQuestionOrDialogIsATestFault) {
  ScriptedScreen screen;
  // With no answer queued the screen throws instead of inventing one, so a test cannot run on past
  // a question it did not expect.
  EXPECT_THROW(screen.ShowMessage("Wirklich?", MsgButtons::YesNo, MsgIcon::ByButtons),
               std::logic_error);
  EXPECT_EQ(screen.messages.size(), 1u);  // recorded all the same
  EXPECT_THROW(screen.ChooseFileToOpen({"Datei", {}}), std::logic_error);
}

TEST(ScriptedScreenTest, FileDialogTakesScriptedChoices) {
  ScriptedScreen screen;
  // std::nullopt is a scripted choice in its own right and is returned as the result; only an
  // empty queue is a fault.
  screen.fileChoices = {std::string("/tmp/a.csv"), std::nullopt};
  OpenFileRequest request{"Paypal Importdatei", {{"Paypalimportdatei (*.csv)", "*.csv"}}};
  EXPECT_EQ(screen.ChooseFileToOpen(request), std::optional<std::string>("/tmp/a.csv"));
  EXPECT_EQ(screen.ChooseFileToOpen(request), std::nullopt);
  ASSERT_EQ(screen.fileRequests.size(), 2u);
  EXPECT_EQ(screen.fileRequests[0].title, "Paypal Importdatei");
  ASSERT_EQ(screen.fileRequests[0].filters.size(), 1u);
  EXPECT_EQ(screen.fileRequests[0].filters[0].pattern, "*.csv");
}

TEST(ScriptedScreenTest, OpenRecordsPathsAndAnswersAsScripted) {
  ScriptedScreen screen;
  EXPECT_TRUE(screen.OpenWithDefaultApplication("/a/settings.ini"));
  screen.openSucceeds = false;
  EXPECT_FALSE(screen.OpenWithDefaultApplication("/a/rules.ini"));
  // The second path is recorded although opening it was scripted to fail.
  EXPECT_EQ(screen.openedPaths, (std::vector<std::string>{"/a/settings.ini", "/a/rules.ini"}));
}

TEST(ScriptedScreenTest, WaitCursorNestsAndEndsWithItsScope) {
  ScriptedScreen screen;
  {
    WaitCursor outer(screen);
    EXPECT_EQ(screen.waitCursorDepth, 1);
    {
      WaitCursor inner(screen);
      EXPECT_EQ(screen.waitCursorDepth, 2);
    }
    EXPECT_EQ(screen.waitCursorDepth, 1);
  }
  EXPECT_EQ(screen.waitCursorDepth, 0);
  // The depth falls again as scopes end, but this counter does not: two scopes leave it at 2.
  EXPECT_EQ(screen.waitCursorShown, 2);
  screen.Beep();
  EXPECT_EQ(screen.beeps, 1);
}

}  // namespace
