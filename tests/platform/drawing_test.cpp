#include "platform/dc.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app.h"

namespace {

const ColorRef kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF, kGreen = 0x00FF00;

}  // namespace

TEST(DialogUnits, MapWithTheFixedFactorsRoundingEachValue) {
  // 1.5 horizontally and 1.625 vertically, each of x, y, width and height
  // rounded on its own: 41 * 1.5 = 61.5 -> 62, 107 * 1.625 = 173.875 -> 174,
  // 23 * 1.625 = 37.375 -> 37.
  VRect r = DialogRectToPixels(10, 107, 41, 23);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 174);
  EXPECT_EQ(r.right, 15 + 62);
  EXPECT_EQ(r.bottom, 174 + 37);
  EXPECT_EQ(DialogUnitsToPixelsX(416), 624);
  EXPECT_EQ(DialogUnitsToPixelsY(320), 520);
  EXPECT_EQ(MulDiv(-5, 3, 2), -8);  // halves away from zero
  EXPECT_EQ(MulDiv(7, 1, 0), -1);
}

TEST(Drawing, ThinLineLeavesOutItsEndPoint) {
  VBitmap b(10, 10, kWhite);
  VImageDC dc(b);
  dc.SelectPen(PS_SOLID, 1, kBlack);
  dc.MoveTo(2, 2);
  dc.LineTo(6, 2);
  for (int x = 2; x < 6; ++x) EXPECT_EQ(b.GetPixel(x, 2), kBlack) << x;
  EXPECT_EQ(b.GetPixel(6, 2), kWhite);
  EXPECT_EQ(b.GetPixel(1, 2), kWhite);
  EXPECT_EQ(b.GetPixel(4, 1), kWhite);
  EXPECT_EQ(b.GetPixel(4, 3), kWhite);
}

TEST(Drawing, RectangleOutlinesInsideItsRightAndBottomEdges) {
  VBitmap b(12, 12, kWhite);
  VImageDC dc(b);
  dc.SelectPen(PS_SOLID, 1, kBlack);
  dc.SelectSolidBrush(kRed);
  dc.Rectangle(2, 2, 8, 6);
  EXPECT_EQ(b.GetPixel(2, 2), kBlack);
  EXPECT_EQ(b.GetPixel(7, 5), kBlack);
  EXPECT_EQ(b.GetPixel(8, 5), kWhite);
  EXPECT_EQ(b.GetPixel(7, 6), kWhite);
  EXPECT_EQ(b.GetPixel(3, 3), kRed);
  EXPECT_EQ(b.GetPixel(6, 4), kRed);
}

TEST(Drawing, FloodFillIsFourConnectedAndStopsAtADiagonalBorder) {
  // A one-pixel diagonal line closes the lower-left triangle against a
  // 4-connected fill; an 8-connected fill would leak through it.
  VBitmap b(20, 20, kWhite);
  VImageDC dc(b);
  for (int i = 0; i < 20; ++i) dc.SetPixel(i, i, kBlack);
  dc.SelectSolidBrush(kRed);
  EXPECT_TRUE(dc.FloodFill(15, 2, kBlack));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      ColorRef want = x == y ? kBlack : (x > y ? kRed : kWhite);
      ASSERT_EQ(b.GetPixel(x, y), want) << x << "," << y;
    }
  // Starting on the border colour fills nothing.
  EXPECT_FALSE(dc.FloodFill(5, 5, kBlack));
}

TEST(Drawing, FloodFillStopsOnlyAtTheBorderColour) {
  VBitmap b(10, 10, kWhite);
  VImageDC dc(b);
  dc.SelectPen(PS_SOLID, 1, kBlack);
  dc.SelectNullBrush();
  dc.Rectangle(1, 1, 9, 9);
  dc.SetPixel(4, 4, kGreen);  // another colour inside is filled over
  dc.SelectSolidBrush(kRed);
  EXPECT_TRUE(dc.FloodFill(3, 3, kBlack));
  EXPECT_EQ(b.GetPixel(4, 4), kRed);
  EXPECT_EQ(b.GetPixel(7, 7), kRed);
  EXPECT_EQ(b.GetPixel(0, 0), kWhite);
  EXPECT_EQ(b.GetPixel(1, 1), kBlack);
}

