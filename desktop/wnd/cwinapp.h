// The application object and the framework's entry: one global object of a
// class derived from CWinApp; AfxWinMain starts it and ends the program.
#ifndef WND_CWINAPP_H
#define WND_CWINAPP_H

#include <string>

#include "cwnd.h"

class CWinApp : public CCmdTarget {
public:
   // Without a name the application is named after its executable.
   explicit CWinApp(const char *appName = nullptr);
   ~CWinApp() override;

   virtual BOOL InitApplication();
   // Returns FALSE when there is no message loop to run.
   virtual BOOL InitInstance();
   // Returns the exit status of the program.
   virtual int ExitInstance();

   // Names the registry key of the application's settings; the framework
   // stores nothing under it on its own.
   void SetRegistryKey(const char *key);
   // The standard help handler: the program ships no help file, so it tells
   // the user that there is no help.
   void OnHelp();

   CWnd *m_pMainWnd = nullptr;
   const char *m_pszAppName = nullptr;
   const char *m_pszRegistryKey = nullptr;

protected:
   const MessageMap *GetMessageMap() const override;
   static const MessageMap *GetThisMessageMap();

private:
   friend BOOL AfxWinInit(const char *executablePath);
   std::string m_appName;
   std::string m_registryKey;
};

CWinApp *AfxGetApp();
CWnd *AfxGetMainWnd();
HINSTANCE AfxGetResourceHandle();
// Names the application after the executable (file name without extension),
// unless its constructor gave a name.
BOOL AfxWinInit(const char *executablePath);
// The framework's entry: masks floating-point exceptions, initialises the
// application and runs it. The backend must be set before.
int AfxWinMain(int argc, char **argv);
// A modal message box over the active window, with an OK button and the
// application's name as caption. Returns IDOK.
int AfxMessageBox(const char *text, UINT type = MB_OK, UINT helpId = 0);

struct INITCOMMONCONTROLSEX {
   DWORD dwSize;
   DWORD dwICC;
};
constexpr DWORD ICC_WIN95_CLASSES = 0xFF;
// The controls need no registration here; the size is checked as the
// platform does.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *init);

#endif
