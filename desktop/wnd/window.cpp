/*
 * Owns the top-level dialogs in creation order and builds each from a template, turning dialog
 * units into pixels with the backend's base units. SendMessage passes a message to the window
 * object's WindowProc, or to DefaultProcessing when the window has no object. Keys, close-box
 * clicks and system-menu choices become WM_COMMAND and WM_SYSCOMMAND messages here, so a backend
 * only has to report the input. The last enabled dialog in the list is the active one, and
 * IsWindow checks list membership, so calls on a destroyed dialog do nothing. Paint makes a device
 * context current for the length of one WM_PAINT.
 */
#include "window.h"

#include <algorithm>
#include <stdexcept>

#include "backend.h"
#include "cwinapp.h"
#include "cwnd.h"

namespace wnd {

namespace {

// Each dialog is owned here, and its controls are owned by its children; erasing an entry frees
// both.
std::vector<std::unique_ptr<Window>> topLevels;
Backend *currentBackend = nullptr;

// The device context of the paint in progress, and the window it paints.
Window *paintingWindow = nullptr;
// Both values are saved and restored by Paint, so a nested paint gives the outer context back when
// it ends.
DeviceContext *paintingContext = nullptr;

// PaintContext returns this outside a paint, so drawing done there is dropped.
class NullDeviceContext : public DeviceContext {
public:
   void FillBackground(const CRect &) override {}
   void DrawIcon(int, int, HICON) override {}
};

// value * numerator / denominator, rounded half away from zero.
int ScaleRounded(int value, int numerator, int denominator)
{
   // Doubling and adding the denominator rounds half away from zero: value 3 at 6/4 gives (36+4)/8
   // = 5, and -3 gives (-36-4)/8 = -5.
   long long product = 2LL * value * numerator;
   long long rounded = product >= 0 ? (product + denominator) / (2LL * denominator)
                                    : (product - denominator) / (2LL * denominator);
   return int(rounded);
}

WindowKind KindOf(const ControlTemplate &control)
{
   switch (control.controlClass) {
   case ControlClass::Button:
      return (control.style & BS_TYPEMASK) == BS_GROUPBOX ? WindowKind::GroupBox : WindowKind::PushButton;
   case ControlClass::Edit:
      return WindowKind::Edit;
   case ControlClass::Static:
      break;
   }
   return (control.style & SS_TYPEMASK) == SS_ICON ? WindowKind::IconImage : WindowKind::Text;
}

// What the system menu of a fixed-size dialog offers before the program adds
// its own items.
std::unique_ptr<Menu> DefaultSystemMenu()
{
   auto menu = std::make_unique<Menu>();
   menu->items = {{MF_STRING, SC_MOVE, "&Move"}, {MF_STRING, SC_CLOSE, "&Close\tAlt+F4"}};
   return menu;
}

// Hidden controls are never tab stops, even if they have WS_TABSTOP.
bool IsTabStop(const Window &control) { return (control.style & WS_TABSTOP) && (control.style & WS_VISIBLE); }

void MoveFocus(Window *dialog, bool forward)
{
   std::vector<Window *> stops;
   for (auto &child : dialog->children)
      if (IsTabStop(*child)) stops.push_back(child.get());
   if (stops.empty()) return;
   // With no focus, or focus on a control that is not a stop, forward goes to the first stop and
   // backward to the last. With three stops, forward from index 2 gives (2+1)%3 = 0, and backward
   // from 0 adds count-1 to get 2, which avoids an unsigned wrap.
   auto current = std::find(stops.begin(), stops.end(), GetFocus(dialog));
   std::size_t count = stops.size();
   std::size_t next;
   if (current == stops.end())
      next = forward ? 0 : count - 1;
   else
      next = (std::size_t(current - stops.begin()) + (forward ? 1 : count - 1)) % count;
   SetFocus(stops[next]);
}

// The command that Enter sends when no push button has the focus.
int DefaultCommandId(const Window *dialog)
{
   // The first default button in template order wins.
   for (auto &child : dialog->children)
      if (child->IsDefaultButton()) return child->id;
   return IDOK;
}

void SendCommand(Window *dialog, int id, Window *from = nullptr)
{
   // lParam carries the sending control; commands made from keys or WM_CLOSE send null.
   SendMessage(dialog, WM_COMMAND, MAKEWPARAM(UINT(id), BN_CLICKED), reinterpret_cast<LPARAM>(from));
}

void Detach(Window &window)
{
   // Detaching clears m_hWnd on the objects of the window and of every child, so objects that
   // outlive the window see null.
   if (window.object) window.object->m_hWnd = nullptr;
   window.object = nullptr;
   for (auto &child : window.children) Detach(*child);
}

} // namespace

void SetBackend(Backend *backend) { currentBackend = backend; }

Backend &CurrentBackend()
{
   if (!currentBackend) throw std::logic_error("no window backend has been set");
   return *currentBackend;
}

Window *Window::Child(int childId) const
{
   for (auto &child : children)
      if (child->id == childId) return child.get();
   return nullptr;
}

std::vector<const IconImage *> WindowIconImages(const Window &dialog)
{
   std::vector<const IconImage *> images;
   auto listed = [&](int size) {
      return std::any_of(images.begin(), images.end(), [size](const IconImage *image) { return image->size == size; });
   };
   // The big icon comes first. For each size, the deepest image is taken from the first icon that
   // has that size: big 32 and 16 with small 16 gives big's 32 and big's 16.
   for (HICON icon : {dialog.icons[ICON_BIG], dialog.icons[ICON_SMALL]})
      if (icon)
         for (const IconImage &image : icon->images)
            if (!listed(image.size)) images.push_back(icon->ImageOfSize(image.size));
   return images;
}

CRect DialogUnitsToPixels(int x, int y, int cx, int cy, CSize baseUnits)
{
   // Each edge is scaled on its own (x by cx/4, y by cy/8). With base units {6,13}, x=10, cx=50
   // gives left 15 and right 90; y=7, cy=14 gives top 11 (11.375) and bottom 34 (34.125).
   return CRect(ScaleRounded(x, baseUnits.cx, 4), ScaleRounded(y, baseUnits.cy, 8),
                ScaleRounded(x + cx, baseUnits.cx, 4), ScaleRounded(y + cy, baseUnits.cy, 8));
}

Window *CreateDialogWindow(const DialogTemplate &dialogTemplate, Window *owner)
{
   CSize base = CurrentBackend().DialogBaseUnits();
   auto dialog = std::make_unique<Window>();
   dialog->kind = WindowKind::Dialog;
   dialog->id = int(dialogTemplate.id);
   dialog->style = dialogTemplate.style;
   dialog->exStyle = dialogTemplate.exStyle;
   dialog->text = dialogTemplate.title;
   // Only the client size is kept, placed at the origin; placing the dialog on screen is left to
   // the backend.
   dialog->rect = DialogUnitsToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy, base);
   dialog->owner = owner;
   if (dialogTemplate.style & WS_SYSMENU) dialog->systemMenu = DefaultSystemMenu();
   for (const ControlTemplate &control : dialogTemplate.controls) {
      auto child = std::make_unique<Window>();
      child->kind = KindOf(control);
      child->id = control.id;
      child->style = control.style;
      child->text = control.text;
      child->rect = DialogUnitsToPixels(control.x, control.y, control.cx, control.cy, base);
      child->parent = dialog.get();
      // An imageId of 0 means no image; an id missing from the resources leaves the image null.
      if (control.imageId) child->image = programResources.FindIcon(control.imageId);
      dialog->children.push_back(std::move(child));
   }
   Window *created = dialog.get();
   // The dialog is added to the list before CreateWidgets, so it already counts as a window while
   // the backend builds it.
   topLevels.push_back(std::move(dialog));
   CurrentBackend().CreateWidgets(*created);
   return created;
}

