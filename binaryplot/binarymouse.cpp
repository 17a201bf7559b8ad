// Mouse editing of the binary plot: the points of the free curves, the fill
// seeds, the legend box and the zoom rectangle; the curve list and its
// buttons.
#include <cmath>
#include <cstdio>

#include "binaryplot/binary.h"
#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"

using namespace binaryplot;

namespace {

// The plot area's pixel limits. A cursor at x 930 or beyond counts as off the plot, and a dragged
// legend box is kept within 930 by 691.
constexpr int kPlotRight = 930;
constexpr int kPlotBottom = 691;

// The last view's mapping from plot pixels to axis units.
struct PixelMap {
  float xmin, ymin, xmax, ymax, sx, sy;
  // Reads the view box and frame when it is built, so each handler makes a fresh one. sx is axis
  // units per pixel: a view of 0 to 100 over frame pixels 50 to 850 gives sx = 0.125.
  PixelMap()
      : xmin(g_BinaryViewBox[0]),
        ymin(g_BinaryViewBox[1]),
        xmax(g_BinaryViewBox[2]),
        ymax(g_BinaryViewBox[3]) {
    sx = (xmax - xmin) / (g_BinaryFrameX[1] - g_BinaryFrameX[0]);
    sy = (ymax - ymin) / (g_BinaryFrameY[2] - g_BinaryFrameY[1]);
  }
  // A zero-width or zero-height view would map every pixel to one value, so the handlers do
  // nothing with the map then.
  bool Usable() const { return xmin != xmax && ymin != ymax; }
  float X(int mx) const { return (mx - g_BinaryFrameX[0]) * sx + xmin; }
  // Y counts up from g_BinaryFrameY[3], the largest row InsideFrame accepts, so a lower screen row
  // gives a lower axis value.
  float Y(int my) const { return (g_BinaryFrameY[3] - my) * sy + ymin; }
  // The grab box reaches 8 pixels each way, turned into units by sx and sy. With sx = 0.125, a
  // point is hit within 1 unit of the cursor's x.
  bool Hit(float px, float py, float x, float y) const {
    return px - 8 * sx <= x && x <= px + 8 * sx && py - 8 * sy <= y && y <= py + 8 * sy;
  }
};

// Edges count as inside on both axes.
bool InsideFrame(int mx, int my) {
  return g_BinaryFrameX[0] <= mx && mx <= g_BinaryFrameX[1] && g_BinaryFrameY[0] <= my &&
         my <= g_BinaryFrameY[3];
}

// Counts only while a legend with entries is shown. The band starts 0.8 row below g_BinaryLegendY
// and runs count + 1 rows. With Y 100, row 20 and count 3 it accepts 116 < my < 180.
bool OnLegend(int mx, int my) {
  return g_BinaryLegendSize > 0 && g_BinaryLegendCount > 0 && g_BinaryLegendX < mx &&
         mx < g_BinaryLegendX + g_BinaryLegendWidth && g_BinaryLegendY + 0.8 * g_BinaryLegendRowHeight < my &&
         my < g_BinaryLegendY + (g_BinaryLegendCount + 1) * g_BinaryLegendRowHeight;
}

// Orders the two drag corners, so a drag up or to the left still gives left < right and top <
// bottom.
VRect ZoomRect() {
  const int* z = g_BinaryZoomCorners;
  return {std::min(z[0], z[2]), std::min(z[1], z[3]), std::max(z[0], z[2]), std::max(z[1], z[3])};
}

}  // namespace

// Builds the list label, marked "IU" or "IB" when the item holds points or a placed seed. Numbers
// below 10 get two extra spaces so the words line up: index 0 gives "1   fill", index 9 gives "10
// fill". snprintf cuts anything past 39 characters.
std::string Cwm_binaryDlg::CurveItemText(int index) const {
  bool norwegian = g_LanguageCode == kLanguageNorwegian;
  bool inUse;
  const char* word;
  if (g_BinaryEditMode == 1) {
    inUse = g_BinaryFillSeeds[index].placed != 0;
    word = norwegian ? (inUse ? "fyll      IB" : "fyll") : (inUse ? "fill      IU" : "fill");
  } else {
    inUse = g_BinaryCurves[index].count > 0;
    word = norwegian ? (inUse ? "spline  IB" : "spline") : (inUse ? "spline/poly IU" : "spline/poly");
  }
  char text[40];
  std::snprintf(text, sizeof text, "%d%s %s", index + 1, index + 1 < 10 ? "  " : "", word);
  return text;
}

