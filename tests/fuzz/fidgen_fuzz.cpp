// The FID generator's argument reader on any words: a request it accepts is
// one the generator can make.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzzcheck.h"
#include "spectroscopy/fidgen.h"
#include "spectroscopy/nmrengine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each newline or space starts a new word, so two separators in a row hand the reader an empty
  // word, and an empty input still gives one empty word.
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n' || c == ' ')
      args.emplace_back();
    else
      args.back() += c;
  }
  FidGenRequest request;
  std::string error;
  // A refusal must carry a reason, and an accepted request must fall inside every range checked
  // below, which the generator relies on.
  if (!ParseFidGenArguments(args, request, error)) {
    FuzzCheck(!error.empty(), "a refusal says why");
    return 0;
  }
  FuzzCheck(request.points >= 1 && request.points <= NMR_FFT_MAX_POINTS, "point count in range");
  FuzzCheck(request.sw > 0 && request.sf > 0 && request.t2 > 0 && request.noise >= 0, "positive parameters");
  FuzzCheck(!request.lines.empty(), "at least one line");
  for (const FidGenLine& line : request.lines)
    FuzzCheck(line.lines >= 1 && line.lines <= 20 && line.intensity >= 0, "line in range");
  return 0;
}
