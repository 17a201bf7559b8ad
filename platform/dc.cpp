#include "platform/dc.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/app.h"
#include "platform/internal.h"
#include "platform/resources.h"

namespace {

QRgb ToQRgb(ColorRef c) { return qRgb(RgbRed(c), RgbGreen(c), RgbBlue(c)); }
ColorRef FromQRgb(QRgb q) { return MakeRgb(qRed(q), qGreen(q), qBlue(q)); }

// 8 x 8 hatch patterns, one bit per pixel (bit 7 = leftmost).
const unsigned char kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

}  // namespace

// ---- Fonts -----------------------------------------------------------------------

bool VFontSpec::operator==(const VFontSpec& o) const {
  return height == o.height && width == o.width && escapement == o.escapement &&
         orientation == o.orientation && weight == o.weight && italic == o.italic &&
         underline == o.underline && strikeOut == o.strikeOut && pitchAndFamily == o.pitchAndFamily &&
         face == o.face;
}

std::string MappedFontFamily(const VFontSpec& font) {
  std::string f = Lower(font.face);
  if (f.find("times") != std::string::npos || f.find("serif") != std::string::npos) {
    if (f.find("sans") == std::string::npos) return "Liberation Serif";
  }
  if (f.find("fixedsys") != std::string::npos || f.find("courier") != std::string::npos ||
      f.find("terminal") != std::string::npos || f.find("mono") != std::string::npos ||
      f.find("console") != std::string::npos || (font.pitchAndFamily & 3) == 1)
    return "Liberation Mono";
  if (f.empty()) {
    int family = font.pitchAndFamily & 0xF0;
    if (family == 0x10) return "Liberation Serif";
    if (family == 0x30) return "Liberation Mono";
  }
  return "Liberation Sans";
}

namespace {

bool IsFixedsys(const VFontSpec& font) { return Lower(font.face).find("fixedsys") != std::string::npos; }

// "Helv" and "MS Sans Serif" are the dialog manager's sans-serif faces; at
// a given character height their letters are narrower than Arial's, and
// captions laid out for them overflow their boxes in Liberation Sans.
bool IsNarrowSans(const VFontSpec& font) {
  std::string f = Lower(font.face);
  return f == "helv" || f == "ms sans serif" || f == "ms shell dlg";
}

// The fixed-pitch system face has one size only, with an 8 x 15 pixel cell,
// whatever height is asked for: the Liberation Mono size whose advance is
// 8 pixels and whose cell fits 15.
// The letter spacing that makes up the difference between the size's own
// advance and 8 pixels, so that a column of n characters is 8 n wide.
struct FixedsysMetrics {
  int pixelSize = 13;
  double spacing = 0;
};
const FixedsysMetrics& Fixedsys() {
  static FixedsysMetrics m = [] {
    EnsureApplication();
    FixedsysMetrics best;
    for (int px = 8; px <= 24; ++px) {
      QFont f(QStringLiteral("Liberation Mono"));
      f.setPixelSize(px);
      f.setStyleStrategy(QFont::NoAntialias);
      f.setKerning(false);
      QFontMetricsF fm(f);
      double advance = fm.horizontalAdvance(QLatin1Char('M'));
      if (std::lround(advance) == kFixedsysAdvance && fm.ascent() + fm.descent() <= 15.0) {
        best.pixelSize = px;
        best.spacing = kFixedsysAdvance - advance;
      }
    }
    return best;
  }();
  return m;
}
int FixedsysPixelSize() { return Fixedsys().pixelSize; }

}  // namespace

int FontStretchPercent(const VFontSpec& font) { return IsNarrowSans(font) ? kNarrowSansStretch : 100; }

QFont LayerFont(const VFontSpec& font) {
  EnsureApplication();
  QFont f(QString::fromStdString(MappedFontFamily(font)));
  f.setPixelSize(FontPixelSize(font));
  int w = font.weight <= 0 ? 400 : std::min(1000, font.weight);
  f.setWeight(static_cast<QFont::Weight>(w));
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStrikeOut(font.strikeOut);
  f.setStretch(FontStretchPercent(font));
  if (IsFixedsys(font)) f.setLetterSpacing(QFont::AbsoluteSpacing, Fixedsys().spacing);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setKerning(false);
  return f;
}

QFont ControlFont(const VFontSpec& font) {
  QFont f = LayerFont(font);
  // The fixed-pitch system face stays a crisp bitmap-like face on its
  // 8-pixel grid; every other control text is smoothed as the desktop's
  // text is, with its letters' own spacing, so that small and bold captions
  // keep their word spaces and even letter gaps.
  if (!IsFixedsys(font)) {
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setKerning(true);
  }
  return f;
}

