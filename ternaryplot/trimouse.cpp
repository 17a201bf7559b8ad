// The ternary plot's mouse editing (curve points, fill seeds, the legend and
// the cross-plot boxes), the Normalize button and the help text.
#include <cstdio>
#include <string>

#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"
#include "plots/plotdatabox.h"
#include "shell/service.h"
#include "ternaryplot/tripaint.h"
#include "ternaryplot/triplot.h"
#include "ternaryplot/trinormalize.h"
#include "ternaryplot/tristate.h"

using namespace ternary;

namespace {

bool Norwegian() { return g_LanguageCode == kLanguageNorwegian; }

// Squaring a scale gives the pixels per internal unit: a point (X, Y) is drawn at (X * ScaleX2(),
// Y * ScaleY2()), and InternalX and InternalY invert that.
float ScaleX2() { return g_TernaryScaleX * g_TernaryScaleX; }
float ScaleY2() { return g_TernaryScaleY * g_TernaryScaleY; }

// Pixel to internal units, truncated toward zero.
int InternalX(float px) { return static_cast<int>(px / ScaleX2()); }
// Truncation loses the remainder. For example, with g_TernaryScaleX 2, pixel 10 gives 10 / 4 = 2,
// which maps back to pixel 8.
int InternalY(float py) { return static_cast<int>(py / ScaleY2()); }

// The triangle at the frame the handlers recompute at every event.
struct Triangle {
  // Recomputed by ComputeTernaryFrame at each event, so the tests follow the current layout.
  TernaryFrame f;
  // At the base row yB the sides are xL and xR. Each row upward moves them inward by
  // g_TernaryEdgeSlope, which narrows the band toward the apex row yA.
  float Left(float y) const { return f.xL + (f.yB - y) * g_TernaryEdgeSlope; }
  float Right(float y) const { return f.xR - (f.yB - y) * g_TernaryEdgeSlope; }
  bool Inside(int x, int y) const { return Left(y) <= x && x <= Right(y) && f.yA <= y && y <= f.yB; }
};

// The legend box; `counted` adds the condition that a legend is shown and
// has been laid out.
bool LegendHit(int x, int y, bool counted) {
  // Legend places are stored unscaled and multiplied by the print scale factors here.
  const float fX = g_TernaryPrintScaleX, fY = g_TernaryPrintScaleY;
  const int n = g_TernaryLegendSize, m = g_TernaryLegendRows;
  const float L = static_cast<float>(g_TernaryLegendRowHeight);
  // The hit band starts 1.2 rows plus 0.7 row per extra size step below g_TernaryLegendY, and
  // grows with the row count m. For example, with L 10, n 1 and m 2, it runs from 12 to 24 below
  // g_TernaryLegendY, times fY.
  const float top = fY * (g_TernaryLegendY + 1.2f * L + 0.7f * (n - 1) * L);
  const float bottom = fY * (g_TernaryLegendY + 1.2f * m * L + 0.63f * (n - 1) * m * L);
  const bool hit = g_TernaryLegendX * fX < x && x < (g_TernaryLegendX + g_TernaryLegendWidth) * fX &&
                   top < y && y < bottom;
  // With counted, a hit also needs a legend size and a row count of at least 1.
  return hit && (!counted || (n >= 1 && m >= 1));
}

// Box i can be hit only while its cross-plot option is 1. The order must match
// g_TernaryCrossBoxes.
const int* const kBoxOptions[CROSS_BOX_COUNT] = {&g_TernaryCrossPlotAB, &g_TernaryCrossPlotAC,
                                                 &g_TernaryCrossPlotBC};

// The first shown cross-plot box under the point, -1 for none.
int BoxHit(int x, int y) {
  const float fX = g_TernaryPrintScaleX, fY = g_TernaryPrintScaleY;
  // The test uses strict bounds, and boxes are tried in index order, so the lowest index wins
  // where boxes overlap.
  for (int i = 0; i < CROSS_BOX_COUNT; ++i) {
    const TernaryCrossPlotBox& b = g_TernaryCrossBoxes[i];
    if (*kBoxOptions[i] == 1 && b.Left * fX < x && x < (b.Left + b.Width) * fX && b.Top * fY < y &&
        y < (b.Top + b.Height) * fY) {
      return i;
    }
  }
  return -1;
}

// The square the renderer draws round a curve point, edges included.
bool PointHit(int px, int py, int x, int y) {
  // The half size is the mark size times the scale (not the squared scale). Points exactly on the
  // square's edge count as hits.
  const float cx = px * ScaleX2(), cy = py * ScaleY2();
  const float hx = g_TernaryPointMarkSize * g_TernaryScaleX, hy = g_TernaryPointMarkSize * g_TernaryScaleY;
  return cx - hx <= x && x <= cx + hx && cy - hy <= y && y <= cy + hy;
}

// A seed's half size is g_TernarySeedMarkSize in pixels, unscaled, with strict bounds.
bool SeedHit(const FillSeed& s, int x, int y) {
  const float cx = s.X * ScaleX2(), cy = s.Y * ScaleY2();
  const float a = static_cast<float>(g_TernarySeedMarkSize);
  return cx - a < x && x < cx + a && cy - a < y && y < cy + a;
}

// Caps Count at CURVE_MAX_POINTS, so loops never run past the point arrays.
int CurvePoints(const PlotCurve& c) { return c.Count < CURVE_MAX_POINTS ? c.Count : CURVE_MAX_POINTS; }

}  // namespace