// Replaces the text in place by deleting and inserting at the same index. The selection is set
// again if the caller asks, or if this item was selected before.
void Cwm_binaryDlg::RewriteCurveItem(int index, bool select) {
  VControl* list = GetDlgItem(IDC_BP_CURVE_LIST);
  int selected = list->GetCurSel();
  list->DeleteString(index);
  list->InsertString(index, CurveItemText(index));
  if (select || selected == index) list->SetCurSel(index);
}

// Combo index 1 picks fill-seed editing and any other index picks curves. The list is rebuilt with
// kCurveCount or kSeedCount labels, and the connect, poly and width controls show only for curves.
void Cwm_binaryDlg::SetBinaryEditMode() {
  GetDlgItem(IDC_BP_LOG_MODE)->SetCurSel(g_BinaryLogMode);
  GetDlgItem(IDC_BP_XTICKS)->SetCurSel(g_BinaryTickModeX);
  GetDlgItem(IDC_BP_YTICKS)->SetCurSel(g_BinaryTickModeY);
  g_BinaryEditMode = GetDlgItem(IDC_BP_EDIT_MODE)->GetCurSel() == 1 ? 1 : 0;
  VControl* list = GetDlgItem(IDC_BP_CURVE_LIST);
  list->ResetContent();
  const ControlId curveControls[] = {IDC_BP_CONNECT,      IDC_BP_POLY,         IDC_BP_WIDTH_GROUP,
                                     IDC_BP_CURVE_WIDTH1, IDC_BP_CURVE_WIDTH2, IDC_BP_CURVE_WIDTH3,
                                     IDC_BP_CURVE_WIDTH4, IDC_BP_CURVE_WIDTH5, IDC_BP_CURVE_WIDTH6,
                                     IDC_BP_CURVE_WIDTH7, IDC_BP_CURVE_WIDTH8};
  bool curves = g_BinaryEditMode == 0;
  for (ControlId id : curveControls) GetDlgItem(id)->ShowWindow(curves ? SW_SHOW : SW_HIDE);
  int current;
  if (curves) {
    SetCurveWidthRadios();
    CheckDlgButton(IDC_BP_CONNECT, g_BinaryCurves[g_BinaryCurrentCurve].connect == 1);
    CheckDlgButton(IDC_BP_POLY, g_BinaryCurves[g_BinaryCurrentCurve].poly == 1);
    for (int i = 0; i < kCurveCount; ++i) list->AddString(CurveItemText(i));
    current = g_BinaryCurrentCurve;
    GetDlgItem(IDC_BP_CURVE_COLOUR)->SetCurSel(g_BinaryCurves[current].colour);
  } else {
    for (int i = 0; i < kSeedCount; ++i) list->AddString(CurveItemText(i));
    current = g_BinaryCurrentSeed;
    GetDlgItem(IDC_BP_CURVE_COLOUR)->SetCurSel(g_BinaryFillSeeds[current].colour);
  }
  list->SetCurSel(current);
  RedrawPlot();
}

// GetCurSel is negative when nothing is selected, and then nothing changes.
void Cwm_binaryDlg::SelectBinaryCurveOrSeed() {
  int s = GetDlgItem(IDC_BP_CURVE_LIST)->GetCurSel();
  if (s < 0) return;
  if (g_BinaryEditMode == 1) {
    g_BinaryCurrentSeed = s;
    GetDlgItem(IDC_BP_CURVE_COLOUR)->SetCurSel(g_BinaryFillSeeds[s].colour);
  } else {
    g_BinaryCurrentCurve = s;
    SetCurveWidthRadios();
    CheckDlgButton(IDC_BP_CONNECT, g_BinaryCurves[s].connect != 0);
    CheckDlgButton(IDC_BP_POLY, g_BinaryCurves[s].poly != 0);
    GetDlgItem(IDC_BP_CURVE_COLOUR)->SetCurSel(g_BinaryCurves[s].colour);
  }
  RedrawPlot();
}

// A cleared curve only has its count set to zero. The old coordinates stay in the arrays but are
// never read, since every loop stops at count.
void Cwm_binaryDlg::ClearBinaryCurveOrSeed() {
  int index;
  if (g_BinaryEditMode == 1) {
    FillSeed& s = g_BinaryFillSeeds[g_BinaryCurrentSeed];
    s.x = s.y = 0;
    s.placed = 0;
    index = g_BinaryCurrentSeed;
  } else {
    g_BinaryCurves[g_BinaryCurrentCurve].count = 0;
    index = g_BinaryCurrentCurve;
  }
  RewriteCurveItem(index, true);
  RedrawPlot();
}

