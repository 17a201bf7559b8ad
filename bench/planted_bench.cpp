// What the worst files a classmate can plant in a shared data folder cost
// to read: 16 MiB of line ends alone (LF, CR LF, CR), of record markers
// alone, one line of 16 MiB, the most lines a data file may have (as LF
// alone, as lines of 15 bytes, the longest a string holds in place, as
// record markers and as one marker then line ends), a sparse file of
// 255 MiB without a line end and 255 MiB of line ends alone (LF, CR).
// BM_ReadPlanted reads each with ReadLines, as every list and record file
// is read; the BM_RunningPlanted benchmarks open a window over each as the
// running program does: the electrochemistry window over it as its
// half-cell file (a half reaction then picked), the thermochemistry window
// over it as its list of equations and its data (an equation then
// calculated), the compound catalogue over it as its catalogue (a name
// then searched), the data sheet over it as its three hazard symbol lists
// (a symbol then picked) and the phrase lists window over it as two of its
// lists (the second then clicked). Each against a plain read of the
// planted bytes (ratio). Counters: the file's bytes, the time,
// peak_over_bytes, the growth of the process's peak resident memory over
// the file's bytes (the peak is reset before each run), whether the read
// took the file (read) and how many entries the window's list got.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "bench/brief.h"
#include "bench/running.h"
#include "bench/scratchdata.h"
#include "core/datafile.h"
#include "core/reaction.h"
#include "database/compoundsearch.h"
#include "database/datablad.h"
#include "database/plakat.h"
#include "database/searchin.h"
#include "platform/app.h"
#include "reactions/redoks.h"
#include "reactions/termodyn.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPlantedBytes = std::size_t{16} << 20;
// Just under the byte limit, which a file of line ends alone passes.
constexpr std::size_t kLargestPlantedBytes = std::size_t{255} << 20;

// A line of /proc/self/status in bytes ("VmHWM:  1234 kB").
std::size_t StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, key.size(), key) == 0)
      return std::strtoull(line.c_str() + key.size() + 1, nullptr, 10) << 10;
  return 0;
}

// The growth of the peak resident memory while work runs, in bytes. What
// earlier work freed goes back to the system first, or the work would take
// it again unseen.
std::size_t PeakGrowth(const std::function<void()>& work) {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak set to what is resident now
  const std::size_t before = StatusBytes("VmRSS:");
  work();
  const std::size_t peak = StatusBytes("VmHWM:");
  return peak > before ? peak - before : 0;
}

struct Planted {
  const char* name;
  std::function<std::string()> text;
  // A file of this many bytes, all of them 0 and none on the disk, in place
  // of the text.
  std::size_t sparse = 0;
};

std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

// At the sizes of bench/brief.h: each text is made when it is planted.
const std::vector<Planted>& PlantedFiles() {
  using bench::Scaled;
  static const std::vector<Planted> files = {
      {"lf", [] { return std::string(Scaled(kPlantedBytes), '\n'); }},
      {"crlf", [] { return Repeated("\r\n", Scaled(kPlantedBytes)); }},
      {"cr", [] { return std::string(Scaled(kPlantedBytes), '\r'); }},
      {"markers", [] { return Repeated("\\\r\n", Scaled(kPlantedBytes)); }},
      {"one_line", [] { return "\\\r\n" + std::string(Scaled(kPlantedBytes), 'x') + "\r\n\\\r\n"; }},
      {"lf_at_limit", [] { return std::string(Scaled(kDataFileLineLimit), '\n'); }},
      {"markers_at_limit", [] { return Repeated("\\\r\n", 3 * Scaled(kDataFileLineLimit)); }},
      {"lines_of_15_at_limit",
       [] { return Repeated("\\\r\n" + std::string(14, 'x') + "\n", 9 * Scaled(kDataFileLineLimit)); }},
      {"one_marker_then_line_ends_at_limit",
       [] { return "\\\r\n" + Repeated("\r\n", 2 * (Scaled(kDataFileLineLimit) - 1)); }},
      {"sparse_no_line_end", [] { return std::string(); }, kLargestPlantedBytes},
      {"lf_255MiB", [] { return std::string(Scaled(kLargestPlantedBytes), '\n'); }},
      {"cr_255MiB", [] { return std::string(Scaled(kLargestPlantedBytes), '\r'); }},
  };
  return files;
}

