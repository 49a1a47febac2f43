// The window model behind the classes: a tree of windows made from dialog
// templates, the dialog manager's rules, and the entry points through which
// a backend (GTK, or the display-free one of the tests) reports what the user
// did. The backend shows the windows; every rule lives here, so that both
// backends behave alike.
#ifndef WND_WINDOW_H
#define WND_WINDOW_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources.h"
#include "types.h"

class CWnd;

namespace wnd {

enum class WindowKind { Dialog, PushButton, GroupBox, Edit, Text, IconImage };

struct MenuItem {
   UINT flags;
   UINT id;
   std::string text; // '&' marks the access key
};

struct Menu {
   std::vector<MenuItem> items;
};

struct Window {
   WindowKind kind;
   int id = 0;
   DWORD style = 0;
   DWORD exStyle = 0;
   std::string text;
   CRect rect;               // pixels; a dialog's client area, a control's place in it
   Window *parent = nullptr; // the dialog that holds a control
   Window *owner = nullptr;  // the window that a dialog is modal over
   HICON image = nullptr;    // the picture of an icon control
   HICON icons[2] = {};      // a dialog's small and big icon (ICON_SMALL, ICON_BIG)
   std::unique_ptr<Menu> systemMenu;
   std::vector<std::unique_ptr<Window>> children;
   CWnd *object = nullptr;   // the class object attached to the window, if any
   bool enabled = true;
   void *native = nullptr;   // the backend's widget

   bool IsDefaultButton() const { return kind == WindowKind::PushButton && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }
   Window *Child(int childId) const;
};

enum class Key { Tab, ShiftTab, Enter, Escape, AltSpace, AltF4, F1 };

// The pictures that a dialog hands the display as its window icon: of its
// big and small icon, the deepest image of each size, each size once.
std::vector<const IconImage *> WindowIconImages(const Window &dialog);

// Dialog units to pixels, from the dialog font's average character size.
CRect DialogUnitsToPixels(int x, int y, int cx, int cy, CSize baseUnits);

// Creates a dialog and its controls from a template, hidden; the backend makes
// their widgets. Returns null when the template has no dialog style.
Window *CreateDialogWindow(const DialogTemplate &dialogTemplate, Window *owner);
void DestroyWindow(Window *window);
bool IsWindow(const Window *window);
// The enabled top-level window that was created last: the one in front.
Window *ActiveDialog();

LRESULT SendMessage(Window *window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The dialog manager's answer to messages that no handler took.
LRESULT DefaultProcessing(Window *window, UINT message, WPARAM wParam, LPARAM lParam);

void SetFocus(Window *control);
Window *GetFocus(Window *dialog);
void FocusFirstTabStop(Window *dialog);
void EnableWindow(Window *window, bool enable);
// Runs a nested modal (a message box, a file dialog) with its owner disabled.
void RunWithOwnerDisabled(Window *owner, const std::function<void()> &run);
// The device context of the paint in progress on `window`; one that draws
// nothing outside a paint.
DeviceContext *PaintContext(Window *window);

// What the user did, as a backend reports it. Input to a disabled dialog is
// ignored. DialogKey returns whether the key was one of the dialog manager's.
void ButtonClicked(Window *button);
bool DialogKey(Window *dialog, Key key);
void CloseBoxClicked(Window *dialog);
// Alt+Space or a click on the window's icon drop the system menu below the
// icon; a right-click on the title bar drops the same menu at the pointer.
void OpenSystemMenu(Window *dialog);
void TitleBarRightClicked(Window *dialog);
void Paint(Window *dialog, DeviceContext &dc);

} // namespace wnd

#endif
