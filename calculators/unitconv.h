// Unit conversions: 42 units in seven groups (temperature, pressure,
// energy, power, force, length, mass). A number typed in one unit is shown
// in every other unit of its group. Temperature goes by formulas; the other
// groups by a factor to the group's base unit (the first unit), held in
// single precision, as is the value in the base unit.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/controlid.h"

enum UnitGroup : int {
  UNIT_TEMPERATURE = 0,
  UNIT_PRESSURE,
  UNIT_ENERGY,
  UNIT_POWER,
  UNIT_FORCE,
  UNIT_LENGTH,
  UNIT_MASS,
  UNIT_GROUP_COUNT
};

// The dialog's edit field of each unit.
inline constexpr ControlId IDC_CONVERT_KELVIN{101};
inline constexpr ControlId IDC_CONVERT_CELSIUS{102};
inline constexpr ControlId IDC_CONVERT_FAHRENHEIT{103};
inline constexpr ControlId IDC_CONVERT_PASCAL{111};
inline constexpr ControlId IDC_CONVERT_PDL_PER_FT2{112};
inline constexpr ControlId IDC_CONVERT_LBF_PER_FT2{113};
inline constexpr ControlId IDC_CONVERT_MMHG{114};
inline constexpr ControlId IDC_CONVERT_IN_H2O{115};
inline constexpr ControlId IDC_CONVERT_FT_H2O{116};
inline constexpr ControlId IDC_CONVERT_IN_HG{117};
inline constexpr ControlId IDC_CONVERT_PSI{118};
inline constexpr ControlId IDC_CONVERT_BAR{119};
inline constexpr ControlId IDC_CONVERT_ATMOSPHERE{120};
inline constexpr ControlId IDC_CONVERT_TONF_PER_FT2{121};
inline constexpr ControlId IDC_CONVERT_TONF_PER_IN2{122};
inline constexpr ControlId IDC_CONVERT_JOULE{147};
inline constexpr ControlId IDC_CONVERT_ERG{148};
inline constexpr ControlId IDC_CONVERT_HP_HOUR{149};
inline constexpr ControlId IDC_CONVERT_THERMIE{150};
inline constexpr ControlId IDC_CONVERT_THERM{151};
inline constexpr ControlId IDC_CONVERT_CALORIE{152};
inline constexpr ControlId IDC_CONVERT_BTU{153};
inline constexpr ControlId IDC_CONVERT_KWH{154};
inline constexpr ControlId IDC_CONVERT_WATT{167};
inline constexpr ControlId IDC_CONVERT_HP{168};
inline constexpr ControlId IDC_CONVERT_METRIC_HP{169};
inline constexpr ControlId IDC_CONVERT_NEWTON{190};
inline constexpr ControlId IDC_CONVERT_DYNE{191};
inline constexpr ControlId IDC_CONVERT_POUNDAL{192};
inline constexpr ControlId IDC_CONVERT_OUNCE_FORCE{193};
inline constexpr ControlId IDC_CONVERT_POUND_FORCE{194};
inline constexpr ControlId IDC_CONVERT_KILOGRAM_FORCE{195};
inline constexpr ControlId IDC_CONVERT_TON_FORCE{196};
inline constexpr ControlId IDC_CONVERT_METRE{171};
inline constexpr ControlId IDC_CONVERT_INCH{172};
inline constexpr ControlId IDC_CONVERT_FOOT{173};
inline constexpr ControlId IDC_CONVERT_YARD{174};
inline constexpr ControlId IDC_CONVERT_MILE{175};
inline constexpr ControlId IDC_CONVERT_KILOGRAM{208};
inline constexpr ControlId IDC_CONVERT_GRAIN{209};
inline constexpr ControlId IDC_CONVERT_OUNCE{210};
inline constexpr ControlId IDC_CONVERT_POUND{211};

struct UnitField {
  ControlId id;  // the dialog's edit field
  int group;     // UnitGroup
  float factor;  // base units in one unit (0 for the temperatures)
  // The unit as the window labels the field; norwegian only where the
  // Norwegian label differs.
  const char* english;
  const char* norwegian = nullptr;
};

// Every unit, groups in screen order, the base unit first in each group.
extern const UnitField kUnitFields[42];

// The unit of a field id, or null.
const UnitField* FindUnitField(ControlId id);
// The field ids of a group, in table order.
std::vector<ControlId> UnitGroupFields(int group);

// Temperature scales, in the order the tools list them.
enum TemperatureScale : int { SCALE_KELVIN = 0, SCALE_CELSIUS = 1, SCALE_FAHRENHEIT = 2 };

// Absolute zero in the scale: 0 K, -273.15 °C, -459.67 °F, the very value
// a typed "-273.15" or "-459.67" reads as, so that a temperature is
// compared with it in the scale it was typed in. A conversion refuses a
// temperature below it; the gas laws, which divide by the temperature, one
// at it too.
double AbsoluteZeroIn(int scale);

// The box texts that refuse such a temperature, in English or Norwegian,
// each saying what its window does: the conversions, which convert absolute
// zero itself, refuse a temperature below it ("must not be below"); the gas
// laws refuse one at it too ("must be above").
std::string BelowAbsoluteZeroText(bool english);
std::string AtOrBelowAbsoluteZeroText(bool english);

enum class UnitOutcome {
  Converted,
  OutOfRange,         // no unit field, or the base value beyond single precision
  BelowAbsoluteZero,  // a temperature below absolute zero
};

// The texts ("%G") of the group's other fields for the value v typed into
// field id, as (field id, text); nothing in out unless converted.
UnitOutcome ConvertUnitValue(ControlId id, double v, std::vector<std::pair<ControlId, std::string>>& out);
