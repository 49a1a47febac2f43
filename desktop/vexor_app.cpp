#include "vexor_app.h"

#include "vexor_dlg.h"

// No name: the framework names the application after its executable, and
// that name captions every message box.
CvexorApp::CvexorApp() : CWinApp(nullptr) {}

CvexorApp::~CvexorApp() = default;

const MessageMap *CvexorApp::GetMessageMap() const
{
   static constexpr MessageMapEntry entries[] = {
      OnCommand<&CWinApp::OnHelp>(ID_HELP),
   };
   static const MessageMap map(CWinApp::GetThisMessageMap(), entries);
   return &map;
}

CvexorApp theApp;

BOOL CvexorApp::InitInstance()
{
   INITCOMMONCONTROLSEX controls;
   controls.dwSize = sizeof controls;
   controls.dwICC = ICC_WIN95_CLASSES;
   InitCommonControlsEx(&controls);

   CWinApp::InitInstance();
   // The program keeps no settings, so nothing is stored under this key.
   SetRegistryKey("Local AppWizard-Generated Applications");

   CvexorDlg dlg;
   m_pMainWnd = &dlg;
   dlg.DoModal();
   // The dialog has ended: there is no message loop to run.
   return FALSE;
}
