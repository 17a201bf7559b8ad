// The settings loader on any settings file: loading never fails, saving
// writes the full layout, and a saved file loads and saves to the same bytes.
// fuzz-seeds: dats/chempar.dat
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "core/datafile.h"
#include "core/settings.h"
#include "fuzz/fuzzcheck.h"

namespace {

std::string g_File;

std::string Slurp() {
  std::ifstream in(g_File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_File.empty()) {
    const std::string folder = FuzzScratchFolder("valdro_fuzz_settings_", "dats");
    SetDataRoot(folder);
    g_File = folder + "/dats/chempar.dat";
  }
  {
    std::ofstream out(g_File, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  LoadSettings();
  FuzzCheck(g_BalMin >= -kTrialBoundLimit && g_BalMin <= kTrialBoundLimit, "bound in range");
  FuzzCheck(g_BalMid >= -kTrialBoundLimit && g_BalMid <= kTrialBoundLimit, "bound in range");
  FuzzCheck(g_BalMax >= -kTrialBoundLimit && g_BalMax <= kTrialBoundLimit, "bound in range");
  FuzzCheck(SaveSettings(), "the settings are saved");
  const std::string once = Slurp();
  LoadSettings();
  FuzzCheck(SaveSettings(), "the settings are saved again");
  FuzzCheck(Slurp() == once, "a saved file loads and saves unchanged");
  return 0;
}