// Works only with a usable map or a press on the legend, and only while points are shown or a
// legend exists. The legend wins over any point under it; its drag start keeps both the press
// position and the box's position then.
void Cwm_binaryDlg::OnLButtonDown(unsigned, int mx, int my) {
  PixelMap map;
  bool legend = OnLegend(mx, my);
  if (!((map.Usable() || legend) && (g_BinaryShowCurvePoints == 1 || g_BinaryLegendSize > 0))) return;
  g_BinaryMouseButton = 1;
  g_BinaryHitState = 0;
  if (legend) {
    const int start[4] = {mx, my, g_BinaryLegendX, g_BinaryLegendY};
    std::copy(start, start + 4, g_BinaryLegendDragStart);
    g_BinaryLegendDragging = 1;
    return;
  }
  // Points are edited only while they are shown and the press is inside the frame.
  if (g_BinaryShowCurvePoints != 1 || !InsideFrame(mx, my)) return;
  float x = map.X(mx), y = map.Y(my);
  // Points are searched curve by curve, so the lowest-numbered curve wins a shared spot. The
  // cursor-to-point offset is kept so a grabbed point does not jump under the cursor.
  if (g_BinaryEditMode == 0) {
    for (int c = 0; c < kCurveCount; ++c) {
      const PlotCurve& curve = g_BinaryCurves[c];
      for (int i = 0; i < curve.count; ++i) {
        if (!map.Hit(curve.x[i], curve.y[i], x, y)) continue;
        g_BinaryHitState = 2;
        g_BinaryGrabItem = c;
        g_BinaryGrabPoint = i;
        g_BinaryGrabOffset[0] = x - curve.x[i];
        g_BinaryGrabOffset[1] = y - curve.y[i];
        RedrawPlot();
        return;
      }
    }
    // Hit state 1 means a point was added, 2 a point is held, 3 the right button deleted one. A
    // full curve ignores the new point, but its label is still rewritten and selected.
    g_BinaryHitState = 1;
    PlotCurve& curve = g_BinaryCurves[g_BinaryCurrentCurve];
    if (curve.count < kCurveMaxPoints) {
      curve.x[curve.count] = x;
      curve.y[curve.count] = y;
      ++curve.count;
    }
    RewriteCurveItem(g_BinaryCurrentCurve, true);
  } else {
    for (int s = 0; s < kSeedCount; ++s) {
      const FillSeed& seed = g_BinaryFillSeeds[s];
      // Only placed seeds can be grabbed. A miss places the current seed at the cursor, moving it
      // if it was already placed.
      if (seed.placed != 1 || !map.Hit(seed.x, seed.y, x, y)) continue;
      g_BinaryHitState = 2;
      g_BinaryGrabItem = s;
      g_BinaryGrabOffset[0] = x - seed.x;
      g_BinaryGrabOffset[1] = y - seed.y;
      RedrawPlot();
      return;
    }
    g_BinaryHitState = 1;
    FillSeed& seed = g_BinaryFillSeeds[g_BinaryCurrentSeed];
    seed.x = x;
    seed.y = y;
    seed.placed = 1;
    RewriteCurveItem(g_BinaryCurrentSeed, true);
  }
  RedrawPlot();
}

