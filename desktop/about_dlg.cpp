#include "about_dlg.h"

#include "resource.h"

// Without a parent the main dialog, in front, becomes its owner.
CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

CAboutDlg::~CAboutDlg() = default;

const MessageMap *CAboutDlg::GetMessageMap() const
{
   static const MessageMap map(CDialog::GetThisMessageMap());
   return &map;
}