TEST(Drawing, TextCellIsAnchoredAtItsTopLeftCorner) {
  EnsureApplication();
  VBitmap b(120, 80, kWhite);
  VImageDC dc(b);
  VFontSpec f;
  f.face = "Arial";
  f.height = -16;
  dc.SelectFont(f);
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(kGreen);
  dc.SetTextColor(kBlack);
  VSize e = dc.GetTextExtent("Hg");
  ASSERT_GT(e.cx, 4);
  ASSERT_GT(e.cy, 10);
  dc.TextOut(20, 30, "Hg");
  // The opaque cell starts exactly at (20, 30) and spans the extent.
  EXPECT_EQ(b.GetPixel(20, 30), kGreen);
  EXPECT_EQ(b.GetPixel(19, 30), kWhite);
  EXPECT_EQ(b.GetPixel(20, 29), kWhite);
  EXPECT_NE(b.GetPixel(20 + e.cx - 1, 30 + e.cy - 1), kWhite);
  EXPECT_EQ(b.GetPixel(20 + e.cx, 30), kWhite);
  EXPECT_EQ(b.GetPixel(20, 30 + e.cy), kWhite);
  // Some ink lies inside the cell.
  bool ink = false;
  for (int y = 30; y < 30 + e.cy; ++y)
    for (int x = 20; x < 20 + e.cx; ++x) ink = ink || b.GetPixel(x, y) == kBlack;
  EXPECT_TRUE(ink);
}

TEST(Drawing, RotatedTextTurnsCounterClockwiseAboutTheCellCorner) {
  EnsureApplication();
  VBitmap b(120, 120, kWhite);
  VImageDC dc(b);
  VFontSpec f;
  f.face = "Arial";
  f.height = -16;
  f.escapement = 900;  // a quarter turn: the text runs upwards from (40, 80)
  dc.SelectFont(f);
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(kGreen);
  VSize e = dc.GetTextExtent("Hg");
  dc.TextOut(40, 80, "Hg");
  // The cell now covers x 40 .. 40 + height and y 80 - width .. 80.
  EXPECT_EQ(b.GetPixel(42, 78), kGreen);
  EXPECT_EQ(b.GetPixel(40 + e.cy - 3, 80 - e.cx + 2), kGreen);
  EXPECT_EQ(b.GetPixel(42, 83), kWhite);  // nothing below the corner
  EXPECT_EQ(b.GetPixel(37, 78), kWhite);  // nothing left of it
  EXPECT_EQ(b.GetPixel(42, 80 - e.cx - 3), kWhite);
}

TEST(Drawing, FocusRectangleDrawnTwiceLeavesNoTrace) {
  VBitmap b(20, 20, kWhite);
  VImageDC dc(b);
  dc.DrawFocusRect({2, 2, 12, 9});
  EXPECT_EQ(b.GetPixel(2, 2), kBlack);  // dotted: every other pixel inverted
  EXPECT_EQ(b.GetPixel(3, 2), kWhite);
  EXPECT_EQ(b.GetPixel(5, 5), kWhite);  // inside untouched
  dc.DrawFocusRect({2, 2, 12, 9});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(b.GetPixel(x, y), kWhite);
}

TEST(Drawing, RecordingContextListsCallsAndForwardsThem) {
  VBitmap b(10, 10, kWhite);
  VImageDC img(b);
  VRecordingDC rec(&img);
  rec.SelectPen(PS_SOLID, 1, kRed);
  rec.MoveTo(1, 1);
  rec.LineTo(5, 1);
  rec.TextOut(3, 4, "N2");
  ASSERT_EQ(rec.Calls().size(), 4u);
  EXPECT_EQ(rec.Calls()[2].ToString(), "LineTo(5,1)");
  EXPECT_EQ(rec.CallsNamed("TextOut")[0].ToString(), "TextOut(3,4,\"N2\")");
  EXPECT_EQ(b.GetPixel(4, 1), kRed);
}

TEST(Drawing, StretchCopiesWithoutSmoothing) {
  VBitmap src(2, 1, kWhite);
  src.SetPixel(0, 0, kBlack);
  VBitmap dst(4, 2, kGreen);
  VImageDC dc(dst);
  dc.StretchBlt(0, 0, 4, 2, src, 0, 0, 2, 1);
  EXPECT_EQ(dst.GetPixel(0, 0), kBlack);
  EXPECT_EQ(dst.GetPixel(1, 1), kBlack);
  EXPECT_EQ(dst.GetPixel(2, 0), kWhite);
  EXPECT_EQ(dst.GetPixel(3, 1), kWhite);
}

