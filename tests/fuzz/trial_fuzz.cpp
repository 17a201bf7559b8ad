// The trial balancer (parser, search, table) on any equation line, both
// variants, with small search bounds taken from the input so that one input
// stays fast, and with the thermodynamic sums from the shipped data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/reaction.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool rooted = (SetDataRoot(VALDRO_SOURCE_DIR), true);
  (void)rooted;
  if (size < 2) return 0;
  const uint8_t control = data[0];
  // Bounds of at most 6: a search of at most 6^8 candidates per stage.
  const int balMin = 1 + (data[1] & 1);
  const int balMid = 2 + ((data[1] >> 1) & 3);
  const int balMax = (data[1] & 0x80) ? -(20 + (data[1] & 0x1F)) : 20;
  data += 2;
  size -= 2;
  const bool plain = control & 1;
  const int bufferSize = plain ? kReactionPlainBufferSize : kReactionEquationSize;
  const size_t length = size < static_cast<size_t>(bufferSize) - 2 ? size : bufferSize - 2;
  std::vector<char> equation(bufferSize), table(plain ? kReactionPlainBufferSize : kReactionTableSize);
  std::memcpy(equation.data(), data, length);
  if (std::memchr(equation.data(), '\0', length)) return 0;  // a C text ends at NUL
  char enthalpyMissing = 0, entropyMissing = 0;
  float dH = 0.0f, dS = 0.0f;
  const int withThermo = plain ? 0 : (control >> 1) & 1;
  auto call = plain ? ReactionThermodynamicsPlain : ReactionThermodynamics;
  int status = call(2, &enthalpyMissing, &entropyMissing, withThermo, balMin, balMid, balMax, &dH, &dS,
                    equation.data(), table.data());
  FuzzCheck(std::memchr(equation.data(), '\0', equation.size()), "equation terminated");
  FuzzCheck(std::memchr(table.data(), '\0', table.size()), "table terminated");
  if (status == kReactionOk) FuzzCheck(std::strlen(equation.data()) > 0, "a balanced equation is not empty");
  return 0;
}