// Puts the planted file at path; its size.
std::size_t Plant(const std::string& path, const Planted& planted) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << planted.text();
  if (planted.sparse == 0) return static_cast<std::size_t>(fs::file_size(path));
  const std::size_t size = bench::Scaled(planted.sparse);
  fs::resize_file(path, size);
  return size;
}

// A scratch folder holding one planted file.
class PlantedFolder {
 public:
  explicit PlantedFolder(const Planted& planted) : size_(Plant(File(), planted)) {}
  std::string File() const { return (folder_.Root() / "planted.dat").string(); }
  std::size_t Size() const { return size_; }

 private:
  const ScratchDataFolder folder_{"planted", ScratchDataFolder::EmptyDats};
  const std::size_t size_;
};

void Report(benchmark::State& state, std::size_t bytes, std::size_t peak) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["peak_over_bytes"] = static_cast<double>(peak) / static_cast<double>(bytes);
}

void BM_ReadPlanted(benchmark::State& state) {
  const Planted& planted = PlantedFiles()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(planted.name);
  const PlantedFolder folder(planted);
  std::size_t peak = 0;
  bool read = false;
  double ours = 0, plain = 0;
  for (auto _ : state) {
    peak = PeakGrowth([&] {
      ours = running::MinSeconds(
          [&] {
            std::vector<std::string> lines;
            read = ReadLines(folder.File(), lines);
            benchmark::DoNotOptimize(lines.data());
          },
          1);
    });
    plain = running::MinSeconds(
        [&] {
          std::string bytes;
          ReadFileBytes(folder.File(), bytes);
          benchmark::DoNotOptimize(bytes.data());
        },
        3);
  }
  Report(state, folder.Size(), peak);
  state.counters["read"] = read ? 1 : 0;
  running::ReportRatio(state, "read_lines", ours, "plain_read", plain);
}

// A window opened over the planted file in place of each of the data
// files named, in a copy of the shipped data files of its own: open makes
// it, shows and paints it, does the click that reads the file again,
// closes it and answers how many entries its list got (-1 when it could
// not be made). Against a plain read of the planted
// bytes, each file once.
void RunPlantedWindow(benchmark::State& state, const std::vector<const char*>& systemNames,
                      const std::function<int()>& open) {
  running::StartProgram();
  const Planted& planted = PlantedFiles()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(planted.name);
  const ScratchDataFolder data("planted-window", ScratchDataFolder::ShippedDats);
  std::vector<std::string> paths;
  std::size_t size = 0;
  for (const char* name : systemNames) {
    paths.push_back(DataPath(name));
    size = Plant(paths.back(), planted);
  }
  double ours = std::numeric_limits<double>::infinity();
  double plain = ours;
  std::size_t peak = 0;
  int entries = -1;
  for (auto _ : state) {
    peak = PeakGrowth([&] {
      ours = running::MinSeconds(
          [&] {
            entries = open();
            ProcessPendingEvents();
          },
          1);
    });
    plain = running::MinSeconds(
        [&] {
          for (const std::string& path : paths) {
            std::string bytes;
            ReadFileBytes(path, bytes);
            benchmark::DoNotOptimize(bytes.data());
          }
        },
        3);
  }
  if (entries < 0) state.SkipWithError("no window");
  state.counters["entries"] = entries;
  Report(state, size, peak);
  running::ReportRatio(state, "open", ours, "plain_read", plain);
}

// The electrochemistry window over the planted half-cell file: read,
// records listed in both lists (or the read-error box said), shown and
// painted, the first half reaction picked, then closed.
void BM_RunningPlantedRedox(benchmark::State& state) {
  RunPlantedWindow(state, {"dats\\datfiles\\atomdata\\redox.dat"}, [] {
    auto window = std::make_unique<Cwm_REDOKSDlg>("REDOKS", nullptr);
    if (!window->CreateForTest()) return -1;
    running::ShowAndPaint(*window);
    VControl* list = window->GetDlgItem(IDC_RDX_LIST1);
    const int entries = list->GetCount();
    if (entries > 0) list->UserSelect(0);
    window->DestroyWindow();
    return entries;
  });
}

