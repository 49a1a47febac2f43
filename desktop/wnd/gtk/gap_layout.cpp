/*
 * Finds the runs of two or more spaces in a host text, measures where each lies in a plain layout
 * of it, and gives each gap text the run nearest its template place. Each run that received a text
 * is widened through shape attributes on its spaces, and the shaped layout is measured again to
 * set each text's final x. The layouts are freed here; the returned attribute list belongs to the
 * caller.
 */
#include "gap_layout.h"

#include <algorithm>

namespace wnd {

namespace {

// A run of spaces: its bytes [first, last) and where it starts and ends, in
// Pango units.
struct Gap {
   int first, last;
   int start = 0, end = 0;
   // A run that no text chose keeps -1 and gets no shape attributes, so it keeps its natural
   // width.
   int width = -1; // what it must take, -1 while it holds no gap text
};

PangoLayout *Layout(PangoContext *context, const std::string &text, PangoAttrList *attributes = nullptr)
{
   PangoLayout *layout = pango_layout_new(context);
   pango_layout_set_text(layout, text.c_str(), int(text.size()));
   if (attributes) pango_layout_set_attributes(layout, attributes);
   return layout;
}

int Width(PangoContext *context, const std::string &text)
{
   PangoLayout *layout = Layout(context, text);
   int width, height;
   pango_layout_get_size(layout, &width, &height);
   g_object_unref(layout);
   return width;
}

int XOf(PangoLayout *layout, int index)
{
   PangoRectangle position;
   pango_layout_index_to_pos(layout, index, &position);
   return position.x;
}

void Measure(std::vector<Gap> &gaps, PangoLayout *layout)
{
   for (Gap &gap : gaps) {
      gap.start = XOf(layout, gap.first);
      gap.end = XOf(layout, gap.last);
   }
}

// Zero inside the run, else the distance to its nearer edge: with start 100 and end 200, both x 50
// and x 250 give 50.
int Distance(int x, const Gap &gap) { return x < gap.start ? gap.start - x : x > gap.end ? x - gap.end : 0; }

PangoAttribute *Shaped(int index, int width)
{
   PangoRectangle ink = {0, 0, 0, 0};
   // The logical width sets the advance that the shaped byte takes; the empty ink rectangle draws
   // nothing there.
   PangoRectangle logical = {0, 0, width, 0};
   PangoAttribute *shape = pango_attr_shape_new(&ink, &logical);
   shape->start_index = guint(index);
   shape->end_index = guint(index + 1);
   return shape;
}

} // namespace

PangoAttrList *LayOutGapTexts(PangoContext *context, const std::string &host, std::vector<GapText> &gapTexts)
{
   std::vector<Gap> gaps;
   for (std::size_t i = 0; i < host.size();) {
      std::size_t end = host.find_first_not_of(' ', i);
      if (end == std::string::npos) end = host.size();
      // In "x  y z" the run [1, 3) is kept, the single space at 4 is not, and i jumps past each
      // run of spaces.
      if (host[i] == ' ' && end - i >= 2) gaps.push_back({int(i), int(end)});
      i = host[i] == ' ' ? end : i + 1;
   }
   PangoLayout *plain = Layout(context, host);
   Measure(gaps, plain);
   g_object_unref(plain);

   int space = Width(context, " ");
   std::vector<Gap *> homes;
   for (const GapText &text : gapTexts) {
      Gap *home = nullptr;
      for (Gap &gap : gaps)
         if (!home || Distance(text.templateX * PANGO_SCALE, gap) < Distance(text.templateX * PANGO_SCALE, *home))
            home = &gap;
      homes.push_back(home);
      // A run never shrinks, and a run that several texts choose takes the widest need: a 400-unit
      // space and a 2000-unit text need 100 + 2000 + 400 = 2500.
      if (home) home->width = std::max(home->end - home->start, space / 4 + Width(context, text.text) + space);
   }

   // The first space of a run takes the run's width, the others none.
   PangoAttrList *attributes = pango_attr_list_new();
   for (const Gap &gap : gaps)
      if (gap.width >= 0)
         for (int i = gap.first; i < gap.last; i++) pango_attr_list_insert(attributes, Shaped(i, i == gap.first ? gap.width : 0));
   PangoLayout *shaped = Layout(context, host, attributes);
   // Widening a run moves every run after it, so all starts are measured anew.
   Measure(gaps, shaped);
   g_object_unref(shaped);
   for (std::size_t k = 0; k < gapTexts.size(); k++)
      gapTexts[k].x = homes[k] ? PANGO_PIXELS(homes[k]->start + space / 4) : gapTexts[k].templateX;
   return attributes;
}

} // namespace wnd
