// The function plot's data pipeline: from the X Y data text to sorted,
// transformed and differentiated points, the fit and its texts, the axis
// limits, ticks and labels, the points' pixels and curve 0. It draws nothing
// and shows nothing; the paint draws from the stores it fills.
#pragma once

#include <string>
#include <vector>

#include "core/numeric.h"
#include "funcplot/curvesample.h"
#include "funcplot/fitcurve.h"
#include "funcplot/plotstate.h"

namespace funcplot {

// What one scan of a data text found.
struct PlotNumberScan {
  int pairs = 0;               // complete X Y pairs
  int numbers = 0;             // numbers accepted, a trailing X included
  bool rejected = false;       // a token was not a number, or a line's count was odd: the
                               // data count as absent
  std::size_t rejectedAt = 0;  // where that token, or that line, begins in the text
  int oddLineNumbers = 0;      // the count of numbers of the line at fault, 0 for a token
  // 1 (X) or 2 (Y) when the pairs' values of that axis lie further apart
  // than the largest float: no axis of single precision spans them, so the
  // data count as absent. Its smallest and largest value.
  int wideAxis = 0;
  float wideLo = 0.0f;
  float wideHi = 0.0f;
};

// The plot's reader of X Y data: like ParseNumberList (unsorted), except that
// a '+' right after 'e' or 'E' stays, so that "1E+06" is one number as the
// plot itself writes it. Each token is read whole as a single-precision
// value (NUMBER_SCAN_FLOAT_VALUE: "3.4028235E38" is the largest float),
// and one that does not read, beyond the float range or longer than a
// number is written among them, rejects the data at its place. Rewrites
// text in place (other separators become
// blanks) and stops after maxPairs complete pairs. In a table of more
// than one line that holds numbers, every line holds whole pairs: the first
// line read with an odd count of numbers ("3 NaN", whose word is dropped as
// the separators are) rejects the data, since its pairs would take their
// numbers from two lines. A text of one line is read as one list ("1 2 x 3
// 4" is two pairs, "1;2;3" one). Pairs whose X or Y values lie further
// apart than the largest float ("-2e38 1" and "2e38 3") are rejected too.
PlotNumberScan ScanPlotNumbers(std::string& text, PointList& points, int maxPairs = NUMBER_LIST_MAX_PAIRS);

// Why the pipeline rejects a data text, as the window's boxes name it,
// from one scan, which stops at the first fault it finds; one of
// - a word that does not read: the run of the typed text between
//   separators (blanks, tabs, line breaks, commas) around the token scanned
//   there ("Temperature" for its "e"), and where it begins;
// - a line that holds an odd count of numbers among lines of pairs: "line
//   2: 3 NaN" ("linje" in Norwegian, the line cut to 40 characters) and on
//   a line of its own why, in the face's language;
// - an axis whose values span more than a float holds
//   (PlotNumberScan::wideAxis): "the X values run from -2E+38 to 2E+38" and
//   what the plot can span, in the face's language.
struct DataFault {
  enum class Kind { None, Word, OddLine, Wide };
  Kind kind = Kind::None;
  std::string word;        // Word: the word
  std::size_t offset = 0;  // Word: where it begins in the text
  std::string text;        // OddLine, Wide: what the box says of it
};
DataFault FirstDataFault(const std::string& text, bool english);

// 1 when the text holds more than m complete X Y pairs and the pipeline
// reads it without a token that is not a number, else 0: data with such a
// token count as absent, and no fit or limit of them is left behind.
// Rewrites the text as ScanPlotNumbers does.
int HasMoreDataPairsThan(std::string& text, int m);

// The f(x) value range handed over by the paint; state 1 = valid and not yet
// used, 2 = used, anything else = none.
struct FunctionRange {
  float min = 0.0f;
  float max = 0.0f;
  float state = 0.0f;
};

struct PlotDataResult {
  FitTexts fitTexts;
  int fitCode = 0;  // the model fitted in this run, 0 when none succeeded
  FitQuality quality;
  FitFunction function;  // the fit as drawn, measured and integrated
  // The range the axes show (tiny spans widened for the ticks), and the
  // view, a hair wider, that the curves, points and ticks are mapped by.
  PlotView shown;
  PlotView view;
  float firstX = 0.0f;  // of the processed points, when at least two remain
  float lastX = 0.0f;
  int pointCount = 0;   // processed points
  int gxyStatus = 0;    // ExprValuesAtPoints' code when g(x,y) was applied (then
                        // non-zero: the points stay as read)
  CurveSums curveSums;  // of curve 0
  double splineIntegral = 0.0;
};

// One run of the pipeline on the data text (rewritten in place) with the
// g(x,y) text, reading the plot options and limits and filling the stores
// (reset beforehand by the caller). Always 0.
int FuncPlotDataEngine(std::string& dataText, const std::string& gxyText, FunctionRange& fx,
                       PlotDataResult& result);

// The range an axis shows for the limits lo..hi: a flat range opened by 1
// on each side, a range whose span is tiny against its larger end widened
// (by 5E-5 of its decade on each side) so that the tick labels tell values
// apart. The pipeline's one rule for it, also where f(x) is sampled for its
// Y range before the pipeline runs.
void ShownAxisRange(float& lo, float& hi);

// Tick step of an axis span.
float TickStep(float span);
// A limit as the limit fields, the zoom and the integral bounds write it:
// "%G", with more significant digits (up to the nine that hold every float)
// where six would miss it by more than a thousandth of the span; "" for a
// value that is not a finite number, which is never written.
std::string LimitText(double value, double span);
// The labels of one axis's ticks (multiples of step): "0" near zero, the
// others with one number of significant digits, the fewest (six at least)
// that tell every tick to a hundredth of a step, and in one notation (an
// exponent on every label where one needs it), the exponent without leading
// zeros ("1.5E+05" -> "1.5E+5").
std::vector<std::string> AxisTickLabels(const std::vector<double>& ticks, double step);
// Places the ticks of one axis (0 X, 1 Y) between min and max into
// g_PlotTicks and g_PlotTickLabels.
void PlaceAxisTicks(int axis, const PlotView& view);

}  // namespace funcplot
