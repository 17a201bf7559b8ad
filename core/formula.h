// The formula engine: a chemical formula typed by the user turned into its
// molar mass (or, with an amount prefix such as "2gNaCl", into an amount),
// the atom counts per element and isotope, and the ionic charge; plus the two
// text builders that turn those results into the result line and the
// composition table the tools show.
//
// Formula syntax, in outline: element symbols with optional mass numbers
// ("C[13]O2", "U(235)F6", "D" for deuterium) and counts (fractional and
// exponent counts allowed), groups in round or square brackets, hydrate parts
// joined by '*' or the middle dot ("CuSO4*5H2O", "CuSO4\xB75H2O"), a leading multiplier ("2H2O"), bond dashes
// ("CH3-CH2-OH"), a trailing charge ("Fe+++", "SO4-2", "Cl-.5"), the electron
// "e-", amount prefixes ("2gNaCl", "3mH2O") and the element-in-compound form
// ("4gC,C2H6", "2mH2,C2H6", "S,H2SO4").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kFormulaElements = 103;    // one column per element, Z-1
constexpr int kFormulaIsotopeRows = 10;  // rows 0 to 9: isotope slots
constexpr int kFormulaPlainRow = 10;     // row 10: atoms without a mass number
constexpr int kFormulaCountRows = 11;

// The middle dot (Windows-1252 0xB7; the platform gives it for the bullet
// and dot operators too) is how hydrates are printed: it reads as '*'.
constexpr char kHydrateDot = '\xB7';
inline char HydrateStar(char c) { return c == kHydrateDot ? '*' : c; }
// Every middle dot of a text made '*': a filter that keeps only ASCII must
// not drop the hydrate joins of the formulas in it.
inline void HydrateStars(std::string& text) {
  for (char& c : text) c = HydrateStar(c);
}

// Longest formula accepted, after blanks are removed (78 or more: code 6).
constexpr int kFormulaMaxChars = 77;
// Size of the caller's formula buffer in mode 1, where the rewritten text
// (at most 120 characters) is written back.
constexpr int kFormulaRewriteBufferSize = 121;

// Mass of one mole of electrons in g/mol (Avogadro's number times the electron
// mass in kg, times 1000), formed in double precision.
constexpr double kElectronMolarMass = 6.02205E23 * 9.1093897E-31 * 1000.0;

// Atom counts of a formula: Counts[row][Z-1]. Row 10 holds the atoms written
// without a mass number; rows 0 to 9 the atoms of the isotope in that slot of
// g_IsotopeTable, for elements written with a mass number or as "D". The total
// of an element is the sum of its rows.
struct FormulaCounts {
  float Counts[kFormulaCountRows][kFormulaElements];
};

// Result kinds. Kinds 3 to 5 are kinds 0 to 2 plus the amount-prefix mark 3.
enum FormulaResultKind : std::int32_t {
  kFormulaPlain = 0,           // value: molar mass g/mol; second: multiplier (1)
  kFormulaGramAmountBare = 1,  // value: amount mol; second: molar mass (not produced)
  kFormulaInCompoundBare = 2,  // value: amount mol; second: mass g (not produced)
  kFormulaMolAmount = 3,       // "3mH2O": value: mass g; second: n mol
  kFormulaGramAmount = 4,      // "2gNaCl": value: amount mol; second: molar mass
  kFormulaInCompound = 5,      // "4gC,C2H6": value: amount mol; second: mass g
};

// Modes (argument 2).
constexpr std::uint8_t kFormulaModeNormal = 0;
constexpr std::uint8_t kFormulaModeRewrite = 1;  // write the rewritten text back
constexpr std::uint8_t kFormulaModePerUnit = 2;  // counts per formula unit always

// Option bits (argument 6): 2 or 4 asks for counts, isotope flags and the
// proton count of the charge check; 0 and 1 give the mass only.
constexpr std::uint8_t kFormulaOptionCounts = 2;

// Charge input that asks for the electron count of one formula unit instead.
constexpr float kFormulaAskElectrons = -1.0f;

// Parses `formula` and returns its value (see the result kinds), or -1.0 when
// the formula is rejected; the error code of the rejection (the lowest one
// raised) is then worded into g_ErrorMessage unless `quiet` is 1.
//
//   counts        out: cleared and filled only when the option asks for counts
//   mode          0 normal, 1 rewrite into `formula`, 2 counts per formula unit
//   formula       in/out: blanks are removed and middle dots made '*' in
//                 place in every mode; in mode 1 the buffer must hold
//                 kFormulaRewriteBufferSize bytes
//   isotopeFlags  out, kFormulaElements bytes: entry Z-1 set to 1 when element Z
//                 occurs with a mass number or as "D" (cleared when counts are
//                 asked for)
//   quiet         1 writes no message (except for a '?' in the formula)
//   option        bit mask, see kFormulaOptionCounts
//   kind          out: result kind
//   charge        in/out: in, -1.0 asks for the electron count; out, the charge
//                 times the multiplier, or the electron count when asked for
//   secondValue   out: see the result kinds
//
// Pointers to outputs the call does not fill (counts and flags when the option
// asks for none) may be null.
float ParseFormulaMass(FormulaCounts* counts, std::uint8_t mode, char* formula, std::uint8_t* isotopeFlags,
                       std::uint8_t quiet, std::uint8_t option, std::int32_t* kind, float* charge,
                       float* secondValue);

// Size the output of FormatMassResult must have: it holds the longest line
// two float values can give; a longer text would be cut to fit it.
constexpr std::size_t kMassResultTextSize = 64;

// Writes the one-line result ("Formula mass = 18.0153 g/mol", "Amount(n) = ...",
// "Mass = ...") chosen by the kind, in English when g_LanguageCode is 44 and
// in Norwegian otherwise; an unknown kind gives an empty text. `out` must hold
// kMassResultTextSize bytes. Returns 0.
int FormatMassResult(const std::int32_t* kind, const float* secondValue, const float* value, char* out);

// Output size that holds a table of every element and every isotope row.
constexpr std::size_t kCompositionTextSize = 32768;

// Writes the composition table (one row per element and per isotope present:
// label, tab, count, tabs, mass, tabs, mass per cent, blank, line feed), or,
// when `compact` is 1, the compact formula text with the elements in order of
// atomic number ("H6C2"). Writes at most `outSize` bytes including the
// terminator. Returns `out`.
char* FormulaCompositionText(const FormulaCounts* counts, char* out, const std::uint8_t* isotopeFlags,
                             std::uint8_t compact, std::size_t outSize);
