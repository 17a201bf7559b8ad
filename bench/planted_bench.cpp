// What the worst files a classmate can plant in a shared data folder cost
// to read: 16 MiB of line ends alone (LF, CR LF, CR), of record markers
// alone, one line of 16 MiB, and the most lines a data file may have, as
// LF alone and as lines of 15 bytes (the longest a string holds in place).
// BM_ReadPlanted reads each with ReadLines, as every list and record file
// is read; BM_RunningPlantedRedox opens the electrochemistry window over
// each as its half-cell file, as the running program opens it, against a
// plain read of the file's bytes. Counters: the file's bytes, the time,
// peak_over_bytes, the growth of the process's peak resident memory over
// the file's bytes (the peak is reset before each run), whether the read
// took the file (read) and how many entries each list of the window got.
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

#include "bench/running.h"
#include "core/datafile.h"
#include "platform/app.h"
#include "reactions/redoks.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPlantedBytes = std::size_t{16} << 20;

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
};

std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

const std::vector<Planted>& PlantedFiles() {
  static const std::vector<Planted> files = {
      {"lf", [] { return std::string(kPlantedBytes, '\n'); }},
      {"crlf", [] { return Repeated("\r\n", kPlantedBytes); }},
      {"cr", [] { return std::string(kPlantedBytes, '\r'); }},
      {"markers", [] { return Repeated("\\\r\n", kPlantedBytes); }},
      {"one_line", [] { return "\\\r\n" + std::string(kPlantedBytes, 'x') + "\r\n\\\r\n"; }},
      {"lf_at_limit", [] { return std::string(kDataFileLineLimit, '\n'); }},
      {"markers_at_limit", [] { return Repeated("\\\r\n", 3 * kDataFileLineLimit); }},
      {"lines_of_15_at_limit",
       [] { return Repeated("\\\r\n" + std::string(14, 'x') + "\n", 9 * kDataFileLineLimit); }},
  };
  return files;
}

// A scratch folder holding one planted file.
class PlantedFolder {
 public:
  explicit PlantedFolder(const std::string& bytes) {
    std::string pattern = (fs::temp_directory_path() / "valdro-planted-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    std::ofstream(File(), std::ios::binary) << bytes;
    size_ = bytes.size();
  }
  ~PlantedFolder() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  PlantedFolder(const PlantedFolder&) = delete;
  PlantedFolder& operator=(const PlantedFolder&) = delete;
  std::string File() const { return (folder_ / "planted.dat").string(); }
  std::size_t Size() const { return size_; }

 private:
  fs::path folder_;
  std::size_t size_ = 0;
};

void Report(benchmark::State& state, std::size_t bytes, std::size_t peak) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["peak_over_bytes"] = static_cast<double>(peak) / static_cast<double>(bytes);
}

void BM_ReadPlanted(benchmark::State& state) {
  const Planted& planted = PlantedFiles()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(planted.name);
  const PlantedFolder folder(planted.text());
  std::size_t peak = 0;
  bool read = false;
  for (auto _ : state) {
    peak = PeakGrowth([&] {
      std::vector<std::string> lines;
      read = ReadLines(folder.File(), lines);
      benchmark::DoNotOptimize(lines.data());
    });
  }
  Report(state, folder.Size(), peak);
  state.counters["read"] = read ? 1 : 0;
}

// The electrochemistry window opened over the planted half-cell file: read,
// records listed in both lists (or the read-error box said), shown and
// painted, then closed.
void BM_RunningPlantedRedox(benchmark::State& state) {
  running::StartProgram();
  const Planted& planted = PlantedFiles()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(planted.name);
  const std::string redox = DataPath("dats\\datfiles\\atomdata\\redox.dat");
  std::string shipped;
  ReadFileBytes(redox, shipped);
  const std::string text = planted.text();
  std::ofstream(redox, std::ios::binary | std::ios::trunc) << text;
  double ours = std::numeric_limits<double>::infinity();
  double plain = ours;
  std::size_t peak = 0;
  int entries = -1;
  for (auto _ : state) {
    peak = PeakGrowth([&] {
      ours = running::MinSeconds(
          [&] {
            auto window = std::make_unique<Cwm_REDOKSDlg>("REDOKS", nullptr);
            if (!window->CreateForTest()) return;
            running::ShowAndPaint(*window);
            entries = window->GetDlgItem(IDC_RDX_LIST1)->GetCount();
            window->DestroyWindow();
            ProcessPendingEvents();
          },
          1);
    });
    plain = running::MinSeconds(
        [&] {
          std::string bytes;
          ReadFileBytes(redox, bytes);
          benchmark::DoNotOptimize(bytes.data());
        },
        3);
  }
  std::ofstream(redox, std::ios::binary | std::ios::trunc) << shipped;
  if (entries < 0) state.SkipWithError("no REDOKS window");
  state.counters["entries"] = entries;
  Report(state, text.size(), peak);
  running::ReportRatio(state, "open", ours, "plain_read", plain);
}

void PlantedKinds(benchmark::internal::Benchmark* b) {
  for (std::size_t k = 0; k < PlantedFiles().size(); ++k) b->Arg(static_cast<int64_t>(k));
  b->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadPlanted)->Apply(PlantedKinds);
BENCHMARK(BM_RunningPlantedRedox)->Apply(PlantedKinds);

}  // namespace
