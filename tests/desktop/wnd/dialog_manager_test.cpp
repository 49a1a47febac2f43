// The layer's dialog manager, driven through the display-free backend: tab
// order, Enter and Esc, the close box and the system menu, nested modal
// dialogs, message boxes, command routing to the application, and exceptions
// thrown by handlers.
#include <new>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework.h"
#include "headless.h"

using testing::ElementsAre;
using wnd::Key;

namespace {

class ProbeApp : public CWinApp {
protected:
   // Adds one entry, ID_HELP to CWinApp::OnHelp, on top of CWinApp's own map; the help test shows
   // F1 pressed in a dialog ending up here.
   const MessageMap *GetMessageMap() const override
   {
      static constexpr MessageMapEntry entries[] = {OnCommand<&CWinApp::OnHelp>(ID_HELP)};
      static const MessageMap map(CWinApp::GetThisMessageMap(), entries);
      return &map;
   }
};
// One global application object for the whole file; tests clear its m_pszAppName before each
// AfxWinInit, and the caption "probe" that message boxes carry comes from the path given in SetUp.
ProbeApp probeApp;

// Dialog 200 (no default button) or 201 (default button 21). Records the
// commands that reach its handlers; "Nested" runs dialog 201 over it.
class ProbeDialog : public CDialog {
public:
   explicit ProbeDialog(UINT templateId = 200) : CDialog(templateId) {}

   // Control ids in the order their handlers ran; tests compare the whole vector, so order and
   // repeats matter.
   std::vector<int> handled;
   // Optional hook that OnRun calls after recording 11; tests use it to show a message box or to
   // throw.
   std::function<void()> onRun;
   // Bound to control 10 by DoDataExchange while the dialog runs; once DoModal returns, its m_hWnd
   // is null again.
   CEdit m_edit;

protected:
   void DoDataExchange(CDataExchange *pDX) override { DDX_Control(pDX, 10, m_edit); }
   const MessageMap *GetMessageMap() const override
   {
      // Only buttons 11 and 12 of template 200 and button 21 of template 201 have handlers here;
      // IDOK, IDCANCEL and the rest are left to CDialog's map.
      static constexpr MessageMapEntry entries[] = {
         OnButtonClicked<&ProbeDialog::OnRun>(11),
         OnButtonClicked<&ProbeDialog::OnNested>(12),
         OnButtonClicked<&ProbeDialog::OnGo>(21),
      };
      static const MessageMap map(CDialog::GetThisMessageMap(), entries);
      return &map;
   }

private:
   // Records 11 before calling the hook, so the entry is there even when the hook throws.
   void OnRun()
   {
      handled.push_back(11);
      if (onRun) onRun();
   }
   // The nested DoModal does not return until dialog 201 ends, so this handler stays on the stack
   // that whole time while scripted steps run against the nested dialog.
   void OnNested()
   {
      handled.push_back(12);
      ProbeDialog nested(201);
      nested.DoModal();
   }
   void OnGo() { handled.push_back(21); }
};

// Steps queued on user with Then run in order while a modal dialog is up; TearDown fails the test
// if any step is left, which happens when a dialog ends before its script expects.
class DialogManagerTest : public testing::Test {
protected:
   void SetUp() override
   {
      // Cleared so that AfxWinInit sets the name afresh from the path, which gives message boxes
      // the caption "probe".
      probeApp.m_pszAppName = nullptr;
      AfxWinInit("/opt/tools/probe.bin");
   }
   void TearDown() override { EXPECT_TRUE(user.ScriptFinished()); }

   // Moves the focus with Tab, as a click would also press a button.
   void FocusOn(int id)
   {
      // Eight presses are more than the tab stops of either template (four in 200, two in 201), so
      // an id that is no tab stop fails the assert instead of looping.
      for (int i = 0; i < 8 && user.FocusedId() != id; i++) user.Press(Key::Tab);
      ASSERT_EQ(user.FocusedId(), id);
   }