// Reads the selection before replacing the entry, then sets it again: to the old index, or to the
// rewritten entry when select is true.
void Cwm_TRIPLOTDlg::RewriteEntry(int index, const std::string& text, bool select) {
  VControl* list = GetDlgItem(IDC_TP_CURVE);
  const int selected = list->GetCurSel();
  list->DeleteString(index);
  list->InsertString(index, text);
  list->SetCurSel(select ? index : selected);
}

// Runs on every move. It resets and sets the cursor shape, then performs at most one drag in
// priority order: cross-plot box, legend, then a held point or seed. It invalidates the plot when
// something moved or while coordinates are shown.
void Cwm_TRIPLOTDlg::OnMouseMove(unsigned, int x, int y) {
  g_TernarySizeCursor = 0;
  g_TernaryMouseX = x;
  g_TernaryMouseY = y;
  // Moving past the plot's right edge ends a legend drag and any grab, as if the button had been
  // released.
  if (x > PLOT_RECT_RIGHT) {
    g_TernaryLegendDrag = 0;
    g_TernaryButtonState = 0;
    g_TernaryPickState = 0;
  }
  const Triangle t{ComputeTernaryFrame()};
  bool redraw = false;
  if (t.Inside(x, y)) {
    g_TernaryInsideTriangle = 1;
  } else {
    if (g_TernaryInsideTriangle && g_TernaryViewCoordinates == 1) redraw = true;
    g_TernaryInsideTriangle = 0;
  }
  // The legend is tested first; over the legend, no box is tested. The SizeAll cursor also sets
  // g_TernarySizeCursor, which the button handlers read so that a click on a handle places or
  // deletes nothing.
  const bool legend = LegendHit(x, y, false);
  const int box = legend ? -1 : BoxHit(x, y);
  VCursor cursor = VCursor::Arrow;
  if (box >= 0 || (legend && g_TernaryLegendSize >= 1 && g_TernaryLegendRows >= 1)) {
    cursor = VCursor::SizeAll;
    g_TernarySizeCursor = 1;
  } else if (g_TernaryInsideTriangle) {
    cursor = VCursor::Cross;
  }
  SetCursorShape(cursor);

  const float M = static_cast<float>(g_TernaryCrossLabelHeight);
  if (g_TernaryBoxDrag > 0 && g_TernaryBoxDrag <= CROSS_BOX_COUNT) {
    TernaryCrossPlotBox& b = g_TernaryCrossBoxes[g_TernaryBoxDrag - 1];
    const int nx = x - g_TernaryBoxDragDX, ny = y - g_TernaryBoxDragDY;
    // Each axis moves only if the box, plus 0.7 label height of room, stays inside the plot;
    // otherwise that axis keeps its old place.
    if (nx + b.Width + 0.7f * M < PLOT_RECT_RIGHT && nx > 3) b.Left = nx;
    if (ny + b.Height < PLOT_RECT_BOTTOM && 0 < ny - 0.7f * M) b.Top = ny;
    // Within 0.7 label height of the right edge, the drag ends even while the button is still
    // down.
    if (x >= PLOT_RECT_RIGHT - 0.7f * M) g_TernaryBoxDrag = 0;
    redraw = true;
  } else if (g_TernaryLegendDrag == 1 && g_TernaryButtonState == 1) {
    const int n = g_TernaryLegendSize, m = g_TernaryLegendRows, W = g_TernaryLegendWidth;
    const float L = static_cast<float>(g_TernaryLegendRowHeight);
    // The new place is the start place plus the mouse's travel since the press. Outside the plot,
    // it clamps to 1 on the left and to PLOT_RECT_RIGHT - W - 2 on the right.
    const int nx = g_TernaryLegendDragStartX + (x - g_TernaryLegendDragMouseX);
    if (1 < nx && nx + W < PLOT_RECT_RIGHT - 1) {
      g_TernaryLegendX = nx + 1;
    } else if (nx > 1) {
      g_TernaryLegendX = PLOT_RECT_RIGHT - W - 2;
    } else {
      g_TernaryLegendX = 1;
    }
    // r1 is the offset from g_TernaryLegendY to the box's top, as in LegendHit. Letting Y fall to
    // 1 - r1 keeps the visible top at row 1, and H is the offset to the bottom.
    const int r1 = static_cast<int>(1.2f * L + 0.7f * (n - 1) * L);
    const float H = 1.2f * m * L + 0.63f * (n - 1) * m * L;
    const int ny = g_TernaryLegendDragStartY + (y - g_TernaryLegendDragMouseY);
    if (1 - r1 < ny && ny + H < PLOT_RECT_BOTTOM) {
      g_TernaryLegendY = ny + 1;
    } else if (ny > 1 + r1) {
      g_TernaryLegendY = static_cast<int>(PLOT_RECT_BOTTOM - H - 1.0f);
    } else {
      g_TernaryLegendY = 1 - r1;
    }
    redraw = true;
  } else if (g_TernaryButtonState == 1 && g_TernaryPickState == 2 && cursor != VCursor::Arrow) {
    const int px = x - g_TernaryGrabDX, py = y - g_TernaryGrabDY;
    // The sides are taken at the mouse height.
    if (px > t.Left(y) + 2 && px < t.Right(y) - 2 && py <= t.f.yB && py >= t.f.yA) {
      // A place outside the triangle, or within 2 pixels of a side, is ignored. The item then
      // stays at its last inside place, but the plot is still redrawn.
      if (g_TernaryEditMode == 1) {
        FillSeed& s = g_TernaryFillSeeds[g_TernaryHeldIndex];
        s.X = InternalX(px);
        s.Y = InternalY(py);
      } else {
        PlotCurve& c = g_TernaryCurves[g_TernaryHeldIndex];
        c.X[g_TernaryHeldPoint] = InternalX(px);
        c.Y[g_TernaryHeldPoint] = InternalY(py);
      }
    }
    redraw = true;
  }
  if (redraw || g_TernaryViewCoordinates == 1) InvalidatePlot();
}

