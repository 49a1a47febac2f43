// What the window model needs from a display: widgets for its windows, modal
// loops, and the platform's own dialogs (message boxes, file choosers, menus).
#ifndef WND_BACKEND_H
#define WND_BACKEND_H

#include <functional>
#include <string>
#include <vector>

#include "types.h"

namespace wnd {

struct Window;
struct Menu;

class DeviceContext {
public:
   virtual ~DeviceContext() = default;
   virtual void FillBackground(const CRect &rect) = 0;
   virtual void DrawIcon(int x, int y, HICON icon) = 0;
};

enum class MenuPlace { BelowIcon, AtPointer };

struct FileFilter {
   std::string name;
   std::vector<std::string> patterns;
   // Whether a file name matches one of the patterns. Case is ignored, as on
   // the platform whose file names the patterns were written for: "*.txt"
   // lists LOG001.TXT too.
   bool Matches(const std::string &fileName) const;
};

class Backend {
public:
   virtual ~Backend() = default;
   // Average character width and height of the dialog font, in pixels.
   virtual CSize DialogBaseUnits() = 0;
   // Widgets of a dialog and all its controls (hidden), and their end.
   virtual void CreateWidgets(Window &dialog) = 0;
   virtual void DestroyWidgets(Window &dialog) = 0;
   // Shows a dialog centred over its owner, or on the screen without one.
   virtual void ShowCentred(Window &dialog) = 0;
   virtual void TextChanged(Window &window) = 0;
   virtual std::string ReadText(Window &window) = 0;
   virtual void SetFocus(Window &control) = 0;
   virtual Window *GetFocus(Window &dialog) = 0;
   virtual void EnableChanged(Window &dialog) = 0;
   virtual void IconChanged(Window &dialog) = 0;
   virtual bool IsIconic(Window &dialog) = 0;
   virtual void BeginMove(Window &dialog) = 0;
   // Processes input until done() holds: the body of every modal loop.
   virtual void RunUntil(const std::function<bool()> &done) = 0;
   // Drops the system menu, below the window's icon or at the pointer, and
   // returns the chosen command, 0 for none.
   virtual UINT TrackSystemMenu(Window &dialog, const Menu &menu, MenuPlace place) = 0;
   virtual void MessageBox(Window *owner, const std::string &text, const std::string &caption, UINT type) = 0;
   // Opens in `folder`; returns whether the user chose a file, and its full
   // path.
   virtual bool ChooseFileToOpen(Window *owner, const std::vector<FileFilter> &filters, bool showReadOnly,
                                 const std::string &folder, std::string &path) = 0;
};

void SetBackend(Backend *backend);
Backend &CurrentBackend();

} // namespace wnd

#endif