void Cwm_binaryDlg::OnMouseMove(unsigned flags, int mx, int my) {
  g_BinaryMouseX = mx;
  g_BinaryMouseY = my;
  bool repainted = false;
  bool legend = OnLegend(mx, my);
  if (g_BinaryLegendDragging == 0 && legend) SetCursorShape(VCursor::SizeAll);
  PixelMap map;
  if (map.Usable() || g_BinaryLegendDragging == 1) {
    // Moving right of the plot drops any press, grab or legend drag, so a release out there leaves
    // nothing pending.
    if (mx >= kPlotRight) g_BinaryMouseButton = g_BinaryHitState = g_BinaryLegendDragging = 0;
    if (legend && g_BinaryHitState != 2)
      SetCursorShape(VCursor::SizeAll);
    else if (!InsideFrame(mx, my))
      SetCursorShape(VCursor::Arrow);
    else
      SetCursorShape(VCursor::Cross);
    // Needs both the button flag from the system and a press that OnLButtonDown accepted.
    bool leftDown = (flags & MK_LBUTTON) != 0 && g_BinaryMouseButton == 1;
    if (g_BinaryLegendDragging == 1 && leftDown) {
      const int* d = g_BinaryLegendDragStart;
      int w = g_BinaryLegendWidth, h = (g_BinaryLegendCount + 1) * g_BinaryLegendRowHeight;
      // New left = start left + mouse shift + 1, clamped to 0..930 - w - 1. From left 100, a move
      // of 50 gives 151; with w 200, 150 + 200 < 930 so 151 is kept.
      int nl = d[2] + (mx - d[0]) + 1;
      if (0 < nl && nl - 1 + w < kPlotRight)
        g_BinaryLegendX = nl;
      else if (0 < nl)
        g_BinaryLegendX = kPlotRight - w - 1;
      else
        g_BinaryLegendX = 0;
      // The top may go above 0 by 0.8 row, the part OnLegend leaves out of the band. With row 20
      // the top stops at 1 - 16, cast to -15.
      int nt = d[3] + (my - d[1]);
      double rowPart = 0.8 * g_BinaryLegendRowHeight;
      if (0 < nt + 1 && nt + h + 4 < kPlotBottom)
        g_BinaryLegendY = nt;
      else if (0 < nt - rowPart + 1)
        g_BinaryLegendY = kPlotBottom - h - 1;
      else
        g_BinaryLegendY = static_cast<int>(1 - rowPart);
      RedrawPlot();
      repainted = true;
    } else if ((g_BinaryEditMode == 0 || g_BinaryEditMode == 1) && leftDown && g_BinaryHitState == 2 &&
               InsideFrame(mx, my)) {
      // The held point moves only if its new place is strictly inside the view; otherwise it stays
      // where it was, though the plot is still redrawn.
      float tx = map.X(mx) - g_BinaryGrabOffset[0], ty = map.Y(my) - g_BinaryGrabOffset[1];
      if (map.xmin < tx && tx < map.xmax && map.ymin < ty && ty < map.ymax) {
        if (g_BinaryEditMode == 0) {
          g_BinaryCurves[g_BinaryGrabItem].x[g_BinaryGrabPoint] = tx;
          g_BinaryCurves[g_BinaryGrabItem].y[g_BinaryGrabPoint] = ty;
        } else {
          g_BinaryFillSeeds[g_BinaryGrabItem].x = tx;
          g_BinaryFillSeeds[g_BinaryGrabItem].y = ty;
        }
      }
      RedrawPlot();
      repainted = true;
    } else if (g_BinaryZoomDrag == 1) {
      // Dragging the zoom outline out of the frame ends the zoom at the last corner inside.
      if (!InsideFrame(mx, my)) {
        FinishBinaryZoom();
        repainted = true;
      } else {
        DrawFocusRectOnWindow(ZoomRect());
        g_BinaryZoomCorners[2] = mx;
        g_BinaryZoomCorners[3] = my;
        DrawFocusRectOnWindow(ZoomRect());
      }
    }
  }
  // With the coordinate readout on, each plain hover over the plot redraws so the readout follows.
  // It is skipped while a button is held or the plot was just redrawn.
  bool buttonDown = (flags & (MK_LBUTTON | MK_RBUTTON)) != 0;
  if (g_BinaryViewCoordinates == 1 && !repainted && !buttonDown && mx < kPlotRight) RedrawPlot();
}

void Cwm_binaryDlg::OnLButtonUp(unsigned, int, int) {
  g_BinaryMouseButton = g_BinaryHitState = g_BinaryLegendDragging = 0;
}

void Cwm_binaryDlg::OnNcMouseMove() { g_BinaryMouseButton = g_BinaryHitState = g_BinaryLegendDragging = 0; }

