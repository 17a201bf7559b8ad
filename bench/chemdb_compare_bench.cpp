// A chemicals-database search that misses, over the shipped database copied
// 10 and 100 times (each file's records repeated in one file), side by side
// with an SQLite LIKE scan of the same records (one row per record, its whole
// text; SQLite is a yardstick only, never linked into the program). Both run
// in alternate rounds; the counters are minimum times and their ratio. The
// growth benchmark's ratio is the 100-copy time over the 10-copy time: a walk
// whose cost grows linearly with the records stays near 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/brief.h"
#include "bench/scratchdata.h"
#include "core/datafile.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb.h"

#ifdef VALDRO_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The shipped database with every file's records repeated `copies` times,
// under a data root of its own, and the same records in an SQLite file.
class CopiedDatabase {
 public:
  explicit CopiedDatabase(int copies) : root_(folder_.Root()) {
    const fs::path shipped = fs::path(VALDRO_DATS_DIR);
    fs::create_directories(root_ / "dats/kjemdb");
    fs::copy_file(shipped / "opendats.dat", root_ / "dats/opendats.dat");
    std::vector<std::string> records;
    for (const auto& entry : fs::directory_iterator(shipped / "kjemdb")) {
      std::string bytes;
      ReadFileBytes(entry.path().string(), bytes);
      // The first marker line stays once; the rest (records, each ending in
      // the next marker) is repeated.
      const std::size_t first = bytes.find('\n');
      std::ofstream out(root_ / "dats/kjemdb" / entry.path().filename(), std::ios::binary);
      if (first == std::string::npos) continue;
      out << bytes.substr(0, first + 1);
      const std::string rest = bytes.substr(first + 1);
      for (int c = 0; c < copies; ++c) out << rest;
      // A record for the yardstick: the lines between two markers.
      std::string record;
      for (std::size_t start = 0; start < rest.size();) {
        const std::size_t end = std::min(rest.find('\n', start), rest.size() - 1) + 1;
        if (rest[start] == '\\') {
          records.push_back(record);
          record.clear();
        } else {
          record.append(rest, start, end - start);
        }
        start = end;
      }
    }
#ifdef VALDRO_HAVE_SQLITE
    sqlite3_open((root_ / "records.db").c_str(), &db_);
    sqlite3_exec(db_, "CREATE TABLE record (body TEXT); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO record VALUES (?)", -1, &insert, nullptr);
    for (int c = 0; c < copies; ++c)
      for (const std::string& r : records) {
        sqlite3_bind_text(insert, 1, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
    sqlite3_finalize(insert);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "SELECT rowid FROM record WHERE body LIKE '%ABSENT%' LIMIT 1", -1, &query_,
                       nullptr);
#endif
  }
  ~CopiedDatabase() {
#ifdef VALDRO_HAVE_SQLITE
    sqlite3_finalize(query_);
    sqlite3_close(db_);
#endif
  }
  CopiedDatabase(const CopiedDatabase&) = delete;
  CopiedDatabase& operator=(const CopiedDatabase&) = delete;

  // One search for a name no record has; false when it found one.
  bool SearchMisses() const {
    const std::string saved = DataRoot();
    SetDataRoot(root_.string());
    ResetChemDbPosition();
    std::string text = "s ABSENT  ", word;
    int cursor = 0, start = 0;
    SplitWord(text, word, cursor, start);
    FormulaCounts counts;
    ChemDbCommand(word, text, RecordSlots, ChemDbEditCode::None, cursor, start, &counts);
    SetDataRoot(saved);
    return g_ChemDbFileNumber == 0;
  }

  // The yardstick's scan; false when it found a row.
  bool ScanMisses() const {
#ifdef VALDRO_HAVE_SQLITE
    const bool missed = sqlite3_step(query_) == SQLITE_DONE;
    sqlite3_reset(query_);
    return missed;
#else
    return true;
#endif
  }

 private:
  const ScratchDataFolder folder_{"chemdb-compare", ScratchDataFolder::EmptyDats};
  const fs::path root_;
#ifdef VALDRO_HAVE_SQLITE
  sqlite3* db_ = nullptr;
  sqlite3_stmt* query_ = nullptr;
#endif
};

// Minimum times of the search and the scan over `rounds` alternate rounds.
struct Times {
  double ours = std::numeric_limits<double>::infinity();
  double yardstick = std::numeric_limits<double>::infinity();
};

double TimeSearch(const CopiedDatabase& database, benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  if (!database.SearchMisses()) state.SkipWithError("the search should miss");
  return Seconds(start);
}

Times Measure(const CopiedDatabase& database, int rounds, benchmark::State& state) {
  Times t;
  for (int round = 0; round < rounds; ++round) {
    t.ours = std::min(t.ours, TimeSearch(database, state));
    const auto start = std::chrono::steady_clock::now();
    if (!database.ScanMisses()) state.SkipWithError("the scan should miss");
    t.yardstick = std::min(t.yardstick, Seconds(start));
  }
  return t;
}

constexpr int kRounds = 8;

void BM_ChemDbMissAgainstSqlite(benchmark::State& state) {
  const int copies = bench::Scaled(static_cast<int>(state.range(0)));
  CopiedDatabase database(copies);
  Times t;
  for (auto _ : state) t = Measure(database, kRounds, state);
  state.counters["valdro_ms"] = t.ours * 1e3;
#ifdef VALDRO_HAVE_SQLITE
  state.counters["sqlite_ms"] = t.yardstick * 1e3;
  state.counters["ratio"] = t.ours / t.yardstick;
#endif
}
BENCHMARK(BM_ChemDbMissAgainstSqlite)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ChemDbMissGrowth100Over10(benchmark::State& state) {
  CopiedDatabase small(bench::Scaled(10)), large(bench::Scaled(100));
  double ratio = 0;
  for (auto _ : state) {
    // Alternate the two sizes too, so that both see the same machine.
    double tSmall = std::numeric_limits<double>::infinity(), tLarge = tSmall;
    for (int round = 0; round < kRounds; ++round) {
      tSmall = std::min(tSmall, TimeSearch(small, state));
      tLarge = std::min(tLarge, TimeSearch(large, state));
    }
    ratio = tLarge / tSmall;
  }
  state.counters["ratio"] = ratio;
}
BENCHMARK(BM_ChemDbMissGrowth100Over10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