   wnd::HeadlessBackend user;
};

TEST_F(DialogManagerTest, TabVisitsTheTabStopsInTemplateOrderBothWays)
{
   std::vector<int> forward, backward;
   // Focus starts on the first tab stop, 10; four Tabs give 11, 12, 13 and then 10 again, and two
   // Shift+Tabs from 10 give 13 and then 12.
   user.Then([&] {
      forward.push_back(user.FocusedId());
      for (int i = 0; i < 4; i++) {
         user.Press(Key::Tab);
         forward.push_back(user.FocusedId());
      }
      for (int i = 0; i < 2; i++) {
         user.Press(Key::ShiftTab);
         backward.push_back(user.FocusedId());
      }
      user.Press(Key::Escape);
   });
   ProbeDialog dialog;
   dialog.DoModal();
   // Statics and the edit field without WS_TABSTOP are skipped; Tab wraps.
   EXPECT_THAT(forward, ElementsAre(10, 11, 12, 13, 10));
   EXPECT_THAT(backward, ElementsAre(13, 12));
}

struct KeyCase {
   const char *name;
   UINT templateId;
   int focusId;
   Key key;
   // When false, the test queues an extra Escape step, so the expected result is then IDCANCEL.
   bool endsDialog;
   INT_PTR result;           // what DoModal returns
   std::vector<int> handled; // the handlers that ran
};

class KeyRuleTest : public DialogManagerTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyRuleTest, KeyReachesTheRightCommand)
{
   const KeyCase &c = GetParam();
   // Focus can only be moved once the dialog is up, so FocusOn runs inside the step.
   user.Then([&] {
      FocusOn(c.focusId);
      user.Press(c.key);
   });
   // Queued only when the key leaves the dialog open; a step queued behind a key that ends it
   // would never run and TearDown would fail.
   if (!c.endsDialog) user.Then([&] { user.Press(Key::Escape); });
   ProbeDialog dialog(c.templateId);
   EXPECT_EQ(dialog.DoModal(), c.result);
   EXPECT_EQ(dialog.handled, c.handled);
}

// Enter on button 11 clicks it and the dialog stays; Enter in edit 13 of template 200, which has
// no default button, ends it with IDOK and no handler; in template 201 Enter in edit 20 clicks
// default button 21 instead. The last lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
   Keys, KeyRuleTest,
   testing::Values(KeyCase{"EnterOnButtonClicksIt", 200, 11, Key::Enter, false, IDCANCEL, {11}},
                   KeyCase{"EnterInEditSendsOk", 200, 13, Key::Enter, true, IDOK, {}},
                   KeyCase{"EnterInEditClicksTheDefaultButton", 201, 20, Key::Enter, false, IDCANCEL, {21}},
                   KeyCase{"EscapeSendsCancel", 200, 10, Key::Escape, true, IDCANCEL, {}},
                   KeyCase{"AltF4Closes", 200, 11, Key::AltF4, true, IDCANCEL, {}}),
   [](const testing::TestParamInfo<KeyCase> &info) { return info.param.name; });

TEST_F(DialogManagerTest, CloseBoxAndSystemMenuCloseCancelTheDialog)
{
   user.Then([&] { user.ClickCloseBox(); });
   ProbeDialog closeBox;
   EXPECT_EQ(closeBox.DoModal(), IDCANCEL) << "close box";

   // Every way to the system menu drops the same menu, whose Close shows
   // its shortcut; the right-click drops it where the pointer is.
   struct Route {
      const char *name;
      std::function<void()> open;
      wnd::MenuPlace place;
   } routes[] = {{"Alt+Space", [&] { user.Press(Key::AltSpace); }, wnd::MenuPlace::BelowIcon},
                 {"icon", [&] { user.ClickSystemMenuIcon(); }, wnd::MenuPlace::BelowIcon},
                 {"right-click on the title bar", [&] { user.RightClickTitleBar(); }, wnd::MenuPlace::AtPointer}};
   // Each route runs a fresh dialog: one step opens the menu, the next checks it and picks Close
   // by its mnemonic 'C', which ends the dialog with IDCANCEL.
   for (const Route &route : routes) {
      ProbeDialog dialog;
      user.Then(route.open);
      user.Then([&] {
         ASSERT_NE(user.OpenMenu(), nullptr) << route.name;
         // The open menu must be the dialog's own systemMenu object, compared by address.
         EXPECT_EQ(user.OpenMenu(), user.FrontDialog()->systemMenu.get()) << route.name;
         EXPECT_EQ(user.OpenMenuPlace(), route.place) << route.name;
         ASSERT_EQ(user.OpenMenu()->items.size(), 2u);
         EXPECT_EQ(user.OpenMenu()->items[1].text, "&Close\tAlt+F4");
         EXPECT_TRUE(user.ChooseMenuItem('C'));
      });
      EXPECT_EQ(dialog.DoModal(), IDCANCEL) << route.name;
   }
}

