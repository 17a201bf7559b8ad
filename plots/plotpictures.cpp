/*
 * Loads the symbol and swatch pictures, builds a mask from their white pixels and draws them
 * transparently with three raster-operation blits, recoloured by a label's colour tag when one is
 * given. FindPlotPicture keeps each loaded picture and its mask in a process-wide map, and
 * DrawPlotPicture draws from that pair. The name builders produce the resource names the cache is
 * asked for. RemoveFillBorders and PlotFont are separate helpers for the export's fill layer and
 * its text.
 */
#include "plots/plotpictures.h"

#include <cstring>
#include <iterator>
#include <map>

namespace {

// Only this exact value counts as transparent, so a near-white pixel is still drawn.
constexpr ColorRef kWhite = 0xFFFFFF;

PlotPicture Masked(const VBitmap& picture) {
  // The mask starts all black, so every pixel is drawn, and turns white only where the picture
  // pixel equals kWhite.
  PlotPicture p{picture, VBitmap(picture.Width(), picture.Height(), 0x000000)};
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.GetPixel(x, y) == kWhite) p.mask.SetPixel(x, y, kWhite);
  return p;
}

struct TagColour {
  const char* tag;
  ColorRef colour;
};

// The first entry in table order whose tag occurs anywhere in the label wins: a label holding both
// "[Gs]" and "[Rs]" gets red, because "[Rs]" comes first. The returned pointer points into a
// static table, so it stays valid after the call.
const ColorRef* FindTagColour(const char* label, const TagColour* begin, const TagColour* end) {
  for (const TagColour* t = begin; t != end; ++t)
    if (std::strstr(label, t->tag)) return &t->colour;
  return nullptr;
}

}  // namespace

const ColorRef* SymbolTagColour(const char* label) {
  static const TagColour kColours[] = {{"[Rs]", MakeRgb(255, 0, 0)},   {"[Gs]", MakeRgb(0, 255, 0)},
                                       {"[Bs]", MakeRgb(0, 0, 255)},   {"[Ws]", MakeRgb(255, 255, 255)},
                                       {"[BS]", MakeRgb(1, 0, 0)},     {"[Fs]", MakeRgb(255, 0, 255)},
                                       {"[Ys]", MakeRgb(255, 255, 0)}, {"[Cs]", MakeRgb(0, 255, 255)}};
  return FindTagColour(label, std::begin(kColours), std::end(kColours));
}

const ColorRef* TextTagColour(const char* label) {
  static const TagColour kColours[] = {{"[Rf]", MakeRgb(255, 0, 0)},   {"[Gf]", MakeRgb(0, 255, 0)},
                                       {"[Bf]", MakeRgb(0, 0, 255)},   {"[Wf]", MakeRgb(255, 255, 255)},
                                       {"[Ff]", MakeRgb(255, 0, 255)}, {"[Yf]", MakeRgb(255, 255, 0)},
                                       {"[Cf]", MakeRgb(0, 255, 255)}};
  return FindTagColour(label, std::begin(kColours), std::end(kColours));
}

const PlotPicture* FindPlotPicture(const std::string& name) {
  // Every lookup of a paint asks again; the pictures never change while the
  // program runs, so each is loaded and masked once.
  static std::map<std::string, PlotPicture> loaded;
  auto it = loaded.find(name);
  // A failed load is not stored, so a missing name is tried again on every call.
  if (it == loaded.end()) {
    VBitmap b;
    if (!VBitmap::LoadResource(name, &b)) return nullptr;
    // Map nodes do not move when others are inserted, so pointers returned earlier stay valid.
    it = loaded.emplace(name, Masked(b)).first;
  }
  return &it->second;
}

std::string PlotSymbolName(int shape, int pixels) {
  // Shape 2 at 14 pixels gives "bc_co14".
  return std::string("b") + static_cast<char>('a' + shape) + "_co" + std::to_string(pixels);
}

std::string PlotSwatchName(int colourIndex) { return "c16_9_" + std::to_string(colourIndex + 1); }

void DrawPlotPicture(VDC& dc, const PlotPicture& p, int x, int y, int width, int height,
                     const ColorRef* tagColour) {
  if (width <= 0 || height <= 0 || p.picture.IsNull()) return;
  // A tag paints the whole picture, white included: the inverting blits
  // below cancel it outside the mask, so only the shape shows the tag.
  VBitmap painted = p.picture;
  if (tagColour) painted = VBitmap(p.picture.Width(), p.picture.Height(), *tagColour);
  const int w = p.picture.Width(), h = p.picture.Height();
  // Stretching always reads the whole picture, so a size other than the picture's own scales it
  // and never crops it.
  const bool copy = width == w && height == h;
  // Per pixel the destination D becomes D ^ P, then & M, then ^ P. Under a white mask every bit
  // survives the AND, the two inversions cancel and D stays. Under a black mask the AND zeroes the
  // pixel and the last inversion leaves P: with D 0x123456 and P 0xFF, ((0x123456 ^ 0xFF) & 0) ^
  // 0xFF = 0xFF.
  for (const auto& [source, rop] :
       {std::pair<const VBitmap*, uint32_t>{&painted, SRCINVERT}, {&p.mask, SRCAND}, {&painted, SRCINVERT}}) {
    if (copy)
      dc.BitBlt(x, y, width, height, *source, 0, 0, rop);
    else
      dc.StretchBlt(x, y, width, height, *source, 0, 0, w, h, rop);
  }
}

void RemoveFillBorders(VBitmap& layer, int x0, int y0, int x1, int y1) {
  constexpr ColorRef kBorder = 0x000000;
  ColorRef previous = 0xFFFFFF;
  // previous holds the colour read, not the one written, so a recoloured pixel does not pass its
  // new colour on. In a row R K K K G (K black), the first K becomes R, the last K becomes G and
  // the middle one stays black.
  auto visit = [&](int x, int y, int bx, int by) {
    ColorRef c = layer.GetPixel(x, y);
    if (c == kBorder && previous != kBorder)
      layer.SetPixel(x, y, previous);
    else if (previous == kBorder && c != kBorder)
      layer.SetPixel(bx, by, c);
    previous = c;
  };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) visit(x, y, x - 1, y);
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y) visit(x, y, x, y - 1);
}

VFontSpec PlotFont(int height, int escapement, int weight) {
  VFontSpec font;
  font.height = height;
  font.escapement = escapement;
  font.orientation = 0;
  font.weight = weight;
  font.face = "Times New Roman";
  return font;
}
