// The desktop program's dialogs and start-up, driven headless: a scripted
// user presses keys and buttons, chooses files and reads the fields.
#include <cmath>
#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "headless.h"
#include "resource.h"
#include "vexor_app.h"
#include "vexor_dlg.h"

using testing::ElementsAre;
using wnd::Key;

namespace {

// Control ids in the same order as kBias and kDistortion, row by row, so index i or [i][j] in a
// table names the field that shows the matching value; ResultTexts and ExpectFittedResults both
// rely on this.
const int kBiasIds[3] = {IDC_BIAS_X, IDC_BIAS_Y, IDC_BIAS_Z};
const int kDistortionIds[3][3] = {{IDC_A_11, IDC_A_12, IDC_A_13}, {IDC_A_21, IDC_A_22, IDC_A_23}, {IDC_A_31, IDC_A_32, IDC_A_33}};
const int kCorrectionIds[3][3] = {
   {IDC_AINV_11, IDC_AINV_12, IDC_AINV_13}, {IDC_AINV_21, IDC_AINV_22, IDC_AINV_23}, {IDC_AINV_31, IDC_AINV_32, IDC_AINV_33}};

// Raw measurements h = A u + b of vectors u of length kFieldNorm, for a
// symmetric positive definite A: the fit gives back b, A and its inverse.
constexpr double kFieldNorm = 50.0;
constexpr double kBias[3] = {10.0, -5.0, 3.0};
// The off-diagonal entries mirror each other (0.1, -0.05, 0.08), which keeps A symmetric.
constexpr double kDistortion[3][3] = {{1.2, 0.1, -0.05}, {0.1, 0.9, 0.08}, {-0.05, 0.08, 1.1}};

// Writes 200 simulated readings, one per line with three tab-separated values, to a fixed name
// under the test temporary directory, and returns that path.
std::string WriteRawFile()
{
   std::string path = testing::TempDir() + "main_dialog_test_raw.txt";
   std::FILE *file = std::fopen(path.c_str(), "w");
   const int n = 200;
   // The golden angle in radians; turning by it at each step, while z falls evenly, spreads the
   // 200 directions almost uniformly over the sphere.
   const double golden = M_PI * (3.0 - std::sqrt(5.0));
   for (int i = 0; i < n; i++) {
      // z runs from 1 - 2*0.5/200 = 0.995 down to -0.995 in equal steps; r is the circle radius at
      // that height, about 0.0999 for i = 0, so each u has length kFieldNorm.
      double z = 1.0 - 2.0 * (i + 0.5) / n, r = std::sqrt(1.0 - z * z);
      double u[3] = {kFieldNorm * r * std::cos(golden * i), kFieldNorm * r * std::sin(golden * i), kFieldNorm * z};
      double h[3];
      for (int row = 0; row < 3; row++)
         h[row] = kBias[row] + kDistortion[row][0] * u[0] + kDistortion[row][1] * u[1] + kDistortion[row][2] * u[2];
      // Ten decimals keep the rounding error well below the 2e-6 tolerance used when the results
      // are checked.
      std::fprintf(file, "%.10f\t%.10f\t%.10f\n", h[0], h[1], h[2]);
   }
   std::fclose(file);
   return path;
}

// Inverts a 3x3 matrix by the adjugate: each entry is the transposed cofactor divided by the
// determinant; the caller must pass a nonsingular matrix.
void Invert3x3(const double (&a)[3][3], double (&inverse)[3][3])
{
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
         // Cofactor of element (j, i) over the determinant.
         int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
         // Taking rows and columns cyclically as (k+1)%3 and (k+2)%3 gives each 2x2 minor its
         // cofactor sign with no separate sign term. For i=0, j=1 this yields a20*a02 - a22*a01,
         // which is minus the minor of (1,0).
         inverse[i][j] = a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0];
      }
   // inverse[k][0] holds the cofactor of (0,k) at this point, so this is the expansion along row
   // 0; it must come before the division.
   double det = a[0][0] * inverse[0][0] + a[0][1] * inverse[1][0] + a[0][2] * inverse[2][0];
   for (auto &row : inverse)
      for (double &x : row) x /= det;
}

