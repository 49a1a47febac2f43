// A program's resources as plain data: dialog templates, strings and icons.
// Every program defines exactly one ResourceModule named programResources;
// the layer finds its dialogs, strings and icons there by id.
#ifndef WND_RESOURCES_H
#define WND_RESOURCES_H

#include <string>
#include <vector>

#include "types.h"

namespace wnd {

enum class ControlClass { Button, Edit, Static };

// Positions and sizes are in dialog units.
struct ControlTemplate {
   int id;
   ControlClass controlClass;
   std::string text;
   int x, y, cx, cy;
   DWORD style;
   UINT imageId = 0; // the icon of an SS_ICON static
};

struct DialogTemplate {
   UINT id;
   DWORD style;
   DWORD exStyle;
   int x, y, cx, cy; // cx, cy: the client area
   std::string title;
   std::string fontName;
   int pointSize;
   std::vector<ControlTemplate> controls; // template order, which is also the tab order
};

struct StringResource {
   UINT id;
   std::string text;
};

// One picture drawn at several sizes and colour depths, each an XPM image
// with no more colours than its depth holds (4 bits: 16, 8 bits: 256).
struct IconImage {
   int size;
   int bitsPerPixel;
   const char *const *xpm;
};

struct IconResource {
   UINT id;
   std::vector<IconImage> images;
   // The deepest image of a size, as the platform picks for a display of
   // many colours; null when there is none of that size.
   const IconImage *ImageOfSize(int size) const;
   // The image for a room of `pixels` square: the deepest of the largest size
   // that fits, so that a picture is drawn as it was made, neither cut nor
   // resampled; of the smallest size when none fits. Null without images.
   const IconImage *ImageToFit(int pixels) const;
};

struct ResourceModule {
   std::vector<DialogTemplate> dialogs;
   std::vector<StringResource> strings;
   std::vector<IconResource> icons;

   const DialogTemplate *FindDialog(UINT id) const;
   const StringResource *FindString(UINT id) const;
   const IconResource *FindIcon(UINT id) const;
};

extern const ResourceModule programResources;

} // namespace wnd

#endif
