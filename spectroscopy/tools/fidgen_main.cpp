// Writes an FID file made of decaying tones, one per spectrum line (see
// spectroscopy/fidgen.h); the example files in dats/ftnmr come from it.
#include <cstdio>
#include <string>
#include <vector>

#include "spectroscopy/fidgen.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  FidGenRequest request;
  std::string error;
  if (!ParseFidGenArguments(args, request, error)) {
    std::fprintf(
        stderr,
        "%s\nusage: valdro_fidgen [-layout float|int|packed] [-msb] [-points N] [-sw HZ]\n"
        "       [-sf MHZ] [-offset HZ] [-t2 S] [-noise F] [-seed N] OUT PPM:INTENSITY[:LINES:J]...\n",
        error.c_str());
    return 2;
  }
  if (!WriteGeneratedFid(request, &error)) {
    std::fprintf(stderr, "cannot write %s: %s\n", request.path.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
