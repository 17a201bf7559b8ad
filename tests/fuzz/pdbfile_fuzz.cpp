// The molecule-file reader and the atom-style reader on any bytes: the
// molecule keeps every limit (kept atoms, counts, text lengths, a usable
// zoom, finite coordinates, discs inside a picture's bounds) and the style
// table never holds more than its 104 records.
// fuzz-seeds: dats/pdbfiles/*.pdb dats/mwpara.dat
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/datafile.h"
#include "fuzz/fuzzcheck.h"
#include "spectroscopy/molecule.h"
#include "spectroscopy/moleculelimits.h"

namespace {
AtomStyleTable g_styles;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string bytes;
  if (ReadFileBytes(std::string(VALDRO_DATS_DIR) + "/mwpara.dat", bytes))
    ParseAtomStyles(bytes, 44, g_styles);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  MoleculeData molecule;
  MolViewState view;
  ReadPdbBytes("dats\\pdbfiles\\fuzz.pdb", "VIEWER", true, bytes, g_styles, molecule, view);
  const std::string broken = MoleculeLimitBroken(molecule, view, g_styles);
  FuzzCheck(broken.empty(), broken.c_str());

  AtomStyleTable styles;
  ParseAtomStyles(bytes, 47, styles);
  FuzzCheck(styles.count >= 0 && styles.count <= kMaxAtomStyles, "style count within the table");
  return 0;
}
