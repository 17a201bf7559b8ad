// The chemicals database window opened as the running program opens it
// (its sorted name list filled from every record, the first record shown,
// the window shown and painted) over generated databases of 1 000, 10 000
// and 100 000 records, against a plain read of the same files (the bytes
// of each into one buffer). The ratio stays flat as the database grows
// when the open grows as n log n; a list that finds each name's place by a
// walk from the top makes it grow with n.
//
// BM_RunningChemDbLargeSecondFile: the shipped list with its second file
// grown large, clicked through in the running program.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/brief.h"
#include "bench/chemdbfolder.h"
#include "bench/resident.h"
#include "bench/running.h"
#include "bench/scratchdata.h"
#include "core/datafile.h"
#include "database/kjemik1.h"
#include "platform/app.h"

namespace {

constexpr int kRecordsPerFile = 5000;

// A database of `records` records of the stored shape (199 lines each, most
// of them empty, a short data sheet), in files of 5000 records. The names
// come in no order, in both cases, a tenth of them twice.
class GeneratedNames {
 public:
  explicit GeneratedNames(int records) : files_(FilesOf(records)), db_("chemdb-open", ListOf(files_)) {
    for (int f = 0; f * kRecordsPerFile < records; ++f)
      db_.WriteFile(FileName(f), f * kRecordsPerFile, std::min(records, (f + 1) * kRecordsPerFile), 199,
                    Line);
    db_.WriteFile("avslutt.dat", 0, 0, 0, Line);
  }
  const std::vector<std::string>& Files() const { return files_; }

