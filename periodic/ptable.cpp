/*
 * Builds what the periodic table view shows per element: a cell's value text split into up to
 * three lines, the cell's box, a category colour or a trend colour scaled from a property's
 * values, and outlines around blocks of cells. Positions come from ElementGridRow and
 * ElementGridColumn, moved by the offsets of the placement pass holding z; CellRect, TableTop and
 * FramingPolylines all rest on CellCentre. ComputeTrendValues must run first, since TrendColour
 * reads the scaled and unshifted values it returns. Texts switch on IsEnglish.
 */
#include "periodic/ptable.h"

#include <cstdio>

#include "core/elements.h"

// The property codes IsPropertyId accepts.
const int kPropertyIds[22] = {kPropertyName,
                              kPropertyAtomicNumber,
                              kPropertyMass,
                              kPropertyMeltingPoint,
                              kPropertyBoilingPoint,
                              kPropertyDensity,
                              kPropertyCovalentRadius,
                              kPropertyAtomicRadius,
                              kPropertyAtomicVolume,
                              kPropertyIonisationPotential,
                              kPropertyHeatCapacity,
                              kPropertyElectricalConductivity,
                              kPropertyThermalConductivity,
                              kPropertyElectronegativity,
                              kPropertyHeatOfFusion,
                              kPropertyHeatOfVaporization,
                              kPropertyStableIsotopes,
                              kPropertyOxide,
                              kPropertyOxidationStates,
                              kPropertyPhase,
                              kPropertyStructure,
                              kPropertyConfiguration};

// Five contiguous ranges of atomic numbers, together 1 to 103, each positioned with its own row of
// kPassOffsets.
const int kPlacementPasses[5][2] = {{1, 57}, {58, 71}, {72, 86}, {87, 89}, {90, 103}};

