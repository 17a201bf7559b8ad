// Both FID file readers on any file contents: the input becomes a file in a
// temporary folder, read as a byte-order file and as a packed file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzzcheck.h"
#include "spectroscopy/nmrengine.h"
#include "spectroscopy/nmrfiles.h"

namespace {
std::string g_file;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_file.empty()) {
    g_file = FuzzScratchFolder("valdro-fid-fuzz-") + "/fid.dat";
  }
  {
    std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  InitNmrWorkspace();
  // Each reader either takes the file (finite points, no more than it holds,
  // a usable sweep width) or refuses it with a reason and leaves the buffer
  // as it was.
  const NmrBuffer& b = g_NmrWorkspace.Current();
  struct Reader {
    std::string (*read)(const std::string&, long*);
    size_t bytesPerPoint;
  } readers[] = {{ReadByteOrderFidFile, 8}, {ReadPackedFidFile, 6}};
  for (const Reader& r : readers) {
    const std::vector<double> before = b.data[0];
    const int points = b.Points();
    const std::string why = r.read(g_file, nullptr);
    if (!why.empty()) {
      FuzzCheck(b.Points() == points && b.data[0] == before, "a refused file leaves the buffer");
      continue;
    }
    FuzzCheck(b.Points() >= NMR_FID_MIN_POINTS && static_cast<size_t>(b.Points()) <= size / r.bytesPerPoint,
              "points the file holds");
    FuzzCheck(std::isfinite(b.sw) && b.sw >= 0, "a usable sweep width");
    for (int i = 0; i < b.Points(); ++i)
      FuzzCheck(std::isfinite(b.data[0][i]) && std::isfinite(b.data[1][i]), "finite points");
  }
  FreeNmrWorkspace();
  return 0;
}