// Ignored when neither spline points nor a legend is shown. Steps, in order: a legend grab, then a
// box grab (which ends the handler), then, inside the triangle, picking an existing seed or point.
// Only when nothing was picked and the cursor is not the sizing one does the click place a seed or
// add a point.
void Cwm_TRIPLOTDlg::OnLButtonDown(unsigned, int x, int y) {
  if (g_TernaryShowSplinePoints != 1 && g_TernaryLegendSize < 1) return;
  g_TernaryButtonState = 1;
  g_TernaryPickState = 0;
  const Triangle t{ComputeTernaryFrame()};
  if (LegendHit(x, y, true)) {
    g_TernaryLegendDrag = 1;
    g_TernaryLegendDragMouseX = x;
    g_TernaryLegendDragMouseY = y;
    g_TernaryLegendDragStartX = g_TernaryLegendX;
    g_TernaryLegendDragStartY = g_TernaryLegendY;
  }
  g_TernaryBoxDrag = 0;
  const int box = BoxHit(x, y);
  if (box >= 0) {
    g_TernaryBoxDragDX = x - g_TernaryCrossBoxes[box].Left;
    g_TernaryBoxDragDY = y - g_TernaryCrossBoxes[box].Top;
    g_TernaryBoxDrag = box + 1;
    return;
  }
  if (!t.Inside(x, y)) return;
  if (g_TernaryShowSplinePoints == 1) {
    if (g_TernaryEditMode == 1) {
      // Stops at the first seed under the cursor. The grab offset keeps the seed's distance from
      // the pointer for OnMouseMove.
      for (int i = 0; i < SEED_COUNT && g_TernaryPickState == 0; ++i) {
        const FillSeed& s = g_TernaryFillSeeds[i];
        if (!SeedHit(s, x, y)) continue;
        g_TernaryPickState = 2;
        g_TernaryHeldIndex = i;
        g_TernaryGrabDX = static_cast<int>(x - s.X * ScaleX2());
        g_TernaryGrabDY = static_cast<int>(y - s.Y * ScaleY2());
      }
    } else {
      for (int c = 0; c < CURVE_COUNT && g_TernaryPickState == 0; ++c) {
        const PlotCurve& curve = g_TernaryCurves[c];
        for (int i = 0; i < CurvePoints(curve); ++i) {
          if (!PointHit(curve.X[i], curve.Y[i], x, y)) continue;
          g_TernaryPickState = 2;
          g_TernaryHeldIndex = c;
          g_TernaryHeldPoint = i;
          g_TernaryGrabDX = static_cast<int>(x - curve.X[i] * ScaleX2());
          g_TernaryGrabDY = static_cast<int>(y - curve.Y[i] * ScaleY2());
          // Leaves the point loop; g_TernaryPickState == 0 then stops the curve loop as well.
          break;
        }
      }
    }
  }
  // g_TernarySizeCursor comes from the last OnMouseMove, so a click on the legend or a box adds
  // nothing.
  if (g_TernaryPickState == 0 && !g_TernarySizeCursor) {
    if (g_TernaryEditMode == 1) {
      // In fill mode, the click moves the current seed to the cursor, replacing its old place,
      // even when spline points are hidden.
      FillSeed& s = g_TernaryFillSeeds[g_TernaryCurrentSeed];
      s.X = InternalX(static_cast<float>(x));
      s.Y = InternalY(static_cast<float>(y));
      RewriteEntry(g_TernaryCurrentSeed, SeedEntryText(g_TernaryCurrentSeed, true), true);
    } else if (g_TernaryShowSplinePoints == 1) {
      // Pick state 1 marks a newly placed point. OnMouseMove drags only at state 2, so the new
      // point does not follow the mouse.
      g_TernaryPickState = 1;
      PlotCurve& c = g_TernaryCurves[g_TernaryCurrentCurve];
      const int at = CurvePoints(c);
      c.X[at] = InternalX(static_cast<float>(x));
      c.Y[at] = InternalY(static_cast<float>(y));
      if (at < CURVE_MAX_POINTS) c.Count = at + 1;
      RewriteEntry(g_TernaryCurrentCurve, CurveEntryText(g_TernaryCurrentCurve, true), true);
    }
  }
  InvalidatePlot();
}