namespace {

// Offsets (pixels) of the five placement passes.
const int kPassOffsets[5][2] = {{52, 98}, {121, 236}, {-914, 98}, {52, 100}, {121, 236}};

// Indexed by the category ElementCategory returns, 0 to 9.
const TableColour kCategoryColours[10] = {
    TableRgb(204, 235, 0),   TableRgb(255, 200, 0),  TableRgb(255, 239, 0),   TableRgb(255, 205, 152),
    TableRgb(35, 233, 204),  TableRgb(97, 232, 0),   TableRgb(205, 206, 255), TableRgb(219, 135, 128),
    TableRgb(184, 148, 171), TableRgb(118, 209, 255)};

const TableColour kGrey = TableRgb(192, 192, 192);

// The pass whose range holds z; numbers outside 1..103 fall back to pass 0.
int PassOf(int z) {
  for (int p = 0; p < 5; ++p)
    if (z >= kPlacementPasses[p][0] && z <= kPlacementPasses[p][1]) return p;
  return 0;
}

bool In(int z, std::initializer_list<int> list) {
  for (int v : list)
    if (v == z) return true;
  return false;
}

// "%f" of the value, cut to its first n characters.
std::string Leading(float value, size_t n) {
  // Digits are cut, not rounded: 55.845f prints as "55.845001" and n = 6 keeps "55.845"; 1538
  // prints as "1538.000000" and keeps "1538.0".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
  return std::string(buffer).substr(0, n);
}

// Rows follow structure codes 1 to 8; column 1 is used when IsEnglish holds, column 0 otherwise.
const char* const kStructureNames[8][2] = {{"Flatsentrert kubisk", "Cubic, face centered"},
                                           {"Romsentrert kubisk", "Cubic, body centered"},
                                           {"Kubisk", "Cubic"},
                                           {"Heksagonal", "Hexagonal"},
                                           {"Rombisk", "Rhombohedral"},
                                           {"Tetragonal", "Tetragonal"},
                                           {"Orthorombisk", "Orthorhombic"},
                                           {"Monoklin", "Monoclinic"}};

// The one value text of a cell (before it is split into lines).
std::string ValueText(int property, int z) {
  // Numeric fields print only when above their missing marker, or above 0 for fields tested that
  // way, and give an empty cell otherwise.
  const ElementRecord& e = g_ElementTable[z - 1];
  const bool english = IsEnglish();
  switch (property) {
    case 604: return std::to_string(z);
    case 605: return e.RelativeAtomicMass > 0 ? Leading(e.RelativeAtomicMass, 6) : "";
    case 606: return e.MeltingPoint > kMissingTemperature ? Leading(e.MeltingPoint, 6) : "";
    case 607: return DisplayElementName(z);
    case 608: return e.BoilingPoint > kMissingTemperature ? Leading(e.BoilingPoint, 6) : "";
    case 609: return e.Density > 0 ? Leading(e.Density, 5) : "";
    case 610: return e.CovalentRadius > 0 ? Leading(e.CovalentRadius, 4) : "";
    case 611: return e.AtomicRadius > 0 ? Leading(e.AtomicRadius, 4) : "";
    case 612: return e.Electronegativity > kMissingValue ? Leading(e.Electronegativity, 4) : "";
    case 613: return e.FirstIonizationPotential > 0 ? Leading(e.FirstIonizationPotential, 6) : "";
    case 614: return e.SpecificHeatCapacity > 0 ? Leading(e.SpecificHeatCapacity, 6) : "";
    case 615: return e.HeatOfVaporization > 0 ? Leading(e.HeatOfVaporization, 6) : "";
    case 616: return e.HeatOfFusion > 0 ? Leading(e.HeatOfFusion, 6) : "";
    case 617: return e.ElectricalConductivity > 0 ? Leading(e.ElectricalConductivity, 6) : "";
    case 618: return e.ThermalConductivity > 0 ? Leading(e.ThermalConductivity, 6) : "";
    // Oxide codes 3 and 4, 5, and 6 to 8 each give one word; every other code leaves the cell
    // empty.
    case 619:
      if (e.OxideCode == 3 || e.OxideCode == 4) return english ? "Acidic" : "Sur";
      if (e.OxideCode == 5) return english ? "Amphoteric" : "Amfot.";
      if (e.OxideCode >= 6 && e.OxideCode <= 8) return english ? "Basic" : "Basisk";
      return "";
    case 620: return CrystalStructureName(e.CrystalStructure, english);
    case 621:
      // A null configuration text gives an empty cell.
      return g_ElectronConfigTable[z].ConfigurationText ? g_ElectronConfigTable[z].ConfigurationText : "";
    case 622: return OxidationStatesText(z);
    case 623: {
      // A negative count shows as 0.
      int count = g_IsotopeTable[z - 1].IsotopeCount;
      return std::to_string(count > 0 ? count : 0);
    }
    case 625:
      // Phase at 20 degrees, tested in order: a boiling point above -273.15 and below 20 is gas,
      // e.g. -196; else a melting point above -273.15 up to 20 is liquid; else one above 20 is
      // solid; anything left is empty.
      if (e.BoilingPoint > -273.15f && e.BoilingPoint < 20.0f) return english ? "Gas" : "Gass";
      if (e.MeltingPoint > -273.15f && e.MeltingPoint <= 20.0f) return english ? "Liquid" : "Veske";
      if (e.MeltingPoint > 20.0f) return english ? "Solid" : "Fast";
      return "";
    case 696: return e.AtomicVolume > 0 ? Leading(e.AtomicVolume, 5) : "";
    default: return "";
  }
}

// The number an element contributes to trend colouring; marked turns the field's missing marker
// into kTrendMissingMark, while fields read without it pass their raw value.
float TrendValueOf(int property, int z) {
  const ElementRecord& e = g_ElementTable[z - 1];
  auto marked = [](float v, float missing) { return v == missing ? kTrendMissingMark : v; };
  switch (property) {
    case 604: return static_cast<float>(z);
    case 605: return e.RelativeAtomicMass;
    case 606: return marked(e.MeltingPoint, kMissingTemperature);
    case 608: return marked(e.BoilingPoint, kMissingTemperature);
    case 609: return marked(e.Density, kMissingValue);
    case 610: return e.CovalentRadius;
    case 611: return e.AtomicRadius;
    case 612: return marked(e.Electronegativity, kMissingValue);
    case 613: return marked(e.FirstIonizationPotential, kMissingValue);
    case 614: return marked(e.SpecificHeatCapacity, kMissingValue);
    case 615: return marked(e.HeatOfVaporization, kMissingValue);
    case 616: return e.HeatOfFusion;
    case 617: return marked(e.ElectricalConductivity, kMissingValue);
    case 618: return e.ThermalConductivity;
    // Reverses the oxide code, so code 3 gives 5 and code 8 gives 0; a missing code gives -1.
    case 619: return e.OxideCode == kMissingCode ? -1.0f : static_cast<float>(8 - e.OxideCode);
    case 620:
      return e.CrystalStructure == kMissingCode ? kTrendMissingMark : static_cast<float>(e.CrystalStructure);
    case 622: {
      int n = 0;
      // Counts the non-zero entries of the five oxidation slots; none is a missing value.
      for (int i = 0; i < 5; ++i)
        if (e.OxidationStates[i] != 0) ++n;
      return n == 0 ? kTrendMissingMark : static_cast<float>(n);
    }
    case 623: return static_cast<float>(g_IsotopeTable[z - 1].IsotopeCount);
    case 625:
      // Phase as a number: both temperatures missing is missing, 127 for melting below and boiling
      // above 20, 255 for boiling below 20, 0 otherwise.
      if (e.MeltingPoint == kMissingTemperature && e.BoilingPoint == kMissingTemperature)
        return kTrendMissingMark;
      if (e.MeltingPoint < 20.0f && e.BoilingPoint > 20.0f) return 127.0f;
      if (e.BoilingPoint < 20.0f && e.BoilingPoint != kMissingTemperature) return 255.0f;
      return 0.0f;
    case 696: return marked(e.AtomicVolume, kMissingValue);
    default: return kTrendMissingMark;  // 607 and 621: category colours
  }
}

}  // namespace