// Each test queues steps on user and then runs a dialog; the steps run one at a time while that
// dialog is modal.
class MainDialogTest : public testing::Test {
protected:
   void SetUp() override
   {
      // The message box captions the tests expect, "vexor", match the base name of the path passed
      // on the next line.
      theApp.m_pszAppName = nullptr;
      AfxWinInit("/usr/local/bin/vexor");
   }
   // Any step still queued when a dialog has ended fails the test, so a dialog that closes too
   // early is caught.
   void TearDown() override { EXPECT_TRUE(user.ScriptFinished()); }

   // Runs the main dialog as the application runs it, on the queued steps.
   INT_PTR Run(CvexorDlg &dialog)
   {
      // Making the dialog the main window lets AfxGetMainWnd find it while DoModal runs the queued
      // steps.
      theApp.m_pMainWnd = &dialog;
      return dialog.DoModal();
   }

   void ThenOpen(const std::string &path)
   {
      // The click and the file choice are separate steps, so the choice is made in the step after
      // the click.
      user.Then([&] { ASSERT_TRUE(user.Click(IDC_OPEN)); });
      // path is copied into the step because the step runs after ThenOpen has returned.
      user.Then([this, path] { user.ChooseFile(path); });
   }
   void ThenType(int id, const std::string &text)
   {
      // id and text are captured by value for the same reason; each step clicks the field first so
      // that the typed text goes into it.
      user.Then([this, id, text] {
         ASSERT_TRUE(user.Click(id));
         ASSERT_TRUE(user.Type(text));
      });
   }
   void ThenClick(int id)
   {
      user.Then([this, id] { ASSERT_TRUE(user.Click(id)); });
   }

   // The texts of the 21 result fields, b and then A and A^-1 by rows.
   std::vector<std::string> ResultTexts() const
   {
      std::vector<std::string> texts;
      for (int id : kBiasIds) texts.push_back(user.TextOf(id));
      // Gives 3 + 9 + 9 = 21 texts, in the order of kBiasIds, then kDistortionIds, then
      // kCorrectionIds.
      for (auto ids : {&kDistortionIds, &kCorrectionIds})
         for (auto &row : *ids)
            for (int id : row) texts.push_back(user.TextOf(id));
      return texts;
   }

   // The fit must give back b, A and A^-1 to within 2e-6. The expected inverse comes from
   // Invert3x3 of kDistortion, independently of the program.
   void ExpectFittedResults() const
   {
      double correction[3][3];
      Invert3x3(kDistortion, correction);
      for (int i = 0; i < 3; i++) {
         // The streamed label, such as b3 or A12, names the field that failed.
         EXPECT_NEAR(std::stod(user.TextOf(kBiasIds[i])), kBias[i], 2e-6) << "b" << i + 1;
         for (int j = 0; j < 3; j++) {
            EXPECT_NEAR(std::stod(user.TextOf(kDistortionIds[i][j])), kDistortion[i][j], 2e-6) << "A" << i + 1 << j + 1;
            EXPECT_NEAR(std::stod(user.TextOf(kCorrectionIds[i][j])), correction[i][j], 2e-6)
               << "A^-1 " << i + 1 << j + 1;
         }
      }
   }

   wnd::HeadlessBackend user;
   // Each test gets a freshly written raw file before SetUp runs.
   std::string rawPath = WriteRawFile();
};

// The script step is queued before InitInstance, which shows the dialog itself; Quit in that step
// ends it.
TEST_F(MainDialogTest, StartUpShowsTheDialogReadyAndQuitEndsTheProgram)
{
   user.Then([&] {
      wnd::Window *dialog = user.FrontDialog();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(AfxGetMainWnd()->m_hWnd, dialog);
      EXPECT_EQ(dialog->text, "Orvanta 1.2");
      EXPECT_EQ(user.FocusedId(), IDC_CALIBRATE);
      auto &dlg = static_cast<CvexorDlg &>(*AfxGetMainWnd());
      // Before any calibration the dialog holds no work arrays.
      EXPECT_EQ(dlg.HeldWorkArrays(), 0);

      HICON icon = ::LoadIcon(AfxGetResourceHandle(), IDR_MAINFRAME);
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(dialog->icons[ICON_BIG], icon);
      EXPECT_EQ(dialog->icons[ICON_SMALL], icon);
      // The dialog answers the drag-icon query with the same icon it shows.
      EXPECT_EQ(reinterpret_cast<HICON>(::SendMessage(dialog, WM_QUERYDRAGICON, 0, 0)), icon);

      const auto &items = dialog->systemMenu->items;
      ASSERT_GE(items.size(), 2u);
      // The About entry must come last, after a separator.
      EXPECT_EQ(items[items.size() - 2].flags, MF_SEPARATOR);
      EXPECT_EQ(items.back().flags, MF_STRING);
      EXPECT_EQ(items.back().id, UINT(IDM_ABOUTBOX));
      EXPECT_EQ(items.back().text, "&About Orvanta...");
      ASSERT_TRUE(user.Click(IDC_QUIT));
   });
   // InitInstance returns false once the dialog has closed, and leaves the main window unset.
   EXPECT_FALSE(theApp.InitInstance());
   EXPECT_EQ(theApp.m_pMainWnd, nullptr);
   EXPECT_STREQ(theApp.m_pszRegistryKey, "Local AppWizard-Generated Applications");
   EXPECT_EQ(wnd::ActiveDialog(), nullptr);
}