namespace {

// A painted font with what measuring it has found: a paint selects the same
// few fonts again and again (a label's face, then a value's) and measures
// the same texts (a cell's name, then the same name centred), and making a
// font resolves the face and laying a text out shapes it.
struct PaintFont {
  explicit PaintFont(const VFontSpec& request) : font(LayerFont(request)), metrics(font) {}
  const QFont font;
  const QFontMetrics metrics;
  int Width(const std::string& text) {
    auto it = widths.find(text);
    if (it != widths.end()) return it->second;
    if (widths.size() >= 4096) widths.clear();  // texts made up without end
    return widths[text] = metrics.horizontalAdvance(QStr(text));
  }

 private:
  std::unordered_map<std::string, int> widths;
};

// The painted font of a request, made once per process.
std::shared_ptr<PaintFont> CachedPaintFont(const VFontSpec& font) {
  // Kept until the process ends (never destroyed after the application).
  static auto* cache = new std::vector<std::pair<VFontSpec, std::shared_ptr<PaintFont>>>;
  for (const auto& [request, paintFont] : *cache)
    if (request == font) return paintFont;
  // Fonts made up without end (every size of a zoom) keep it small.
  if (cache->size() >= 256) cache->erase(cache->begin());
  cache->emplace_back(font, std::make_shared<PaintFont>(font));
  return cache->back().second;
}

}  // namespace

int FontPixelSize(const VFontSpec& font) {
  if (IsFixedsys(font)) return FixedsysPixelSize();
  if (font.height < 0) return -font.height;
  if (font.height == 0) return 11;
  // A positive height is the cell height (ascent + descent): scale the em
  // size so that the cell comes out at that height.
  EnsureApplication();
  QFont f(QString::fromStdString(MappedFontFamily(font)));
  f.setPixelSize(font.height);
  QFontMetrics fm(f);
  int cell = fm.ascent() + fm.descent();
  if (cell <= 0) return font.height;
  int px = static_cast<int>(std::lround(static_cast<double>(font.height) * font.height / cell));
  return std::max(1, px);
}

// ---- Bitmaps ---------------------------------------------------------------------

VBitmap::VBitmap() : image_(std::make_unique<QImage>()) {}

VBitmap::VBitmap(int width, int height, ColorRef fill)
    : image_(std::make_unique<QImage>(std::max(0, width), std::max(0, height), QImage::Format_RGB32)) {
  if (!image_->isNull()) image_->fill(ToQRgb(fill));
  ClearUpperVectorState();
}

VBitmap::VBitmap(const VBitmap& o) : image_(std::make_unique<QImage>(*o.image_)) {}

VBitmap& VBitmap::operator=(const VBitmap& o) {
  if (this != &o) *image_ = *o.image_;
  return *this;
}

VBitmap::~VBitmap() = default;

bool VBitmap::IsNull() const { return image_->isNull(); }
int VBitmap::Width() const { return image_->width(); }
int VBitmap::Height() const { return image_->height(); }

ColorRef VBitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return 0xFFFFFFFF;
  return FromQRgb(image_->pixel(x, y));
}

void VBitmap::SetPixel(int x, int y, ColorRef c) {
  if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
  image_->setPixel(x, y, ToQRgb(c));
}

static bool LoadPicture(const std::vector<unsigned char>* bytes, VBitmap* out) {
  const CleanVectorsOnReturn clean;
  if (!bytes || bytes->empty()) return false;
  QImage img;
  if (!img.loadFromData(bytes->data(), static_cast<int>(bytes->size()))) return false;
  if (out) {
    QImage rgb(img.size(), QImage::Format_RGB32);
    rgb.fill(qRgb(0xC0, 0xC0, 0xC0));  // transparent parts of icons on light grey
    QPainter p(&rgb);
    p.drawImage(0, 0, img);
    p.end();
    out->Image() = rgb;
  }
  return true;
}

bool VBitmap::LoadResource(const std::string& name, VBitmap* out) {
  return LoadPicture(FindBitmapResource(name), out);
}

bool VBitmap::LoadIconResource(const std::string& name, VBitmap* out) {
  return LoadPicture(FindIconResource(name), out);
}

bool VBitmap::SavePng(const std::string& path) const {
  return image_->save(QString::fromStdString(path), "PNG");
}

QImage& VBitmap::Image() { return *image_; }
const QImage& VBitmap::Image() const { return *image_; }

VDC::~VDC() = default;

// ---- Image drawing context ----------------------------------------------------