// The English name when EnglishElementName fills the buffer, the stored name otherwise.
std::string DisplayElementName(int z) {
  char name[16] = "";
  if (EnglishElementName(name, z)) return name;
  return g_ElementTable[z - 1].StoredName;
}

std::string CrystalStructureName(int code, bool english) {
  // Codes outside 1..8 give an empty text.
  if (code < 1 || code > 8) return "";
  return kStructureNames[code - 1][english ? 1 : 0];
}

std::string OxidationStatesText(int z) {
  const ElementRecord& e = g_ElementTable[z - 1];
  std::string text;
  // Joins states with commas and stops at the first zero, e.g. 2, 3, 0, 4 gives "2,3".
  for (int i = 0; i < 5 && e.OxidationStates[i] != 0; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(e.OxidationStates[i]);
  }
  return text;
}

bool IsPropertyId(int id) {
  for (int p : kPropertyIds)
    if (p == id) return true;
  return false;
}

// Rows end at atomic numbers 2, 10, 18, 36, 54 and 86; every higher number, 87 to 103 included, is
// row 6.
int ElementGridRow(int z) {
  if (z <= 2) return 0;
  if (z <= 10) return 1;
  if (z <= 18) return 2;
  if (z <= 36) return 3;
  if (z <= 54) return 4;
  if (z <= 86) return 5;
  return 6;
}

// Rows 1 and 2 put their first two elements in columns 0 and 1 and the rest from 12 on, e.g. z 5
// gives 5 - 5 + 12 = 12. Later rows count from the row's first element, so row 5 reaches column 31
// at z 86, and the pass offsets in CellCentre move those cells into place.
int ElementGridColumn(int z) {
  switch (ElementGridRow(z)) {
    case 0: return z == 1 ? 0 : 17;
    case 1: return z <= 4 ? z - 3 : z - 5 + 12;
    case 2: return z <= 12 ? z - 11 : z - 13 + 12;
    case 3: return z - 19;
    case 4: return z - 37;
    case 5: return z - 55;
    default: return z - 87;
  }
}

// Centre is column × kColumnPitch plus the pass's x offset, and row × kRowPitch plus its y offset.
void CellCentre(int z, double* x, double* y) {
  const int pass = PassOf(z);
  *x = ElementGridColumn(z) * kColumnPitch + kPassOffsets[pass][0];
  *y = ElementGridRow(z) * static_cast<double>(kRowPitch) + kPassOffsets[pass][1];
}

// A square of half-size kCellHalf around the centre, each edge truncated to int.
CellBox CellRect(int z) {
  double x, y;
  CellCentre(z, &x, &y);
  return {static_cast<int>(x - kCellHalf), static_cast<int>(y - kCellHalf), static_cast<int>(x + kCellHalf),
          static_cast<int>(y + kCellHalf)};
}

// Hydrogen and lithium share pass 0 and column 0 and sit one row apart, so B(3) - B(1) is one row
// pitch and this lies one pitch above hydrogen's bottom.
int TableTop() { return 2 * CellRect(1).bottom - CellRect(3).bottom; }

// Tests run in order and every number not listed, including the five named below, lands in
// category 9.
int ElementCategory(int z) {
  if (In(z, {1, 6, 7, 8, 15, 16, 34})) return 0;
  if (In(z, {3, 11, 19, 37, 55, 87})) return 1;
  if (In(z, {4, 12, 20, 38, 56, 88})) return 2;
  if ((z >= 21 && z <= 30) || (z >= 39 && z <= 48) || (z >= 72 && z <= 80)) return 3;
  if (In(z, {13, 31, 49, 50, 81, 82, 83})) return 4;
  if (In(z, {5, 14, 32, 33, 51, 52, 84})) return 5;
  if (In(z, {2, 10, 18, 36, 54, 86})) return 6;
  if (z >= 57 && z <= 71) return 7;
  if (z >= 89 && z <= 103) return 8;
  return 9;  // F, Cl, Br, I, At
}

