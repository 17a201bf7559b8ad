// Drawing: bitmaps, the drawing context with Windows drawing semantics, and a
// recording drawing context for tests.
//
// Semantics the tools' coordinates assume:
//   - text is placed by the top-left corner of its cell (TA_LEFT|TA_TOP, the
//     default); escapement rotates it in tenths of a degree counter-clockwise
//     about that corner;
//   - a 1-pixel pen draws exactly the given pixels; LineTo leaves out its end
//     point; wide pens have round ends and joins;
//   - Rectangle and Ellipse outline with the current pen and fill with the
//     current brush, inside left..right-1, top..bottom-1;
//   - FloodFill is 4-connected and stops at the given border colour;
//   - pattern brushes are aligned to the surface's (0,0);
//   - DrawFocusRect is a dotted inverting overlay: drawing it twice removes it.
// Antialiasing is off everywhere. Fonts: "Arial", "Helv" and "MS Sans Serif"
// are Liberation Sans, "Times New Roman" Liberation Serif, "Fixedsys",
// "Courier", "Courier New", "Terminal" and any fixed-pitch request Liberation
// Mono. A negative height is the character height in pixels, a positive one
// the cell height.
//
// Typical paint handler:
//   void Cwm_XDlg::OnPaint(VDC& dc, const VRect&) {
//     VBitmap off(300, 200);            // off-screen image
//     VImageDC mem(off);
//     mem.FillSolidRect({0, 0, 300, 200}, 0xFFFFFF);
//     mem.SelectPen(PS_SOLID, 1, 0x000000);
//     mem.MoveTo(10, 10); mem.LineTo(100, 10);
//     dc.BitBlt(20, 20, 300, 200, off, 0, 0, SRCCOPY);
//   }
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class QImage;

// An off-screen 32-bit RGB image. Copies share the pixels until one is
// written (cheap to pass by value).
class VBitmap {
 public:
  VBitmap();
  VBitmap(int width, int height, ColorRef fill = 0xFFFFFF);
  VBitmap(const VBitmap&);
  VBitmap& operator=(const VBitmap&);
  ~VBitmap();
  bool IsNull() const;
  int Width() const;
  int Height() const;
  ColorRef GetPixel(int x, int y) const;  // 0xFFFFFFFF outside
  void SetPixel(int x, int y, ColorRef c);
  // Loads a picture resource (resources/bitmaps); false when missing or
  // unreadable. Reporting is the caller's business.
  static bool LoadResource(const std::string& name, VBitmap* out);
  static bool LoadIconResource(const std::string& name, VBitmap* out);
  // PNG encoding, for tests and export.
  bool SavePng(const std::string& path) const;
  QImage& Image();              // layer use only
  const QImage& Image() const;  // layer use only

 private:
  std::unique_ptr<QImage> image_;
};

enum : int {  // hatch styles
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,
  HS_BDIAGONAL = 3,
  HS_CROSS = 4,
  HS_DIAGCROSS = 5,
};

// A font request, as the system's font creation takes it.
struct VFontSpec {
  int height = -11;  // <0 character height, >0 cell height, 0 default
  int width = 0;
  int escapement = 0;  // tenths of a degree, counter-clockwise
  int orientation = 0;
  int weight = 400;  // 400 normal, 700 bold, 0 default
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int pitchAndFamily = 0;  // low two bits: 1 fixed, 2 variable
  std::string face = "Arial";
  bool operator==(const VFontSpec& o) const;
};

// The abstract drawing context every paint handler receives.
class VDC {
 public:
  virtual ~VDC();

  // Size of the surface (pixels).
  virtual VSize SurfaceSize() const = 0;

  // Pens, brushes, fonts, colours. A new selection replaces the old one.
  virtual void SelectPen(int style, int width, ColorRef color) = 0;
  virtual void SelectSolidBrush(ColorRef color) = 0;
  virtual void SelectNullBrush() = 0;
  virtual void SelectHatchBrush(int hatchStyle, ColorRef color) = 0;
  // Pattern brush from a picture resource; false (brush unchanged) when the
  // picture is missing.
  virtual bool SelectPatternBrush(const std::string& bitmapName) = 0;
  virtual void SelectPatternBrush(const VBitmap& pattern) = 0;
  virtual void SelectFont(const VFontSpec& font) = 0;
  virtual ColorRef SetTextColor(ColorRef c) = 0;  // return the previous value
  virtual ColorRef SetBkColor(ColorRef c) = 0;
  virtual int SetBkMode(int mode) = 0;      // TRANSPARENT or OPAQUE
  virtual int SetTextAlign(int flags) = 0;  // TA_* flags

  // Lines and shapes.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;  // end point not drawn
  virtual void Polyline(const VPoint* pts, int count) = 0;
  virtual void Polygon(const VPoint* pts, int count) = 0;  // outline and fill
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  virtual void FillSolidRect(const VRect& r, ColorRef color) = 0;
  virtual void FillRect(const VRect& r) = 0;  // with the current brush
  virtual ColorRef SetPixel(int x, int y, ColorRef color) = 0;
  virtual ColorRef GetPixel(int x, int y) const = 0;  // 0xFFFFFFFF outside
  // 4-connected fill with the current brush from (x, y) up to pixels of the
  // border colour; false when (x, y) is outside or has the border colour.
  virtual bool FloodFill(int x, int y, ColorRef border) = 0;
  virtual void DrawFocusRect(const VRect& r) = 0;

