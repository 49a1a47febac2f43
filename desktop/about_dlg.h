// The About box, opened from the main dialog's system menu.
#ifndef VEXOR_ABOUT_DLG_H
#define VEXOR_ABOUT_DLG_H

#include "framework.h"

class CAboutDlg : public CDialog {
public:
   CAboutDlg();
   ~CAboutDlg() override;

protected:
   const MessageMap *GetMessageMap() const override;
};

#endif
