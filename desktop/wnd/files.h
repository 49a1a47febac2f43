// The exceptions that a handler may throw for the framework to report, and
// the file-open dialog.
#ifndef WND_FILES_H
#define WND_FILES_H

#include <string>

#include "cwnd.h"

class CException {
public:
   virtual ~CException() = default;
   virtual std::string GetErrorMessage() const = 0;
   // Shows the message in the framework's message box.
   void ReportError() const;
};

class CMemoryException : public CException {
public:
   std::string GetErrorMessage() const override;
};

class CFileException : public CException {
public:
   enum Cause { genericException, readError };
   CFileException(Cause cause, std::string fileName)
      : m_cause(cause), m_strFileName(std::move(fileName)) {}
   std::string GetErrorMessage() const override;

   Cause m_cause;
   std::string m_strFileName;
};

class CFileDialog {
public:
   // filter: pairs of a name and its patterns (separated by ';'), each
   // followed by '|', as "Text Files (*.txt)|*.txt|".
   CFileDialog(BOOL openFileDialog, const char *defaultExtension = nullptr, const char *fileName = nullptr,
               DWORD flags = 0, const char *filter = nullptr, CWnd *parent = nullptr);
   // IDOK when the user chose a file, IDCANCEL otherwise.
   INT_PTR DoModal();
   CString GetPathName() const { return CString(m_path); }

private:
   DWORD m_flags;
   std::string m_filter;
   CWnd *m_pParentWnd;
   std::string m_path;
};

#endif