// Categories outside 0..9 are grey.
TableColour CategoryColour(int category) {
  return category >= 0 && category < 10 ? kCategoryColours[category] : kGrey;
}

// Collects every element's trend value; if the minimum is negative, all values shift up by
// -minimum so the lowest becomes 0, with the unshifted copy kept for missing checks. Example:
// values -10 to 30 become 0 to 40, circleScale is 50 / 40 = 1.25 and colourScale 254 / 40 = 6.35.
TrendValues ComputeTrendValues(int property) {
  TrendValues t;
  // Extremes start beyond any table value, so the first counted element sets each.
  float maximum = -9.0E34f, minimum = 9.0E34f;
  for (int z = 1; z <= kElementCount; ++z) {
    float v = TrendValueOf(property, z);
    t.value[z - 1] = v;
    if (v != kTrendMissingMark && v > maximum) maximum = v;
    if (v != kMissingTemperature && v < minimum) minimum = v;
  }
  t.unshifted = t.value;
  if (minimum < 0) {
    maximum = -9.0E34f;
    for (float& v : t.value) {
      v += -minimum;
      if (v > maximum) maximum = v;
    }
  }
  t.maximum = maximum;
  t.minimum = minimum;
  t.circleScale = 50.0f / maximum;
  t.colourScale = 254.0f / maximum;
  return t;
}

TableColour TrendColour(const TrendValues& t, int z) {
  // Missing is judged on the unshifted value, since shifting moves the markers.
  const float u = t.unshifted[z - 1];
  if (u == kMissingValue || u == kMissingTemperature || u == kTrendMissingMark) return kGrey;
  // Red rises and blue falls with the scaled value: colourScale 6.35 and a shifted value 20 give
  // product 127, so red 127 and blue 128.
  const float product = t.colourScale * t.value[z - 1];
  const int red = static_cast<int>(product);
  return TableRgb(red & 0xFF, 0, (255 - red) & 0xFF);
}

std::array<std::string, 3> CellValueLines(int property, int z, bool categoryColouring) {
  std::array<std::string, 3> lines;
  const std::string text = ValueText(property, z);
  if (property == kPropertyConfiguration) {
    // Cut at the blanks; a fourth piece is not shown.
    size_t start = 0;
    // Each piece runs to the next blank, e.g. "1s2 2s2 2p6" gives three lines; a fourth piece is
    // dropped because the loop stops at three.
    for (int line = 0; line < 3 && start <= text.size(); ++line) {
      size_t blank = text.find(' ', start);
      lines[line] = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
      if (blank == std::string::npos) break;
      start = blank + 1;
    }
    return lines;
  }
  if (property == kPropertyStructure && IsEnglish()) {
    static const char* const kSplits[4][3] = {{"Rhomboh", "Rhombo-", "hedral"},
                                              {"Orthor", "Ortho-", "rhombic"},
                                              {"Cubic, b", "Cubic, body-", "centered"},
                                              {"Cubic, f", "Cubic, face-", "centered"}};
    // Matched by a leading fragment, e.g. "Cubic, b" found in "Cubic, body centered" gives "Cubic,
    // body-" and "centered".
    for (const auto& s : kSplits)
      if (text.find(s[0]) != std::string::npos) {
        lines[0] = s[1];
        lines[1] = s[2];
        return lines;
      }
  }
  lines[categoryColouring || property == kPropertyName ? 1 : 0] = text;
  return lines;
}

// A per-element base lift, less 5 with category colouring or 12 without; e.g. z 19 has base 19 and
// gives 14 or 7.
int CircleTextLift(int z, bool categoryColouring) {
  int q;
  if (z <= 10)
    q = 14;
  else if (z == 19)
    q = 19;
  else if (z <= 36)
    q = 16;
  else if (z == 50 || z == 52 || z == 83)
    q = 17;
  else if (z == 55)
    q = 21;
  else if (z == 57 || (z >= 58 && z <= 71) || z == 89)
    q = 18;
  else if (z == 87)
    q = 24;
  else if (z >= 90)
    q = 15;
  else
    q = 20;
  return q - (categoryColouring ? 5 : 12);
}

// 1 when 20 lies between melting and boiling points, 2 when a known boiling point is below 20, 0
// otherwise, the same tests as the trend phase value.
int PhaseAt20(int z) {
  const ElementRecord& e = g_ElementTable[z - 1];
  if (e.MeltingPoint < 20.0f && e.BoilingPoint > 20.0f) return 1;
  if (e.BoilingPoint < 20.0f && e.BoilingPoint != kMissingTemperature) return 2;
  return 0;
}