struct VImageDC::State {
  int penStyle = PS_SOLID;
  int penWidth = 1;
  ColorRef penColor = 0;
  enum { Null, Solid, Hatch, Pattern } brush = Solid;
  ColorRef brushColor = 0xFFFFFF;
  int hatch = 0;
  QImage pattern;
  VFontSpec font;
  // The Qt font of font, looked up on first use after each SelectFont: text
  // output and measuring ask for it again and again during one paint.
  std::shared_ptr<PaintFont> qfont;
  PaintFont& Font() {
    if (!qfont) qfont = CachedPaintFont(font);
    return *qfont;
  }
  ColorRef textColor = 0;
  ColorRef bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int align = 0;
  int x = 0, y = 0;
  // The painter kept open on the image from one drawing call to the next:
  // opening a painter costs more than drawing a line, a label or a small
  // disc. Calls that write pixels themselves go on beside it (the raster
  // painter draws at once, straight into the same pixels, and an image
  // copied while it is open gets pixels of its own). Each call sets
  // the pen, brush and font it needs and leaves no transform, clip or
  // composition mode behind. Only one context keeps one at a time, so a
  // painter opened on the same image elsewhere never finds it busy.
  std::unique_ptr<QPainter> keptPainter;
  std::shared_ptr<PaintFont> painterFont;  // the font set on keptPainter
  ~State();
};

namespace {
VImageDC::State* g_KeptPainterOwner = nullptr;

void EndKeptPainter(VImageDC::State& s) {
  s.keptPainter.reset();
  s.painterFont.reset();
  if (g_KeptPainterOwner == &s) g_KeptPainterOwner = nullptr;
}

// The kept painter of s on img, without a clip or a transform, aliased.
QPainter& KeptPainter(VImageDC::State& s, QImage& img) {
  if (!s.keptPainter) {
    if (g_KeptPainterOwner) EndKeptPainter(*g_KeptPainterOwner);
    s.keptPainter = std::make_unique<QPainter>(&img);
    s.keptPainter->setRenderHint(QPainter::Antialiasing, false);
    s.keptPainter->setRenderHint(QPainter::TextAntialiasing, false);
    s.keptPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    g_KeptPainterOwner = &s;
  }
  return *s.keptPainter;
}
}  // namespace

VImageDC::State::~State() { EndKeptPainter(*this); }

VImageDC::VImageDC(VBitmap& target) : target_(target), state_(std::make_unique<State>()) {
  state_->font.face = "Arial";
  state_->font.height = -11;
}

VImageDC::~VImageDC() = default;

VSize VImageDC::SurfaceSize() const { return {target_.Width(), target_.Height()}; }

void VImageDC::SelectPen(int style, int width, ColorRef color) {
  state_->penStyle = style;
  state_->penWidth = width < 1 ? 1 : width;
  state_->penColor = color;
}

void VImageDC::SelectSolidBrush(ColorRef color) {
  state_->brush = State::Solid;
  state_->brushColor = color;
}

void VImageDC::SelectNullBrush() { state_->brush = State::Null; }

void VImageDC::SelectHatchBrush(int hatchStyle, ColorRef color) {
  state_->brush = State::Hatch;
  state_->hatch = std::clamp(hatchStyle, 0, 5);
  state_->brushColor = color;
}

bool VImageDC::SelectPatternBrush(const std::string& bitmapName) {
  VBitmap b;
  if (!VBitmap::LoadResource(bitmapName, &b)) return false;
  SelectPatternBrush(b);
  return true;
}

void VImageDC::SelectPatternBrush(const VBitmap& pattern) {
  if (pattern.IsNull()) return;
  state_->brush = State::Pattern;
  state_->pattern = pattern.Image();
}

void VImageDC::SelectFont(const VFontSpec& font) {
  if (font == state_->font) return;  // keeps the Qt font already made
  state_->font = font;
  state_->qfont.reset();
}

ColorRef VImageDC::SetTextColor(ColorRef c) {
  std::swap(state_->textColor, c);
  return c;
}
ColorRef VImageDC::SetBkColor(ColorRef c) {
  std::swap(state_->bkColor, c);
  return c;
}
int VImageDC::SetBkMode(int mode) {
  std::swap(state_->bkMode, mode);
  return mode;
}
int VImageDC::SetTextAlign(int flags) {
  std::swap(state_->align, flags);
  return flags;
}

namespace {

inline void Put(QImage& img, int x, int y, QRgb c) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
  reinterpret_cast<QRgb*>(img.scanLine(y))[x] = c | 0xFF000000u;
}

inline QRgb Get(const QImage& img, int x, int y) {
  return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x] & 0x00FFFFFFu;
}

