/*
 * Checks the named plot pictures and how they are drawn: the six symbol shapes at 7, 14, 21 and 64
 * pixels, the colour-table swatches, the legend pictures, the button bitmaps, and DrawPlotPicture
 * and RemoveFillBorders painting onto a ground colour. Expected pixels come from the 7 x 7
 * patterns in kShapes and from g_PlotColorTable, scaled by integer division for the larger
 * symbols. Picture, Contains and SameHueLighter look pictures up and classify pixels. The drawing
 * tests fill the target with kGround first, so any pixel still equal to it was left untouched.
 */
#include "plots/plotpictures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>

#include "plots/plotgeom.h"

namespace {

// Stored pictures use white as their ground; kGround differs from white and from every colour in
// kShapes, so a drawn white pixel or a missed shape pixel shows up as a mismatch.
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kGround = MakeRgb(51, 102, 153);

// The six shapes as the plots define them: 7 x 7 pattern and colour.
struct Shape {
  // Indexed rows[y][x]; 'X' marks an inked cell and '.' the white ground.
  const char* rows[7];
  ColorRef colour;
};
// The index is the symbol number passed to PlotSymbolName and, plus one, the legend set number;
// entry 0 is the disc and entry 5 the ring with a hollow middle.
const Shape kShapes[6] = {
    {{"..XXX..", ".XXXXX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX.."}, MakeRgb(1, 0, 0)},
    {{".......", ".XXXXX.", ".XXXXX.", ".XXXXX.", ".XXXXX.", ".XXXXX.", "......."}, MakeRgb(255, 0, 0)},
    {{"...X...", "..XXX..", ".XXXXX.", "XXXXXXX", ".XXXXX.", "..XXX..", "...X..."}, MakeRgb(0, 255, 0)},
    {{"...X...", "..XXX..", "..XXX..", ".XXXXX.", ".XXXXX.", "XXXXXXX", "XXXXXXX"}, MakeRgb(0, 0, 255)},
    {{"..XXX..", "..XXX..", "XXXXXXX", "XXXXXXX", "XXXXXXX", "..XXX..", "..XXX.."}, MakeRgb(255, 0, 255)},
    {{"..XXX..", ".XXXXX.", "XX...XX", "XX...XX", "XX...XX", ".XXXXX.", "..XXX.."}, MakeRgb(0, 255, 255)},
};

// k must lie in 0 .. PLOT_COLOR_COUNT - 1; the table's r, g and b are repacked with MakeRgb so
// they compare directly with GetPixel results.
ColorRef TableColour(int k) {
  const PlotColor& c = g_PlotColorTable[k];
  return MakeRgb(c.r, c.g, c.b);
}

// A missing name records a non-fatal failure and returns a static empty picture, so the caller's
// size ASSERT fails instead of dereferencing null; the static lives for the whole run, so the
// returned reference stays valid.
const PlotPicture& Picture(const std::string& name) {
  const PlotPicture* p = FindPlotPicture(name);
  EXPECT_NE(p, nullptr) << name;
  static const PlotPicture none;
  return p ? *p : none;
}

// Scans every pixel; an empty bitmap gives false.
bool Contains(const VBitmap& b, ColorRef c) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) == c) return true;
  return false;
}