// The thermochemistry window over the planted file as both its list of
// equations and its thermochemical data: opened, an equation calculated,
// closed.
void BM_RunningPlantedThermo(benchmark::State& state) {
  RunPlantedWindow(state, {"dats\\datfiles\\atomdata\\thermequ.dat", kThermoDataFile}, [] {
    auto window = std::make_unique<Cwm_TERMODYNAMIKKDlg>("TERMODYNAMIKK", nullptr);
    if (!window->CreateForTest()) return -1;
    running::ShowAndPaint(*window);
    const int entries = window->GetDlgItem(IDC_THERMO_LIST)->GetCount();
    window->GetDlgItem(IDC_THERMO_EQUATION)->UserSetText("2H2(g)+O2(g)=2H2O(l)");
    window->GetDlgItem(IDC_THERMO_CALCULATE)->UserClick();
    window->DestroyWindow();
    return entries;
  });
}

// The compound catalogue over the planted file: opened, a name searched,
// closed.
void BM_RunningPlantedCatalogue(benchmark::State& state) {
  RunPlantedWindow(state, {kCompoundFilePath}, [] {
    auto window = std::make_unique<Cwm_SEARCHINORG1Dlg>("SEARCHINORG1", nullptr);
    if (!window->CreateForTest()) return -1;
    running::ShowAndPaint(*window);
    const int entries = window->GetDlgItem(IDC_SIN_LIST)->GetCount();
    window->GetDlgItem(IDC_SIN_NAME)->UserFocus();
    window->GetDlgItem(IDC_SIN_NAME)->UserSetText("chloride");
    window->GetDlgItem(IDC_SIN_SEARCH)->UserClick();
    window->DestroyWindow();
    return entries;
  });
}

// The data sheet over the planted file as each of its three hazard symbol
// lists: opened, a symbol picked, closed.
void BM_RunningPlantedDataSheet(benchmark::State& state) {
  RunPlantedWindow(state,
                   {"dats\\datfiles\\fastedit\\fsyhelse.dat", "dats\\datfiles\\fastedit\\fsybrann.dat",
                    "dats\\datfiles\\fastedit\\fsymiljo.dat"},
                   [] {
                     // A modeless window deletes itself when it is destroyed.
                     auto* window = new Cwm_DatabladDlg();
                     if (!window->CreateForTest("DATABLAD", nullptr)) return -1;
                     running::ShowAndPaint(*window);
                     VControl* list = window->GetDlgItem(IDC_DB_HEALTH_LIST);
                     const int entries = list->GetCount();
                     if (entries > 0) list->UserSelect(0);
                     window->DestroyWindow();
                     return entries;
                   });
}

// The phrase lists window over the planted file as its first two phrase
// lists: opened on the first, the second's category clicked, closed.
void BM_RunningPlantedQuickEdit(benchmark::State& state) {
  RunPlantedWindow(state, {"dats\\datfiles\\fastedit\\rsetn.dat", "dats\\datfiles\\fastedit\\ssetn.dat"}, [] {
    auto* window = new Cwm_PLAKATDlg();
    if (!window->CreateForTest("PLAKAT", nullptr)) return -1;
    running::ShowAndPaint(*window);
    const int entries = window->GetDlgItem(IDC_QE_LIST)->GetCount();
    window->GetDlgItem(IDC_QE_SAFETY)->UserClick();
    window->DestroyWindow();
    return entries;
  });
}

void PlantedKinds(benchmark::internal::Benchmark* b) {
  for (std::size_t k = 0; k < PlantedFiles().size(); ++k) b->Arg(static_cast<int64_t>(k));
  b->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadPlanted)->Apply(PlantedKinds);
BENCHMARK(BM_RunningPlantedRedox)->Apply(PlantedKinds);
BENCHMARK(BM_RunningPlantedThermo)->Apply(PlantedKinds);
BENCHMARK(BM_RunningPlantedCatalogue)->Apply(PlantedKinds);
BENCHMARK(BM_RunningPlantedDataSheet)->Apply(PlantedKinds);
BENCHMARK(BM_RunningPlantedQuickEdit)->Apply(PlantedKinds);

}  // namespace
