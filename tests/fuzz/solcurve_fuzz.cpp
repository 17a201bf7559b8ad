// Solubility tables as a user may type them into the data field, or as a
// damaged enaqsol.dat holds them: the input (after one control byte) is the
// table. Calculate with each of the six fields, both graphs in every unit and
// the conversion to mass percent run on it.
// fuzz-seeds: dats/datfiles/atomdata/enaqsol.dat
#include <cstddef>
#include <cstdint>
#include <string>

#include "equilibria/solcurve.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const std::string table(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string fields[kSolubilityFieldCount];
  fields[control % kSolubilityFieldCount] = std::to_string(static_cast<int>(control) - 40);
  InterpolateSolubilityFields(table, (control & 8) ? "58.44" : "", fields);
  const GraphDrawing g = SolubilityCurveGraph(table, control % 3, (control / 3) % 3, "58.44", control & 1);
  FuzzCheck(g.curve.size() < 40000, "the curve has at most ten samples a pixel column");
  SolubilityPreviewGraph(table);
  const MassPercentRows converted = ConvertRowsToMassPercent(table, control & 2);
  FuzzCheck(converted.rows.empty() || converted.fault.empty(), "a conversion either converts or refuses");
  return 0;
}
