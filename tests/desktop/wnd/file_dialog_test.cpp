// The file-open dialog.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework.h"
#include "headless.h"

using testing::ElementsAre;

namespace {

CWinApp fileApp;

namespace fs = std::filesystem;

// Each test starts, and leaves the process, in the folder where it began:
// a chosen file moves the current folder.
class FileDialogTest : public testing::Test {
protected:
   void SetUp() override { AfxWinInit("files_test"); }
   void TearDown() override { fs::current_path(startFolder); }
   wnd::HeadlessBackend user;
   // Read when the fixture is built, before any test body runs, so TearDown can return to the
   // folder the test started in.
   fs::path startFolder = fs::current_path();
};

TEST_F(FileDialogTest, OffersTheFilterAndReturnsTheChosenPath)
{
   // Name and patterns are separated by '|'; without OFN_HIDEREADONLY the read-only box is shown.
   CFileDialog dialog(TRUE, nullptr, nullptr, OFN_OVERWRITEPROMPT, "Text Files (*.txt)|*.txt|");
   user.Then([&] {
      ASSERT_TRUE(user.FileDialogOpen());
      ASSERT_EQ(user.FileDialogFilters().size(), 1u);
      EXPECT_EQ(user.FileDialogFilters()[0].name, "Text Files (*.txt)");
      EXPECT_THAT(user.FileDialogFilters()[0].patterns, ElementsAre("*.txt"));
      EXPECT_TRUE(user.FileDialogShowsReadOnly());
      user.ChooseFile("/data/raw.txt");
   });
   EXPECT_EQ(dialog.DoModal(), IDOK);
   EXPECT_EQ(dialog.GetPathName().str(), "/data/raw.txt");
}

TEST_F(FileDialogTest, CancelLeavesThePathEmpty)
{
   // Two filters: "*.a;*.b" splits at ';' into two patterns, and "B" names the second with "*.c";
   // OFN_HIDEREADONLY hides the read-only box.
   CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "A (*.a;*.b)|*.a;*.b|B|*.c|");
   user.Then([&] {
      EXPECT_EQ(user.FileDialogFilters().size(), 2u);
      EXPECT_THAT(user.FileDialogFilters()[0].patterns, ElementsAre("*.a", "*.b"));
      EXPECT_FALSE(user.FileDialogShowsReadOnly());
      user.Press(wnd::Key::Escape);
   });
   EXPECT_EQ(dialog.DoModal(), IDCANCEL);
   EXPECT_TRUE(dialog.GetPathName().IsEmpty());
}

TEST_F(FileDialogTest, OpensInTheCurrentFolderThenInTheChosenFilesFolder)
{
   fs::path first = fs::path(testing::TempDir()) / "file_dialog_test_first";
   fs::path second = fs::path(testing::TempDir()) / "file_dialog_test_second";
   fs::create_directories(first);
   fs::create_directories(second);
   fs::current_path(first);
   CFileDialog dialog(TRUE, nullptr, nullptr, 0, "Text Files (*.txt)|*.txt|");
   std::vector<std::string> openedIn;
   // One dialog object runs three times: it first opens in the current folder, first; choosing a
   // file in second moves there, and the cancel changes nothing, so the last two open in second.
   for (const char *step : {"choose", "cancel", "see"}) {
      user.Then([&, step] {
         openedIn.push_back(user.FileDialogFolder());
         // Built as std::string so the contents are compared, not the two pointers.
         if (step == std::string("choose"))
            user.ChooseFile((second / "raw.txt").string());
         else
            user.CancelFileDialog();
      });
      dialog.DoModal();
   }
   // A cancelled dialog moves nothing.
   EXPECT_THAT(openedIn, ElementsAre(fs::canonical(first).string(), fs::canonical(second).string(),
                                     fs::canonical(second).string()));
}

// The program's filter, as the dialog would list a folder's names.
TEST(FileFilter, MatchesTheExtensionWhateverItsCase)
{
   // Names match whatever their case; "*.txt" also takes ".txt" with nothing before the dot, but
   // not "txt", "a_txt" or "a.txt.bak", whose names do not end in ".txt".
   wnd::FileFilter text{"Text Files (*.txt)", {"*.txt"}};
   struct Case {
      const char *name;
      bool listed;
   } cases[] = {{"lower.txt", true},   {"LOG001.TXT", true}, {"Mixed.Txt", true}, {".txt", true},
                {"notes.dat", false},  {"txt", false},       {"a.txt.bak", false}, {"a_txt", false},
                {"archive.tXt", true}};
   for (const Case &c : cases) EXPECT_EQ(text.Matches(c.name), c.listed) << c.name;
   // Patterns written in either case match names in either case.
   wnd::FileFilter two{"Data", {"*.a", "*.B"}};
   EXPECT_TRUE(two.Matches("x.b"));
   EXPECT_TRUE(two.Matches("X.A"));
   EXPECT_FALSE(two.Matches("x.c"));
}

} // namespace
