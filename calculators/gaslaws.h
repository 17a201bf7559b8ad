// The gas equations: the ideal gas law P V = n R T, the combined gas law
// P1 V1 / T1 = P2 V2 / T2, Graham's law v1 / v2 = (m2 / m1)^(1/2), the
// kinetic energy E = 1/2 m v^2, and the Maxwell molecular speeds. Each
// group is solved for its one field whose text is not a number; all
// arithmetic is in double precision except R, which is single precision.
#pragma once

#include <string>
#include <utility>
#include <vector>

// R in dm³·atm/(mol·K) and in J/(mol·K), as single-precision numbers.
constexpr float kGasRLitreAtm = 0.082057f;
constexpr float kGasRSi = 8.3144621f;

enum GasGroup : int { GAS_IDEAL = 1, GAS_COMBINED = 2, GAS_GRAHAM = 3, GAS_KINETIC = 4, GAS_MAXWELL = 5 };
// The temperature unit of the ideal gas law.
enum GasTemperatureUnit : int { GAS_KELVIN = 0, GAS_CELSIUS = 1, GAS_FAHRENHEIT = 2 };

enum class GasOutcome {
  Solved,             // writes holds the texts
  FieldError,         // not exactly one field open, or no real result (a negative square root)
  Denominator,        // a zero denominator
  BelowAbsoluteZero,  // a temperature typed at or below absolute zero
  NotPositive,        // a pressure, volume, amount, mass or speed that cannot be so small (field)
  Nothing,            // the Maxwell group with a combination it does not solve
};

struct GasResult {
  GasOutcome outcome = GasOutcome::Nothing;
  std::vector<std::pair<int, std::string>> writes;  // (field index in the group, text)
  int field = -1;  // NotPositive: the index of the refused field in the group
};

// The number of fields of a group (1..5), 0 for any other.
int GasFieldCount(int group);

// Solves a group from its field texts in field order (a text counts as
// known when it is a number by ParseNumber's whole-text rule). unit is the
// temperature unit of the ideal gas law, si 1 for SI units there; the other
// groups take kelvin.
GasResult SolveGasEquation(int group, const std::vector<std::string>& texts, int unit, int si);

// The box text that refuses the field of a NotPositive result, in English or
// Norwegian: the quantity named, above zero or (an energy or a speed of the
// kinetic energy, which may be 0) not below it.
std::string GasNotPositiveText(int group, int field, bool english);
