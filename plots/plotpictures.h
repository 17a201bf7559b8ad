// The plots' symbol and swatch pictures and the one routine that puts them
// on a drawing context transparently: white pixels of a picture are
// transparent, every other pixel is drawn in the picture's colour or, with a
// colour tag, in the tag's colour. Both plots' screen paint and export use
// it for point symbols, cross-plot entries and legend samples, and the
// function plot's export for its point symbol.
#pragma once

#include <string>

#include "platform/dc.h"

// A picture with the mask made from its white pixels (white where the
// picture is white, black elsewhere).
struct PlotPicture {
  VBitmap picture;
  VBitmap mask;
};

// The picture resource of that name, loaded and masked once per process;
// nullptr when there is none.
const PlotPicture* FindPlotPicture(const std::string& name);

// Name of the symbol picture of shape 0..5 in 7, 14, 21 or 64 pixels
// ("ba_co7" ... "bf_co64").
std::string PlotSymbolName(int shape, int pixels);
// Name of the swatch of colour table entry 0..22 ("c16_9_1" ...).
std::string PlotSwatchName(int colourIndex);

// Draws the picture with its top-left corner at (x, y), width x height
// pixels: copied when that is the picture's own size, stretched from the
// whole picture otherwise. With a tag colour every shape pixel takes that
// colour.
void DrawPlotPicture(VDC& dc, const PlotPicture& p, int x, int y, int width, int height,
                     const ColorRef* tagColour = nullptr);

// The colour a point label's colour tag asks for: the symbol tags ("[Rs]",
// "[Gs]" ...) or the text tags ("[Rf]", "[Gf]" ...); nullptr without one.
const ColorRef* SymbolTagColour(const char* label);
const ColorRef* TextTagColour(const char* label);

// The export's fill layer is drawn at screen size with pure black borders
// (frame, curves, lines) and stretched under the magnified picture; this
// takes the borders away inside the box [x0, x1) x [y0, y1) by two sweeps,
// rows then columns, carrying the colour read before each pixel along
// (white at the start, across rows and into the second sweep): a black pixel
// after a colour takes that colour, and the pixel before a colour after
// black takes the colour. Runs of one or two black pixels between colours
// vanish, longer runs lose a pixel at each end.
void RemoveFillBorders(VBitmap& layer, int x0, int y0, int x1, int y1);

// The plots' text face (Times New Roman) at a height in pixels, turned by an
// escapement in tenths of a degree.
VFontSpec PlotFont(int height, int escapement = 0, int weight = 400);