TEST_F(DialogManagerTest, RightClickOnADialogWithoutSystemMenuDropsNone)
{
   // Template 201 has no WS_SYSMENU, so a right-click on its title bar opens nothing, yet Escape
   // still cancels.
   ProbeDialog dialog(201);
   user.Then([&] { user.RightClickTitleBar(); });
   user.Then([&] {
      EXPECT_EQ(user.OpenMenu(), nullptr);
      user.Press(Key::Escape);
   });
   EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogManagerTest, NestedDialogDisablesItsOwnerUntilItEnds)
{
   ProbeDialog dialog;
   wnd::Window *main = nullptr;
   // Clicking 12 starts the nested dialog, so the next step runs with dialog 201 in front and main
   // as its disabled owner.
   user.Then([&] {
      main = user.FrontDialog();
      user.Click(12);
   });
   user.Then([&] {
      EXPECT_NE(user.FrontDialog(), main);
      EXPECT_FALSE(main->enabled);
      // A click on the disabled owner must not reach button 11, so handled gains no 11 while the
      // nested dialog is up.
      EXPECT_FALSE(user.ClickIn(main, 11));
      EXPECT_EQ(user.FocusedId(), 20); // the nested dialog's first tab stop
      user.Press(Key::Escape);         // ends the nested dialog only
   });
   // After Escape ends the nested dialog, OnNested returns and the owner is enabled again, so
   // handled reads 12, then 11.
   user.Then([&] {
      EXPECT_EQ(user.FrontDialog(), main);
      EXPECT_TRUE(main->enabled);
      EXPECT_TRUE(user.Click(11));
      user.Press(Key::Escape);
   });
   EXPECT_EQ(dialog.DoModal(), IDCANCEL);
   EXPECT_THAT(dialog.handled, ElementsAre(12, 11));
}

TEST_F(DialogManagerTest, MessageBoxIsModalAndCarriesTheApplicationName)
{
   ProbeDialog dialog;
   // The box opens from inside the Run handler, so that handler is still running while the next
   // step inspects the box.
   dialog.onRun = [] { AfxMessageBox("Something to say"); };
   user.Then([&] { user.Click(11); });
   user.Then([&] {
      ASSERT_NE(user.OpenMessageBox(), nullptr);
      // While the box is up its owner is disabled and the click on Run is refused, so handled
      // keeps a single 11.
      EXPECT_FALSE(user.OpenMessageBox()->owner->enabled);
      EXPECT_FALSE(user.Click(11));
      user.Press(Key::Enter);
   });
   user.Then([&] { user.Press(Key::Escape); });
   dialog.DoModal();
   ASSERT_EQ(user.MessageBoxes().size(), 1u);
   EXPECT_EQ(user.MessageBoxes()[0].text, "Something to say");
   EXPECT_EQ(user.MessageBoxes()[0].caption, "probe");
   EXPECT_THAT(dialog.handled, ElementsAre(11));
}

