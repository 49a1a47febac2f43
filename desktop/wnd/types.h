// The scalar types, handles, messages and style bits that the dialog classes
// are written against. Values follow the desktop platform the program was
// first written for, so ids in the resources keep their meaning.
#ifndef WND_TYPES_H
#define WND_TYPES_H

#include <cstdint>

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef int BOOL;
typedef unsigned int UINT;
typedef std::uint32_t DWORD;
typedef std::intptr_t INT_PTR;
// WPARAM, LPARAM and LRESULT are pointer-sized, because messages carry pointers (the sending
// control, a device context, an icon) through reinterpret_cast.
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;

namespace wnd {
struct Window;
struct IconResource;
struct Menu;
class DeviceContext;
struct ResourceModule;
}
// Handles are plain pointers to the layer's own types; a cursor is an icon resource.
typedef wnd::Window *HWND;
typedef const wnd::IconResource *HICON;
typedef HICON HCURSOR;
typedef wnd::Menu *HMENU;
typedef wnd::DeviceContext *HDC;
typedef const wnd::ResourceModule *HINSTANCE;

struct RECT {
   int left, top, right, bottom;
};
typedef RECT *LPRECT;

class CRect : public RECT {
public:
   CRect() : RECT{0, 0, 0, 0} {}
   CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
   // Width and Height are right minus left and bottom minus top, so right and bottom lie just
   // outside the rectangle.
   int Width() const { return right - left; }
   int Height() const { return bottom - top; }
};

struct CSize {
   int cx, cy;
};

constexpr UINT LOWORD(WPARAM w) { return UINT(w & 0xFFFF); }
constexpr UINT HIWORD(WPARAM w) { return UINT((w >> 16) & 0xFFFF); }
// Each half is masked to 16 bits: MAKEWPARAM(0x12345, 1) gives 0x12345 (low 0x2345, high 1), and
// LOWORD gives 0x2345 back.
constexpr WPARAM MAKEWPARAM(UINT low, UINT high) { return WPARAM((low & 0xFFFF) | ((high & 0xFFFF) << 16)); }

// Messages
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;

// Notifications, command ids and system commands
constexpr UINT BN_CLICKED = 0;
// IDOK is the command Enter sends when the dialog has no default button; IDCANCEL comes from
// Escape and from closing the dialog.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr UINT ID_HELP = 0xE146;
// DefaultProcessing compares wParam & 0xFFF0 with these values, so the low four bits of a system
// command are ignored.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_CLOSE = 0xF060;

// WM_SETICON
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// Menus
constexpr UINT MF_STRING = 0x0000;
// Separator items are skipped when a menu item is chosen by its access key.
constexpr UINT MF_SEPARATOR = 0x0800;

// System metrics
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

// Window and dialog styles
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
// A control is a tab stop only with both WS_TABSTOP and WS_VISIBLE.
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_SHELLFONT = 0x48;

// Control styles
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_ICON = 0x3;
// KindOf compares the style under this mask with SS_ICON; any other static type becomes plain
// text.
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_NOPREFIX = 0x80;
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_GROUPBOX = 0x7;
// Only BS_GROUPBOX under this mask gives a group box; BS_PUSHBUTTON and BS_DEFPUSHBUTTON both give
// push buttons.
constexpr DWORD BS_TYPEMASK = 0xF;

// Message boxes
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_ICONEXCLAMATION = 0x30;

// File dialogs
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;

#endif