// Halfway to white in every channel, as the 21-pixel pictures' edges.
bool SameHueLighter(ColorRef pixel, ColorRef colour) {
  // Checks the three 8-bit channels: none may be darker than the colour, a channel at 255 must
  // stay 255, and one below 255 must not reach 255. For red (255, 0, 0), (255, 128, 128) passes
  // and (255, 255, 255) fails; any lightening within these rules passes, not only the exact half.
  for (int shift = 0; shift < 24; shift += 8) {
    const int p = (pixel >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
    if (p < c || (c == 255 && p != 255) || (c < 255 && p == 255)) return false;
  }
  // Excluding the colour itself means at least one channel is strictly lighter.
  return pixel != kWhite && pixel != colour;
}

TEST(PlotPictures, SymbolsHaveTheirPatternsColoursAndWhiteGround) {
  for (int k = 0; k < 6; ++k) {
    const Shape& s = kShapes[k];
    // f is the scale factor for the 7-, 14- and 21-pixel pictures; each pattern cell covers an f x
    // f block, so pixel (10, 4) at f = 3 reads rows[1][3].
    for (int f : {1, 2, 3}) {
      const std::string name = PlotSymbolName(k, 7 * f);
      const VBitmap& b = Picture(name).picture;
      ASSERT_EQ(b.Width(), 7 * f) << name;
      ASSERT_EQ(b.Height(), 7 * f) << name;
      for (int y = 0; y < 7 * f; ++y)
        for (int x = 0; x < 7 * f; ++x) {
          const ColorRef got = b.GetPixel(x, y);
          if (s.rows[y / f][x / f] == '.') {
            EXPECT_EQ(got, kWhite) << name << " " << x << "," << y;
          } else if (f < 3) {
            EXPECT_EQ(got, s.colour) << name << " " << x << "," << y;
          } else {
            EXPECT_TRUE(got == s.colour || SameHueLighter(got, s.colour)) << name << " " << x << "," << y;
          }
        }
      // At 21 pixels both must occur somewhere, the full colour and a lighter pixel, so a picture
      // drawn wholly in one of the two fails.
      if (f == 3) {  // full colour inside, lighter at the edges
        EXPECT_TRUE(Contains(b, s.colour)) << name;
        bool lighter = false;
        for (int y = 0; y < 21; ++y)
          for (int x = 0; x < 21; ++x) lighter |= SameHueLighter(b.GetPixel(x, y), s.colour);
        EXPECT_TRUE(lighter) << name;
      }
    }
    // The 64-pixel picture is not compared with the pattern: it needs a white corner, ink at (32,
    // 48), no colour other than white and the shape colour, and more than 900 inked pixels out of
    // 4096.
    const std::string name = PlotSymbolName(k, 64);
    const VBitmap& b = Picture(name).picture;
    ASSERT_EQ(b.Width(), 64) << name;
    ASSERT_EQ(b.Height(), 64) << name;
    EXPECT_EQ(b.GetPixel(0, 0), kWhite) << name;
    // This point must be inked for all six shapes, the ring included.
    EXPECT_EQ(b.GetPixel(32, 48), s.colour) << name;
    int shape = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const ColorRef got = b.GetPixel(x, y);
        if (got != kWhite) {
          EXPECT_EQ(got, s.colour) << name << " " << x << "," << y;
          ++shape;
        }
      }
    EXPECT_GT(shape, 900) << name;
  }
  // The name changes with both the shape and the size; an unknown name gives null.
  EXPECT_EQ(PlotSymbolName(0, 7), "ba_co7");
  EXPECT_EQ(PlotSymbolName(5, 64), "bf_co64");
  EXPECT_EQ(FindPlotPicture("no_such_picture"), nullptr);
}

TEST(PlotPictures, SwatchesAreTheColourTable) {
  // Each swatch must be a 16 x 9 block of exactly its table colour; the ASSERT stops the test at
  // the first wrong pixel.
  EXPECT_EQ(PlotSwatchName(0), "c16_9_1");
  for (int k = 0; k < PLOT_COLOR_COUNT; ++k) {
    const VBitmap& b = Picture(PlotSwatchName(k)).picture;
    ASSERT_EQ(b.Width(), 16) << k;
    ASSERT_EQ(b.Height(), 9) << k;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(b.GetPixel(x, y), TableColour(k)) << k << " " << x << "," << y;
  }
}

