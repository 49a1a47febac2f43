// Windows as class objects: command targets with message maps, windows and
// the edit controls bound to dialog members, the system menu and painting.
#ifndef WND_CWND_H
#define WND_CWND_H

#include "cstring.h"
#include "message_map.h"
#include "types.h"

class CCmdTarget {
public:
   virtual ~CCmdTarget() = default;
   // Runs the handler that this object's message map has for the message;
   // false when the map has none.
   bool DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);

protected:
   virtual const MessageMap *GetMessageMap() const;
   static const MessageMap *GetThisMessageMap();
};

class CMenu {
public:
   HMENU m_hMenu = nullptr;

   static CMenu *FromHandle(HMENU menu);
   BOOL AppendMenu(UINT flags, UINT id = 0, const char *text = nullptr);
};

class CDC {
public:
   HDC m_hDC = nullptr;

   HDC GetSafeHdc() const { return m_hDC; }
   BOOL DrawIcon(int x, int y, HICON icon);
};

class CDataExchange;

class CWnd : public CCmdTarget {
public:
   HWND m_hWnd = nullptr;

   CWnd() = default;
   CWnd(const CWnd &) = delete;
   CWnd &operator=(const CWnd &) = delete;
   ~CWnd() override;

   // Copies at most maxCount - 1 characters and a terminating zero; returns
   // the number of characters copied.
   int GetWindowText(char *buffer, int maxCount) const;
   void SetWindowText(const char *text);
   CMenu *GetSystemMenu(BOOL revert) const;
   HICON SetIcon(HICON icon, BOOL bigIcon);
   BOOL IsIconic() const;
   void GetClientRect(LPRECT rect) const;
   LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
   BOOL DestroyWindow();
   // Binds this object to the dialog's control `id`.
   BOOL SubclassDlgItem(UINT id, CWnd *parent);
   BOOL UpdateData(BOOL saveAndValidate = TRUE);

   // Every message sent to the window arrives here. File and memory
   // exceptions that a handler throws are reported in the framework's
   // message box, and the window goes on.
   virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
   virtual void DoDataExchange(CDataExchange *) {}
   virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
   void OnSysCommand(UINT id, LPARAM lParam);
   void OnPaint();
   void OnClose();
};

class CEdit : public CWnd {};

class CPaintDC : public CDC {
public:
   explicit CPaintDC(CWnd *window);
};

class CDataExchange {
public:
   CDataExchange(CWnd *dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
   CWnd *m_pDlgWnd;
   BOOL m_bSaveAndValidate;
};

void DDX_Control(CDataExchange *pDX, int id, CWnd &control);

// Free functions of the window system.
int GetSystemMetrics(int index);
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, const char *text);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsIconic(HWND window);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
HICON LoadIcon(HINSTANCE instance, UINT id);

#endif
