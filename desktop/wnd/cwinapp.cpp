/*
 * Holds the single registered application object and the framework's entry point. The constructor
 * stores itself in theApplication, which AfxGetApp, AfxGetMainWnd and AfxMessageBox read.
 * AfxWinMain calls AfxWinInit, InitApplication, InitInstance and ExitInstance in that order. The
 * resource handle is always the program's built-in resource module.
 */
#include "cwinapp.h"

#include <fenv.h>

#include "backend.h"
#include "window.h"

namespace {
CWinApp *theApplication = nullptr;

// The file name of the executable without its directory and extension.
std::string NameOfExecutable(const std::string &path)
{
   // With no separator, npos + 1 wraps to 0 and the whole path is kept. For example,
   // "C:\bin\vexor.exe" gives "vexor".
   std::string name = path.substr(path.find_last_of("/\\") + 1);
   std::size_t dot = name.find_last_of('.');
   // A name whose only dot comes first, such as ".rc", is kept whole.
   return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
} // namespace

CWinApp::CWinApp(const char *appName)
{
   if (appName) {
      m_appName = appName;
      // The pointer refers to m_appName, so it stays valid only while that member is left
      // unchanged.
      m_pszAppName = m_appName.c_str();
   }
   theApplication = this;
}

CWinApp::~CWinApp()
{
   // The registration is cleared only when it still points to this object.
   if (theApplication == this) theApplication = nullptr;
}

const MessageMap *CWinApp::GetThisMessageMap()
{
   static const MessageMap map(CCmdTarget::GetThisMessageMap());
   return &map;
}

const MessageMap *CWinApp::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::SetRegistryKey(const char *key)
{
   m_registryKey = key ? key : "";
   m_pszRegistryKey = m_registryKey.c_str();
}

void CWinApp::OnHelp() { AfxMessageBox("No help is available: this program has no help file."); }

CWinApp *AfxGetApp() { return theApplication; }

CWnd *AfxGetMainWnd() { return theApplication ? theApplication->m_pMainWnd : nullptr; }

HINSTANCE AfxGetResourceHandle() { return &wnd::programResources; }

BOOL AfxWinInit(const char *executablePath)
{
   CWinApp *app = AfxGetApp();
   if (!app || !executablePath) return FALSE;
   if (!app->m_pszAppName) {
      app->m_appName = NameOfExecutable(executablePath);
      app->m_pszAppName = app->m_appName.c_str();
   }
   return TRUE;
}

int AfxWinMain(int, char **argv)
{
   // Overflow, division by zero and invalid operations give infinities and
   // NaN instead of traps, for the whole run.
   fedisableexcept(FE_ALL_EXCEPT);
   CWinApp *app = AfxGetApp();
   // Without an application object or a path, the program ends with -1.
   if (!AfxWinInit(argv[0])) return -1;
   app->InitApplication();
   // A dialog-based application runs its dialog inside InitInstance and
   // returns FALSE, so no message loop follows.
   app->InitInstance();
   return app->ExitInstance();
}

int AfxMessageBox(const char *text, UINT type, UINT)
{
   CWinApp *app = AfxGetApp();
   // The caption is empty when there is no application or no name.
   std::string caption = app && app->m_pszAppName ? app->m_pszAppName : "";
   wnd::Window *owner = wnd::ActiveDialog();
   wnd::RunWithOwnerDisabled(owner, [&] { wnd::CurrentBackend().MessageBox(owner, text, caption, type); });
   // The result is IDOK whatever the type asks for.
   return IDOK;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *init)
{
   return init && init->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
