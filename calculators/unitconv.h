// Unit conversions: 42 units in seven groups (temperature, pressure,
// energy, power, force, length, mass). A number typed in one unit is shown
// in every other unit of its group. Temperature goes by formulas; the other
// groups by a factor to the group's base unit (the first unit), held in
// single precision, as is the value in the base unit.
#pragma once

#include <string>
#include <utility>
#include <vector>

enum UnitGroup : int {
  UNIT_TEMPERATURE = 0, UNIT_PRESSURE, UNIT_ENERGY, UNIT_POWER, UNIT_FORCE, UNIT_LENGTH, UNIT_MASS,
  UNIT_GROUP_COUNT
};

struct UnitField {
  int id;        // the dialog's edit field
  int group;     // UnitGroup
  float factor;  // base units in one unit (0 for the temperatures)
};

// Every unit, groups in screen order, the base unit first in each group.
extern const UnitField kUnitFields[42];

// The unit of a field id, or null.
const UnitField* FindUnitField(int id);
// The field ids of a group, in table order.
std::vector<int> UnitGroupFields(int group);

// Temperature scales, in the order the tools list them.
enum TemperatureScale : int { SCALE_KELVIN = 0, SCALE_CELSIUS = 1, SCALE_FAHRENHEIT = 2 };

// Whether a temperature t in the scale lies at or below absolute zero
// (0 K, -273.15 °C, -459.67 °F), compared in the scale it was typed in.
bool AtOrBelowAbsoluteZero(double t, int scale);

// The box text that refuses such a temperature, in English or Norwegian.
std::string AbsoluteZeroText(bool english);

enum class UnitOutcome {
  Converted,
  OutOfRange,         // no unit field, or the base value beyond single precision
  BelowAbsoluteZero,  // a temperature at or below absolute zero
};

// The texts ("%G") of the group's other fields for the value v typed into
// field id, as (field id, text); nothing in out unless converted.
UnitOutcome ConvertUnitValue(int id, double v, std::vector<std::pair<int, std::string>>& out);
