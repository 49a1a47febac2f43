// The application: its start-up runs the main dialog and ends the program.
#ifndef VEXOR_APP_H
#define VEXOR_APP_H

#include "framework.h"

class CvexorApp : public CWinApp {
public:
   CvexorApp();
   ~CvexorApp() override;
   BOOL InitInstance() override;

protected:
   const MessageMap *GetMessageMap() const override;
};

extern CvexorApp theApp;

#endif