// Dash patterns of the styled 1-pixel pens: on/off run lengths.
bool PenDotOn(int style, int step) {
  switch (style) {
    case PS_DASH: return step % 24 < 18;
    case PS_DOT: return step % 6 < 3;
    case PS_DASHDOT: {
      int s = step % 24;
      return s < 9 || (s >= 15 && s < 18);
    }
    default: return true;
  }
}

}  // namespace

// The brush colour at a pixel; false when the brush leaves the pixel alone.
static bool BrushAt(const VImageDC::State& s, int x, int y, QRgb* out) {
  switch (s.brush) {
    case VImageDC::State::Null: return false;
    case VImageDC::State::Solid: *out = ToQRgb(s.brushColor); return true;
    case VImageDC::State::Hatch: {
      bool on = (kHatch[s.hatch][((y % 8) + 8) % 8] >> (7 - (((x % 8) + 8) % 8))) & 1;
      if (on) {
        *out = ToQRgb(s.brushColor);
        return true;
      }
      if (s.bkMode == OPAQUE) {
        *out = ToQRgb(s.bkColor);
        return true;
      }
      return false;
    }
    case VImageDC::State::Pattern: {
      int w = s.pattern.width(), h = s.pattern.height();
      if (w <= 0 || h <= 0) return false;
      *out = s.pattern.pixel(((x % w) + w) % w, ((y % h) + h) % h);
      return true;
    }
  }
  return false;
}

// The part of the box x0..x1-1, y0..y1-1 inside the image (empty when none).
static QRect BoxInImage(const QImage& img, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, img.width());
  y1 = std::min(y1, img.height());
  return x0 < x1 && y0 < y1 ? QRect(x0, y0, x1 - x0, y1 - y0) : QRect();
}

// Fills the box x0..x1-1, y0..y1-1 with the brush: a solid one in one
// painter fill, any other pixel by pixel.
static void FillBox(VImageDC::State& s, QImage& img, int x0, int y0, int x1, int y1) {
  const QRect box = BoxInImage(img, x0, y0, x1, y1);
  if (box.isEmpty() || s.brush == VImageDC::State::Null) return;
  if (s.brush == VImageDC::State::Solid) {
    KeptPainter(s, img).fillRect(box, QColor(ToQRgb(s.brushColor)));
    return;
  }
  QRgb c;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (BrushAt(s, x, y, &c)) Put(img, x, y, c);
}

