/*
 * Looks an id up in the program's string table; a missing string clears the text.
 */
#include "cstring.h"

#include "cwinapp.h"
#include "resources.h"

BOOL CString::LoadString(UINT id)
{
   const wnd::StringResource *resource = AfxGetResourceHandle()->FindString(id);
   m_text = resource ? resource->text : std::string();
   return resource != nullptr;
}
