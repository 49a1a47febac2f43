// The small texts of the main dialog's templates (the exponent of "(A-1)",
// the index and exponent of "h cal = A-1 * (h - b)") laid out in their gaps
// with the dialog's face and with the default sans face, at the display
// scales a user may set: no small text may touch a letter of its line, and
// each sits right after the letter that it belongs to.
#include <pango/pangocairo.h>

#include <gtest/gtest.h>

#include "gap_layout.h"

namespace {

struct Small {
   const char *text;
   int dialogX;  // template x, dialog units
   char belongsTo;
};

struct Line {
   const char *text;
   int dialogX;
   std::vector<Small> smalls;
};

const Line kLines[] = {
   {"misalignments and soft iron (A   ):", 23, {{"-1", 122, 'A'}}},
   {"h     =   A    * (h - b)", 48, {{"cal", 53, 'h'}, {"-1", 80, 'A'}}},
};

class GapLayoutTest : public testing::TestWithParam<std::tuple<const char *, double>> {
protected:
   void SetUp() override
   {
      fonts = pango_cairo_font_map_new();
      context = pango_font_map_create_context(fonts);
      // A display scale multiplies the resolution, as GTK applies it.
      pango_cairo_context_set_resolution(context, 96.0 * std::get<1>(GetParam()));
      PangoFontDescription *font = pango_font_description_from_string(std::get<0>(GetParam()));
      pango_context_set_font_description(context, font);
      pango_font_description_free(font);
   }
   void TearDown() override
   {
      g_object_unref(context);
      g_object_unref(fonts);
   }

   // Left and right edge of each byte's character in a layout, Pango units.
   std::vector<std::pair<int, int>> Edges(const std::string &text, PangoAttrList *attributes)
   {
      PangoLayout *layout = pango_layout_new(context);
      pango_layout_set_text(layout, text.c_str(), -1);
      pango_layout_set_attributes(layout, attributes);
      std::vector<std::pair<int, int>> edges;
      for (std::size_t i = 0; i < text.size(); i++) {
         PangoRectangle r;
         pango_layout_index_to_pos(layout, int(i), &r);
         edges.push_back({r.x, r.x + r.width});
      }
      g_object_unref(layout);
      return edges;
   }
   int Width(const std::string &text)
   {
      PangoLayout *layout = pango_layout_new(context);
      pango_layout_set_text(layout, text.c_str(), -1);
      int width, height;
      pango_layout_get_size(layout, &width, &height);
      g_object_unref(layout);
      return width;
   }

   PangoFontMap *fonts = nullptr;
   PangoContext *context = nullptr;
};

TEST_P(GapLayoutTest, SmallTextsFitTheirGapsRightAfterTheirLetter)
{
   // Dialog units to pixels as the dialog font measures them: the average
   // width of the 52 letters, over 4.
   int average = (Width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / PANGO_SCALE / 26 + 1) / 2;
   int space = Width(" ");
   for (const Line &line : kLines) {
      std::string host = line.text;
      std::vector<wnd::GapText> texts;
      for (const Small &small : line.smalls) texts.push_back({small.text, (small.dialogX - line.dialogX) * average / 4});
      PangoAttrList *attributes = wnd::LayOutGapTexts(context, host, texts);
      auto edges = Edges(host, attributes);
      pango_attr_list_unref(attributes);
      std::vector<std::pair<int, int>> placed;
      for (std::size_t k = 0; k < texts.size(); k++) {
         SCOPED_TRACE(host + " / " + texts[k].text);
         int left = texts[k].x * PANGO_SCALE, right = left + Width(texts[k].text);
         // The letter before: the last non-space that starts left of the text.
         int before = -1;
         for (std::size_t i = 0; i < host.size(); i++) {
            if (host[i] == ' ') continue;
            EXPECT_TRUE(right <= edges[i].first || left >= edges[i].second)
               << "touches '" << host[i] << "' at byte " << i << ": text " << left << ".." << right << ", letter "
               << edges[i].first << ".." << edges[i].second;
            if (edges[i].first < left) before = int(i);
         }
         ASSERT_GE(before, 0);
         EXPECT_EQ(host[std::size_t(before)], line.smalls[k].belongsTo);
         EXPECT_LE(left - edges[std::size_t(before)].second, space) << "drifts away from its letter";
         for (auto &other : placed) EXPECT_TRUE(right <= other.first || left >= other.second) << "touches another";
         placed.push_back({left, right});
      }
   }
}

INSTANTIATE_TEST_SUITE_P(FacesAndScales, GapLayoutTest,
                         testing::Combine(testing::Values("Liberation Sans 8", "Sans 8"),
                                          testing::Values(1.0, 1.25, 1.5, 2.0)));

} // namespace
