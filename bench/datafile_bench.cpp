// What a save costs in a folder of many files that are not its own (a class
// folder with 100 000 files, or 20 000 names a classmate planted), beside a
// plain write, flush and rename of the same bytes in the same folder and a
// bare read of the folder's entries. The save looks at its folder once, for
// the leftovers of killed saves of its file: the counter growth_over_read is
// what a save costs more in the folder of n files than in a folder of 10,
// over one bare read of the n entries; up to 1 the folder's size costs no
// more than that read. An export of the data sheet's two pages under new
// names looks three names up ignoring case (none is there as written) and
// writes the pages as a set, which looks for unfinished sets: the counter
// reads is what it costs more in the folder of n files than in one of 10,
// in bare reads of the n entries; the lookups and the writer share one read
// of the folder (in one SharedFolderReads, as in the export), so the
// counter stays near 1. Names of the form of the save's own leftovers
// (".a.dat.<8 characters>.tmp") that another user planted cost a look at
// their owner each: the counter over_stat of that row is what the save
// costs more than beside as many unrelated names, over one stat of each
// planted name; up to 1 they cost no more than that. Every time is the
// minimum of alternate rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/brief.h"
#include "bench/scratchdata.h"
#include "core/datafile.h"

namespace {

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The name of the i-th planted name of the form of a.dat's scratch files.
std::string PlantedName(int i) {
  std::string random = std::to_string(i);
  random.insert(0, 8 - random.size(), 'x');
  return ".a.dat." + random + ".tmp";
}

// A temporary data root whose dats/ holds a data file and `others` empty
// files of other names, or, planted, of the form of its scratch files and
// another user's (nobody's; where the bench may not give them away, they
// are made as if just written, which the save leaves alone as well).
class CrowdedFolder {
 public:
  explicit CrowdedFolder(int others, bool planted = false)
      : planted_(planted ? others : 0), root_(scratch_.Root()), folder_(scratch_.Dats()) {
    const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 365 * 24 * 3600, 0}};
    for (int i = 0; i < others; ++i) {
      const fs::path name = folder_ / (planted ? PlantedName(i) : "record" + std::to_string(i) + ".dat");
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) continue;
      if (planted && ::fchown(fd, 65534, 65534) != 0) ::futimens(fd, later);
      ::close(fd);
    }
    for (int i = 0; i < 40; ++i) lines_.push_back("line " + std::to_string(i) + " of the data file");
    bytes_ = JoinLines(lines_);
  }

  bool Save() const {
    const std::string before = DataRoot();
    SetDataRoot(root_.string());
    const bool saved = WriteLinesAtomically((folder_ / "a.dat").string(), lines_);
    SetDataRoot(before);
    return saved;
  }

  bool PlainWrite() const {
    const std::string scratch = (folder_ / ".plain.tmp").string();
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written =
        ::write(fd, bytes_.data(), bytes_.size()) == static_cast<ssize_t>(bytes_.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written && std::rename(scratch.c_str(), (folder_ / "plain.dat").c_str()) == 0;
  }

  // As the data sheet's export: the page that might link to the new pair is
  // looked up and read, then both pages, new names, are written as a set.
  bool ExportPages() const {
    const std::string before = DataRoot();
    SetDataRoot(root_.string());
    const SharedFolderReads oneRead;
    std::string linking;
    ReadFileBytes(DataPath("dats\\sheet11.htm"), linking);
    const bool written = WriteFileSetAtomically(
        {{DataPath("dats\\sheet1.htm"), lines_}, {DataPath("dats\\sheet.htm"), lines_}});
    SetDataRoot(before);
    return written;
  }
  void RemovePages() const {
    std::error_code ec;
    fs::remove(folder_ / "sheet1.htm", ec);
    fs::remove(folder_ / "sheet.htm", ec);
  }

  // One stat of each planted name, in the order the folder lists them (as
  // a save meets them), listed beforehand; seconds is the time of the stats.
  bool StatPlanted(double& seconds) const {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder_.c_str())) {
      while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] == '.' && std::strlen(entry->d_name) > 2) names.emplace_back(entry->d_name);
      ::closedir(dir);
    }
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    const auto start = std::chrono::steady_clock::now();
    bool all = names.size() == static_cast<size_t>(planted_);
    struct stat info;
    for (const std::string& name : names)
      all = ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && all;
    seconds = Seconds(start);
    ::close(folder);
    return all;
  }

  bool ReadFolder() const {
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return false;
    size_t names = 0;
    while (::readdir(dir)) ++names;
    ::closedir(dir);
    benchmark::DoNotOptimize(names);
    return true;
  }

 private:
  ScratchDataFolder scratch_{"save-bench", ScratchDataFolder::EmptyDats};
  int planted_;
  fs::path root_, folder_;
  std::vector<std::string> lines_;
  std::string bytes_;
};

