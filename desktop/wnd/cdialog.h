// Dialogs made from the templates in the program's resources and run modally.
#ifndef WND_CDIALOG_H
#define WND_CDIALOG_H

#include "cwnd.h"

class CDialog : public CWnd {
public:
   explicit CDialog(UINT templateId, CWnd *parent = nullptr);

   // Creates the dialog over its owner (the parent, else the window in
   // front), disables the owner, runs the dialog's loop until
   // EndDialog or the window's destruction, then destroys the window.
   // Returns the EndDialog result, -1 when the dialog cannot be created or
   // ends without EndDialog.
   virtual INT_PTR DoModal();
   void EndDialog(int result);

   virtual BOOL OnInitDialog();
   virtual void OnOK();
   virtual void OnCancel();

protected:
   const MessageMap *GetMessageMap() const override;
   static const MessageMap *GetThisMessageMap();

private:
   LRESULT HandleInitDialog(WPARAM, LPARAM);

   UINT m_nIDTemplate;
   CWnd *m_pParentWnd;
   bool m_modalEnded = false;
   INT_PTR m_nModalResult = -1;
};

#endif
