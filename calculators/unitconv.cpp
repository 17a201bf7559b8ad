/*
 * Holds the table of units and converts a value typed into one unit's field into texts for every
 * other field of its group. A lookup by field id finds the unit. Temperatures are checked against
 * absolute zero in the scale typed and then converted by formula. Every other group multiplies by
 * the typed unit's factor, rounds that base value to single precision, and divides by each other
 * unit's factor. The absolute-zero box texts for both the conversions and the gas laws are built
 * here as well.
 */
#include "calculators/unitconv.h"

#include <cmath>
#include <cstdio>
#include <limits>

// Factors to the base unit: NIST Special Publication 811 (2008), Appendix
// B, to the digits given; conventional mmHg, inHg, inH2O and ftH2O, the
// International Table calorie and Btu, the 550 ft·lbf/s horsepower and the
// metric horsepower. The thermie is 1 Mcal(15 °C), the therm the EC therm
// of 100 000 Btu. Kept as this table has always had them: the mile
// 1609.34 m, the ounce as the troy ounce, the ton-force as the long ton
// of 2240 lbf (also in tonf/ft² and tonf/in²), the pound 0.45359236 kg
// (the same single-precision number as 0.45359237).
const UnitField kUnitFields[42] = {
    {IDC_CONVERT_KELVIN, UNIT_TEMPERATURE, 0.0f, "Kelvin (K)"},
    {IDC_CONVERT_CELSIUS, UNIT_TEMPERATURE, 0.0f, "Celsius (\260C)"},
    {IDC_CONVERT_FAHRENHEIT, UNIT_TEMPERATURE, 0.0f, "Fahrenheit (\260F)"},
    {IDC_CONVERT_PASCAL, UNIT_PRESSURE, 1.0f, "N/m\262(Pa)"},
    {IDC_CONVERT_PDL_PER_FT2, UNIT_PRESSURE, 1.48816f, "pdl/ft\262"},
    {IDC_CONVERT_LBF_PER_FT2, UNIT_PRESSURE, 47.8803f, "lbf/ft\262"},
    {IDC_CONVERT_MMHG, UNIT_PRESSURE, 133.322f, "mmHg(torr)"},
    {IDC_CONVERT_IN_H2O, UNIT_PRESSURE, 249.089f, "in. H2O"},
    {IDC_CONVERT_FT_H2O, UNIT_PRESSURE, 2989.07f, "ft H2O"},
    {IDC_CONVERT_IN_HG, UNIT_PRESSURE, 3386.39f, "in. Hg"},
    {IDC_CONVERT_PSI, UNIT_PRESSURE, 6894.76f, "lbf/in.\262(psi)"},
    {IDC_CONVERT_BAR, UNIT_PRESSURE, 100000.0f, "bar"},
    {IDC_CONVERT_ATMOSPHERE, UNIT_PRESSURE, 101325.0f, "std.atmos."},
    {IDC_CONVERT_TONF_PER_FT2, UNIT_PRESSURE, 107252.0f, "tonf./ft\262"},
    {IDC_CONVERT_TONF_PER_IN2, UNIT_PRESSURE, 15444300.0f, "tonf./in.\262"},
    {IDC_CONVERT_JOULE, UNIT_ENERGY, 1.0f, "Joule (J)"},
    {IDC_CONVERT_ERG, UNIT_ENERGY, 1e-7f, "erg"},
    {IDC_CONVERT_HP_HOUR, UNIT_ENERGY, 2684520.0f, "hp h", "hk t"},
    {IDC_CONVERT_THERMIE, UNIT_ENERGY, 4.1855e6f, "thermie"},
    {IDC_CONVERT_THERM, UNIT_ENERGY, 1.05506e8f, "therm"},
    {IDC_CONVERT_CALORIE, UNIT_ENERGY, 4.1868f, "cal"},
    {IDC_CONVERT_BTU, UNIT_ENERGY, 1055.06f, "Btu"},
    {IDC_CONVERT_KWH, UNIT_ENERGY, 3600000.0f, "kWh", "kWt"},
    {IDC_CONVERT_WATT, UNIT_POWER, 1.0f, "Watt (W)"},
    {IDC_CONVERT_HP, UNIT_POWER, 745.7f, "hp", "hk"},
    {IDC_CONVERT_METRIC_HP, UNIT_POWER, 735.499f, "mtr.hp(ch,PS)", "mtr.hk"},
    {IDC_CONVERT_NEWTON, UNIT_FORCE, 1.0f, "Newton(N)"},
    {IDC_CONVERT_DYNE, UNIT_FORCE, 1e-5f, "dyne"},
    {IDC_CONVERT_POUNDAL, UNIT_FORCE, 0.138255f, "pdl"},
    {IDC_CONVERT_OUNCE_FORCE, UNIT_FORCE, 0.278014f, "ozf"},
    {IDC_CONVERT_POUND_FORCE, UNIT_FORCE, 4.44822f, "lbf"},
    {IDC_CONVERT_KILOGRAM_FORCE, UNIT_FORCE, 9.80665f, "kgf"},
    {IDC_CONVERT_TON_FORCE, UNIT_FORCE, 9964.02f, "tonf"},
    {IDC_CONVERT_METRE, UNIT_LENGTH, 1.0f, "m"},
    {IDC_CONVERT_INCH, UNIT_LENGTH, 0.0254f, "in."},
    {IDC_CONVERT_FOOT, UNIT_LENGTH, 0.3048f, "ft"},
    {IDC_CONVERT_YARD, UNIT_LENGTH, 0.9144f, "yd"},
    {IDC_CONVERT_MILE, UNIT_LENGTH, 1609.34f, "mile"},
    {IDC_CONVERT_KILOGRAM, UNIT_MASS, 1.0f, "kg"},
    {IDC_CONVERT_GRAIN, UNIT_MASS, 6.47989e-5f, "grain"},
    {IDC_CONVERT_OUNCE, UNIT_MASS, 0.0311035f, "ounce"},
    {IDC_CONVERT_POUND, UNIT_MASS, 0.45359236f, "lb"},
};

