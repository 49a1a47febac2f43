// A narrow-character string that loads itself from the string table.
#ifndef WND_CSTRING_H
#define WND_CSTRING_H

#include <string>

#include "types.h"

class CString {
public:
   CString() = default;
   CString(const char *text) : m_text(text ? text : "") {}
   CString(std::string text) : m_text(std::move(text)) {}

   BOOL IsEmpty() const { return m_text.empty(); }
   // Replaces the text with string `id` of the program's string table;
   // FALSE, leaving the string empty, when there is none.
   BOOL LoadString(UINT id);
   operator const char *() const { return m_text.c_str(); }
   const std::string &str() const { return m_text; }

private:
   std::string m_text;
};

#endif
