// One paint of the molecule viewer with 6008 atoms, the most it keeps: turn,
// sort by depth, draw every disc into the off-screen image. Every mouse step
// of a drag repaints, so it should stay below 50 ms on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/datafile.h"
#include "core/elements.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "spectroscopy/molecule.h"
#include "spectroscopy/molview.h"

namespace {

void BM_MoleculePaint6008(benchmark::State& state) {
  EnsureApplication();
  std::string bytes;
  ReadFileBytes(std::string(VALDRO_DATS_DIR) + "/mwpara.dat", bytes);
  ParseAtomStyles(bytes, kLanguageEnglish, g_AtomStyles);
  // A protein-sized cloud of C, N, O and H atoms in a 50-angstrom box.
  std::mt19937 random(6008);
  std::uniform_real_distribution<double> at(-25, 25);
  std::string text;
  const char* names[] = {" C", " N", " O", " H"};
  char line[96];
  for (int i = 0; i < kMaxKeptAtoms; ++i) {
    std::snprintf(line, sizeof line, "ATOM      1 %-4s MOL A   1    %8.3f%8.3f%8.3f\n", names[i % 4], at(random),
                  at(random), at(random));
    text += line;
  }
  ReadPdbBytes("dats\\pdbfiles\\cloud.pdb", "VIEWER", true, text, g_AtomStyles, g_Molecule, g_MolView);
  VBitmap image(1160, 686, 0xFFFFFF);
  for (auto _ : state) {
    RotateMolecule(g_Molecule, 0.02f, 0.01f);
    VImageDC dc(image);
    dc.FillSolidRect({0, 0, 961, 685}, 0xFFFFFF);
    DrawMoleculeDiscs(dc, 1);
    benchmark::DoNotOptimize(image.GetPixel(480, 343));
  }
}
BENCHMARK(BM_MoleculePaint6008)->Unit(benchmark::kMillisecond);

}  // namespace
