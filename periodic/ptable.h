// The periodic table's layout and property values, without a window: where
// each element's cell stands, its category and colour, the trend value of
// each of the 22 properties with the range and scales of one paint, the
// value texts of the cells, and the outlines that frame a group or block.
//
// Properties are named by the codes below (kPropertyMass ...), which are
// also the ids of the periodic table dialog's property radios: its
// IDC_PT_... names take them. The numbers run 604 to 625 and 696; there is
// no 624.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Colours are 0x00BBGGRR values, as the drawing context takes them.
using TableColour = std::uint32_t;
constexpr TableColour TableRgb(int r, int g, int b) {
  return static_cast<TableColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// A cell rectangle in client pixels (right and bottom outside) and a corner.
struct CellBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
struct CellCorner {
  int x = 0, y = 0;
};

constexpr int kPropertyAtomicNumber = 604;
constexpr int kPropertyMass = 605;
constexpr int kPropertyMeltingPoint = 606;
constexpr int kPropertyName = 607;
constexpr int kPropertyBoilingPoint = 608;
constexpr int kPropertyDensity = 609;
constexpr int kPropertyCovalentRadius = 610;
constexpr int kPropertyAtomicRadius = 611;
constexpr int kPropertyElectronegativity = 612;
constexpr int kPropertyIonisationPotential = 613;
constexpr int kPropertyHeatCapacity = 614;
constexpr int kPropertyHeatOfVaporization = 615;
constexpr int kPropertyHeatOfFusion = 616;
constexpr int kPropertyElectricalConductivity = 617;
constexpr int kPropertyThermalConductivity = 618;
constexpr int kPropertyOxide = 619;
constexpr int kPropertyStructure = 620;
constexpr int kPropertyConfiguration = 621;
constexpr int kPropertyOxidationStates = 622;
constexpr int kPropertyStableIsotopes = 623;
constexpr int kPropertyPhase = 625;
constexpr int kPropertyAtomicVolume = 696;

// The 22 property ids in the order of their radios.
extern const int kPropertyIds[22];
bool IsPropertyId(int id);

// A missing table value in the trend values.
constexpr float kTrendMissingMark = 250.0f;

// Cell geometry: pitches, cell size and the scales of circles and colours.
constexpr double kColumnPitch = 69.0;
constexpr float kRowPitch = 67.8f;
constexpr int kCellHalf = 35;

int ElementGridRow(int z);     // period - 1
int ElementGridColumn(int z);  // long-form column
// The cell centre of element z in client pixels (its placement pass's
// offsets applied).
void CellCentre(int z, double* x, double* y);
// The cell rectangle: the centre -+ 35, truncated.
CellBox CellRect(int z);
// The passes in which cells are placed and drawn: first and last Z.
extern const int kPlacementPasses[5][2];

// Category 0..9 of element z and the category colours.
int ElementCategory(int z);
TableColour CategoryColour(int category);

// Trend values of one paint: the value per element (index z-1), the
// unshifted copy, and the scales.
struct TrendValues {
  std::array<float, 103> value{};  // shifted when the minimum was negative
  std::array<float, 103> unshifted{};
  float maximum = 0.0f;
  float minimum = 0.0f;
  float circleScale = 0.0f;
  float colourScale = 0.0f;
};
TrendValues ComputeTrendValues(int property);
// The trend colour of element z: grey for a missing value, else red by the
// colour scale and blue the rest.
TableColour TrendColour(const TrendValues& t, int z);

// The value text of element z for the property in the current language,
// split into the cell's three lines (index 0 is line 1); category decides
// whether a single text goes on line 2.
std::array<std::string, 3> CellValueLines(int property, int z, bool categoryColouring);
// Texts the element window shares: the name in the current language (in
// English the English name where it differs), the crystal-structure name of
// a code 1..8 ("" otherwise) and the oxidation states joined by ",".
std::string DisplayElementName(int z);
std::string CrystalStructureName(int code, bool english);
std::string OxidationStatesText(int z);
// The lift of the value lines above a circle.
int CircleTextLift(int z, bool categoryColouring);
// Whether the element is liquid (1), a gas (2) or else (0) at 20 degrees
// Celsius by its melting and boiling points, as the symbol colours read it.
int PhaseAt20(int z);

// The outline of a framing choice 1..14 as closed polylines through cell
// corners (empty for 15 and anything else). tableTop is the table's top line.
std::vector<std::vector<CellCorner>> FramingPolylines(int choice, int tableTop);
// The table's top line: 2 x bottom(H) - bottom(Li).
int TableTop();