// Any release ends every drag and grab.
void Cwm_TRIPLOTDlg::OnLButtonUp(unsigned, int, int) {
  g_TernaryLegendDrag = 0;
  g_TernaryButtonState = 0;
  g_TernaryPickState = 0;
  g_TernaryBoxDrag = 0;
}

// Deletes the first seed or point under the cursor, but only inside the triangle, off the handles
// and with spline points shown.
void Cwm_TRIPLOTDlg::OnRButtonDown(unsigned, int x, int y) {
  g_TernaryButtonState = 2;
  g_TernaryPickState = 0;
  const Triangle t{ComputeTernaryFrame()};
  if (!t.Inside(x, y) || g_TernarySizeCursor || g_TernaryShowSplinePoints != 1) return;
  if (g_TernaryEditMode == 1) {
    for (int i = 0; i < SEED_COUNT; ++i) {
      FillSeed& s = g_TernaryFillSeeds[i];
      // Seeds with a negative X are skipped; deleting sets both coordinates to -1.
      if (s.X < 0 || !SeedHit(s, x, y)) continue;
      g_TernaryPickState = 3;
      s.X = s.Y = -1;
      RewriteEntry(i, SeedEntryText(i, false), i == g_TernaryCurrentSeed);
      InvalidatePlot();
      return;
    }
    return;
  }
  for (int c = 0; c < CURVE_COUNT; ++c) {
    PlotCurve& curve = g_TernaryCurves[c];
    const int count = CurvePoints(curve);
    for (int i = 0; i < count; ++i) {
      if (!PointHit(curve.X[i], curve.Y[i], x, y)) continue;
      g_TernaryPickState = 3;
      // Later points shift down one place to close the gap. For example, deleting point 1 of 4
      // moves points 2 and 3 to places 1 and 2, and Count becomes 3.
      for (int k = i; k + 1 < count; ++k) {
        curve.X[k] = curve.X[k + 1];
        curve.Y[k] = curve.Y[k + 1];
      }
      curve.Count = count - 1;
      // The list entry is rewritten only when the curve becomes empty.
      if (curve.Count == 0) RewriteEntry(c, CurveEntryText(c, false), c == g_TernaryCurrentCurve);
      InvalidatePlot();
      return;
    }
  }
}

