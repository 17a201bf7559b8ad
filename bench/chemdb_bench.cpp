// The chemicals database walk: searches that miss over a generated database
// of 1000 records in two files, so every line of both files is read and
// matched; one keyed query (name group and a numeric term) and one keyless.
// And an overwrite at 100 000 records beside a plain read of its file.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

#include "bench/brief.h"
#include "bench/chemdbfolder.h"
#include "core/datafile.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb.h"

namespace {

// 1000 records in two files, 200 lines each: a name, a CAS number, a
// formula, a melting point, a long data sheet and a field on every seventh
// line.
class GeneratedDatabase {
 public:
  GeneratedDatabase()
      : db_("chemdb-bench",
            "* bench\r\n*\r\ndats\\kjemdb\\a??.dat\r\ndats\\kjemdb\\b??.dat\r\n"
            "dats\\kjemdb\\avslutt.dat\r\n* end\r\n") {
    db_.WriteFile("a04.dat", 0, 500, 200, Line);
    db_.WriteFile("b04.dat", 500, 1000, 200, Line);
    db_.WriteFile("avslutt.dat", 0, 0, 0, Line);
  }

  // Line `line` of record `r`.
  static void Line(std::ostream& out, int r, int line) {
    char text[64];
    if (line == 3)
      out << "STOFF NUMMER " << r;
    else if (line == 5)
      out << r << "-00-" << r % 10;
    else if (line == 8)
      out << "C" << (r % 20 + 1) << "H" << (r % 30 + 2);
    else if (line == 54) {
      std::snprintf(text, sizeof text, "%.1f", r * 0.3 - 100.0);
      out << text;
    } else if (line == 199)
      out << std::string(600, 'x') << "\a" << std::string(300, 'y') << "|";
    else if (line % 7 == 0)
      out << "felt " << line;
  }

 private:
  GeneratedChemDb db_;
};

// The same records, 100 000 of them in 20 files of 5000.
constexpr int kEditFiles = 20;
int EditRecordsPerFile() { return bench::Scaled(5000); }

std::string EditFileName(int file) { return "e" + std::to_string(file) + ".dat"; }

std::string EditList() {
  std::string list = "* bench\r\n*\r\n";
  for (int f = 0; f < kEditFiles; ++f) list += "dats\\kjemdb\\" + EditFileName(f) + "\r\n";
  return list + "dats\\kjemdb\\avslutt.dat\r\n* end\r\n";
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Beside a plain read of both files (plain_ms, and ratio: the search's time
// over it).
void BM_ChemDbSearchThatMisses(benchmark::State& state, const char* query) {
  GeneratedDatabase database;
  FormulaCounts counts;
  double search = 0, plain = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    ResetChemDbPosition();
    std::string text = std::string("s ") + query + "  ";
    std::string word;
    int cursor = 0, start = 0;
    SplitWord(text, word, cursor, start);
    ChemDbCommand(word, text, RecordSlots, ChemDbEditCode::None, cursor, start, &counts);
    search += Seconds(begin);
    if (g_ChemDbFileNumber != 0) state.SkipWithError("the search should miss");
    state.PauseTiming();
    begin = std::chrono::steady_clock::now();
    for (const char* name : {"a04.dat", "b04.dat"}) {
      std::string bytes;
      ReadFileBytes(DataRoot() + "/dats/kjemdb/" + name, bytes);
      benchmark::DoNotOptimize(bytes.data());
    }
    plain += Seconds(begin);
    state.ResumeTiming();
  }
  state.counters["plain_ms"] = plain * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = search / plain;
}

BENCHMARK_CAPTURE(BM_ChemDbSearchThatMisses, keyed, "na\\ABSENT|mp\\9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChemDbSearchThatMisses, keyless, "ABSENT")->Unit(benchmark::kMillisecond);

// Overskrive of a record of the last file as the window sends it: the file
// read, the record rewritten and the file replaced, the other files of the
// list looked at for the room they leave it of the limit of the files
// together; beside a plain read of the file rewritten.
void BM_ChemDbOverwriteAt100000(benchmark::State& state) {
  GeneratedChemDb db("chemdb-edit", EditList());
  for (int f = 0; f < kEditFiles; ++f)
    db.WriteFile(EditFileName(f), f * EditRecordsPerFile(), (f + 1) * EditRecordsPerFile(), 200,
                 GeneratedDatabase::Line);
  db.WriteFile("avslutt.dat", 0, 0, 0, GeneratedDatabase::Line);
  const std::string last = DataRoot() + "/dats/kjemdb/" + EditFileName(kEditFiles - 1);
  FormulaCounts counts;
  const auto command = [&](std::string text, ChemDbEditCode edit) {
    std::string word;
    int cursor = 0, start = 0;
    if (!text.empty()) SplitWord(text, word, cursor, start);
    return ChemDbCommand(word, text, RecordSlots, edit, cursor, start, &counts).outcome;
  };
  // The tenth record from the end.
  const std::string name = "STOFF NUMMER " + std::to_string(kEditFiles * EditRecordsPerFile() - 10);
  ResetChemDbPosition();
  command("sk na\\" + name + "  ", ChemDbEditCode::None);
  if (g_ChemDbRecordsBefore + g_ChemDbRecordNumber != kEditFiles * EditRecordsPerFile() - 9) {
    state.SkipWithError("the record to overwrite is not on show");
    return;
  }
  double ours = 0, plain = 0;
  bool written = true;
  int round = 0;
  for (auto _ : state) {
    RecordSlots[CHEM_NAME] = ++round % 2 ? name + "B" : name;
    auto start = std::chrono::steady_clock::now();
    written = written && command("", ChemDbEditCode::Overwrite) == ChemDbEditOutcome::Written;
    ours += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    std::string bytes;
    ReadFileBytes(last, bytes);
    benchmark::DoNotOptimize(bytes.data());
    plain += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  if (!written) state.SkipWithError("an overwrite was not written");
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n;
  state.counters["plain_read_ms"] = plain / n;
  state.counters["ratio"] = ours / plain;
}

BENCHMARK(BM_ChemDbOverwriteAt100000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
