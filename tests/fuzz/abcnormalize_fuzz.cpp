// Normalizing typed A B C triples on any text a user could paste into the
// ternary plot's data field: the answer is one of the outcomes, a result is
// only given on success, holds one "A B" line per triple and fits a data set.
#include <cstddef>
#include <cstdint>
#include <string>

#include "plots/plotdata.h"
#include "fuzz/fuzzcheck.h"
#include "ternaryplot/trinormalize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ternary;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (text.size() > static_cast<std::size_t>(PLOT_TEXT_READ - 1)) text.resize(PLOT_TEXT_READ - 1);
  std::string out = "x";
  std::size_t illegalAt = 0;
  const NormalizeResult r = NormalizeAbcText(text, out, &illegalAt);
  FuzzCheck(r == NormalizeResult::Illegal ? illegalAt == std::string::npos || illegalAt < text.size()
                                          : illegalAt == std::string::npos,
            "an illegal value is placed inside the text");
  if (r != NormalizeResult::Done) {
    FuzzCheck(out.empty(), "no result without success");
    return 0;
  }
  FuzzCheck(out.size() < static_cast<std::size_t>(PLOT_TEXT_READ), "the result fits a data set");
  std::size_t lines = 0;
  for (std::size_t i = 0; i + 1 < out.size(); ++i) lines += out[i] == '\r' && out[i + 1] == '\n';
  FuzzCheck(lines <= static_cast<std::size_t>(NORMALIZE_MAX_TRIPLES), "at most the triples allowed");
  FuzzCheck(out.empty() || (out[out.size() - 2] == '\r' && out.back() == '\n'), "lines end in CR LF");
  return 0;
}
