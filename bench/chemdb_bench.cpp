// The chemicals database walk: searches that miss over a generated database
// of 1000 records in two files, so every line of both files is read and
// matched; one keyed query (name group and a numeric term) and one keyless.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "bench/chemdbfolder.h"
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

 private:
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
  GeneratedChemDb db_;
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
