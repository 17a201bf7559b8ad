/*
 * Builds a text data set of one element property against atomic number. For each element with a
 * value, the user's expression has its property entry replaced by that value in parentheses. The
 * result is tabulated at x = Z through ExprTable and trimmed to a single row, which may then be
 * tagged with the element's symbol or name. PropertyValue maps the 1-based property index to the
 * element property enum.
 */
#include "binaryplot/bingenerate.h"

#include "core/elements.h"
#include "core/expr.h"
#include "core/textutil.h"

namespace binaryplot {

namespace {

// The value of property k for element z; -1 or -999 when missing.
float PropertyValue(int k, int z) {
  using P = ElementProperty;
  static const P kProperties[14] = {
      P::RelativeAtomicMass,   P::MeltingPoint,           P::BoilingPoint,        P::Density,
      P::CovalentRadius,       P::AtomicRadius,           P::AtomicVolume,        P::FirstIonizationPotential,
      P::SpecificHeatCapacity, P::ElectricalConductivity, P::ThermalConductivity, P::Electronegativity,
      P::HeatOfFusion,         P::HeatOfVaporization};
  // Any k outside 1..14 (15, but also 0, negatives or larger values) falls through to the stable
  // isotope count.
  return ElementPropertyValue(k >= 1 && k <= 14 ? kProperties[k - 1] : P::StableIsotopeCount, z);
}

}  // namespace

int GeneratePropertyTable(const std::string& text, int at, const std::string& entry, int k,
                          std::string& out) {
  const bool symbols = entry.find("Symbol") != std::string::npos;
  // Symbols win over names: an entry containing both "Symbol" and "Name" tags rows with the symbol
  // only.
  const bool names =
      !symbols && (entry.find("Name") != std::string::npos || entry.find("Navn") != std::string::npos);
  std::string pattern = text;
  // The entry is removed once, and each element's value is inserted at the same offset, so at must
  // be the entry's position within text.
  DeleteRange(pattern, at, at + static_cast<int>(entry.size()));
  for (int z = 1; z <= kElementCount; ++z) {
    float value = PropertyValue(k, z);
    // Either missing-value marker skips the element, so it gets no row at all rather than a row of
    // -1.
    if (value == -999.0f || value == -1.0f) continue;
    std::string expression = pattern;
    InsertStringAt(expression, FormatNumber("(%G)", value), at);
    std::string row;
    // A one-point table at x = z yields this element's row; the first error ends the loop with
    // earlier rows already appended to out.
    int error = ExprTable(row, expression, TableXs::ByStep(z, 1.0, 1), kGeneratedTableBudget);
    if (error != 0) return error;
    DeleteRange(row, 3, 8);
    // The table's own line break is dropped so the tag lands on the same line, before the single
    // "\r\n" added below.
    if (row.size() >= 2 && row.compare(row.size() - 2, 2, "\r\n") == 0) row.resize(row.size() - 2);
    const ElementRecord& e = g_ElementTable[z - 1];
    if (symbols) {
      row += std::string(" ") + e.Symbol + " ";
    } else if (names) {
      char english[16] = "";
      // Outside Norwegian the English name is used when EnglishElementName supplies one; otherwise
      // the stored name is used.
      if (g_LanguageCode != kLanguageNorwegian && EnglishElementName(english, z))
        row += std::string(" ") + english;
      else
        row += std::string(" ") + e.StoredName;
    }
    out += row + "\r\n";
  }
  return 0;
}

}  // namespace binaryplot