TEST(PlotPictures, LegendPicturesShowTheSetsSymbolAndLine) {
  // Set n uses the shape and the table colour with index n - 1, in pictures LEG<n><j> for j 0, 1
  // and 2.
  for (int n = 1; n <= 6; ++n) {
    const ColorRef symbol = kShapes[n - 1].colour, line = TableColour(n - 1);
    for (int j = 0; j < 3; ++j) {
      const std::string name = "LEG" + std::to_string(n) + std::to_string(j);
      const VBitmap& b = Picture(name).picture;
      ASSERT_EQ(b.Width(), 16) << name;
      ASSERT_EQ(b.Height(), 10) << name;
      // The line runs through the middle from edge to edge; the symbol sits
      // in the middle.
      EXPECT_EQ(b.GetPixel(0, 5) == line && b.GetPixel(15, 5) == line, j > 0) << name;
      EXPECT_EQ(b.GetPixel(7, 6) == symbol, j < 2) << name;
    }
  }
}

TEST(PlotPictures, ButtonPicturesAndUniqueNames) {
  // These come through VBitmap::LoadResource, not FindPlotPicture; only their sizes are checked.
  const std::map<std::string, VSize> buttons = {{"BINARY2", {48, 32}},
                                                {"TERNARY2", {48, 32}},
                                                {"PLOTCOPY", {20, 16}},
                                                {"TRICOPY", {20, 16}},
                                                {"TBPRINT", {20, 16}}};
  for (const auto& [name, size] : buttons) {
    VBitmap b;
    ASSERT_TRUE(VBitmap::LoadResource(name, &b)) << name;
    EXPECT_EQ(b.Width(), size.cx) << name;
    EXPECT_EQ(b.Height(), size.cy) << name;
  }
  // Pictures are found by name in any case: two files differing only in
  // case would hide one another.
  std::map<std::string, std::string> seen;
  // Compares file stems upper-cased, so the extension is ignored as well: "a.bmp" and "A.png"
  // would collide. emplace returns false for the second file with a key, and the message names
  // both files.
  for (const auto& e : std::filesystem::directory_iterator(VALDRO_SOURCE_DIR "/resources/bitmaps")) {
    std::string key = e.path().stem().string();
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.emplace(key, e.path().filename().string()).second)
        << e.path().filename().string() << " and " << seen[key];
  }
}

// ---- Drawing -------------------------------------------------------------------

VBitmap Ground(int w, int h) { return VBitmap(w, h, kGround); }

// The white ground of the 7-pixel picture must stay transparent: only pattern cells change, to the
// shape colour or, with a tag, to the tag colour.
TEST(PlotPictures, SymbolChangesOnlyItsShapePixels) {
  const ColorRef red = MakeRgb(255, 0, 0);
  for (int k = 0; k < 6; ++k) {
    // The cast gives the braced list one element type, so nullptr and &red can be iterated
    // together.
    for (const ColorRef* tag : {static_cast<const ColorRef*>(nullptr), &red}) {
      VBitmap target = Ground(20, 20);
      VImageDC dc(target);
      DrawPlotPicture(dc, Picture(PlotSymbolName(k, 7)), 5, 6, 7, 7, tag);
      const ColorRef ink = tag ? red : kShapes[k].colour;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
          // The picture is placed at (5, 6) with size 7 x 7, so pixel (x, y) maps to pattern cell
          // (x - 5, y - 6).
          const bool shape = x >= 5 && x < 12 && y >= 6 && y < 13 && kShapes[k].rows[y - 6][x - 5] == 'X';
          ASSERT_EQ(target.GetPixel(x, y), shape ? ink : kGround)
              << "shape " << k << (tag ? " tagged" : "") << " at " << x << "," << y;
        }
    }
  }
}