void DestroyWindow(Window *window)
{
   if (!IsWindow(window)) return;
   // WM_DESTROY is sent while the window is still listed, because SendMessage delivers nothing to
   // an unlisted dialog.
   SendMessage(window, WM_DESTROY);
   CurrentBackend().DestroyWidgets(*window);
   // Destroying the main window ends the program's modal loop: the loop
   // sees its window gone, and the application no longer has a main window.
   CWinApp *app = AfxGetApp();
   if (app && window->object && app->m_pMainWnd == window->object) app->m_pMainWnd = nullptr;
   Detach(*window);
   auto found = std::find_if(topLevels.begin(), topLevels.end(), [window](auto &w) { return w.get() == window; });
   // Erasing frees the window and its controls, and the IsWindow check above guarantees it is
   // found; after this, any pointer to it must be checked with IsWindow.
   topLevels.erase(found);
}

bool IsWindow(const Window *window)
{
   return std::any_of(topLevels.begin(), topLevels.end(), [window](auto &w) { return w.get() == window; });
}

Window *ActiveDialog()
{
   // The search runs from the newest dialog, skipping owners that are disabled behind a modal
   // dialog.
   for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it)
      if ((*it)->enabled) return it->get();
   return nullptr;
}

LRESULT SendMessage(Window *window, UINT message, WPARAM wParam, LPARAM lParam)
{
   // A control counts as alive while its parent dialog is listed.
   Window *dialog = window->parent ? window->parent : window;
   if (!IsWindow(dialog)) return 0;
   if (window->object) return window->object->WindowProc(message, wParam, lParam);
   return DefaultProcessing(window, message, wParam, lParam);
}