// A right press on a shown point or seed deletes it; otherwise it starts a zoom drag.
void Cwm_binaryDlg::OnRButtonDown(unsigned, int mx, int my) {
  PixelMap map;
  if (!map.Usable()) return;
  g_BinaryMouseButton = 2;
  g_BinaryHitState = 0;
  g_BinaryZoomDrag = 0;
  if (InsideFrame(mx, my) && g_BinaryShowCurvePoints == 1) {
    float x = map.X(mx), y = map.Y(my);
    if (g_BinaryEditMode == 1) {
      for (int s = 0; s < kSeedCount; ++s) {
        FillSeed& seed = g_BinaryFillSeeds[s];
        if (seed.placed != 1 || !map.Hit(seed.x, seed.y, x, y)) continue;
        seed.x = seed.y = 0;
        seed.placed = 0;
        g_BinaryHitState = 3;
        RewriteCurveItem(s, s == g_BinaryCurrentSeed);
        RedrawPlot();
        break;
      }
    } else {
      // Hit state 3 ends the outer loop, so at most one point is deleted per press.
      for (int c = 0; c < kCurveCount && g_BinaryHitState < 3; ++c) {
        PlotCurve& curve = g_BinaryCurves[c];
        for (int i = 0; i < curve.count; ++i) {
          if (!map.Hit(curve.x[i], curve.y[i], x, y)) continue;
          // Later points move down one place, keeping the curve's order.
          for (int j = i; j + 1 < curve.count; ++j) {
            curve.x[j] = curve.x[j + 1];
            curve.y[j] = curve.y[j + 1];
          }
          --curve.count;
          g_BinaryHitState = 3;
          // The label changes only when the curve becomes empty and so loses its in-use mark.
          if (curve.count == 0) RewriteCurveItem(c, c == g_BinaryCurrentCurve);
          RedrawPlot();
          break;
        }
      }
    }
  }
  // With nothing deleted, the zoom starts with both corners at the press.
  if (g_BinaryHitState < 3) {
    g_BinaryZoomDrag = 1;
    const int corners[4] = {mx, my, mx, my};
    std::copy(corners, corners + 4, g_BinaryZoomCorners);
  }
}

void Cwm_binaryDlg::OnRButtonUp(unsigned, int, int) {
  if (g_BinaryZoomDrag == 1) FinishBinaryZoom();
  g_BinaryMouseButton = 0;
}

void Cwm_binaryDlg::FinishBinaryZoom() {
  PixelMap map;
  const int* z = g_BinaryZoomCorners;
  int x1 = std::min(z[0], z[2]), x2 = std::max(z[0], z[2]);
  // y1 is the lower screen row, so it maps to the lower axis value.
  int y1 = std::max(z[1], z[3]), y2 = std::min(z[1], z[3]);
  // A drag of 2 pixels or less either way counts as a click. A click after a zoom brings back the
  // saved view; a click with no zoom leaves the view alone.
  bool big = y1 - y2 > 2 && x2 - x1 > 2;
  // The view before the first zoom is kept only once a zoom is made; a
  // loaded experiment holds no such view yet.
  const bool zoomed = g_BinaryZoomX != 1.0f || g_BinaryZoomY != 1.0f;
  float box[4] = {0, 0, 0, 0};
  if (big) {
    if (!zoomed) std::copy(g_BinaryViewBox, g_BinaryViewBox + 4, g_BinaryOriginalView);
    box[0] = map.X(x1);
    box[1] = map.Y(y1);
    box[2] = map.X(x2);
    box[3] = map.Y(y2);
    // The factors multiply, so each is the share of the saved view's span still shown: two
    // half-width zooms give 0.25.
    g_BinaryZoomX = g_BinaryZoomX * (box[2] - box[0]) / (map.xmax - map.xmin);
    g_BinaryZoomY = g_BinaryZoomY * (box[3] - box[1]) / (map.ymax - map.ymin);
    // Beyond the precision of single values the saved view comes back.
    for (int axis = 0; axis < 2; ++axis) {
      float lo = box[axis], hi = box[axis + 2];
      // b is the end with the larger size. When it exceeds the span 10000 times, as in 1000.00 to
      // 1000.05 (20000), the factor is set to 0.0005, which forces the saved view back below.
      float b = std::fabs(hi) > std::fabs(lo) ? hi : lo;
      if (hi - lo == 0 || std::fabs(b / (hi - lo)) > 10000)
        (axis == 0 ? g_BinaryZoomX : g_BinaryZoomY) = 0.0005f;
    }
  }
  // A small drag or a factor at 0.0005 writes back the saved view, but only once a zoom has been
  // made, and resets both factors to 1.
  if (!big || g_BinaryZoomX <= 0.0005f || g_BinaryZoomY <= 0.0005f) {
    if (big || zoomed) WriteBinaryLimits(g_BinaryOriginalView);
    g_BinaryZoomX = g_BinaryZoomY = 1.0f;
    g_BinaryZoomDrag = 0;
  } else {
    WriteBinaryLimits(box);
  }
  RedrawPlot();
  g_BinaryMouseButton = 0;
  g_BinaryZoomDrag = 0;
}
