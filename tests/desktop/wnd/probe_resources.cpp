// The resources of the layer's test program: two small dialogs, a string and
// an icon.
#include "resources.h"

namespace {
// A 16 by 16 image, two colours at one character each: '.' is transparent and '#' draws a frame
// one pixel wide.
const char *const probeIcon16[] = {
   "16 16 2 1", ". c None", "# c #204080",
   "################", "#..............#", "#..............#", "#..............#",
   "#..............#", "#..............#", "#..............#", "#..............#",
   "#..............#", "#..............#", "#..............#", "#..............#",
   "#..............#", "#..............#", "#..............#", "################",
};
// WS_TABSTOP makes edits 10, 13 and 20 Tab stops; edit 14 is built without it, so Tab skips it.
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Statics carry no WS_TABSTOP, so Tab never lands on the label.
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP;
} // namespace

// Dialog 200 has WS_SYSMENU and 201 does not, which the right-click test needs; control order sets
// Tab order, and BS_DEFPUSHBUTTON makes 21 the default button of 201. String 300 and icon 400,
// with its one image, follow.
const wnd::ResourceModule wnd::programResources = {
   {
      {200, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 160, 80, "Probe", "MS Shell Dlg", 8,
       {
          {-1, ControlClass::Static, "Label:", 5, 5, 30, 8, kText},
          {10, ControlClass::Edit, "", 40, 5, 60, 12, kEdit},
          {11, ControlClass::Button, "Run", 105, 5, 40, 14, kButton},
          {14, ControlClass::Edit, "", 40, 25, 60, 12, WS_CHILD | WS_VISIBLE | WS_BORDER},
          {12, ControlClass::Button, "Nested", 105, 25, 40, 14, kButton},
          {13, ControlClass::Edit, "", 40, 45, 60, 12, kEdit},
       }},
      {201, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 120, 40, "Nested", "MS Shell Dlg", 8,
       {
          {20, ControlClass::Edit, "", 5, 5, 60, 12, kEdit},
          {21, ControlClass::Button, "Go", 70, 5, 40, 14, kButton | BS_DEFPUSHBUTTON},
       }},
   },
   {{300, "&Probe item"}},
   {{400, {{16, 4, probeIcon16}}}},
};