template <class Work>
void KeepMinimum(double& best, Work work, benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  if (!work()) state.SkipWithError("the file system refused");
  best = std::min(best, Seconds(start));
}

constexpr int kRounds = 8;

void BM_SaveInAFolderOf(benchmark::State& state) {
  const CrowdedFolder few(10), crowded(bench::Scaled(static_cast<int>(state.range(0))));
  const double inf = std::numeric_limits<double>::infinity();
  double saveFew = inf, save = inf, plain = inf, read = inf;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      KeepMinimum(
          saveFew, [&] { return few.Save(); }, state);
      KeepMinimum(
          save, [&] { return crowded.Save(); }, state);
      KeepMinimum(
          plain, [&] { return crowded.PlainWrite(); }, state);
      KeepMinimum(
          read, [&] { return crowded.ReadFolder(); }, state);
    }
  }
  state.counters["save_ms"] = save * 1e3;
  state.counters["plain_ms"] = plain * 1e3;
  state.counters["read_ms"] = read * 1e3;
  state.counters["ratio"] = save / plain;
  state.counters["growth_over_read"] = (save - saveFew) / read;
}
void BM_ExportInAFolderOf(benchmark::State& state) {
  const CrowdedFolder few(10), crowded(bench::Scaled(static_cast<int>(state.range(0))));
  const double inf = std::numeric_limits<double>::infinity();
  double exportFew = inf, exported = inf, read = inf;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      KeepMinimum(
          exportFew, [&] { return few.ExportPages(); }, state);
      KeepMinimum(
          exported, [&] { return crowded.ExportPages(); }, state);
      KeepMinimum(
          read, [&] { return crowded.ReadFolder(); }, state);
      few.RemovePages();
      crowded.RemovePages();
    }
  }
  state.counters["export_ms"] = exported * 1e3;
  state.counters["read_ms"] = read * 1e3;
  state.counters["reads"] = (exported - exportFew) / read;
}
BENCHMARK(BM_ExportInAFolderOf)
    ->Arg(10)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SaveInAFolderOf)
    ->Arg(10)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A save beside n names of the form of its own leftovers that another user
// planted, against a save beside n unrelated names.
void BM_SaveBesidePlantedNames(benchmark::State& state) {
  const int n = bench::Scaled(static_cast<int>(state.range(0)));
  const CrowdedFolder unrelated(n), planted(n, true);
  const double inf = std::numeric_limits<double>::infinity();
  double saveUnrelated = inf, save = inf, stat = inf;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      KeepMinimum(
          saveUnrelated, [&] { return unrelated.Save(); }, state);
      KeepMinimum(
          save, [&] { return planted.Save(); }, state);
      double seconds = inf;
      if (!planted.StatPlanted(seconds)) state.SkipWithError("the file system refused");
      stat = std::min(stat, seconds);
    }
  }
  state.counters["save_ms"] = save * 1e3;
  state.counters["unrelated_ms"] = saveUnrelated * 1e3;
  state.counters["stat_ms"] = stat * 1e3;
  state.counters["over_stat"] = (save - saveUnrelated) / stat;
}
BENCHMARK(BM_SaveBesidePlantedNames)->Arg(20000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
