// The program's icon as resource data: one group of nine images, three sizes
// at three colour depths, and what the main dialog hands the display of it.
#include <map>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "headless.h"
#include "resource.h"
#include "vexor_dlg.h"

using testing::UnorderedElementsAre;

namespace {

// An XPM image as read back: its colours by code ("None" for the
// transparent one) and its pixels' codes, row by row.
struct Xpm {
   int width = 0, height = 0;
   std::map<std::string, std::string> colours;
   std::vector<std::vector<std::string>> pixels;
};

Xpm Read(const char *const *xpm)
{
   Xpm image;
   int count = 0, perPixel = 0;
   std::istringstream(xpm[0]) >> image.width >> image.height >> count >> perPixel;
   for (int k = 1; k <= count; k++) {
      std::string line = xpm[k];
      std::istringstream rest(line.substr(std::size_t(perPixel)));
      std::string key, colour;
      rest >> key >> colour;
      EXPECT_EQ(key, "c") << line;
      image.colours[line.substr(0, std::size_t(perPixel))] = colour;
   }
   for (int row = 0; row < image.height; row++) {
      std::string line = xpm[1 + count + row];
      EXPECT_EQ(line.size(), std::size_t(image.width * perPixel)) << "row " << row;
      std::vector<std::string> codes;
      for (std::size_t at = 0; at + std::size_t(perPixel) <= line.size(); at += std::size_t(perPixel)) {
         codes.push_back(line.substr(at, std::size_t(perPixel)));
         EXPECT_EQ(image.colours.count(codes.back()), 1u) << "row " << row << " code " << codes.back();
      }
      image.pixels.push_back(codes);
   }
   return image;
}

// Which pixels are transparent: the picture's outline.
std::vector<std::vector<bool>> Outline(const Xpm &image)
{
   std::vector<std::vector<bool>> outline;
   for (auto &row : image.pixels) {
      outline.emplace_back();
      for (auto &code : row) outline.back().push_back(image.colours.at(code) == "None");
   }
   return outline;
}

TEST(ProgramIcon, IsNineImagesOfOnePictureAtThreeSizesAndDepths)
{
   const wnd::IconResource *icon = wnd::programResources.FindIcon(IDR_MAINFRAME);
   ASSERT_NE(icon, nullptr);
   std::set<std::pair<int, int>> kinds;
   std::map<int, std::vector<std::vector<bool>>> outlines;
   for (const wnd::IconImage &image : icon->images) {
      kinds.insert({image.size, image.bitsPerPixel});
      SCOPED_TRACE(std::to_string(image.size) + " px at " + std::to_string(image.bitsPerPixel) + " bpp");
      Xpm xpm = Read(image.xpm);
      EXPECT_EQ(xpm.width, image.size);
      EXPECT_EQ(xpm.height, image.size);
      std::size_t opaque = 0;
      for (auto &colour : xpm.colours) {
         if (colour.second == "None") continue;
         opaque++;
         EXPECT_THAT(colour.second, testing::MatchesRegex("#[0-9A-F]{6}"));
      }
      if (image.bitsPerPixel < 24) {
         EXPECT_LE(opaque, std::size_t(1) << image.bitsPerPixel);
      }
      // The depths of a size draw the same outline.
      auto outline = Outline(xpm);
      if (outlines.count(image.size))
         EXPECT_EQ(outline, outlines[image.size]);
      else
         outlines[image.size] = outline;
   }
   EXPECT_EQ(icon->images.size(), 9u);
   std::set<std::pair<int, int>> nine;
   for (int size : {48, 32, 16})
      for (int depth : {4, 8, 24}) nine.insert({size, depth});
   EXPECT_EQ(kinds, nine);
   for (int size : {48, 32, 16}) {
      ASSERT_NE(icon->ImageOfSize(size), nullptr);
      EXPECT_EQ(icon->ImageOfSize(size)->bitsPerPixel, 24) << size;
   }
}

// The title bar has room for an icon of 16 pixels times the display scale,
// the About box for one of 32 times it.
TEST(ProgramIcon, FillsTheRoomOfAScaleWithTheLargestImageThatFits)
{
   const wnd::IconResource *icon = wnd::programResources.FindIcon(IDR_MAINFRAME);
   ASSERT_NE(icon, nullptr);
   struct Case {
      int room, size;
   } cases[] = {
      {16, 16}, {20, 16}, {24, 16}, {31, 16}, // the title bar at scales 1 to 1.5
      {32, 32}, {40, 32}, {47, 32},           // the title bar at 2; the About box at 1 and 1.25
      {48, 48}, {64, 48}, {96, 48},           // the About box at 1.5, 2 and 3
      {8, 16}, {0, 16},                       // no image fits: the smallest
   };
   for (const Case &c : cases) {
      const wnd::IconImage *image = icon->ImageToFit(c.room);
      ASSERT_NE(image, nullptr) << c.room;
      EXPECT_EQ(image->size, c.size) << "room of " << c.room;
      EXPECT_EQ(image->bitsPerPixel, 24) << "room of " << c.room;
   }
   EXPECT_EQ(wnd::IconResource{}.ImageToFit(32), nullptr);
}

TEST(ProgramIcon, MainDialogHandsTheDisplayTheDeepestImageOfEachSizeOnce)
{
   wnd::HeadlessBackend user;
   AfxWinInit("/usr/local/bin/vexor");
   CvexorDlg dialog;
   std::vector<std::pair<int, int>> shown;
   user.Then([&] {
      for (const wnd::IconImage *image : wnd::WindowIconImages(*user.FrontDialog()))
         shown.push_back({image->size, image->bitsPerPixel});
      user.Press(wnd::Key::Escape);
   });
   dialog.DoModal();
   EXPECT_THAT(shown, UnorderedElementsAre(std::pair{48, 24}, std::pair{32, 24}, std::pair{16, 24}));
}

} // namespace
