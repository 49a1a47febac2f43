/*
 * Builds the messages that the framework's exceptions report and runs the file-open dialog.
 * CFileDialog splits its '|' filter string into named lists of patterns, has the backend's chooser
 * run while the owner is disabled, and, once a file is chosen, keeps its path and makes that
 * file's folder the current one, where the next dialog starts.
 */
#include "files.h"

#include <fnmatch.h>

#include <filesystem>

#include "backend.h"
#include "cwinapp.h"
#include "window.h"

void CException::ReportError() const { AfxMessageBox(GetErrorMessage().c_str(), MB_ICONEXCLAMATION); }

std::string CMemoryException::GetErrorMessage() const { return "Out of memory."; }

std::string CFileException::GetErrorMessage() const
{
   // Any cause other than readError gets the unknown-error text.
   if (m_cause == readError) return "An error occurred while reading " + m_strFileName + ".";
   return "An unknown error occurred while accessing " + m_strFileName + ".";
}

CFileDialog::CFileDialog(BOOL, const char *, const char *, DWORD flags, const char *filter, CWnd *parent)
   : m_flags(flags), m_filter(filter ? filter : ""), m_pParentWnd(parent)
{
}

bool wnd::FileFilter::Matches(const std::string &fileName) const
{
   for (const std::string &pattern : patterns)
      if (fnmatch(pattern.c_str(), fileName.c_str(), FNM_CASEFOLD) == 0) return true;
   return false;
}

namespace {
std::string CurrentFolder()
{
   std::error_code none; // no current folder: the dialog picks one
   return std::filesystem::current_path(none).string();
}

std::vector<std::string> Split(const std::string &text, char separator)
{
   std::vector<std::string> parts;
   std::size_t start = 0;
   // "a;b" gives "a" and "b", "a||b" keeps the empty middle piece, and a trailing separator adds
   // no empty piece, so "x|" gives only "x".
   for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
      parts.push_back(text.substr(start, end - start));
   if (start < text.size()) parts.push_back(text.substr(start));
   return parts;
}
} // namespace

INT_PTR CFileDialog::DoModal()
{
   std::vector<wnd::FileFilter> filters;
   std::vector<std::string> fields = Split(m_filter, '|');
   // Fields pair as name and patterns: "Text Files (*.txt)|*.txt|" gives one filter; a name left
   // without patterns is dropped, and a pair with an empty name is skipped.
   for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
      if (!fields[i].empty()) filters.push_back({fields[i], Split(fields[i + 1], ';')});

   wnd::Window *owner = m_pParentWnd ? m_pParentWnd->m_hWnd : wnd::ActiveDialog();
   bool chosen = false;
   std::string path;
   wnd::RunWithOwnerDisabled(owner, [&] {
      // The read-only check box is offered unless OFN_HIDEREADONLY is set.
      chosen = wnd::CurrentBackend().ChooseFileToOpen(owner, filters, !(m_flags & OFN_HIDEREADONLY), CurrentFolder(),
                                                     path);
   });
   // On cancel m_path keeps whatever an earlier run left in it.
   if (!chosen) return IDCANCEL;
   m_path = path;
   // As on the platform, the chosen file's folder becomes the current one,
   // where the next dialog opens; a folder gone meanwhile leaves it as it was.
   std::error_code gone;
   std::filesystem::current_path(std::filesystem::path(path).parent_path(), gone);
   return IDOK;
}
