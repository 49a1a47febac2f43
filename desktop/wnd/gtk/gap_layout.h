// Templates put small texts (an exponent, an index) into the gap that a run
// of spaces leaves in another static text, at places that fit the font the
// templates were drawn with. Here the gaps are sized, and the small texts
// placed, from the widths that the font in use measures, so that they hold
// at any scale and with whatever sans font the system has.
#ifndef WND_GAP_LAYOUT_H
#define WND_GAP_LAYOUT_H

#include <string>
#include <vector>

#include <pango/pango.h>

namespace wnd {

struct GapText {
   std::string text;
   int templateX; // pixels from the host text's left edge, as the template places it
   int x = 0;     // laid out: pixels from the host text's left edge
};

// Places each gap text a quarter space into the run of two or more spaces
// in `host` nearest its template place, and widens that run, where needed,
// to hold the quarter space, the text and a space. Returns the host's
// attributes, which the caller unrefs. Measures with the context's font.
PangoAttrList *LayOutGapTexts(PangoContext *context, const std::string &host, std::vector<GapText> &gapTexts);

} // namespace wnd

#endif
