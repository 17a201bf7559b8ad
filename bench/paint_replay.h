// The yardstick of the paint benchmarks: a paint's recorded calls replayed
// with one plain QPainter on an image of the same size, the same pens,
// brushes, fonts and texts, so that what it costs is what Qt needs to draw
// those primitives (flood fills, which Qt has not, are the drawing
// context's). Pens, fonts and texts are made before the clock runs.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QString>

#include <vector>

#include "platform/dc.h"

class QPainterReplay {
 public:
  explicit QPainterReplay(const std::vector<DrawCall>& calls);
  // Draws every call into image (which has the paint's size).
  void Run(VBitmap& image) const;
  size_t Size() const { return ops_.size(); }

 private:
  enum class Kind {
    Pen,
    Brush,
    Font,
    TextColor,
    BkColor,
    BkMode,
    Align,
    Move,
    Line,
    Polyline,
    Polygon,
    Rectangle,
    Ellipse,
    FillSolidRect,
    FillRect,
    Pixel,
    FloodFill,
    Text,
    Blit
  };
  struct Op {
    Kind kind;
    std::vector<int> args;
    QPen pen;
    QBrush brush;
    QColor colour;
    QFont font;
    QString text;
    int ascent = 0, escapement = 0;
    QImage source;  // blits: a picture of the copied part's size
  };
  std::vector<Op> ops_;
};