TEST_F(MainDialogTest, EnterAtStartReportsTheFileAndChangesNothing)
{
   CvexorDlg dialog;
   // With the focus on Calibrate, Enter acts like a click on it, here with no file chosen.
   user.Then([&] { user.Press(Key::Enter); });
   user.Then([&] {
      ASSERT_NE(user.OpenMessageBox(), nullptr);
      EXPECT_EQ(user.OpenMessageBox()->text, "Problem with file...");
      EXPECT_EQ(user.OpenMessageBox()->caption, "vexor");
      user.Press(Key::Enter);
   });
   user.Then([&] {
      // The failed run leaves every result field empty.
      EXPECT_THAT(ResultTexts(), testing::Each(""));
      EXPECT_EQ(dialog.HeldWorkArrays(), 0);
      EXPECT_EQ(user.FocusedId(), IDC_CALIBRATE);
      user.Press(Key::Escape);
   });
   EXPECT_EQ(Run(dialog), IDCANCEL);
   // Only the one file problem is reported; Escape closes the dialog without another box.
   EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

// Typing "50" sets the field norm to the kFieldNorm the raw file was written with, so the fit can
// reproduce kBias and kDistortion.
TEST_F(MainDialogTest, OpenThenCalibrateFillsTheResultFields)
{
   CvexorDlg dialog;
   ThenType(IDC_FIELD_NORM, "50");
   ThenOpen(rawPath);
   user.Then([&] {
      EXPECT_EQ(user.TextOf(IDC_RAW_FILE), rawPath);
      ASSERT_TRUE(user.Click(IDC_CALIBRATE));
      // Calibrate's results are in the fields as soon as the click returns.
      ExpectFittedResults();
      EXPECT_TRUE(user.MessageBoxes().empty());
      ASSERT_TRUE(user.Click(IDC_QUIT));
   });
   Run(dialog);
   EXPECT_EQ(dialog.HeldWorkArrays(), 0);
}

TEST_F(MainDialogTest, TypedPathIsNotTheFileThatCalibrateReads)
{
   CvexorDlg dialog;
   ThenType(IDC_FIELD_NORM, "50");
   // A path typed into the raw-file field does not take the place of a path chosen with Open, so
   // Calibrate reports a file problem.
   ThenType(IDC_RAW_FILE, rawPath);
   ThenClick(IDC_CALIBRATE);
   user.Then([&] {
      ASSERT_NE(user.OpenMessageBox(), nullptr);
      EXPECT_EQ(user.OpenMessageBox()->text, "Problem with file...");
      user.Press(Key::Enter);
   });
   user.Then([&] {
      EXPECT_THAT(ResultTexts(), testing::Each(""));
      user.Press(Key::Escape);
   });
   Run(dialog);
}

// Text typed by hand into result fields stays there until a calibration writes over it.
TEST_F(MainDialogTest, ResultFieldsAcceptTypingAndCalibrateOverwritesThem)
{
   CvexorDlg dialog;
   ThenType(IDC_A_11, "typed");
   ThenType(IDC_BIAS_Z, "also typed");
   user.Then([&] {
      EXPECT_EQ(user.TextOf(IDC_A_11), "typed");
      EXPECT_EQ(user.TextOf(IDC_BIAS_Z), "also typed");
   });
   ThenType(IDC_FIELD_NORM, "50");
   ThenOpen(rawPath);
   ThenClick(IDC_CALIBRATE);
   user.Then([&] {
      ExpectFittedResults();
      ASSERT_TRUE(user.Click(IDC_QUIT));
   });
   Run(dialog);
}

TEST_F(MainDialogTest, CancelledOpenKeepsThePathChosenBefore)
{
   CvexorDlg dialog;
   ThenType(IDC_FIELD_NORM, "50");
   ThenOpen(rawPath);
   // Cancelling the second file dialog must leave the first choice both shown and used.
   ThenClick(IDC_OPEN);
   user.Then([&] { user.CancelFileDialog(); });
   user.Then([&] {
      EXPECT_EQ(user.TextOf(IDC_RAW_FILE), rawPath);
      ASSERT_TRUE(user.Click(IDC_CALIBRATE));
      ExpectFittedResults();
      ASSERT_TRUE(user.Click(IDC_QUIT));
   });
   Run(dialog);
}

// Calibrating twice must keep the same number of arrays and give identical texts.
TEST_F(MainDialogTest, SecondCalibrateReplacesTheArraysAndShowsTheSameTexts)
{
   CvexorDlg dialog;
   std::vector<std::string> first;
   ThenType(IDC_FIELD_NORM, "50");
   ThenOpen(rawPath);
   user.Then([&] {
      ASSERT_TRUE(user.Click(IDC_CALIBRATE));
      first = ResultTexts();
      int held = dialog.HeldWorkArrays();
      // A leak of the first run's arrays shows under LeakSanitizer.
      ASSERT_TRUE(user.Click(IDC_CALIBRATE));
      // The same file gives the same numbers, down to the last digit shown.
      EXPECT_EQ(ResultTexts(), first);
      EXPECT_EQ(dialog.HeldWorkArrays(), held);
      ASSERT_TRUE(user.Click(IDC_QUIT));
   });
   Run(dialog);
}

// A field norm that scales no usable correction matrix is reported, and the
// fields keep the results of the run before.
TEST_F(MainDialogTest, CalibrateWithAnInfiniteFieldNormChangesNoField)
{
   CvexorDlg dialog;
   std::vector<std::string> before;
   int held = 0;
   ThenType(IDC_FIELD_NORM, "50");
   ThenOpen(rawPath);
   ThenClick(IDC_CALIBRATE);
   user.Then([&] {
      before = ResultTexts();
      held = dialog.HeldWorkArrays();
   });
   // Typing adds to the text: "50e999" overflows.
   ThenType(IDC_FIELD_NORM, "e999");
   ThenClick(IDC_CALIBRATE);
   user.Then([&] {
      ASSERT_NE(user.OpenMessageBox(), nullptr);
      EXPECT_EQ(user.OpenMessageBox()->text,
                "The field norm must be a finite number that is not negative.");
      user.Press(Key::Enter);
   });
   user.Then([&] {
      ExpectFittedResults();
      EXPECT_EQ(ResultTexts(), before);
      EXPECT_EQ(dialog.HeldWorkArrays(), held);
      ASSERT_TRUE(user.Click(IDC_QUIT));
   });
   Run(dialog);
   EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

// One way of ending the dialog: a test-name suffix, the action, the value DoModal should return,
// and whether the work arrays are freed.
struct EndCase {
   const char *name;
   std::function<void(wnd::HeadlessBackend &)> end;
   INT_PTR result;
   bool releasesArrays;
};

// Shares the fixture's steps and raw file, run once per EndCase.
class DialogEndTest : public MainDialogTest, public testing::WithParamInterface<EndCase> {};

TEST_P(DialogEndTest, EndsTheDialogAndReleasesTheArraysOnlyOnQuitAndClose)
{
   CvexorDlg dialog;
   ThenType(IDC_FIELD_NORM, "50");
   ThenOpen(rawPath);
   ThenClick(IDC_CALIBRATE);
   user.Then([&] {
      // A finished calibration holds every work array.
      EXPECT_EQ(dialog.HeldWorkArrays(), CalibrationWorkArrays::kWorkArrayCount);
      GetParam().end(user);
   });
   EXPECT_EQ(Run(dialog), GetParam().result);
   EXPECT_EQ(dialog.HeldWorkArrays(),
             GetParam().releasesArrays ? 0 : CalibrationWorkArrays::kWorkArrayCount);
   // The program would end here; the test releases what the dialog kept.
   dialog.ReleaseWorkArrays();
}

// Escape and Enter return IDCANCEL and IDOK and keep the arrays. Quit returns -1, the close box
// returns IDCANCEL, and both free them. The names become the test-name suffixes.
INSTANTIATE_TEST_SUITE_P(
   Ends, DialogEndTest,
   testing::Values(EndCase{"Escape", [](auto &user) { user.Press(Key::Escape); }, IDCANCEL, false},
                   EndCase{"EnterInFieldNorm",
                           [](auto &user) {
                              ASSERT_TRUE(user.Click(IDC_FIELD_NORM));
                              user.Press(Key::Enter);
                           },
                           IDOK, false},
                   EndCase{"Quit", [](auto &user) { ASSERT_TRUE(user.Click(IDC_QUIT)); }, -1, true},
                   EndCase{"CloseBox", [](auto &user) { user.ClickCloseBox(); }, IDCANCEL, true}),
   [](const testing::TestParamInfo<EndCase> &info) { return info.param.name; });

// The About box is opened twice, with the keyboard and then with the mouse, and closed with Enter
// and then with the close box.
TEST_F(MainDialogTest, AboutBoxOpensFromTheSystemMenuModallyAndAgain)
{
   CvexorDlg dialog;
   wnd::Window *main = nullptr;
   auto expectAboutBox = [&] {
      wnd::Window *about = user.FrontDialog();
      // The About box must be a new window in front of the main dialog.
      ASSERT_NE(about, main);
      EXPECT_EQ(about->text, "About Orvanta");
      EXPECT_EQ(user.FocusedId(), IDOK);
      std::vector<std::string> texts;
      for (auto &control : about->children) {
         if (control->kind == wnd::WindowKind::Text) texts.push_back(control->text);
         if (control->kind == wnd::WindowKind::IconImage) {
            EXPECT_EQ(control->image, ::LoadIcon(AfxGetResourceHandle(), IDR_MAINFRAME));
         }
      }
      EXPECT_THAT(texts, ElementsAre("Orvanta version 1.2"));
      EXPECT_FALSE(main->enabled);
      // While the box is up, the main dialog is disabled and a click on its Calibrate button is
      // refused.
      EXPECT_FALSE(user.ClickIn(main, IDC_CALIBRATE));
   };
   user.Then([&] {
      main = user.FrontDialog();
      user.Press(Key::AltSpace);
   });
   // The item is chosen by its letter, in lower case here and in upper case on the second opening.
   user.Then([&] { ASSERT_TRUE(user.ChooseMenuItem('a')); });
   user.Then([&] {
      expectAboutBox();
      user.Press(Key::Enter);
   });
   user.Then([&] {
      EXPECT_EQ(user.FrontDialog(), main);
      // Opening the system menu from its icon is the mouse path to the same item.
      user.ClickSystemMenuIcon();
   });
   user.Then([&] { ASSERT_TRUE(user.ChooseMenuItem('A')); });
   user.Then([&] {
      expectAboutBox();
      user.ClickCloseBox();
   });
   user.Then([&] {
      EXPECT_EQ(user.FrontDialog(), main);
      EXPECT_TRUE(main->enabled);
      user.Press(Key::Escape);
   });
   EXPECT_EQ(Run(dialog), IDCANCEL);
}

TEST_F(MainDialogTest, MinimisedDialogDrawsItsIconCentred)
{
   CvexorDlg dialog;
   user.Then([&] {
      // The icon position matches centring a 32-pixel icon with integer division: (551 - 32 + 1) /
      // 2 = 260 and (478 - 32 + 1) / 2 = 223.
      user.Minimize();
      // The client area is 551 by 478 pixels at the test's font.
      EXPECT_THAT(user.Painted(), ElementsAre("background 0 0 551 478", "icon 260 223"));
      user.Press(Key::Escape);
   });
   Run(dialog);
}

TEST_F(MainDialogTest, HelpKeyTellsThatThereIsNoHelp)
{
   CvexorDlg dialog;
   // F1 answers with a message box under the usual caption; its text is not checked.
   user.Then([&] { user.Press(Key::F1); });
   user.Then([&] {
      ASSERT_NE(user.OpenMessageBox(), nullptr);
      EXPECT_EQ(user.OpenMessageBox()->caption, "vexor");
      user.Press(Key::Enter);
   });
   user.Then([&] { user.Press(Key::Escape); });
   Run(dialog);
}

} // namespace
