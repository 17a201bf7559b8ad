// Both FID file readers on any file contents: the input becomes a file in a
// temporary folder, read as a byte-order file and as a packed file. The
// buffer may never hold more points than the file could.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzzcheck.h"
#include "spectroscopy/nmrengine.h"
#include "spectroscopy/nmrfiles.h"

namespace {
std::string g_file;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_file.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "valdro-fid-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 0;
    g_file = pattern + "/fid.dat";
  }
  {
    std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  InitNmrWorkspace();
  ReadByteOrderFidFile(g_file);
  const NmrBuffer& b = g_NmrWorkspace.Current();
  FuzzCheck(b.Points() >= 0 && static_cast<size_t>(b.Points()) <= size / 8, "points the file holds");
  ReadPackedFidFile(g_file);
  FuzzCheck(b.Points() >= 0 && static_cast<size_t>(b.Points()) <= size / 6, "points the file holds");
  FreeNmrWorkspace();
  return 0;
}
