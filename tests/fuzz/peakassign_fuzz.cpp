// Peak assignment on any experiment and any reference file: the input is cut
// at NUL bytes into the formula, the MS window, the four peak lists and the
// contents given to all four reference files of a temporary data folder. The
// first byte picks the MS mode, the isotope formulas, the hit percentage and
// the language.
// fuzz-seeds: dats/datfiles/atomdata/en*.dat
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "fuzz/fuzzcheck.h"
#include "spectroscopy/peakassign.h"

namespace {

std::string g_root;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty()) {
    g_root = FuzzScratchFolder("valdro-peakassign-fuzz-", "dats/datfiles/atomdata");
  }
  SetDataRoot(g_root);
  if (size < 1) return 0;
  const uint8_t control = data[0];
  std::vector<std::string> parts(7);
  size_t part = 0;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0 && part < 6)
      ++part;
    else
      parts[part] += static_cast<char>(data[i]);
  }
  // What the window hands over: the formula field holds 78 characters, each
  // peak-list field 251.
  if (parts[0].size() > 78) parts[0].resize(78);
  for (int i = 2; i < 6; ++i)
    if (parts[i].size() > 251) parts[i].resize(251);
  for (const char* name : {"enmsfrag.dat", "enirdata.dat", "enhnmr.dat", "encnmr.dat", "nomsfrag.dat",
                           "noirdata.dat", "nohnmr.dat", "nocnmr.dat"})
    std::ofstream(g_root + "/dats/datfiles/atomdata/" + name, std::ios::binary | std::ios::trunc) << parts[6];

  const int savedLanguage = g_LanguageCode;
  g_SpectroMsLookup = control & 1;
  g_SpectroShowIsotopeFormula = (control >> 1) & 1;
  g_SpectroHitPercent = (control >> 2) & 1 ? 1 : 50;
  g_LanguageCode = (control >> 3) & 1 ? kLanguageEnglish : kLanguageNorwegian;
  std::string report;
  SpectroAssignPeaks(parts[1], parts[0], report, {parts[2], parts[3], parts[4], parts[5]},
                     {(control >> 4) & 3, 1, 0});
  g_LanguageCode = savedLanguage;
  FuzzCheck(report.size() < 60010 + 4 * 4, "the report keeps its limit");
  for (size_t i = 0; i < report.size(); ++i)
    if (report[i] == '\n') FuzzCheck(i > 0 && report[i - 1] == '\r', "every line ends in CR LF");
  return 0;
}