// 1-pixel line from (x0, y0) to (x1, y1), the end point left out. step
// counts pixels for styled pens and carries over.
static void ThinLine(QImage& img, const VImageDC::State& s, int x0, int y0, int x1, int y1, int* step) {
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx - dy;
  int x = x0, y = y0;
  QRgb pen = ToQRgb(s.penColor), bk = ToQRgb(s.bkColor);
  while (x != x1 || y != y1) {
    if (PenDotOn(s.penStyle, (*step)++))
      Put(img, x, y, pen);
    else if (s.bkMode == OPAQUE)
      Put(img, x, y, bk);
    int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// Fills a shape pixel by pixel through a patterned brush: draw(painter, ink)
// paints the shape in white on a black mask that covers only bound (clipped
// to the image).
template <class Draw>
static void FillThroughMask(QImage& img, const VImageDC::State& s, const QRect& shapeBound, Draw draw) {
  QRect bound = shapeBound.intersected(img.rect());
  if (bound.isEmpty()) return;
  QImage mask(bound.size(), QImage::Format_RGB32);
  mask.fill(Qt::black);
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.translate(-bound.left(), -bound.top());
  p.setBrush(Qt::white);
  draw(p, QColor(Qt::white));
  p.end();
  QRgb c;
  for (int y = bound.top(); y <= bound.bottom(); ++y)
    for (int x = bound.left(); x <= bound.right(); ++x)
      if ((mask.pixel(x - bound.left(), y - bound.top()) & 0xFFFFFF) && BrushAt(s, x, y, &c))
        Put(img, x, y, c);
}

// The same shape with a solid brush, painted in the brush colour straight
// into the image through p (open on it): the pixels the mask would pass,
// without a mask. The painter leaves without a clip or a brush.
template <class Draw>
static void FillSolid(QPainter& p, const QImage& img, const VImageDC::State& s, const QRect& shapeBound,
                      Draw draw) {
  QRect bound = shapeBound.intersected(img.rect());
  if (bound.isEmpty()) return;
  const QColor ink(ToQRgb(s.brushColor));
  p.setClipRect(bound);
  p.setBrush(ink);
  draw(p, ink);
  p.setClipping(false);
  p.setBrush(Qt::NoBrush);
}

static QPen WidePen(const VImageDC::State& s) {
  QPen p(QCol(s.penColor));
  p.setWidth(s.penWidth);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  return p;
}

void VImageDC::MoveTo(int x, int y) {
  state_->x = x;
  state_->y = y;
}

void VImageDC::LineTo(int x, int y) {
  const CleanVectorsOnReturn clean;
  QImage& img = target_.Image();
  if (state_->penStyle != PS_NULL && !img.isNull()) {
    if (state_->penWidth <= 1) {
      int step = 0;
      ThinLine(img, *state_, state_->x, state_->y, x, y, &step);
    } else {
      QPainter& p = KeptPainter(*state_, img);
      p.setPen(WidePen(*state_));
      p.drawLine(state_->x, state_->y, x, y);
    }
  }
  state_->x = x;
  state_->y = y;
}

void VImageDC::Polyline(const VPoint* pts, int count) {
  const CleanVectorsOnReturn clean;
  QImage& img = target_.Image();
  if (count < 2 || state_->penStyle == PS_NULL || img.isNull()) return;
  if (state_->penWidth > 1) {
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
    QPainter& p = KeptPainter(*state_, img);
    p.setPen(WidePen(*state_));
    p.drawPolyline(poly);
  } else {
    int step = 0;
    for (int i = 1; i < count; ++i)
      ThinLine(img, *state_, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, &step);
  }
}

void VImageDC::Polygon(const VPoint* pts, int count) {
  const CleanVectorsOnReturn clean;
  QImage& img = target_.Image();
  if (count < 2 || img.isNull()) return;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
  // Filled by the even-odd rule.
  auto shape = [&](QPainter& p, const QColor&) {
    p.setPen(Qt::NoPen);
    p.drawPolygon(poly, Qt::OddEvenFill);
  };
  if (state_->brush == State::Solid) {
    FillSolid(KeptPainter(*state_, img), img, *state_, poly.boundingRect(), shape);
  } else if (state_->brush != State::Null) {
    FillThroughMask(img, *state_, poly.boundingRect(), shape);
  }
  if (state_->penStyle == PS_NULL) return;
  if (state_->penWidth > 1) {
    QPainter& p = KeptPainter(*state_, img);
    p.setPen(WidePen(*state_));
    p.drawPolygon(poly);
  } else {
    int step = 0;
    for (int i = 0; i < count; ++i) {
      const VPoint& a = pts[i];
      const VPoint& b = pts[(i + 1) % count];
      ThinLine(img, *state_, a.x, a.y, b.x, b.y, &step);
    }
  }
}

void VImageDC::Rectangle(int left, int top, int right, int bottom) {
  const CleanVectorsOnReturn clean;
  QImage& img = target_.Image();
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  bool pen = state_->penStyle != PS_NULL;
  int inset = pen ? 1 : 0;
  FillBox(*state_, img, left + inset, top + inset, right - inset, bottom - inset);
  if (!pen || right - left < 1 || bottom - top < 1 || img.isNull()) return;
  if (state_->penWidth > 1) {
    QPainter& p = KeptPainter(*state_, img);
    QPen qp = WidePen(*state_);
    qp.setJoinStyle(Qt::MiterJoin);
    p.setPen(qp);
    p.drawRect(QRectF(left, top, right - left - 1, bottom - top - 1));
    return;
  }
  int step = 0;
  ThinLine(img, *state_, left, top, right - 1, top, &step);
  ThinLine(img, *state_, right - 1, top, right - 1, bottom - 1, &step);
  ThinLine(img, *state_, right - 1, bottom - 1, left, bottom - 1, &step);
  ThinLine(img, *state_, left, bottom - 1, left, top, &step);
}

void VImageDC::Ellipse(int left, int top, int right, int bottom) {
  const CleanVectorsOnReturn clean;
  QImage& img = target_.Image();
  if (right - left < 1 || bottom - top < 1) return;
  QRectF r(left, top, right - left - 1, bottom - top - 1);
  const QRect bound(left, top, right - left, bottom - top);
  // The fill covers the outline's pixels too.
  auto shape = [&](QPainter& p, const QColor& ink) {
    p.setPen(QPen(ink, 1));
    p.drawEllipse(r);
  };
  const bool solid = state_->brush == State::Solid;
  if (!solid && state_->brush != State::Null) FillThroughMask(img, *state_, bound, shape);
  if (!solid && state_->penStyle == PS_NULL) return;
  // Off the image only a wide outline can still reach into it.
  if (!bound.intersects(img.rect()) && state_->penWidth <= 1) return;
  QPainter& p = KeptPainter(*state_, img);
  QPen qp(QCol(state_->penColor));
  qp.setWidth(state_->penWidth <= 1 ? 0 : state_->penWidth);
  if (solid && state_->penStyle != PS_NULL && state_->penWidth <= 1 && bound.width() >= 4 &&
      bound.height() >= 4) {
    // A 1-pixel outline covers the fill's own 1-pixel edge exactly, so one
    // ellipse with pen and brush gives the same pixels as the two (not so
    // for the slimmest ones).
    p.setPen(qp);
    p.setBrush(QColor(ToQRgb(state_->brushColor)));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    return;
  }
  if (solid) FillSolid(p, img, *state_, bound, shape);
  if (state_->penStyle == PS_NULL) return;
  p.setPen(qp);
  p.drawEllipse(r);
}

void VImageDC::FillSolidRect(const VRect& r, ColorRef color) {
  const CleanVectorsOnReturn clean;
  QImage& img = target_.Image();
  const QRect box = BoxInImage(img, r.left, r.top, r.right, r.bottom);
  if (!box.isEmpty()) KeptPainter(*state_, img).fillRect(box, QColor(ToQRgb(color)));
}

void VImageDC::FillRect(const VRect& r) {
  const CleanVectorsOnReturn clean;
  FillBox(*state_, target_.Image(), r.left, r.top, r.right, r.bottom);
}

ColorRef VImageDC::SetPixel(int x, int y, ColorRef color) {
  QImage& img = target_.Image();
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0xFFFFFFFF;
  Put(img, x, y, ToQRgb(color));
  return color & 0xFFFFFF;
}

ColorRef VImageDC::GetPixel(int x, int y) const { return target_.GetPixel(x, y); }

bool VImageDC::FloodFill(int x, int y, ColorRef border) {
  QImage& img = target_.Image();
  int w = img.width(), h = img.height();
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  QRgb b = ToQRgb(border) & 0x00FFFFFFu;
  if (Get(img, x, y) == b) return false;
  if (state_->brush == State::Null) return false;
  // Scan-line fill over a visited mask, so a brush that leaves some pixels
  // as they are (or paints the border colour) cannot loop.
  std::vector<unsigned char> seen(static_cast<size_t>(w) * h, 0);
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  int top = y, bottom = y, left = x, right = x;  // the box of the visited runs
  // The pixels read straight from the rows (the image is 32-bit RGB).
  const uchar* bits = img.constBits();
  const qsizetype stride = img.bytesPerLine();
  auto open = [&](int px, int py) {
    return !seen[static_cast<size_t>(py) * w + px] &&
           (reinterpret_cast<const QRgb*>(bits + py * stride)[px] & 0x00FFFFFFu) != b;
  };
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && open(l - 1, sy)) --l;
    while (r < w - 1 && open(r + 1, sy)) ++r;
    for (int i = l; i <= r; ++i) seen[static_cast<size_t>(sy) * w + i] = 1;
    top = std::min(top, sy);
    bottom = std::max(bottom, sy);
    left = std::min(left, l);
    right = std::max(right, r);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        if (open(i, ny)) {
          if (!inRun) stack.emplace_back(i, ny);
          inRun = true;
        } else {
          inRun = false;
        }
      }
    }
  }
  // Paint every visited pixel through the brush; only the box of the
  // visited runs holds any, so a small region costs a small repaint.
  QRgb c;
  for (int py = top; py <= bottom; ++py) {
    const unsigned char* row = &seen[static_cast<size_t>(py) * w];
    for (int px = left; px <= right; ++px)
      if (row[px] && BrushAt(*state_, px, py, &c)) Put(img, px, py, c);
  }
  return true;
}

