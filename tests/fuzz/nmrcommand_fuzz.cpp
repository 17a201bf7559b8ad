// The FT-NMR command language on any command line. The line may name a
// file; the first byte picks a small buffer filled beforehand.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzcheck.h"
#include "spectroscopy/nmrcommand.h"
#include "spectroscopy/nmrengine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  g_NmrWorkspace = NmrWorkspace();
  InitNmrWorkspace();
  std::string setup = "si " + std::to_string(1 << (data[0] % 8)) + " set 1";
  std::string reply;
  RunNmrCommandLine(setup, reply);
  std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  if (line.size() > 2048) line.resize(2048);
  RunNmrCommandLine(line, reply);
  FuzzCheck(g_NmrWorkspace.workIndex >= 0 && g_NmrWorkspace.workIndex < NMR_BUFFER_COUNT,
            "the current buffer exists");
  FuzzCheck(g_NmrWorkspace.displayMode >= 0 && g_NmrWorkspace.displayMode <= 2,
            "the display mode is 0, 1 or 2");
  FreeNmrWorkspace();
  return 0;
}
