/*
 * CWnd wraps a window handle and forwards its calls to free functions in the style of the platform
 * API, built on the wnd window model. A CCmdTarget handles a message through DispatchToMap, which
 * walks its map chain from the most derived map to the base. CWnd::WindowProc tries the window's
 * own map first. It then sends unhandled WM_COMMAND messages to the application and passes the
 * rest to default processing. Exceptions are reported in a message box, and the handler returns 0
 * instead of letting them escape. DDX_Control binds a member to a dialog's child through
 * SubclassDlgItem.
 */
#include "cwnd.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "backend.h"
#include "cwinapp.h"
#include "files.h"
#include "window.h"

const MessageMapEntry *MessageMap::Find(UINT message, WPARAM wParam) const
{
   // Derived maps are searched first, so a derived entry hides a base entry for the same message.
   // A WM_COMMAND entry must match both the notification code in the high word and the id in the
   // low word.
   for (const MessageMap *map = this; map; map = map->base)
      for (std::size_t i = 0; i < map->count; i++) {
         const MessageMapEntry &entry = map->entries[i];
         if (entry.message != message) continue;
         if (message != WM_COMMAND || (entry.code == HIWORD(wParam) && entry.id == LOWORD(wParam))) return &entry;
      }
   return nullptr;
}

const MessageMap *CCmdTarget::GetThisMessageMap()
{
   static const MessageMap map(nullptr);
   return &map;
}

const MessageMap *CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

bool CCmdTarget::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
   const MessageMapEntry *entry = GetMessageMap()->Find(message, wParam);
   if (!entry) return false;
   result = entry->call(this, wParam, lParam);
   return true;
}

CMenu *CMenu::FromHandle(HMENU menu)
{
   // A temporary wrapper, valid until the next call, as the caller uses it
   // at once.
   static CMenu wrapper;
   // A null handle returns null and leaves the wrapper as it was.
   if (!menu) return nullptr;
   wrapper.m_hMenu = menu;
   return &wrapper;
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char *text) { return ::AppendMenu(m_hMenu, flags, id, text); }

BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

CPaintDC::CPaintDC(CWnd *window) { m_hDC = wnd::PaintContext(window->m_hWnd); }

CWnd::~CWnd()
{
   // The link is cleared only when the window still points back to this object.
   if (m_hWnd && m_hWnd->object == this) m_hWnd->object = nullptr;
}

int CWnd::GetWindowText(char *buffer, int maxCount) const
{
   // A size of 0 or less writes nothing, not even a terminator.
   if (maxCount <= 0) return 0;
   std::string text = wnd::CurrentBackend().ReadText(*m_hWnd);
   // With maxCount 200 and a text of 250 characters, 199 are copied, followed by '\0', and 199 is
   // returned.
   std::size_t count = std::min(text.size(), std::size_t(maxCount - 1));
   std::memcpy(buffer, text.data(), count);
   buffer[count] = '\0';
   return int(count);
}

void CWnd::SetWindowText(const char *text)
{
   m_hWnd->text = text ? text : "";
   wnd::CurrentBackend().TextChanged(*m_hWnd);
}

CMenu *CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
   return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
   return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::DestroyWindow()
{
   // FALSE for a handle that is null or already destroyed.
   if (!wnd::IsWindow(m_hWnd)) return FALSE;
   wnd::DestroyWindow(m_hWnd);
   return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd *parent)
{
   HWND control = parent->m_hWnd->Child(int(id));
   // When there is no child with that id, the object stays unbound.
   if (!control) return FALSE;
   m_hWnd = control;
   control->object = this;
   return TRUE;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
   CDataExchange exchange(this, saveAndValidate);
   DoDataExchange(&exchange);
   // Always returns TRUE, so CDialog::OnOK always ends the dialog.
   return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
   try {
      LRESULT result = 0;
      if (DispatchToMap(message, wParam, lParam, result)) return result;
      // Commands that the window does not handle go on to the application.
      CWinApp *app = AfxGetApp();
      if (message == WM_COMMAND && app && app->DispatchToMap(message, wParam, lParam, result)) return result;
      return DefWindowProc(message, wParam, lParam);
   } catch (const CException &error) {
      error.ReportError();
   } catch (const std::bad_alloc &) {
      // Running out of memory is reported as a CMemoryException.
      CMemoryException().ReportError();
   }
   return 0;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
   return wnd::DefaultProcessing(m_hWnd, message, wParam, lParam);
}

void CWnd::OnSysCommand(UINT id, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, id, lParam); }

void CWnd::OnPaint() { CPaintDC dc(this); }

void CWnd::OnClose() { DefWindowProc(WM_CLOSE, 0, 0); }

void DDX_Control(CDataExchange *pDX, int id, CWnd &control)
{
   // Only an unbound member is subclassed.
   if (!control.m_hWnd) control.SubclassDlgItem(UINT(id), pDX->m_pDlgWnd);
}

int GetSystemMetrics(int index)
{
   // Icons are drawn at 32 by 32 pixels.
   return index == SM_CXICON || index == SM_CYICON ? 32 : 0;
}

HMENU GetSystemMenu(HWND window, BOOL revert)
{
   if (!window || !window->systemMenu) return nullptr;
   // A revert request returns null and leaves the menu as it is.
   return revert ? nullptr : window->systemMenu.get();
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, const char *text)
{
   if (!menu) return FALSE;
   // Separators and items with null text store an empty string.
   menu->items.push_back({flags, id, (flags & MF_SEPARATOR) || !text ? std::string() : std::string(text)});
   return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
   return wnd::SendMessage(window, message, wParam, lParam);
}

BOOL IsIconic(HWND window) { return wnd::CurrentBackend().IsIconic(*window); }

BOOL GetClientRect(HWND window, LPRECT rect)
{
   *rect = CRect(0, 0, window->rect.Width(), window->rect.Height());
   return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
   // FALSE with nothing drawn when the context or the icon is null.
   if (!dc || !icon) return FALSE;
   dc->DrawIcon(x, y, icon);
   return TRUE;
}

// A null instance gives a null icon.
HICON LoadIcon(HINSTANCE instance, UINT id) { return instance ? instance->FindIcon(id) : nullptr; }