void VImageDC::DrawFocusRect(const VRect& r) {
  QImage& img = target_.Image();
  if (r.IsEmpty()) return;
  auto flip = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    if (((x + y) & 1) != 0) return;
    QRgb v = Get(img, x, y);
    Put(img, x, y, v ^ 0x00FFFFFFu);
  };
  for (int x = r.left; x < r.right; ++x) {
    flip(x, r.top);
    if (r.bottom - 1 != r.top) flip(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    flip(r.left, y);
    if (r.right - 1 != r.left) flip(r.right - 1, y);
  }
}

void VImageDC::TextOut(int x, int y, const std::string& text) {
  const CleanVectorsOnReturn clean;
  QImage& img = target_.Image();
  if (img.isNull() || text.empty()) return;
  PaintFont& f = state_->Font();
  const QFontMetrics& fm = f.metrics;
  QString s = QStr(text);
  int height = fm.ascent() + fm.descent();
  int dx = 0, dy = 0;
  int h = state_->align & (TA_CENTER);
  // Only an alignment or an opaque cell needs the width.
  const bool opaque = state_->bkMode == OPAQUE;
  const int width = h == TA_CENTER || h == TA_RIGHT || opaque ? f.Width(text) : 0;
  if (h == TA_CENTER)
    dx = -width / 2;
  else if (h == TA_RIGHT)
    dx = -width;
  int v = state_->align & TA_BASELINE;
  if (v == TA_BASELINE)
    dy = -fm.ascent();
  else if (v == TA_BOTTOM)
    dy = -height;
  QPainter& p = KeptPainter(*state_, img);
  p.translate(x, y);
  if (state_->font.escapement != 0) p.rotate(-state_->font.escapement / 10.0);
  if (opaque) p.fillRect(QRect(dx, dy, width, height), QCol(state_->bkColor));
  if (state_->painterFont != state_->qfont) {
    p.setFont(f.font);
    state_->painterFont = state_->qfont;
  }
  p.setPen(QCol(state_->textColor));
  p.drawText(dx, dy + fm.ascent(), s);
  p.resetTransform();
}

