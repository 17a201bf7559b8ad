// Solubility curves: a table of rows "temperature (Celsius) mass percent"
// read as number pairs, the natural cubic spline through them, reading the
// curve both ways (the solubility at a temperature, the temperatures at
// which a strength is saturated) in three temperature and three
// concentration units, and the numbers of the two graphs that draw it (the
// curves window's and the data editor's preview), as plain lists of lines,
// crosses and texts that a paint hands to its drawing context.
#pragma once

#include <string>
#include <vector>

#include "core/numeric.h"

// Longest data table read from its field.
constexpr std::size_t kSolubilityTableChars = 30006;

// A table and its spline; n pairs, x ascending (Celsius), y mass percent.
struct SolubilityCurve {
  int n = 0;
  PointList points{};
  SplineCoefficients coefficients{};

  float X(int i) const { return points[i]; }
  float Y(int i) const { return points[SPLINE_STRIDE + i]; }
  // The spline's value (n of 2 or more).
  float Value(float t) const;
};

// Reads the table text (sorted by temperature) and, with two or more rows,
// computes the natural spline. With expandSingleRow, one row (x, y) becomes
// the two rows (x - 0.0001, y - 0.0001) and (x + 0.0001, y + 0.0001), and
// they stay two distinct temperatures even where six digits cannot tell them
// apart.
SolubilityCurve ReadSolubilityCurve(const std::string& table, bool expandSingleRow);

// The six value fields, in the order in which Calculate looks for its input.
enum SolubilityField : int {
  kFieldKelvin = 0,
  kFieldCelsius,
  kFieldFahrenheit,
  kFieldMassPercent,
  kFieldGramsPer100,  // g of solute per 100 g of water
  kFieldMolPerKg,     // mol per kg of water
  kSolubilityFieldCount
};

// Fills the other fields from the first one that holds text (see the
// window): temperature conversions always, the spline's answers when a table
// is loaded, "Range Error" outside it. The formula weight (g/mol) serves the
// mol per kg unit; g per 100 g and mol per kg stay empty when they have no
// finite value (no formula weight, 100 w/w% or more). False, with nothing
// changed, when that first field holds anything but one number; *refused
// (when given) is then its index.
bool InterpolateSolubilityFields(const std::string& table, const std::string& formulaWeight,
                                 std::string fields[kSolubilityFieldCount], int* refused = nullptr);

// Mass percent of a solution of g grams of solute in 100 g of water.
double MassPercentFromGramsPer100(double g);
// The converse, and mol per kg of water; both empty texts ("") when the
// value has no finite meaning.
std::string GramsPer100Text(double massPercent);
std::string MolPerKgText(double massPercent, double formulaWeight);

// ---- Graphs ----

struct GraphPoint {
  int x, y;
};
struct GraphText {
  int x, y;
  std::string text;
  int height;                 // Times New Roman, this many pixels
  int escapement;             // tenths of a degree
  bool rightAligned = false;  // x is where the text ends, not where it begins
};
struct GraphDrawing {
  bool frame = false;  // the square's four sides
  int left = 0, top = 0, size = 0;
  std::vector<GraphPoint> curve;  // a polyline: move to the first, lines to the rest
  std::vector<GraphPoint> crosses;
  int crossArm = 0;        // pixels from the centre
  int crossThickness = 1;  // 1 or 3 parallel strokes
  std::vector<GraphText> texts;
};

// Units of the curves window's axes.
enum : int { kTempCelsius = 0, kTempKelvin = 1, kTempFahrenheit = 2 };
enum : int { kConcMassPercent = 0, kConcGramsPer100 = 1, kConcMolPerKg = 2 };

// The curves window's graph: a square of 320 pixels at (80, 40).
GraphDrawing SolubilityCurveGraph(const std::string& table, int tempUnit, int concUnit,
                                  const std::string& formulaWeight, bool english);
// The data editor's preview: a square of 100 pixels at (38, 60). A table
// that storing refuses (NumberPairLineFault: each line two numbers) draws
// nothing.
GraphDrawing SolubilityPreviewGraph(const std::string& table);

// The data editor's conversion of rows in g per 100 g of water to mass
// percent: one "%G %G \r\n" row per line of two numbers, sorted by
// temperature (rows of one temperature in the order typed). A table that
// cannot be converted whole gives no rows but a fault that names the first
// line at fault and why, in the face's language: first a line that is not
// two numbers as Replace refuses it (NumberPairLineFault: a decimal comma,
// a text that is not a number, one number or more than two), then a mass
// of -100 g or less (no water left to dissolve it in).
struct MassPercentRows {
  std::string rows;
  std::string fault;  // empty when converted
};
MassPercentRows ConvertRowsToMassPercent(const std::string& table, bool english);