namespace {

// "%G" gives six significant digits and an upper-case exponent where needed, so a factor of 1e-7
// prints as "1E-07".
std::string FormatG(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%G", value);
  return buffer;
}

}  // namespace

// This is a linear search of the table, and an id that no unit has gives null.
const UnitField* FindUnitField(ControlId id) {
  for (const UnitField& u : kUnitFields)
    if (u.id == id) return &u;
  return nullptr;
}

std::vector<ControlId> UnitGroupFields(int group) {
  std::vector<ControlId> ids;
  for (const UnitField& u : kUnitFields)
    if (u.group == group) ids.push_back(u.id);
  return ids;
}

// Any other scale value is treated like kelvin, with absolute zero at 0.
double AbsoluteZeroIn(int scale) {
  switch (scale) {
    case SCALE_CELSIUS: return -273.15;
    case SCALE_FAHRENHEIT: return -459.67;
    default: return 0.0;
  }
}

namespace {

// The number box with its reason and where absolute zero lies.
std::string AbsoluteZeroBox(bool english, const char* englishReason, const char* norwegianReason) {
  // Only the reason differs between the two texts. The heading language follows the same flag, and
  // the closing line of absolute zero in the three scales is the same in both.
  return std::string(english ? "NUMBER ERROR\n\n" : "TALLFEIL\n\n") +
         (english ? englishReason : norwegianReason) +
         ":\n0 K = -273.15 \xB0"
         "C = -459.67 \xB0"
         "F";
}

}  // namespace

std::string BelowAbsoluteZeroText(bool english) {
  return AbsoluteZeroBox(english, "A temperature must not be below absolute zero",
                         "En temperatur kan ikke v\xE6re under det absolutte nullpunkt");
}

std::string AtOrBelowAbsoluteZeroText(bool english) {
  return AbsoluteZeroBox(english, "A temperature must be above absolute zero",
                         "En temperatur m\xE5 v\xE6re over det absolutte nullpunkt");
}

UnitOutcome ConvertUnitValue(ControlId id, double v, std::vector<std::pair<ControlId, std::string>>& out) {
  out.clear();
  const UnitField* typed = FindUnitField(id);
  if (!typed) return UnitOutcome::OutOfRange;
  if (typed->group == UNIT_TEMPERATURE) {
    // The scale is taken from how far the typed field lies from the Kelvin field, which lines up
    // with TemperatureScale because the three ids are 101 to 103 in that order. For example, -300
    // typed as Celsius is below -273.15 and is refused, while -273.15 itself passes.
    if (v < AbsoluteZeroIn(ControlIdsApart(IDC_CONVERT_KELVIN, id))) return UnitOutcome::BelowAbsoluteZero;
    double kelvin = v;
    if (id == IDC_CONVERT_CELSIUS) kelvin = v + 273.15;
    if (id == IDC_CONVERT_FAHRENHEIT) kelvin = (v - 32.0) / 1.8 + 273.15;
    // Celsius from Fahrenheit, and Fahrenheit from Celsius, are computed straight from the typed
    // value instead of by a round trip through kelvin, which could leave a small remainder after
    // the 273.15 is added and taken off again.
    const double celsius = id == IDC_CONVERT_FAHRENHEIT ? (v - 32.0) / 1.8 : kelvin - 273.15;
    const double fahrenheit =
        id == IDC_CONVERT_CELSIUS ? v * 9.0 / 5.0 + 32.0 : (kelvin - 273.15) * 9.0 / 5.0 + 32.0;
    // A huge typed value can overflow, for example 1e308 in Celsius, where v * 9.0 becomes
    // infinite. Then nothing is put in out.
    if (!std::isfinite(kelvin) || !std::isfinite(fahrenheit)) return UnitOutcome::OutOfRange;
    // The typed field is never rewritten. Only the other two scales get texts.
    if (id != IDC_CONVERT_KELVIN) out.emplace_back(IDC_CONVERT_KELVIN, FormatG(kelvin));
    if (id != IDC_CONVERT_CELSIUS) out.emplace_back(IDC_CONVERT_CELSIUS, FormatG(celsius));
    if (id != IDC_CONVERT_FAHRENHEIT) out.emplace_back(IDC_CONVERT_FAHRENHEIT, FormatG(fahrenheit));
    return UnitOutcome::Converted;
  }
  // The product is taken in double precision so that a value too large for a float is caught
  // before narrowing.
  const double wide = v * static_cast<double>(typed->factor);
  // The negated test also refuses NaN, which fails every comparison. For example, 1e35 tonf/in²
  // times 15444300 is about 1.5e42, beyond the float maximum of about 3.4e38, so the result is
  // OutOfRange.
  if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) return UnitOutcome::OutOfRange;
  // The base value is rounded to single precision before the division. For example, 1 bar gives a
  // base of 100000 Pa, and the psi field gets 100000 / 6894.76, shown as "14.5038".
  const float base = static_cast<float>(wide);
  for (const UnitField& u : kUnitFields)
    if (u.group == typed->group && u.id != id)
      out.emplace_back(u.id, FormatG(static_cast<double>(base) / static_cast<double>(u.factor)));
  return UnitOutcome::Converted;
}
