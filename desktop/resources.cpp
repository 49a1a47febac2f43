// The program's resources as data: the two dialog templates, the string
// table, the application icon, the version resource and the manifest.
#include "resources.h"

#include "framework.h"
#include "resource.h"

#include "res/mainframe_16_24.xpm"
#include "res/mainframe_16_4.xpm"
#include "res/mainframe_16_8.xpm"
#include "res/mainframe_32_24.xpm"
#include "res/mainframe_32_4.xpm"
#include "res/mainframe_32_8.xpm"
#include "res/mainframe_48_24.xpm"
#include "res/mainframe_48_4.xpm"
#include "res/mainframe_48_8.xpm"

namespace {

using wnd::ControlClass;

constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;

wnd::ControlTemplate Text(const char *text, int x, int y, int cx, int cy, DWORD align = SS_LEFT)
{
   return {-1, ControlClass::Static, text, x, y, cx, cy, kText | align};
}

wnd::ControlTemplate Edit(int id, int x, int y, int cx, int cy) { return {id, ControlClass::Edit, "", x, y, cx, cy, kEdit}; }

wnd::ControlTemplate Button(int id, const char *text, int x, int y, int cx, int cy)
{
   return {id, ControlClass::Button, text, x, y, cx, cy, kButton};
}

// Three edit fields of 55 by 12 in a row, as the matrices and the bias lay
// out: in columns at x 156, 223 and 290.
void AddRow(std::vector<wnd::ControlTemplate> &controls, int y, int first, int second, int third)
{
   for (auto [id, x] : {std::pair{first, 156}, {second, 223}, {third, 290}}) controls.push_back(Edit(id, x, y, 55, 12));
}

std::vector<wnd::ControlTemplate> CalibrationControls()
{
   std::vector<wnd::ControlTemplate> c;
   c.push_back(Text("Combined bias (b):", 79, 97, 65, 8, SS_CENTER));
   c.push_back(Button(IDC_CALIBRATE, "Calibrate", 165, 73, 38, 14));
   c.push_back(Button(IDC_OPEN, "Open...", 247, 49, 38, 14));
   c.push_back(Edit(IDC_RAW_FILE, 30, 50, 204, 13));
   AddRow(c, 97, IDC_BIAS_X, IDC_BIAS_Y, IDC_BIAS_Z);
   AddRow(c, 120, IDC_AINV_11, IDC_AINV_12, IDC_AINV_13);
   AddRow(c, 135, IDC_AINV_21, IDC_AINV_22, IDC_AINV_23);
   AddRow(c, 150, IDC_AINV_31, IDC_AINV_32, IDC_AINV_33);
   c.push_back(Edit(IDC_FIELD_NORM, 168, 15, 56, 14));
   c.push_back(Text("Norm of Magnetic or Gravitational field:", 30, 14, 132, 10));
   c.push_back(Button(IDC_QUIT, "Quit", 285, 259, 47, 15));
   AddRow(c, 205, IDC_A_11, IDC_A_12, IDC_A_13);
   AddRow(c, 220, IDC_A_21, IDC_A_22, IDC_A_23);
   AddRow(c, 235, IDC_A_31, IDC_A_32, IDC_A_33);
   c.push_back(Text("(same units as the raw measurements)", 30, 24, 134, 10));
   c.push_back(Text("Correction for combined scale factors,", 23, 120, 129, 8));
   c.push_back(Text("misalignments and soft iron (A   ):", 23, 132, 121, 8));
   c.push_back(Text("-1", 122, 130, 8, 8));
   c.push_back(Text("Combined scale factors, misalignments", 18, 207, 129, 8));
   c.push_back(Text("and soft iron (A):", 18, 218, 90, 8));
   c.push_back(Text("(for comparison to Pyrell)", 18, 229, 106, 8));
   // The formula h_cal = A^-1 * (h - b) in a frame: the spaces leave room
   // for the small "cal" and "-1".
   c.push_back(Text("h     =   A    * (h - b)", 48, 176, 69, 8));
   c.push_back(Text("cal", 53, 180, 9, 8));
   c.push_back(Text("-1", 80, 172, 8, 8));
   c.push_back({-1, ControlClass::Button, "", 43, 167, 84, 23, WS_CHILD | WS_VISIBLE | BS_GROUPBOX});
   c.push_back(Text("Raw magnetic measurements (h) file:", 30, 39, 140, 8));
   return c;
}

} // namespace

const wnd::ResourceModule wnd::programResources = {
   {
      {IDD_ABOUTBOX, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT, 0, 0, 0, 235, 55,
       "About Orvanta", "MS Shell Dlg", 8,
       {
          {-1, ControlClass::Static, "", 11, 17, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON, IDR_MAINFRAME},
          {-1, ControlClass::Static, "Orvanta version 1.2", 40, 10, 119, 8, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX},
          {IDOK, ControlClass::Button, "OK", 178, 7, 50, 16, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
       }},
      {IDD_CALIBRATION_DIALOG,
       WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT, WS_EX_APPWINDOW, 0, 0, 367, 294,
       "Orvanta 1.2", "MS Shell Dlg", 8, CalibrationControls()},
   },
   {{IDS_ABOUTBOX, "&About Orvanta..."}},
   // One icon group of nine images: three sizes at three colour depths.
   {{IDR_MAINFRAME,
     {{48, 4, mainframe_48_4}, {48, 8, mainframe_48_8}, {48, 24, mainframe_48_24},
      {32, 4, mainframe_32_4}, {32, 8, mainframe_32_8}, {32, 24, mainframe_32_24},
      {16, 4, mainframe_16_4}, {16, 8, mainframe_16_8}, {16, 24, mainframe_16_24}}}},
};

namespace vexor {

const VersionResource kVersion = {
   {1, 0, 0, 1},
   {1, 0, 0, 1},
   "32-bit Windows",
   "application",
   {0x0409, 0x04E4},
   {
      {"CompanyName", "Orvanta"},
      {"FileDescription", "Calibration of three-axis magnetometers and accelerometers"},
      {"FileVersion", "1.0.0.1"},
      {"InternalName", "vexor.exe"},
      {"OriginalFilename", "vexor.exe"},
      {"ProductName", "Orvanta"},
      {"ProductVersion", "1.0.0.1"},
   },
};

// The standard schema with an empty root: no dependency and no requested
// execution level, so the default version of the common controls serves.
const char *const kManifest = R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
</assembly>
)xml";

} // namespace vexor