 private:
  static std::string FileName(int file) { return "gen" + std::to_string(file) + ".dat"; }
  static std::vector<std::string> FilesOf(int records) {
    std::vector<std::string> files;
    for (int f = 0; f * kRecordsPerFile < records; ++f) files.push_back("dats\\kjemdb\\" + FileName(f));
    return files;
  }
  static std::string ListOf(const std::vector<std::string>& files) {
    std::string list = "* generated\r\n";
    for (const std::string& file : files) list += file + "\r\n";
    return list + "dats\\kjemdb\\avslutt.dat\r\n";
  }
  static std::string NameOf(int r) {
    // A multiplicative scramble of the record number: the names arrive in
    // no order, neither sorted nor reversed.
    const std::uint32_t n = static_cast<std::uint32_t>(r % 10 == 9 ? r - 1 : r) * 2654435761u;
    return (r % 3 == 0 ? "stoff " : "STOFF ") + std::to_string(n % 1000003u);
  }
  static void Line(std::ostream& out, int r, int line) {
    if (line == 3)
      out << NameOf(r);
    else if (line == 5)
      out << r << "-00-" << r % 10;
    else if (line == 8)
      out << "C" << (r % 20 + 1) << "H" << (r % 30 + 2);
    else if (line == 199)
      out << "Ingen data\a|||||||||";
  }
  std::vector<std::string> files_;  // before db_, whose list names them
  GeneratedChemDb db_;
};

void BM_RunningChemDbOpen(benchmark::State& state) {
  running::StartProgram();
  const int records = bench::Scaled(static_cast<int>(state.range(0)));
  GeneratedNames database(records);
  const int rounds = records >= 100000 ? 3 : running::kRounds;
  double ours = std::numeric_limits<double>::infinity();
  double plain = ours;
  std::size_t names = 0;
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      std::unique_ptr<Cwm_KjemikaliedatabaseDlg> window;
      ours = std::min(ours, running::MinSeconds(
                                [&] {
                                  window = std::make_unique<Cwm_KjemikaliedatabaseDlg>("KJEMIKALIEDATABASE",
                                                                                       nullptr);
                                  if (window->CreateForTest()) running::ShowAndPaint(*window);
                                },
                                1));
      if (!window->IsWindow()) {
        state.SkipWithError("no KJEMIKALIEDATABASE window");
        return;
      }
      names = static_cast<std::size_t>(window->GetDlgItem(IDC_KDB_NAME_SEARCH)->GetCount());
      window->DestroyWindow();
      window.reset();
      ProcessPendingEvents();
      plain = std::min(plain, running::MinSeconds(
                                  [&] {
                                    FileReadBuffer bytes;
                                    for (const std::string& file : database.Files()) {
                                      ReadFileBytes(DataPath(file), bytes);
                                      benchmark::DoNotOptimize(bytes.View().data());
                                    }
                                  },
                                  1));
    }
  }
  if (names != static_cast<std::size_t>(records)) state.SkipWithError("the name list misses names");
  state.counters["records"] = records;
  state.counters["us_per_record"] = ours * 1e6 / records;
  running::ReportRatio(state, "open", ours, "plain_read", plain);
}
BENCHMARK(BM_RunningChemDbOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The shipped list (uorg04.dat first, then org04.dat) with org04.dat grown
// to `range` MiB of its own records repeated, in the running program: the
// window opened (its names and the first record, of the small file), then
// the clicks a user makes onto the large file and back, each as a click on
// its button. Counters: each click's time (<click>_ms) beside a plain read
// of the large file (plain_ms), and held_over_bytes, the most memory the
// process held after a click above what it held with the window open over
// the shipped files, over the large file's bytes: about 1 while the large
// file is held once. held_open_over_bytes is the same just after the
// window opened. A click that does not show the file it names fails the row.
void BM_RunningChemDbLargeSecondFile(benchmark::State& state) {
  running::StartProgram();
  ScratchDataFolder folder("chemdb-large", ScratchDataFolder::ShippedDats);
  const std::filesystem::path large = folder.Dats() / "kjemdb" / "org04.dat";
  const auto openWindow = [] {
    auto window = std::make_unique<Cwm_KjemikaliedatabaseDlg>("KJEMIKALIEDATABASE", nullptr);
    if (window->CreateForTest()) running::ShowAndPaint(*window);
    return window;
  };
  // The window's own memory, over the shipped files: what it and the
  // program's caches hold once it has been opened.
  long own = 0;
  {
    auto window = openWindow();
    own = bench::ResidentBytes();
    window->DestroyWindow();
  }
  ProcessPendingEvents();
  {
    std::string records;
    ReadFileBytes(large.string(), records);
    records.resize(records.rfind("\\\r\n"));  // without its end marker
    const std::size_t size = bench::Scaled(static_cast<std::size_t>(state.range(0)) << 20);
    std::ofstream out(large, std::ios::binary | std::ios::trunc);
    for (std::size_t written = 0; written < size; written += records.size()) out << records;
    out << "\\\r\n";
  }
  const double bytes = static_cast<double>(std::filesystem::file_size(large));
  // Each click and the file whose record it shows: its first record, but
  // for ">>".
  const struct {
    const char* name;
    ControlId button;
    const char* file;
    bool first;
  } clicks[] = {{"next_file", IDC_KDB_NEXT_FILE, "org04", true},
                {"first", IDC_KDB_FIRST, "uorg04", true},
                {"last", IDC_KDB_LAST, "org04", false},
                {"first_again", IDC_KDB_FIRST, "uorg04", true},
                {"next_file_again", IDC_KDB_NEXT_FILE, "org04", true},
                {"previous_file", IDC_KDB_PREVIOUS_FILE, "uorg04", true}};
  double plain = 0;
  for (auto _ : state) {
    auto window = openWindow();
    if (!window->IsWindow()) {
      state.SkipWithError("no KJEMIKALIEDATABASE window");
      return;
    }
    state.counters["held_open_over_bytes"] = static_cast<double>(bench::ResidentBytes() - own) / bytes;
    long held = 0;
    for (const auto& click : clicks) {
      const auto start = std::chrono::steady_clock::now();
      window->GetDlgItem(click.button)->UserClick();
      state.counters[std::string(click.name) + "_ms"] =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      held = std::max(held, bench::ResidentBytes() - own);
      const std::string place = window->GetDlgItemText(IDC_KDB_FILE_POSITION);
      if (window->GetDlgItemText(IDC_KDB_FILE_NAME) != click.file || place.empty() ||
          (place == "1") != click.first) {
        state.SkipWithError((std::string(click.name) + " did not show the record it names").c_str());
        return;
      }
    }
    state.counters["held_over_bytes"] = static_cast<double>(held) / bytes;
    window->DestroyWindow();
    window.reset();
    ProcessPendingEvents();
    plain = running::MinSeconds(
        [&] {
          std::string read;
          ReadFileBytes(large.string(), read);
          benchmark::DoNotOptimize(read.data());
        },
        3);
  }
  state.counters["plain_ms"] = plain * 1e3;
}
BENCHMARK(BM_RunningChemDbLargeSecondFile)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