void Cwm_TRIPLOTDlg::OnRButtonUp(unsigned, int, int) { g_TernaryButtonState = 0; }

// The held item and the grab offsets are saved around ResetTernaryInteraction and put back, so
// only the rest of the interaction state is reset; any pending calculation request is cleared.
void Cwm_TRIPLOTDlg::OnNcMouseMove() {
  const int held = g_TernaryHeldIndex, point = g_TernaryHeldPoint;
  const int dx = g_TernaryGrabDX, dy = g_TernaryGrabDY;
  ResetTernaryInteraction();
  g_TernaryHeldIndex = held;
  g_TernaryHeldPoint = point;
  g_TernaryGrabDX = dx;
  g_TernaryGrabDY = dy;
  g_TernaryCalculateRequested = 0;
}

// Asks first, then cuts the edit's text to PLOT_TEXT_READ - 1 characters and stores it in the
// current set. On success, the normalized text replaces the set and the edit, and the plot is
// recalculated. On any failure, the set keeps the typed text and a message explains the failure.
void Cwm_TRIPLOTDlg::NormalizeAbcValues() {
  static const char kAskEn[] =
      "Before normalization make sure that data has been\ninserted in A B C format (only values,no text).\n\n"
      "SAMPLE: 4 points in A B C format\n\n2.3   9.1   7.3\n4.1   6.0   3.11\n8.2   7.5   1.3\n1.4   4.6   3.2\n\n"
      "Normalization will change inserted A B C values\ninto A and B percent-values\n\n"
      "                      Execute normalization?";
  static const char kAskNo[] =
      "Kontroller at verdiene er lagt inn i A B C format f\xF8r\nnormalisering (kun verdier, ikke tekst).\n\n"
      "EKSEMPEL: 4 punkter i A B C format\n\n2.3   9.1   7.3\n4.1   6.0   3.11\n8.2   7.5   1.3\n1.4   4.6   3.2\n\n"
      "Normalisering vil forandre innlagte A B C verdier\ntil A og B prosent-verdier.\n\n"
      "                    Utf\xF8re normalisering?";
  if (ShowMessageBox(this, Norwegian() ? kAskNo : kAskEn, "VALDRO", MB_OKCANCEL) != IDOK) return;
  const int set = TernaryCurrentSetIndex();
  std::string text = GetDlgItemText(IDC_TP_DATA);
  if (text.size() > static_cast<std::size_t>(PLOT_TEXT_READ - 1)) text.resize(PLOT_TEXT_READ - 1);
  g_PlotDataText[set] = text;
  std::string out;
  std::string message;
  std::size_t illegalAt = std::string::npos;
  switch (NormalizeAbcText(text, out, &illegalAt)) {
    case NormalizeResult::Done:
      g_PlotDataText[set] = out;
      SetDlgItemText(IDC_TP_DATA, out);
      TernaryPlotCalculate();
      return;
    case NormalizeResult::NotTriples:
      message = Norwegian()
                    ? "Normalisering trenger 3 verdier (A B C) for hvert punkt \nDette betyr at antall "
                      "verdier m\xE5 v\xE6re multipler av 3: 3,6,9,12,15.."
                    : "Normalization need 3 values (A B C) for each point.\nNumber of values must be "
                      "multiples of 3: 3,6,9,12,15..";
      break;
    case NormalizeResult::Illegal:
      // When the failing position is known, RefuseTableNumber names the bad value by line and
      // column; otherwise a general message is shown.
      if (illegalAt != std::string::npos) {
        // The value that is no number, named by line and column as typed.
        const AbcValueSpan value = AbcValueAround(text, illegalAt);
        RefuseTableNumber(this, IDC_TP_DATA, PlotDataPlace(set, text, value.begin),
                          text.substr(value.begin, value.end - value.begin), "VALDRO", NUMBER_SCAN_DOUBLE);
        g_PlotDataText[set] = text;
        return;
      }
      message = Norwegian() ? "Ulovlig verdi." : "Illegal value.";
      break;
    case NormalizeResult::TooMany: {
      char limit[32];
      // %G writes the limit followed by a blank; for example, 100 gives "100 ".
      std::snprintf(limit, sizeof limit, "%G ", static_cast<double>(NORMALIZE_MAX_TRIPLES));
      message = std::string(Norwegian() ? "FOR MANGE VERDIER!\n\n     Max = (A B C)*"
                                        : "TOO MANY VALUES!\n\n     Max = (A B C)*") +
                limit;
      break;
    }
    case NormalizeResult::TooLong:
      message = Norwegian() ? "Antall innlagte tegn overskrider lovlig grense."
                            : "Generated string of normalized A and B values is to big.";
      break;
  }
  ShowMessageBox(this, message, "VALDRO", MB_OK);
  // After every failure, the set holds the text as typed.
  g_PlotDataText[set] = text;
}

