// One paint of the molecule viewer with 6008 atoms, the most it keeps: turn,
// sort by depth, draw every disc into the off-screen image. Every mouse step
// of a drag repaints, so it should stay below 50 ms on one core. And the
// viewer opened over a folder of molecule files a classmate planted
// (200 000 empty files, with short names and with names of the longest a
// file name can be) beside a plain listing of the same folder.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "bench/brief.h"
#include "bench/running.h"
#include "bench/scratchdata.h"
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

constexpr int kPlantedMoleculeFiles = 200000;

// The name of planted file k: short ("m12345.pdb"), or NAME_MAX bytes long
// (the number first, so that the names differ early and sort as the
// longest compare).
std::string PlantedMoleculeName(int k, bool longest) {
  std::string name = "m" + std::to_string(k);
  if (longest) name += std::string(NAME_MAX - name.size() - 4, 'x');
  return name + ".pdb";
}

// The number of entries of the folder, as a plain listing reads them.
int PlainListing(const std::string& folder) {
  int entries = 0;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      benchmark::DoNotOptimize(entry->d_name[0]);
      ++entries;
    }
    ::closedir(dir);
  }
  return entries;
}

// The viewer opened over a molecule folder (in a copy of the shipped data
// files of its own) of the shipped files and 200 000 planted empty ones:
// made, shown and painted with its list (the LIST CUT box answered),
// closed; against a plain listing of the folder.
// Counters: the entries the list got and the folder's.
void BM_RunningPlantedMoleculeFolder(benchmark::State& state) {
  running::StartProgram();
  const bool longest = state.range(0) != 0;
  state.SetLabel(longest ? "names_of_NAME_MAX" : "short_names");
  const ScratchDataFolder data("molecule-folder", ScratchDataFolder::ShippedDats);
  const std::string folder = DataPath("dats\\pdbfiles");
  const int files = bench::Scaled(kPlantedMoleculeFiles);
  for (int k = 0; k < files; ++k) {
    const int fd = ::open((folder + "/" + PlantedMoleculeName(k, longest)).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) ::close(fd);
  }
  double ours = std::numeric_limits<double>::infinity(), plain = ours;
  int listed = -1, entries = 0;
  for (auto _ : state) {
    ours = running::MinSeconds(
        [&] {
          auto window = std::make_unique<Cwm_MOLVIEWDlg>("MOLVIEW", nullptr);
          if (!window->CreateForTest()) return;
          running::ShowAndPaint(*window);
          listed = window->GetDlgItem(IDC_MV_FILES)->GetCount();
          window->DestroyWindow();
          ProcessPendingEvents();
        },
        3);
    plain = running::MinSeconds([&] { entries = PlainListing(folder); }, 3);
  }
  if (listed < 0) state.SkipWithError("no window");
  state.counters["listed"] = listed;
  state.counters["folder_entries"] = entries;
  running::ReportRatio(state, "open", ours, "plain_listing", plain);
}
BENCHMARK(BM_RunningPlantedMoleculeFolder)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