VSize VImageDC::GetTextExtent(const std::string& text) {
  PaintFont& f = state_->Font();
  return {f.Width(text), f.metrics.ascent() + f.metrics.descent()};
}

int VImageDC::GetTextHeight() {
  const QFontMetrics& fm = state_->Font().metrics;
  return fm.ascent() + fm.descent();
}

int VImageDC::GetTextAscent() { return state_->Font().metrics.ascent(); }

QPainter::CompositionMode CompositionModeFor(uint32_t rop) {
  switch (rop) {
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_Source;
  }
}

void VImageDC::BitBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy, uint32_t rop) {
  StretchBlt(x, y, width, height, src, sx, sy, width, height, rop);
}

void VImageDC::StretchBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy, int sw,
                          int sh, uint32_t rop) {
  const CleanVectorsOnReturn clean;
  QImage& img = target_.Image();
  if (img.isNull() || src.IsNull() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return;
  QPainter& p = KeptPainter(*state_, img);
  p.setCompositionMode(CompositionModeFor(rop));
  p.drawImage(QRect(x, y, width, height), src.Image(), QRect(sx, sy, sw, sh));
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---- Recording drawing context -------------------------------------------------

std::string DrawCall::ToString() const {
  std::ostringstream o;
  o << op << "(";
  for (size_t i = 0; i < args.size(); ++i) o << (i ? "," : "") << args[i];
  if (!text.empty()) o << (args.empty() ? "" : ",") << "\"" << text << "\"";
  o << ")";
  return o.str();
}

VRecordingDC::VRecordingDC(VDC* forwardTo, VSize size) : forward_(forwardTo), size_(size), measure_(1, 1) {
  measureDc_ = std::make_unique<VImageDC>(measure_);
}

VRecordingDC::~VRecordingDC() = default;

std::vector<DrawCall> VRecordingDC::CallsNamed(const std::string& op) const {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

void VRecordingDC::Add(const char* op, std::vector<long long> args, std::string text) {
  calls_.push_back(DrawCall{op, std::move(args), std::move(text)});
}

VSize VRecordingDC::SurfaceSize() const { return forward_ ? forward_->SurfaceSize() : size_; }

void VRecordingDC::SelectPen(int style, int width, ColorRef color) {
  Add("SelectPen", {style, width, color});
  if (forward_) forward_->SelectPen(style, width, color);
}
void VRecordingDC::SelectSolidBrush(ColorRef color) {
  Add("SelectSolidBrush", {color});
  if (forward_) forward_->SelectSolidBrush(color);
}
void VRecordingDC::SelectNullBrush() {
  Add("SelectNullBrush", {});
  if (forward_) forward_->SelectNullBrush();
}
void VRecordingDC::SelectHatchBrush(int hatchStyle, ColorRef color) {
  Add("SelectHatchBrush", {hatchStyle, color});
  if (forward_) forward_->SelectHatchBrush(hatchStyle, color);
}
bool VRecordingDC::SelectPatternBrush(const std::string& bitmapName) {
  Add("SelectPatternBrush", {}, bitmapName);
  if (forward_) return forward_->SelectPatternBrush(bitmapName);
  return FindBitmapResource(bitmapName) != nullptr;
}
void VRecordingDC::SelectPatternBrush(const VBitmap& pattern) {
  Add("SelectPatternBrush", {pattern.Width(), pattern.Height()});
  if (forward_) forward_->SelectPatternBrush(pattern);
}
void VRecordingDC::SelectFont(const VFontSpec& font) {
  Add("SelectFont",
      {font.height, font.weight, font.escapement, font.italic, font.underline, font.pitchAndFamily},
      font.face);
  measureDc_->SelectFont(font);
  if (forward_) forward_->SelectFont(font);
}
ColorRef VRecordingDC::SetTextColor(ColorRef c) {
  Add("SetTextColor", {c});
  return forward_ ? forward_->SetTextColor(c) : 0;
}
ColorRef VRecordingDC::SetBkColor(ColorRef c) {
  Add("SetBkColor", {c});
  return forward_ ? forward_->SetBkColor(c) : 0xFFFFFF;
}
int VRecordingDC::SetBkMode(int mode) {
  Add("SetBkMode", {mode});
  return forward_ ? forward_->SetBkMode(mode) : OPAQUE;
}
int VRecordingDC::SetTextAlign(int flags) {
  Add("SetTextAlign", {flags});
  measureDc_->SetTextAlign(flags);
  return forward_ ? forward_->SetTextAlign(flags) : 0;
}
void VRecordingDC::MoveTo(int x, int y) {
  Add("MoveTo", {x, y});
  if (forward_) forward_->MoveTo(x, y);
}
void VRecordingDC::LineTo(int x, int y) {
  Add("LineTo", {x, y});
  if (forward_) forward_->LineTo(x, y);
}
// x0, y0, x1, y1, ... of a point list, as a recorded call's arguments.
static std::vector<long long> PointArgs(const VPoint* pts, int count) {
  std::vector<long long> a;
  for (int i = 0; i < count; ++i) {
    a.push_back(pts[i].x);
    a.push_back(pts[i].y);
  }
  return a;
}

void VRecordingDC::Polyline(const VPoint* pts, int count) {
  Add("Polyline", PointArgs(pts, count));
  if (forward_) forward_->Polyline(pts, count);
}
void VRecordingDC::Polygon(const VPoint* pts, int count) {
  Add("Polygon", PointArgs(pts, count));
  if (forward_) forward_->Polygon(pts, count);
}
void VRecordingDC::Rectangle(int left, int top, int right, int bottom) {
  Add("Rectangle", {left, top, right, bottom});
  if (forward_) forward_->Rectangle(left, top, right, bottom);
}
void VRecordingDC::Ellipse(int left, int top, int right, int bottom) {
  Add("Ellipse", {left, top, right, bottom});
  if (forward_) forward_->Ellipse(left, top, right, bottom);
}
void VRecordingDC::FillSolidRect(const VRect& r, ColorRef color) {
  Add("FillSolidRect", {r.left, r.top, r.right, r.bottom, color});
  if (forward_) forward_->FillSolidRect(r, color);
}
void VRecordingDC::FillRect(const VRect& r) {
  Add("FillRect", {r.left, r.top, r.right, r.bottom});
  if (forward_) forward_->FillRect(r);
}
ColorRef VRecordingDC::SetPixel(int x, int y, ColorRef color) {
  Add("SetPixel", {x, y, color});
  return forward_ ? forward_->SetPixel(x, y, color) : color;
}
ColorRef VRecordingDC::GetPixel(int x, int y) const {
  return forward_ ? forward_->GetPixel(x, y) : 0xFFFFFFFF;
}
bool VRecordingDC::FloodFill(int x, int y, ColorRef border) {
  Add("FloodFill", {x, y, border});
  return forward_ ? forward_->FloodFill(x, y, border) : true;
}
void VRecordingDC::DrawFocusRect(const VRect& r) {
  Add("DrawFocusRect", {r.left, r.top, r.right, r.bottom});
  if (forward_) forward_->DrawFocusRect(r);
}
void VRecordingDC::TextOut(int x, int y, const std::string& text) {
  Add("TextOut", {x, y}, text);
  if (forward_) forward_->TextOut(x, y, text);
}
VSize VRecordingDC::GetTextExtent(const std::string& text) {
  return forward_ ? forward_->GetTextExtent(text) : measureDc_->GetTextExtent(text);
}
int VRecordingDC::GetTextHeight() {
  return forward_ ? forward_->GetTextHeight() : measureDc_->GetTextHeight();
}
int VRecordingDC::GetTextAscent() {
  return forward_ ? forward_->GetTextAscent() : measureDc_->GetTextAscent();
}
void VRecordingDC::BitBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy,
                          uint32_t rop) {
  Add("BitBlt", {x, y, width, height, sx, sy, rop});
  if (forward_) forward_->BitBlt(x, y, width, height, src, sx, sy, rop);
}
void VRecordingDC::StretchBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy, int sw,
                              int sh, uint32_t rop) {
  Add("StretchBlt", {x, y, width, height, sx, sy, sw, sh, rop});
  if (forward_) forward_->StretchBlt(x, y, width, height, src, sx, sy, sw, sh, rop);
}
