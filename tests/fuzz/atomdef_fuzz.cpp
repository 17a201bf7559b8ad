// The element data file readers on any file contents: the input becomes the
// description, isotope, susceptibility and decay files of a temporary data
// folder, and each reader is asked for one element. The first byte picks the
// element and the wrap width.
// fuzz-seeds: dats/datfiles/atomdef/*.dat
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "fuzz/fuzzcheck.h"
#include "periodic/elementfiles.h"

namespace {

std::filesystem::path g_folder;

void WriteAll(const char* name, const uint8_t* data, size_t size) {
  std::ofstream out(g_folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_folder.empty()) {
    const std::string root = FuzzScratchFolder("valdro-atomdef-fuzz-", "dats/datfiles/atomdef");
    SetDataRoot(root);
    g_folder = std::filesystem::path(root) / "dats/datfiles/atomdef";
  }
  if (size < 1) return 0;
  const int z = 1 + data[0] % kElementCount;
  const int width = data[0] % 100;
  ++data;
  --size;
  for (const char* name : {"egrstoff.dat", "ngrstoff.dat", "isotope.dat", "suscept.dat", "decay.dat"})
    WriteAll(name, data, size);

  std::vector<std::string> rows, fields;
  const int count = LoadElementText(rows, z, width);
  FuzzCheck(count >= 0 && count <= kMaxDescriptionRows && static_cast<int>(rows.size()) == count,
            "a description fills at most 98 rows");
  for (const std::string& r : rows)
    FuzzCheck(static_cast<int>(r.size()) <= (width > 2 ? width - 1 : 1), "every row fits the width");
  ReadIsotopeDataRecord(std::string(g_ElementTable[z - 1].Symbol) + "[1]", fields);
  FuzzCheck(fields.size() == kIsotopeFieldCount, "eight isotope fields");
  ReadSusceptibilityRecord(z, fields);
  FuzzCheck(fields.size() == kSusceptibilityFieldCount, "twenty susceptibility fields");
  ReadScrambledRecord(kDecayFile, z, [](const std::string& line) {
    FuzzCheck(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos,
              "a display line has no line end");
  });
  return 0;
}