  // Text, by the top-left corner of its cell (see SetTextAlign).
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual VSize GetTextExtent(const std::string& text) = 0;
  // Ascent + descent and the ascent of the current font.
  virtual int GetTextHeight() = 0;
  virtual int GetTextAscent() = 0;

  // Block transfers from a bitmap.
  virtual void BitBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy,
                      uint32_t rop = SRCCOPY) = 0;
  virtual void StretchBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy, int sw,
                          int sh, uint32_t rop = SRCCOPY) = 0;
};

// Draws into a bitmap (which must outlive the context).
class VImageDC : public VDC {
 public:
  explicit VImageDC(VBitmap& target);
  ~VImageDC() override;

  VSize SurfaceSize() const override;
  void SelectPen(int style, int width, ColorRef color) override;
  void SelectSolidBrush(ColorRef color) override;
  void SelectNullBrush() override;
  void SelectHatchBrush(int hatchStyle, ColorRef color) override;
  bool SelectPatternBrush(const std::string& bitmapName) override;
  void SelectPatternBrush(const VBitmap& pattern) override;
  void SelectFont(const VFontSpec& font) override;
  ColorRef SetTextColor(ColorRef c) override;
  ColorRef SetBkColor(ColorRef c) override;
  int SetBkMode(int mode) override;
  int SetTextAlign(int flags) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const VPoint* pts, int count) override;
  void Polygon(const VPoint* pts, int count) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void FillSolidRect(const VRect& r, ColorRef color) override;
  void FillRect(const VRect& r) override;
  ColorRef SetPixel(int x, int y, ColorRef color) override;
  ColorRef GetPixel(int x, int y) const override;
  bool FloodFill(int x, int y, ColorRef border) override;
  void DrawFocusRect(const VRect& r) override;
  void TextOut(int x, int y, const std::string& text) override;
  VSize GetTextExtent(const std::string& text) override;
  int GetTextHeight() override;
  int GetTextAscent() override;
  void BitBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy,
              uint32_t rop = SRCCOPY) override;
  void StretchBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy, int sw, int sh,
                  uint32_t rop = SRCCOPY) override;

  struct State;

 private:
  VBitmap& target_;
  std::unique_ptr<State> state_;
};

// One recorded call: the operation's name, its integer arguments in the
// order of the call, and its text (TextOut, fonts, pattern names).
struct DrawCall {
  std::string op;
  std::vector<long long> args;
  std::string text;
  std::string ToString() const;  // "LineTo(10,20)", "TextOut(5,7,\"abc\")"
};

// Lists every call it receives; with a target it also forwards each call, so
// that a test can check coordinates and pixels of one paint. Without a
// target, GetPixel answers 0xFFFFFFFF, FloodFill true, and text is measured
// with the real font.
class VRecordingDC : public VDC {
 public:
  explicit VRecordingDC(VDC* forwardTo = nullptr, VSize size = {1000, 1000});
  ~VRecordingDC() override;
  const std::vector<DrawCall>& Calls() const { return calls_; }
  std::vector<DrawCall> CallsNamed(const std::string& op) const;
  void Clear() { calls_.clear(); }

  VSize SurfaceSize() const override;
  void SelectPen(int style, int width, ColorRef color) override;
  void SelectSolidBrush(ColorRef color) override;
  void SelectNullBrush() override;
  void SelectHatchBrush(int hatchStyle, ColorRef color) override;
  bool SelectPatternBrush(const std::string& bitmapName) override;
  void SelectPatternBrush(const VBitmap& pattern) override;
  void SelectFont(const VFontSpec& font) override;
  ColorRef SetTextColor(ColorRef c) override;
  ColorRef SetBkColor(ColorRef c) override;
  int SetBkMode(int mode) override;
  int SetTextAlign(int flags) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const VPoint* pts, int count) override;
  void Polygon(const VPoint* pts, int count) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void FillSolidRect(const VRect& r, ColorRef color) override;
  void FillRect(const VRect& r) override;
  ColorRef SetPixel(int x, int y, ColorRef color) override;
  ColorRef GetPixel(int x, int y) const override;
  bool FloodFill(int x, int y, ColorRef border) override;
  void DrawFocusRect(const VRect& r) override;
  void TextOut(int x, int y, const std::string& text) override;
  VSize GetTextExtent(const std::string& text) override;
  int GetTextHeight() override;
  int GetTextAscent() override;
  void BitBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy,
              uint32_t rop = SRCCOPY) override;
  void StretchBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy, int sw, int sh,
                  uint32_t rop = SRCCOPY) override;

 private:
  void Add(const char* op, std::vector<long long> args, std::string text = std::string());
  VDC* forward_;
  VSize size_;
  std::vector<DrawCall> calls_;
  VBitmap measure_;
  std::unique_ptr<VImageDC> measureDc_;
};

// Pixel-exact font metrics of a request (layer use and tests).
int FontPixelSize(const VFontSpec& font);
// Liberation family a face name maps to ("Liberation Sans", ...).
std::string MappedFontFamily(const VFontSpec& font);
// Width of the mapped face in percent of its normal width: "Helv" and
// "MS Sans Serif" are Liberation Sans narrowed to their letter widths
// (kNarrowSansStretch), every other face 100.
int FontStretchPercent(const VFontSpec& font);
constexpr int kNarrowSansStretch = 88;
// "Fixedsys" has one size whatever the height: a character advance of this
// many pixels and a 15-pixel cell.
constexpr int kFixedsysAdvance = 8;
