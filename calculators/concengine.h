// The concentration engine: ten linked quantities of one solution of one
// substance in water, converted through the substance's density table
// (density against mass per cent, natural cubic splines), with the result
// texts, the status line and the dilution instructions. No window; all its
// state is one process-wide record.
//
// Quantities by number (the number is also the code of the driving pair,
// the status codes and the result texts):
//   1 w/w%   2 w/v%   3 Molar (mol/L)   4 density (g/mL)   5 molal (mol/kg)
//   6 mole fraction   7 mass of solute (g)   8 amount of solute (mol)
//   9 volume of solution (mL)   10 mass of solution (g)
// Groups: 1..6 concentrations, 7..8 solute amount, 9..10 solution amount.
//
// Status codes: 0 computed; 1 w/w% outside the table; 2 density outside the
// table's range; 3 no formula mass; 4 malformed or negative concentration
// text; 5 fewer than three density pairs (or a malformed table); 11 no
// formula mass (amount field); 14 malformed or negative amount text.
//
// Calling order: when a substance is chosen, ResetConcentrationState(0),
// fill the w/w% table (sorted), the pair count and the formula mass, then
// BuildConcentrationTables(). When the text of quantity q changes while q is
// the active quantity: ChooseDrivingFields(q), then status[q] =
// ConcConvert(text, 1, q) (q 1..6) or ConcAmountConvert(text, q) (q 7..10),
// then FormatConcentrationResults.
#pragma once

#include <string>

#include "core/numeric.h"

constexpr double kWaterMolarMass = 18.0153;
// The stock field: empty, or a text that is not a number.
constexpr float kConcEmptyStock = 3.4028235e38f;
constexpr float kConcBadStock = -3.4028235e38f;

enum ConcQuantity : int {
  CQ_WW = 1,
  CQ_WV = 2,
  CQ_MOLAR = 3,
  CQ_DENSITY = 4,
  CQ_MOLAL = 5,
  CQ_FRACTION = 6,
  CQ_SOLUTE_MASS = 7,
  CQ_SOLUTE_MOL = 8,
  CQ_VOLUME = 9,
  CQ_SOLUTION_MASS = 10,
};
enum ConcStockUnit : int { STOCK_MOLAR = 0, STOCK_MOLAL = 1, STOCK_WW = 2, STOCK_WV = 3, STOCK_FRACTION = 4 };
enum ConcScanMode : int { SCAN_RANGE = 0, SCAN_INVERSION = 1 };

// The three density tables of the loaded substance (x at [k], density at
// [SPLINE_STRIDE + k]) and their natural-spline coefficients. The w/v% and
// Molar tables keep the order of the w/w% table.
struct ConcentrationTables {
  PointList ww{};
  PointList wv{};
  PointList molar{};
  SplineCoefficients wwSpline{};
  SplineCoefficients wvSpline{};
  SplineCoefficients molarSpline{};
};

struct ConcentrationState {
  float formulaMass = 0.0f;  // g/mol; 0 when no substance (set by the dialog)
  int pairCount = 0;         // density pairs (set by the dialog)
  int active = 0;            // the quantity whose field has the focus (dialog)
  int partner = 0;           // P of the driving pair
  int last = 0;              // L of the driving pair
  int status[11] = {};       // per quantity 1..10
  int stockUnit = STOCK_MOLAR;
  float values[11] = {};  // per quantity 1..10; 0 = no value
  float stock = kConcEmptyStock;
  float densityLow = 0.0f;
  float densityHigh = 0.0f;
  float secondMatch = -1.0f;  // the second w/w% of a typed density, -1 none
  std::string results[11];    // display texts per quantity 1..10
  ConcentrationTables tables;
};

extern ConcentrationState g_ConcState;

// Reads a field: its blanks are removed from the text, and value q is the
// whole text read as one single-precision number (ReadTypedNumber), so "1e"
// and "2x" are no number; 1 (value 0) when it does not read or is
// negative, else 0 (value 0 for an empty text).
int ParseFieldValue(std::string& text, int q);
// Clears the pair, codes, values, stock, second match and texts; full = 1
// also the tables and the density range.
void ResetConcentrationState(int full);
// Builds the w/v% and Molar tables from the w/w% table and the splines of
// all three, then the density range. A table with a mass fraction outside
// 0..100, a repeated mass fraction or equal neighbouring x in the w/v% or
// Molar table is malformed: the pair count becomes 0.
void BuildConcentrationTables();
void ChooseDrivingFields(int q);
int ConcConvert(std::string& text, int parse, int q);
int ScanDensitySpline(int mode);
int ConcAmountConvert(std::string& text, int q);
void ComputeAmountFields();

// The density of a table at value v (interval: the first k in 0..N-3 with
// x[k+1] > v, else N-2, so outside the knots the end cubics extrapolate);
// *interval receives k when given.
double ConcSplineAt(const PointList& points, const SplineCoefficients& spline, int n, double v,
                    int* interval = nullptr);

// Result texts, status line, concentration caption and dilution text for
// the current state in the current language. nameNotPicked: the name is not
// that of the substance whose tables are loaded (a name of the user's own,
// another substance's, its formula); then the status says NAME NOT PICKED
// FROM LIST and no result but the driving pair's and no dilution text is
// shown, so no text names one substance with another's numbers.
void FormatConcentrationResults(const std::string& substanceName, std::string& dilution, std::string& status,
                                std::string& caption, bool nameNotPicked = false);
// 0 instructions built or nothing to report; 1 stock outside its table;
// 2 stock too weak; 3 stock not a number; 4 no formula mass.
int BuildDilutionProcedure(std::string& dilution, const std::string& substanceName);
