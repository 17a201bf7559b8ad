// One paint of the molecule viewer with 6008 atoms, the most it keeps: turn,
// sort by depth, draw every disc into the off-screen image. Every mouse step
// of a drag repaints, so it should stay below 50 ms on one core.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "spectroscopy/molecule.h"
#include "spectroscopy/molview.h"

namespace {

// The viewer holding a protein-sized cloud of C, N, O and H atoms in a
// 50-angstrom box, as many as it keeps.
void LoadCloud() {
  EnsureApplication();
  std::string bytes;
  ReadFileBytes(std::string(VALDRO_DATS_DIR) + "/mwpara.dat", bytes);
  ParseAtomStyles(bytes, kLanguageEnglish, g_AtomStyles);
  std::mt19937 random(6008);
  std::uniform_real_distribution<double> at(-25, 25);
  std::string text;
  const char* names[] = {" C", " N", " O", " H"};
  char line[96];
  for (int i = 0; i < kMaxKeptAtoms; ++i) {
    std::snprintf(line, sizeof line, "ATOM      1 %-4s MOL A   1    %8.3f%8.3f%8.3f\n", names[i % 4],
                  at(random), at(random), at(random));
    text += line;
  }
  ReadPdbBytes("dats\\pdbfiles\\cloud.pdb", "VIEWER", true, text, g_AtomStyles, g_Molecule, g_MolView);
}

void BM_MoleculePaint6008(benchmark::State& state) {
  LoadCloud();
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

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The discs of one paint against a plain QPainter loop drawing the same
// ellipses (recorded from that paint) with the same pens and brushes into an
// image of the same size, in alternate rounds; minimum times and their ratio.
void BM_MoleculeDiscsAgainstQPainter(benchmark::State& state) {
  LoadCloud();
  VRecordingDC recorder;
  DrawMoleculeDiscs(recorder, 1);
  VBitmap image(1160, 686, 0xFFFFFF);
  QImage plain(1160, 686, QImage::Format_RGB32);
  auto colour = [](long long c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  double ours = std::numeric_limits<double>::infinity(), yardstick = ours;
  for (auto _ : state) {
    for (int round = 0; round < 10; ++round) {
      VImageDC(image).FillSolidRect({0, 0, 1160, 686}, 0xFFFFFF);
      auto start = std::chrono::steady_clock::now();
      {
        VImageDC dc(image);
        DrawMoleculeDiscs(dc, 1);
      }
      ours = std::min(ours, Seconds(start));
      plain.fill(Qt::white);
      start = std::chrono::steady_clock::now();
      {
        QPainter p(&plain);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const DrawCall& call : recorder.Calls()) {
          const auto& a = call.args;
          if (call.op == "SelectPen")
            p.setPen(QPen(colour(a[2]), a[1] <= 1 ? 0 : a[1]));
          else if (call.op == "SelectSolidBrush")
            p.setBrush(colour(a[0]));
          else if (call.op == "Ellipse")
            p.drawEllipse(QRectF(a[0], a[1], a[2] - a[0] - 1, a[3] - a[1] - 1));
        }
      }
      yardstick = std::min(yardstick, Seconds(start));
    }
  }
  benchmark::DoNotOptimize(image.GetPixel(480, 343));
  state.counters["valdro_ms"] = ours * 1e3;
  state.counters["qpainter_ms"] = yardstick * 1e3;
  state.counters["ratio"] = ours / yardstick;
}
BENCHMARK(BM_MoleculeDiscsAgainstQPainter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