LRESULT DefaultProcessing(Window *window, UINT message, WPARAM wParam, LPARAM lParam)
{
   if (window->kind != WindowKind::Dialog) return 0;
   switch (message) {
   case WM_CLOSE:
      // The close box, Alt+F4 and the system menu's Close all arrive here and end as an IDCANCEL
      // command.
      SendCommand(window, IDCANCEL);
      return 0;
   case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE);
      if ((wParam & 0xFFF0) == SC_MOVE) CurrentBackend().BeginMove(*window);
      return 0;
   case WM_SETICON: {
      // Any wParam other than ICON_BIG sets the small slot; the previous icon is returned as the
      // result.
      HICON &slot = window->icons[wParam == ICON_BIG ? 1 : 0];
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      CurrentBackend().IconChanged(*window);
      return reinterpret_cast<LRESULT>(previous);
   }
   case WM_ICONERASEBKGND:
      // wParam carries the device context; the fill covers the window's own area starting at 0,0.
      reinterpret_cast<DeviceContext *>(wParam)->FillBackground(CRect(0, 0, window->rect.Width(), window->rect.Height()));
      return 1;
   default:
      return 0;
   }
}

void SetFocus(Window *control) { CurrentBackend().SetFocus(*control); }

Window *GetFocus(Window *dialog) { return CurrentBackend().GetFocus(*dialog); }

void FocusFirstTabStop(Window *dialog)
{
   for (auto &child : dialog->children)
      if (IsTabStop(*child)) {
         SetFocus(child.get());
         return;
      }
}

void EnableWindow(Window *window, bool enable)
{
   window->enabled = enable;
   CurrentBackend().EnableChanged(*window);
}

void RunWithOwnerDisabled(Window *owner, const std::function<void()> &run)
{
   // The owner is re-enabled only if this call disabled it and it still exists, since run may
   // destroy it.
   bool disable = owner && owner->enabled;
   if (disable) EnableWindow(owner, false);
   run();
   if (disable && IsWindow(owner)) EnableWindow(owner, true);
}

DeviceContext *PaintContext(Window *window)
{
   static NullDeviceContext nothing;
   // A real context is returned only for the window now being painted.
   return window == paintingWindow ? paintingContext : &nothing;
}

void ButtonClicked(Window *button)
{
   Window *dialog = button->parent;
   // A click is dropped when the dialog is gone or disabled behind a modal dialog.
   if (!IsWindow(dialog) || !dialog->enabled) return;
   SendCommand(dialog, button->id, button);
}

bool DialogKey(Window *dialog, Key key)
{
   if (!IsWindow(dialog) || !dialog->enabled) return false;
   switch (key) {
   case Key::Tab:
   case Key::ShiftTab:
      MoveFocus(dialog, key == Key::Tab);
      break;
   case Key::Enter: {
      Window *focus = GetFocus(dialog);
      // Enter on a focused push button sends that button's id; otherwise it sends the default
      // button's id, or IDOK.
      if (focus && focus->kind == WindowKind::PushButton)
         SendCommand(dialog, focus->id, focus);
      else
         SendCommand(dialog, DefaultCommandId(dialog));
      break;
   }
   case Key::Escape:
      SendCommand(dialog, IDCANCEL);
      break;
   case Key::AltSpace:
      OpenSystemMenu(dialog);
      break;
   case Key::AltF4:
      SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE);
      break;
   case Key::F1:
      SendCommand(dialog, int(ID_HELP));
      break;
   }
   // Returns false only when the dialog refuses input.
   return true;
}

void CloseBoxClicked(Window *dialog)
{
   if (IsWindow(dialog) && dialog->enabled) SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE);
}

namespace {
void TrackSystemMenu(Window *dialog, MenuPlace place)
{
   if (!IsWindow(dialog) || !dialog->enabled || !dialog->systemMenu) return;
   UINT command = CurrentBackend().TrackSystemMenu(*dialog, *dialog->systemMenu, place);
   // A result of 0 means the menu was closed without a choice, so no message is sent.
   if (command) SendMessage(dialog, WM_SYSCOMMAND, command);
}
} // namespace

void OpenSystemMenu(Window *dialog) { TrackSystemMenu(dialog, MenuPlace::BelowIcon); }

void TitleBarRightClicked(Window *dialog) { TrackSystemMenu(dialog, MenuPlace::AtPointer); }

void Paint(Window *dialog, DeviceContext &dc)
{
   Window *outerWindow = paintingWindow;
   DeviceContext *outerContext = paintingContext;
   paintingWindow = dialog;
   paintingContext = &dc;
   SendMessage(dialog, WM_PAINT);
   paintingWindow = outerWindow;
   paintingContext = outerContext;
}

} // namespace wnd