TEST_F(DialogManagerTest, HelpKeyReachesTheApplicationsHandler)
{
   // ProbeDialog's own entries have no ID_HELP, so F1 reaches ProbeApp's entry, whose OnHelp shows
   // the box checked in the next step.
   user.Then([&] { user.Press(Key::F1); });
   user.Then([&] {
      ASSERT_NE(user.OpenMessageBox(), nullptr);
      EXPECT_EQ(user.OpenMessageBox()->text, "No help is available: this program has no help file.");
      user.Press(Key::Enter);
   });
   user.Then([&] { user.Press(Key::Escape); });
   ProbeDialog dialog;
   EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

struct ThrowCase {
   const char *name;
   std::function<void()> fail;
   const char *message;
};

class HandlerExceptionTest : public DialogManagerTest, public testing::WithParamInterface<ThrowCase> {};

TEST_P(HandlerExceptionTest, IsReportedAndTheDialogGoesOn)
{
   ProbeDialog dialog;
   dialog.onRun = GetParam().fail;
   // Run is clicked twice and throws each time; each report is a message box dismissed with Enter,
   // and the dialog still takes the second click and the final Escape, so there are exactly two
   // boxes and DoModal returns IDCANCEL.
   user.Then([&] { user.Click(11); });
   user.Then([&] { user.Press(Key::Enter); });
   user.Then([&] { user.Click(11); });
   user.Then([&] { user.Press(Key::Enter); });
   user.Then([&] { user.Press(Key::Escape); });
   EXPECT_EQ(dialog.DoModal(), IDCANCEL);
   ASSERT_EQ(user.MessageBoxes().size(), 2u);
   EXPECT_EQ(user.MessageBoxes()[1].text, GetParam().message);
   EXPECT_EQ(user.MessageBoxes()[1].caption, "probe");
   EXPECT_EQ(user.MessageBoxes()[1].type, MB_ICONEXCLAMATION);
}

// A CFileException names its file in the text; a std::bad_alloc gives a fixed text.
INSTANTIATE_TEST_SUITE_P(
   Exceptions, HandlerExceptionTest,
   testing::Values(
      ThrowCase{"ReadError", [] { throw CFileException(CFileException::readError, "raw.txt"); },
                "An error occurred while reading raw.txt."},
      ThrowCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory."}),
   [](const testing::TestParamInfo<ThrowCase> &info) { return info.param.name; });

TEST_F(DialogManagerTest, ControlsBoundByDataExchangeReadAndWriteTheirFields)
{
   ProbeDialog dialog;
   // The buffer holds five chars, so GetWindowText copies at most four plus the terminator: of
   // "123456" it keeps "1234" and returns 4.
   char buffer[5];
   int copied = 0;
   user.Then([&] {
      user.Click(10);
      user.Type("123456");
      copied = dialog.m_edit.GetWindowText(buffer, sizeof buffer);
      // Text set through the bound CEdit must show up in the backend's control 10.
      dialog.m_edit.SetWindowText("replaced");
      EXPECT_EQ(user.TextOf(10), "replaced");
      user.Press(Key::Escape);
   });
   dialog.DoModal();
   EXPECT_EQ(copied, 4);
   EXPECT_STREQ(buffer, "1234");
   EXPECT_EQ(dialog.m_edit.m_hWnd, nullptr); // detached with its window
}

TEST_F(DialogManagerTest, MissingTemplateEndsAtOnce)
{
   // Template 999 does not exist: DoModal returns -1 at once, and since no step was queued
   // TearDown still passes.
   ProbeDialog dialog(999);
   EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(ApplicationName, IsTheExecutablesFileNameWithoutExtension)
{
   struct {
      const char *path;
      const char *name;
   } cases[] = {{"/usr/local/bin/vexor", "vexor"}, {"build/bin/other.tool", "other"},
                {"C:\\apps\\vexor.exe", "vexor"}, {"./.hidden", ".hidden"}};
   for (auto &c : cases) {
      probeApp.m_pszAppName = nullptr;
      ASSERT_TRUE(AfxWinInit(c.path));
      EXPECT_STREQ(probeApp.m_pszAppName, c.name) << c.path;
   }
}

TEST(DialogUnits, MapEachEdgeWithTheFontsAverageCharacter)
{
   struct {
      int x, y, cx, cy;
      CSize base;
      CRect pixels;
   } cases[] = {
      {0, 0, 367, 294, {6, 13}, {0, 0, 551, 478}},
      {156, 97, 55, 12, {6, 13}, {234, 158, 317, 177}},
      {223, 97, 55, 12, {7, 16}, {390, 194, 487, 218}},
   };
   // Each edge is mapped on its own: x times base width over 4, y times base height over 8, halves
   // rounding up. In the third case the left is 223*7/4 = 390.25, so 390, and the right
   // (223+55)*7/4 = 486.5, so 487; adding the rounded width 55*7/4 = 96 to 390 would give 486.
   for (auto &c : cases) {
      CRect r = wnd::DialogUnitsToPixels(c.x, c.y, c.cx, c.cy, c.base);
      EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
                std::vector<int>({c.pixels.left, c.pixels.top, c.pixels.right, c.pixels.bottom}));
   }
}

TEST(StringTable, LoadsByIdAndLeavesMissingOnesEmpty)
{
   // Starting from "old" shows that a load replaces the text, and that the failed load of 301
   // empties it instead of keeping "&Probe item".
   CString text("old");
   EXPECT_TRUE(text.LoadString(300));
   EXPECT_EQ(text.str(), "&Probe item");
   EXPECT_FALSE(text.LoadString(301));
   EXPECT_TRUE(text.IsEmpty());
}

} // namespace
