/*
 * Replays a recorded list of drawing calls with QPainter, so that a paint's cost can be timed
 * against plain Qt drawing into the same bitmap. The constructor turns each recorded call once
 * into an Op whose pen, brush, font, colour or source image is already built, and it drops calls
 * it does not know. Run then walks the ops in order, keeping pen, brush, text and background
 * colours, background mode, alignment, font ascent, escapement and the current point as its own
 * state, the way a device context keeps them between calls. Flood fills go through the layer's
 * VImageDC on the same bitmap.
 */
#include "bench/paint_replay.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <map>
#include <utility>

#include "platform/internal.h"

namespace {

// A recorded colour argument as the layer's colour conversion makes it.
QColor Colour(long long c) { return QCol(static_cast<ColorRef>(c)); }

// Widths of 0 or 1 give a cosmetic pen that keeps the dash style; wider pens are always solid with
// round caps and joins, whatever style was asked.
QPen PenOf(int style, int width, const QColor& colour) {
  if (style == PS_NULL) return QPen(Qt::NoPen);
  if (width <= 1) {
    QPen pen(colour, 0);
    pen.setStyle(style == PS_DASH      ? Qt::DashLine
                 : style == PS_DOT     ? Qt::DotLine
                 : style == PS_DASHDOT ? Qt::DashDotLine
                                       : Qt::SolidLine);
    return pen;
  }
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPolygon PolygonOf(const std::vector<int>& a) {
  QPolygon poly;
  // Arguments are read as x,y pairs; an odd trailing value is ignored, so {1,2,3,4,5} gives
  // (1,2),(3,4).
  for (size_t i = 0; i + 1 < a.size(); i += 2) poly << QPoint(a[i], a[i + 1]);
  return poly;
}

}  // namespace

QPainterReplay::QPainterReplay(const std::vector<DrawCall>& calls) {
  // One white image per source extent, shared by every blit of that extent: a BitBlt with sx=10,
  // sy=0 and a 20×5 size uses a 30×5 image.
  std::map<std::pair<int, int>, QImage> sources;
  for (const DrawCall& call : calls) {
    Op op;
    const auto& a = call.args;
    op.args.assign(a.begin(), a.end());
    const std::string& name = call.op;
    if (name == "SelectPen") {
      op.kind = Kind::Pen;
      op.pen = PenOf(static_cast<int>(a[0]), static_cast<int>(a[1]), Colour(a[2]));
    } else if (name == "SelectSolidBrush" || name == "SelectHatchBrush") {
      op.kind = Kind::Brush;
      // The colour is the last argument; every hatch style becomes a cross pattern.
      op.brush = QBrush(Colour(a.back()), name == "SelectSolidBrush" ? Qt::SolidPattern : Qt::CrossPattern);
    } else if (name == "SelectNullBrush" || name == "SelectPatternBrush") {
      op.kind = Kind::Brush;
      op.brush = name == "SelectNullBrush" ? QBrush(Qt::NoBrush) : QBrush(Qt::gray);
    } else if (name == "SelectFont") {
      op.kind = Kind::Font;
      VFontSpec request;
      request.height = static_cast<int>(a[0]);
      request.weight = static_cast<int>(a[1]);
      // Escapement and orientation both come from the one recorded argument.
      request.escapement = request.orientation = static_cast<int>(a[2]);
      request.italic = a[3] != 0;
      request.underline = a[4] != 0;
      request.pitchAndFamily = static_cast<int>(a[5]);
      request.face = call.text;
      op.font = LayerFont(request);
      // Kept because TextOut places the top of the text while QPainter draws at the baseline.
      op.ascent = QFontMetrics(op.font).ascent();
      op.escapement = request.escapement;
    } else if (name == "SetTextColor" || name == "SetBkColor") {
      op.kind = name == "SetTextColor" ? Kind::TextColor : Kind::BkColor;
      op.colour = Colour(a[0]);
    } else if (name == "SetBkMode") {
      op.kind = Kind::BkMode;
    } else if (name == "SetTextAlign") {
      op.kind = Kind::Align;
    } else if (name == "MoveTo") {
      op.kind = Kind::Move;
    } else if (name == "LineTo") {
      op.kind = Kind::Line;
    } else if (name == "Polyline" || name == "Polygon") {
      op.kind = name == "Polyline" ? Kind::Polyline : Kind::Polygon;
    } else if (name == "Rectangle" || name == "Ellipse") {
      op.kind = name == "Rectangle" ? Kind::Rectangle : Kind::Ellipse;
    } else if (name == "FillSolidRect") {
      op.kind = Kind::FillSolidRect;
      op.colour = Colour(a[4]);
    } else if (name == "FillRect") {
      op.kind = Kind::FillRect;
    } else if (name == "SetPixel") {
      op.kind = Kind::Pixel;
      op.colour = Colour(a[2]);
    } else if (name == "FloodFill") {
      op.kind = Kind::FloodFill;
    } else if (name == "TextOut") {
      op.kind = Kind::Text;
      op.text = QStr(call.text);
    } else if (name == "BitBlt" || name == "StretchBlt") {
      op.kind = Kind::Blit;
      const bool stretch = name == "StretchBlt";
      // StretchBlt records its own source size at 6 and 7; BitBlt copies at the destination size,
      // taken from 2 and 3.
      const int sw = static_cast<int>(stretch ? a[6] : a[2]), sh = static_cast<int>(stretch ? a[7] : a[3]);
      const int sx = static_cast<int>(a[4]), sy = static_cast<int>(a[5]);
      QImage& source = sources[{sx + sw, sy + sh}];
      if (source.isNull()) {
        source = QImage(sx + sw, sy + sh, QImage::Format_RGB32);
        source.fill(Qt::white);
      }
      op.source = source;
      // x, y, width, height, sx, sy, sw, sh, rop
      op.args = {static_cast<int>(a[0]),
                 static_cast<int>(a[1]),
                 static_cast<int>(a[2]),
                 static_cast<int>(a[3]),
                 sx,
                 sy,
                 sw,
                 sh,
                 static_cast<int>(a.back())};
    } else {
      continue;  // nothing of a paint's cost (focus rectangles)
    }
    ops_.push_back(std::move(op));
  }
}

void QPainterReplay::Run(VBitmap& bitmap) const {
  QImage& image = bitmap.Image();
  // Qt has no flood fill: the fills are ours on both sides.
  VImageDC filler(bitmap);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  QPen pen;
  // Starting state of each run: white brush, black text on white, opaque background, left
  // alignment, no rotation.
  QBrush brush(Qt::white);
  QColor text(Qt::black), background(Qt::white);
  bool opaque = true;
  int align = 0, ascent = 0, escapement = 0;
  QPoint at;
  for (const Op& op : ops_) {
    const std::vector<int>& a = op.args;
    switch (op.kind) {
      case Kind::Pen: pen = op.pen; break;
      case Kind::Brush: brush = op.brush; break;
      case Kind::Font:
        p.setFont(op.font);
        ascent = op.ascent;
        escapement = op.escapement;
        break;
      case Kind::TextColor: text = op.colour; break;
      case Kind::BkColor: background = op.colour; break;
      case Kind::BkMode: opaque = a[0] == OPAQUE; break;
      case Kind::Align: align = a[0]; break;
      case Kind::Move: at = QPoint(a[0], a[1]); break;
      case Kind::Line:
        p.setPen(pen);
        p.drawLine(at, QPoint(a[0], a[1]));
        // As with LineTo, the current point moves to the end of the line.
        at = QPoint(a[0], a[1]);
        break;
      case Kind::Polyline:
        p.setPen(pen);
        p.drawPolyline(PolygonOf(a));
        break;
      case Kind::Polygon:
        p.setPen(pen);
        p.setBrush(brush);
        p.drawPolygon(PolygonOf(a), Qt::OddEvenFill);
        // Reset so the brush is applied only by the shapes that set it.
        p.setBrush(Qt::NoBrush);
        break;
      case Kind::Rectangle:
      case Kind::Ellipse: {
        p.setPen(pen);
        p.setBrush(brush);
        // Recorded right and bottom are exclusive, and Qt's outlined rectangle covers one pixel
        // more than its size, so (0,0,10,10) becomes QRect(0,0,9,9).
        const QRect r(a[0], a[1], a[2] - a[0] - 1, a[3] - a[1] - 1);
        if (op.kind == Kind::Rectangle)
          p.drawRect(r);
        else
          p.drawEllipse(r);
        p.setBrush(Qt::NoBrush);
        break;
      }
      // Fills cover the full span, without the outline's minus one.
      case Kind::FillSolidRect: p.fillRect(QRect(a[0], a[1], a[2] - a[0], a[3] - a[1]), op.colour); break;
      case Kind::FillRect: p.fillRect(QRect(a[0], a[1], a[2] - a[0], a[3] - a[1]), brush); break;
      case Kind::Pixel:
        if (image.rect().contains(a[0], a[1])) image.setPixel(a[0], a[1], op.colour.rgb());
        break;
      case Kind::FloodFill:
        // The fill colour is the current brush's colour, converted back to the layer's colour
        // type.
        filler.SelectSolidBrush(MakeRgb(brush.color().red(), brush.color().green(), brush.color().blue()));
        filler.FloodFill(a[0], a[1], static_cast<ColorRef>(a[2]));
        break;
      case Kind::Text: {
        int dx = 0;
        // In GDI the TA_CENTER bits also hold TA_RIGHT, so this mask yields left, right or centre.
        // The width is measured only when needed: 40 pixels centred gives dx = -20.
        const int h = align & TA_CENTER;
        if (h == TA_CENTER || h == TA_RIGHT || opaque) {
          const int width = p.fontMetrics().horizontalAdvance(op.text);
          dx = h == TA_CENTER ? -width / 2 : h == TA_RIGHT ? -width : 0;
          if (opaque) p.fillRect(QRect(a[0] + dx, a[1], width, p.fontMetrics().height()), background);
        }
        p.setPen(text);
        if (escapement) {
          p.translate(a[0], a[1]);
          // Escapement is in tenths of a degree counter-clockwise and QPainter turns clockwise, so
          // 900 becomes -90.
          p.rotate(-escapement / 10.0);
          p.drawText(dx, ascent, op.text);
          p.resetTransform();
        } else {
          p.drawText(a[0] + dx, a[1] + ascent, op.text);
        }
        break;
      }
      case Kind::Blit:
        // The blit's raster operation picks the composition mode, and SourceOver is restored
        // afterwards for the drawing that follows.
        p.setCompositionMode(CompositionModeFor(static_cast<uint32_t>(a[8])));
        p.drawImage(QRect(a[0], a[1], a[2], a[3]), op.source, QRect(a[4], a[5], a[6], a[7]));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
  }
}