TEST(PlotPictures, ExportPictureStretchedKeepsShapeAndColour) {
  // The 64-pixel pictures shrunk to 13 x 13, the symbol size at 1.99 times.
  struct Case {
    int shape;
    // Whether the middle of the 13 x 13 box is inked: true for the disc and the square, false for
    // the ring's hollow centre.
    bool centreInked;
  };
  // Each case shrinks a 64-pixel picture into the box at (8, 9); shrinking must not blend, so
  // every pixel is ground or ink, and ink stays inside x 8..20, y 9..21.
  for (const Case c : {Case{0, true}, Case{5, false}, Case{1, true}}) {
    VBitmap target = Ground(30, 30);
    VImageDC dc(target);
    DrawPlotPicture(dc, Picture(PlotSymbolName(c.shape, 64)), 8, 9, 13, 13);
    const ColorRef ink = kShapes[c.shape].colour;
    int inked = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const ColorRef got = target.GetPixel(x, y);
        ASSERT_TRUE(got == kGround || got == ink) << c.shape << " at " << x << "," << y;
        if (got == ink) {
          ++inked;
          EXPECT_TRUE(x >= 8 && x < 21 && y >= 9 && y < 22) << c.shape << " at " << x << "," << y;
        }
      }
    EXPECT_EQ(target.GetPixel(8, 9), kGround) << c.shape;
    // (14, 15) is the box centre, (8 + 6, 9 + 6).
    EXPECT_EQ(target.GetPixel(14, 15) == ink, c.centreInked) << c.shape;
    EXPECT_GT(inked, 40) << c.shape;
  }
  // The disc fills about pi/4 of its box.
  VBitmap target = Ground(13, 13);
  VImageDC dc(target);
  DrawPlotPicture(dc, Picture("ba_co64"), 0, 0, 13, 13);
  int inked = 0;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) inked += target.GetPixel(x, y) == kShapes[0].colour;
  // pi / 4 of 13 x 13 = 169 pixels is about 133; the tolerance allows 15 either way for the disc's
  // stepped edge.
  EXPECT_NEAR(inked, 133, 15);
}

TEST(PlotPictures, SwatchStretchedCoversExactlyItsRectangle) {
  VBitmap target = Ground(50, 30);
  VImageDC dc(target);
  // The 16 x 9 swatch doubled to 32 x 18 at (6, 5) must fill x 6..37 and y 5..22 exactly and touch
  // nothing outside.
  DrawPlotPicture(dc, Picture(PlotSwatchName(17)), 6, 5, 32, 18);  // orange
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) {
      const bool inside = x >= 6 && x < 38 && y >= 5 && y < 23;
      ASSERT_EQ(target.GetPixel(x, y), inside ? TableColour(17) : kGround) << x << "," << y;
    }
}

}  // namespace

TEST(FillBorders, ThinBlackLinesBetweenColoursVanishWideOnesShrink) {
  // Five rows: red, a black line 1 wide, yellow, a black band 4 wide, blue.
  const ColorRef R = MakeRgb(255, 0, 0), Y = MakeRgb(255, 255, 0), B = MakeRgb(0, 0, 255), K = 0;
  // Every row is the same: columns 0-1 red, 2 black, 3-4 yellow, 5-8 black, 9-10 blue; K = 0 is
  // black.
  const std::vector<ColorRef> row = {R, R, K, Y, Y, K, K, K, K, B, B};
  const int w = static_cast<int>(row.size()), h = 5;
  VBitmap layer(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) layer.SetPixel(x, y, row[x]);
  // Runs over the whole layer.
  RemoveFillBorders(layer, 0, 0, w, h);
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(layer.GetPixel(1, y), R);
    EXPECT_NE(layer.GetPixel(2, y), K) << y;  // the thin line is gone
    EXPECT_EQ(layer.GetPixel(4, y), Y);
    EXPECT_NE(layer.GetPixel(5, y), K) << y;  // the band loses its ends
    EXPECT_NE(layer.GetPixel(8, y), K) << y;
    EXPECT_EQ(layer.GetPixel(10, y), B);
  }
  // The band's middle is checked only on row 2.
  EXPECT_EQ(layer.GetPixel(6, 2), K);  // and keeps its middle
  EXPECT_EQ(layer.GetPixel(7, 2), K);
}
