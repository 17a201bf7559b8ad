// The formula engine on any text a user could type, in every mode, with and
// without counts and the electron question; then the result line and the
// composition table built from what it returned. The formula sits in a heap
// buffer of exactly the callers' size, so a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/formula.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  ++data;
  --size;
  const size_t length = size < kFormulaRewriteBufferSize - 1 ? size : kFormulaRewriteBufferSize - 1;
  std::vector<char> formula(kFormulaRewriteBufferSize);
  std::memcpy(formula.data(), data, length);
  formula[length] = '\0';

  FormulaCounts counts;
  std::vector<std::uint8_t> flags(kFormulaElements);
  std::int32_t kind = -1;
  float charge = (control & 8) ? kFormulaAskElectrons : 0.0f;
  float second = 0.0f;
  const std::uint8_t mode = control % 3;
  const std::uint8_t option = (control >> 2) & 1 ? 3 : 1;
  float value =
      ParseFormulaMass(&counts, mode, formula.data(), flags.data(), 1, option, &kind, &charge, &second);
  FuzzCheck(std::memchr(formula.data(), '\0', formula.size()) != nullptr,
            "the formula stays terminated inside its buffer");

  std::vector<char> line(kMassResultTextSize);
  FormatMassResult(&kind, &second, &value, line.data());
  FuzzCheck(std::memchr(line.data(), '\0', line.size()) != nullptr, "result line terminated");
  if (value >= 0.0f && option == 3) {
    std::vector<char> table(kCompositionTextSize);
    FormulaCompositionText(&counts, table.data(), flags.data(), (control >> 4) & 1, table.size());
    FuzzCheck(std::memchr(table.data(), '\0', table.size()) != nullptr, "table terminated");
  }
  return 0;
}