void Cwm_TRIPLOTDlg::ShowTernaryHelp() {
  static const char* const kNorwegian[] = {
      "                MUSBRUK\n",
      "SPLINER: (Spline-modus\n",
      "Spline-punkter (rektangler) genereres og flyttes med venstre musknapp.\n",
      "Rektanglene fjernes med h\xF8yre musknapp\n",
      "FYLLPUNKTER (Fyll-modus\n",
      "Generere eller flytte fyllpunkter (kryss) ved hjelp av den venstre musknappen.",
      "Slette fyllpunker ved hjelp av den h\xF8yre musknappen. Merk: IU = I bruk (In Use) (Spline/Fyll-modus\n",
      "SYMBOLFORKLARING:\n",
      "Du kan bevege det rektangul\xE6re symbolforklarings-omr\345det rundt ved\n",
      "hjelp av den venstre musknappen\n",
      "SYMBOL & TEKSTVALG:\n\n",
      "[-s] = Skjul symbol\n",
      "[-t] = Skjul symboltekst\n",
      "[sf] = Liten font\n",
      "[bf] = Stor font\n",
      "[hf] = Stor++ font\n",
      "[gf] = Gigantisk font\n",
      "[ih] = (Ignore Hide) Ignorere Skjule\n",
      "[il] = (Ignore Limits) Ignorere max/min verdier (skrive utenfor ramme)\n",
      "[_] = Angi tekst-vinkel i grader f.eks. 90 grader:  [_90]\n",
      "[123] = Skrive tall som ikke er sammenf\xF8yet med tekst\n",
      "MOUSE\n",
      "[123] = Framvis tallet 123\n",
      "EKSEMPLER\n",
      "0 0 Symbol & tekst\n",
      "1 10 Bare tekst[-s]\n",
      "2 20 Bare symbol[-t]\n",
      "3 30 Stor font[bf][-s] \n",
      "4 40 Liten font[sf][-s]\n",
      "5 50 Ingore Hide[ih]\n",
      "6 60 Ignore Limits[il]\n",
      "7 70 Vinklet tekst[_90]\n",
      "8 80 Tallet er[123]\n",
      "9 90 Tekst[-s][bf][_180]"};
  static const char* const kEnglish[] = {
      "MOUSE\n",
      "SPLINES: (Spline mode)\n",
      "Generate and move spline points (rectangles) by left mouse button.\n",
      "Delete spline rectangles by right mouse button\n",
      "FILL-POINTS: (Fill mode)\n",
      "Generate and move fill points (cross) by left mouse button.\n",
      "Delete fill points by right mouse button.  Note: IU = In Use  (Spline/Fill mode)\n",
      "LEGEND BOX:\n",
      "Use the mouse cursor to move the legend box with left mouse button depressed.\n",
      "By checking 'Fill color' rectangular areas of selected fill colors will replace symbols. Upper color = 1 "
      "Fill color ('1 fill') etc.\n",
      "RADIO BUTTONS:\n",
      "Unless other information given - normally used for changing size or width\n",
      "                      SYMBOL & TEXT OPTIONS:\n",
      "[-s] = Hide symbol            Example:   1 10 Hide symbol [-s]\n",
      "[-t] = Hide symbol text     Example:   2 10 Symbol only [-t]\n",
      "[sf] = Small font               Example:   3 20 Small font [sf]\n",
      "[mf] = Medium font         Example:   4 30 Medium font [mf] \n",
      "[bf] = Big font                  Example:   4 30 Big font [bf] \n",
      "[hf] = Huge font              Example:   5 40 Huge font[hf] \n",
      "[gf] = Gigantic font         Example:   6 50 Gigantic font [gf]\n",
      "[tf] = thick font                Example:   7 60 thick font [tf]\n",
      "[if] = Italic font                 Example:   8 70 Italic font [if]\n",
      "[uf] = Underlined font    Example:   9 80 Underlined font [uf]\n",
      "[ih] = Ignore (Selected) Hide\n",
      "[il] = Ignore Limits. Text and/or symbols can be placed outside triangular frame\n",
      "[_] = Angled text (in degrees). Example 90 deg. :   [_90]\n",
      "[123] (View a number):\n",
      "Font colors (Black default color):[Rf]Red,[Gf]Green,[Bf]Blue\n"
      "                                              [Wf]White,[Yf]Yellow,[Cf]Cyan,[Ff]Fuchsia\n",
      "Symbol colors: [BS]Black,[Rs]Red,[Gs]Green,[Bs]Blue,[Ws]White\n"
      "                          [Ys]Yellow,[Cs]Cyan,[Fs]Fuchsia\n",
      "Symbol sizes: [ss]small,[ms]medium,[bs]big\n",
      "Symbols:[1s]Circle,[2s]Square,[3s]Diamond,[4s]Triangle,[5s]Cross,[6s]Ring\n",
      "                             EXAMPLES\n",
      "5 5 DiamondRedBigSymbol-HugeBlueItalicThickUnderlined [3s][Rs][bs][hf][Bf][if][tf][uf]\n",
      "15 15 MediumCyanCrossSymbolGiganticThickBlueFont [ms][Cs][5s][bf][tf][Bf]\n",
      "25 25 RedFuchsiaThickAngled[60]degr. NoSymbol [Ff][bf][tf][_60][-s]\n",
      "100 20 BlackText outside frame [il][hf]\n"};
  // Joins the pieces of the chosen language into one message.
  std::string text;
  if (Norwegian()) {
    for (const char* piece : kNorwegian) text += piece;
  } else {
    for (const char* piece : kEnglish) text += piece;
  }
  ShowMessageBox(this, text, EditionCaption(true), MB_OK);
}