TEST(Fonts, FacesMapToLiberation) {
  VFontSpec f;
  f.face = "Arial";
  EXPECT_EQ(MappedFontFamily(f), "Liberation Sans");
  f.face = "Helv";
  EXPECT_EQ(MappedFontFamily(f), "Liberation Sans");
  f.face = "Times New Roman";
  EXPECT_EQ(MappedFontFamily(f), "Liberation Serif");
  f.face = "Fixedsys";
  EXPECT_EQ(MappedFontFamily(f), "Liberation Mono");
  f.face = "SomethingElse";
  f.pitchAndFamily = 49;  // fixed pitch, modern family
  EXPECT_EQ(MappedFontFamily(f), "Liberation Mono");
  f.face = "Arial";
  f.pitchAndFamily = 34;
  f.height = -11;
  EXPECT_EQ(FontPixelSize(f), 11);
}

TEST(Drawing, EllipseAndPolygonFillInsideTheirOutline) {
  VBitmap b(20, 20, kWhite);
  VImageDC dc(b);
  dc.SelectPen(PS_SOLID, 1, kBlack);
  dc.SelectSolidBrush(kRed);
  dc.Ellipse(2, 2, 13, 9);
  EXPECT_EQ(b.GetPixel(7, 5), kRed);
  EXPECT_EQ(b.GetPixel(2, 5), kBlack);   // left edge on the bounding box
  EXPECT_EQ(b.GetPixel(12, 5), kBlack);  // right edge at right - 1
  EXPECT_EQ(b.GetPixel(1, 5), kWhite);
  EXPECT_EQ(b.GetPixel(13, 5), kWhite);
  EXPECT_EQ(b.GetPixel(2, 2), kWhite);  // corners of the box stay clear
  VPoint tri[] = {{4, 12}, {16, 12}, {10, 18}};
  dc.SelectSolidBrush(kGreen);
  dc.Polygon(tri, 3);
  EXPECT_EQ(b.GetPixel(10, 14), kGreen);
  EXPECT_EQ(b.GetPixel(4, 12), kBlack);
  EXPECT_EQ(b.GetPixel(4, 16), kWhite);
}

TEST(Drawing, PatternBrushIsAlignedToTheSurfaceOrigin) {
  VBitmap pattern(2, 2, kWhite);
  pattern.SetPixel(0, 0, kBlack);
  pattern.SetPixel(1, 1, kBlack);
  VBitmap b(8, 8, kGreen);
  VImageDC dc(b);
  dc.SelectPatternBrush(pattern);
  dc.FillRect({1, 1, 6, 6});  // starts on an odd pixel: the pattern does not shift
  EXPECT_EQ(b.GetPixel(1, 1), kBlack);
  EXPECT_EQ(b.GetPixel(2, 1), kWhite);
  EXPECT_EQ(b.GetPixel(2, 2), kBlack);
  EXPECT_EQ(b.GetPixel(0, 0), kGreen);
  EXPECT_EQ(b.GetPixel(6, 6), kGreen);
  EXPECT_FALSE(dc.SelectPatternBrush(std::string("NO_SUCH_PATTERN")));
}

