// The chemicals database walk: searches that miss over a generated database
// of 1000 records in two files, so every line of both files is read and
// matched; one keyed query (name group and a numeric term) and one keyless.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/datafile.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb.h"

namespace {

namespace fs = std::filesystem;

class GeneratedDatabase {
 public:
  GeneratedDatabase() : savedRoot_(DataRoot()) {
    std::string pattern = (fs::temp_directory_path() / "valdro-chemdb-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) root_ = pattern;
    fs::create_directories(root_ / "dats/kjemdb");
    std::ofstream list(root_ / "dats/opendats.dat", std::ios::binary);
    list << "* bench\r\n*\r\ndats\\kjemdb\\a??.dat\r\ndats\\kjemdb\\b??.dat\r\n"
            "dats\\kjemdb\\avslutt.dat\r\n* end\r\n";
    WriteFile(root_ / "dats/kjemdb/a04.dat", 0);
    WriteFile(root_ / "dats/kjemdb/b04.dat", 500);
    std::ofstream(root_ / "dats/kjemdb/avslutt.dat", std::ios::binary);
    SetDataRoot(root_.string());
  }
  ~GeneratedDatabase() {
    SetDataRoot(savedRoot_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  static void WriteFile(const fs::path& path, int first) {
    std::ofstream out(path, std::ios::binary);
    char text[64];
    for (int r = first; r < first + 500; ++r) {
      for (int line = 1; line <= 200; ++line) {
        if (line == 1)
          out << "\\";
        else if (line == 3)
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
        out << "\r\n";
      }
    }
    out << "\\\r\n";
  }
  std::string savedRoot_;
  fs::path root_;
};

void BM_ChemDbSearchThatMisses(benchmark::State& state, const char* query) {
  GeneratedDatabase database;
  FormulaCounts counts;
  for (auto _ : state) {
    ResetChemDbPosition();
    std::string text = std::string("s ") + query + "  ";
    std::string word, edit;
    int cursor = 0, start = 0;
    SplitWord(text, word, cursor, start);
    ChemDbCommand(word, text, RecordSlots, edit, cursor, start, &counts);
    if (g_ChemDbFileNumber != 0) state.SkipWithError("the search should miss");
  }
}

BENCHMARK_CAPTURE(BM_ChemDbSearchThatMisses, keyed, "na\\ABSENT|mp\\9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChemDbSearchThatMisses, keyless, "ABSENT")->Unit(benchmark::kMillisecond);

}  // namespace
