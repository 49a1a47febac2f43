// Real windows on GTK 3: each dialog is a fixed-size window with a header bar
// (the window's icon at its left end drops the system menu) and its controls
// at their template places; message boxes and the file-open dialog are
// GTK's own dialogs.
#ifndef WND_GTK_BACKEND_H
#define WND_GTK_BACKEND_H

#include <map>

#include <gtk/gtk.h>

#include "backend.h"
#include "resources.h"

namespace wnd {

class GtkBackend : public Backend {
public:
   // Needs gtk_init first. Installs itself as the current backend.
   GtkBackend();
   ~GtkBackend() override;

   CSize DialogBaseUnits() override { return m_baseUnits; }
   void CreateWidgets(Window &dialog) override;
   void DestroyWidgets(Window &dialog) override;
   void ShowCentred(Window &dialog) override;
   void TextChanged(Window &window) override;
   std::string ReadText(Window &window) override;
   void SetFocus(Window &control) override;
   Window *GetFocus(Window &dialog) override;
   void EnableChanged(Window &) override {}
   void IconChanged(Window &dialog) override;
   bool IsIconic(Window &dialog) override;
   void BeginMove(Window &dialog) override;
   void RunUntil(const std::function<bool()> &done) override;
   UINT TrackSystemMenu(Window &dialog, const Menu &menu, MenuPlace place) override;
   void MessageBox(Window *owner, const std::string &text, const std::string &caption, UINT type) override;
   bool ChooseFileToOpen(Window *owner, const std::vector<FileFilter> &filters, bool showReadOnly,
                         const std::string &folder, std::string &path) override;

   // The picture of an icon's image, or of its deepest image of a size;
   // owned by the backend.
   GdkPixbuf *Picture(const IconImage &image);
   GdkPixbuf *Picture(HICON icon, int size);
   // An image widget of the icon's image for a room of `size` pixels at the
   // text scale, on a display of `windowScale` device pixels to a pixel (the
   // window's scale factor): the image made for the room's device pixels,
   // drawn at its own pixels. Null without an icon.
   GtkWidget *ScaledImage(HICON icon, int size, int windowScale);

private:
   CSize m_baseUnits;
   double m_scale; // the text scale, by which the dialogs grow
   std::map<const IconImage *, GdkPixbuf *> m_pictures;
};

} // namespace wnd

#endif