// A solid brush paints shapes straight into the image; a pattern brush goes
// through a mask of the shape. A pattern of one colour must give the very
// pixels of the solid brush of that colour: discs of radius 1 to 40 with and
// without outline, whole and cut by the image edges, and filled polygons and
// rectangles.
TEST(Drawing, SolidFillsMatchTheMaskPathPixelForPixel) {
  const ColorRef kFill = 0x3366CC;
  const VBitmap uniform(1, 1, kFill);
  struct Pen {
    int style, width;
  };
  const Pen pens[] = {{PS_NULL, 1}, {PS_SOLID, 1}, {PS_SOLID, 3}};
  auto paintBoth = [&](const Pen& pen, auto draw) {
    VBitmap solid(90, 90, kWhite), masked(90, 90, kWhite);
    VImageDC a(solid), b(masked);
    a.SelectPen(pen.style, pen.width, kBlack);
    b.SelectPen(pen.style, pen.width, kBlack);
    a.SelectSolidBrush(kFill);
    b.SelectPatternBrush(uniform);
    draw(a);
    draw(b);
    int filled = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 90; ++x) {
        filled += solid.GetPixel(x, y) == kFill;
        if (solid.GetPixel(x, y) != masked.GetPixel(x, y))
          return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
      }
    // (A small disc with an outline is all outline.)
    if (filled == 0 && pen.style == PS_NULL) return ::testing::AssertionFailure() << "nothing filled";
    return ::testing::AssertionSuccess();
  };
  for (const Pen& pen : pens) {
    for (int radius = 1; radius <= 40; ++radius) {
      // Even and odd diameters, inside the image and over its top-left and
      // bottom-right edges.
      for (int extra : {0, 1})
        for (int cx : {45, radius / 2, 90 - radius / 2}) {
          const int left = cx - radius, top = 45 - radius + extra;
          EXPECT_TRUE(paintBoth(
              pen, [&](VImageDC& dc) { dc.Ellipse(left, top, left + 2 * radius + extra, top + 2 * radius); }))
              << "radius " << radius << " centre " << cx << " extra " << extra << " pen " << pen.style << "/"
              << pen.width;
        }
    }
    const VPoint star[] = {{45, 2}, {55, 80}, {5, 30}, {85, 30}, {35, 80}};
    const VPoint overEdge[] = {{-10, 10}, {60, -5}, {95, 70}, {20, 95}};
    EXPECT_TRUE(paintBoth(pen, [&](VImageDC& dc) { dc.Polygon(star, 5); })) << pen.width;
    EXPECT_TRUE(paintBoth(pen, [&](VImageDC& dc) { dc.Polygon(overEdge, 4); })) << pen.width;
    EXPECT_TRUE(paintBoth(pen, [&](VImageDC& dc) { dc.Rectangle(-5, 10, 70, 95); })) << pen.width;
  }
}

// Drawing through a painter and pixel by pixel mixes in the order of the
// calls; a copy of the image taken during a paint keeps what was drawn
// before it and sees nothing drawn after, either way.
TEST(Drawing, CallsMixInOrderAndACopyKeepsItsPixels) {
  VBitmap b(40, 20, kWhite);
  VImageDC dc(b);
  dc.SelectPen(PS_SOLID, 3, kRed);
  dc.MoveTo(2, 5);
  dc.LineTo(30, 5);
  dc.SetPixel(10, 5, kGreen);  // over the wide line
  EXPECT_EQ(b.GetPixel(10, 5), kGreen);
  dc.FillSolidRect({9, 4, 12, 7}, kBlack);  // over the pixel
  EXPECT_EQ(b.GetPixel(10, 5), kBlack);
  EXPECT_EQ(b.GetPixel(20, 5), kRed);
  for (bool painterFirst : {true, false}) {
    SCOPED_TRACE(painterFirst);
    const VBitmap copy = b;
    const int y = painterFirst ? 12 : 16;
    if (painterFirst) {
      dc.MoveTo(2, y);
      dc.LineTo(30, y);
      dc.SetPixel(35, y, kGreen);
    } else {
      dc.SetPixel(35, y, kGreen);
      dc.MoveTo(2, y);
      dc.LineTo(30, y);
    }
    EXPECT_EQ(b.GetPixel(10, y), kRed);
    EXPECT_EQ(b.GetPixel(35, y), kGreen);
    EXPECT_EQ(copy.GetPixel(10, y), kWhite);
    EXPECT_EQ(copy.GetPixel(35, y), kWhite);
    EXPECT_EQ(copy.GetPixel(20, 5), kRed);
  }
}

// Measures are kept per font and text: a text measured in one font and then
// in another gets each font's own width, also when asked again.
TEST(Fonts, TextWidthsBelongToTheirFont) {
  EnsureApplication();
  VBitmap b(10, 10, kWhite);
  VImageDC dc(b);
  VFontSpec small, big = small;
  small.height = -11;
  big.height = -30;
  std::vector<int> widths;
  for (const VFontSpec* f : {&small, &big, &small, &big}) {
    dc.SelectFont(*f);
    widths.push_back(dc.GetTextExtent("Mg(OH)2").cx);
  }
  EXPECT_GT(widths[1], 2 * widths[0]);
  EXPECT_EQ(widths[2], widths[0]);
  EXPECT_EQ(widths[3], widths[1]);
  EXPECT_LT(dc.GetTextExtent("Mg").cx, widths[1]);
}