// Closed outlines for choices 1 to 14, each polyline ending on its first corner, built from cell
// edges: L left, R right, B bottom, and TOP for the line above hydrogen. Choices 5 and 12 share
// one outline, 3, 4, 8, 11 and 14 give two, and any other choice gives none.
std::vector<std::vector<CellCorner>> FramingPolylines(int choice, int tableTop) {
  auto L = [](int z) { return CellRect(z).left; };
  auto R = [](int z) { return CellRect(z).right; };
  auto B = [](int z) { return CellRect(z).bottom; };
  const int TOP = tableTop;
  using Line = std::vector<CellCorner>;
  switch (choice) {
    case 1: return {Line{{L(1), B(1)}, {L(87), B(87)}, {R(87), B(87)}, {R(3), B(1)}, {L(1), B(1)}}};
    case 2: return {Line{{L(4), B(1)}, {L(88), B(88)}, {R(88), B(88)}, {R(4), B(1)}, {L(4), B(1)}}};
    case 3:
      return {Line{{L(57), B(39)}, {L(57), B(57)}, {R(57), B(57)}, {R(57), B(39)}, {L(57), B(39)}},
              Line{{L(58), B(88)}, {L(58), B(58)}, {R(71), B(71)}, {R(71), B(88)}, {L(58), B(88)}}};
    case 4:
      return {Line{{L(89), B(57)}, {L(89), B(89)}, {R(89), B(89)}, {R(89), B(57)}, {L(89), B(57)}},
              Line{{L(90), B(58)}, {L(90), B(90)}, {R(103), B(103)}, {R(103), B(58)}, {L(90), B(58)}}};
    case 5:
    case 12:
      return {Line{{L(21), B(12)},
                   {L(39), B(39)},
                   {L(40), B(39)},
                   {L(72), B(72)},
                   {R(80), B(80)},
                   {R(30), B(13)},
                   {L(21), B(12)}}};
    case 6:
      return {Line{{L(5), B(5)},
                   {L(81), B(81)},
                   {R(83), B(83)},
                   {R(83), B(51)},
                   {R(50), B(51)},
                   {R(32), B(32)},
                   {R(31), B(31)},
                   {R(5), B(5)},
                   {L(5), B(5)}}};
    case 7:
      return {Line{{L(5), B(1)},
                   {L(5), B(5)},
                   {L(6), B(5)},
                   {L(32), B(32)},
                   {L(33), B(33)},
                   {L(51), B(51)},
                   {L(52), B(52)},
                   {L(84), B(84)},
                   {R(84), B(84)},
                   {R(34), B(34)},
                   {R(33), B(33)},
                   {R(15), B(15)},
                   {R(14), B(14)},
                   {R(6), B(6)},
                   {R(5), B(5)},
                   {R(5), B(1)},
                   {L(5), B(1)}}};
    case 8:
      return {Line{{L(6), B(1)},
                   {L(6), B(6)},
                   {L(7), B(7)},
                   {L(15), B(15)},
                   {L(16), B(16)},
                   {L(34), B(34)},
                   {R(34), B(34)},
                   {R(8), B(1)},
                   {L(6), B(1)}},
              Line{{L(1), TOP}, {L(1), B(1)}, {R(1), B(1)}, {R(1), TOP}, {L(1), TOP}}};
    case 9: return {Line{{L(9), B(1)}, {L(85), B(85)}, {R(85), B(85)}, {R(9), B(1)}, {L(9), B(1)}}};
    case 10: return {Line{{L(2), TOP}, {L(86), B(86)}, {R(86), B(86)}, {R(2), TOP}, {L(2), TOP}}};
    case 11:
      return {Line{{L(1), TOP},
                   {L(87), B(87)},
                   {R(88), B(88)},
                   {R(4), B(1)},
                   {R(1), B(1)},
                   {R(1), TOP},
                   {L(1), TOP}},
              Line{{L(2), TOP}, {L(2), B(2)}, {R(2), B(2)}, {R(2), TOP}, {L(2), TOP}}};
    case 13: return {Line{{L(5), B(2)}, {L(81), B(81)}, {R(86), B(86)}, {R(2), B(2)}, {L(5), B(2)}}};
    case 14:
      return {Line{{L(58), B(88)}, {L(90), B(90)}, {R(103), B(103)}, {R(71), B(88)}, {L(58), B(88)}},
              Line{{L(39), B(39)}, {L(89), B(89)}, {R(89), B(89)}, {R(39), B(39)}, {L(39), B(39)}}};
    default: return {};
  }
}
