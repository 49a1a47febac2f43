/*
 * Runs a dialog modally from its template in the program's resources. DoModal creates the window,
 * sends WM_INITDIALOG, shows the window and runs the backend's loop until EndDialog sets the flag
 * or the window is gone. It then destroys the window itself. EndDialog only records the result.
 * The base map sends IDOK through UpdateData(TRUE) and IDCANCEL straight to EndDialog.
 */
#include "cdialog.h"

#include "backend.h"
#include "cwinapp.h"
#include "window.h"

CDialog::CDialog(UINT templateId, CWnd *parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

const MessageMap *CDialog::GetThisMessageMap()
{
   static constexpr MessageMapEntry entries[] = {
      OnMessage<&CDialog::HandleInitDialog>(WM_INITDIALOG),
      OnCommand<&CDialog::OnOK>(IDOK),
      OnCommand<&CDialog::OnCancel>(IDCANCEL),
   };
   static const MessageMap map(CCmdTarget::GetThisMessageMap(), entries);
   return &map;
}

const MessageMap *CDialog::GetMessageMap() const { return GetThisMessageMap(); }

INT_PTR CDialog::DoModal()
{
   const wnd::DialogTemplate *dialogTemplate = AfxGetResourceHandle()->FindDialog(m_nIDTemplate);
   // An unknown template id returns -1 before any window is made.
   if (!dialogTemplate) return -1;
   // Without a parent the dialog is modal over the window in front: the
   // application's main window, or the dialog that it runs.
   HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : wnd::ActiveDialog();

   HWND window = wnd::CreateDialogWindow(*dialogTemplate, owner);
   m_hWnd = window;
   window->object = this;
   // Resetting these lets the same object run DoModal again.
   m_modalEnded = false;
   m_nModalResult = -1;
   wnd::RunWithOwnerDisabled(owner, [&] {
      // If OnInitDialog returns FALSE, it has chosen the focus itself, so no tab stop is focused
      // here.
      if (SendMessage(WM_INITDIALOG)) wnd::FocusFirstTabStop(window);
      // A dialog ended or destroyed during its initialisation is never shown.
      if (!wnd::IsWindow(window) || m_modalEnded) return;
      wnd::Backend &backend = wnd::CurrentBackend();
      backend.ShowCentred(*window);
      backend.RunUntil([&] { return m_modalEnded || !wnd::IsWindow(window); });
   });
   wnd::DestroyWindow(window);
   return m_nModalResult;
}

void CDialog::EndDialog(int result)
{
   m_nModalResult = result;
   m_modalEnded = true;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog()
{
   UpdateData(FALSE);
   return TRUE;
}

void CDialog::OnOK()
{
   if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
