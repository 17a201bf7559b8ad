// The chemicals database and the compound catalogue against the worst files
// a classmate can plant in a shared data folder, each of `MiB` mebibytes:
// a list of databases (opendats.dat) of one line of NULs (one truncate makes
// it), a list and a record file of nothing but line ends, and the compound
// catalogue (eninordb.dat) of nothing but line ends. Each row opens the
// database as the window does (its list and a search that shows the first
// record) or reads the catalogue as its window does, and must be read or
// refused within seconds at a small multiple of the file's bytes in memory.
// The counters: ns_per_byte, the time over the file's bytes, and
// peak_over_bytes, the most memory the reading held beyond what the process
// held before it (the peak resident set of a child process that reads once,
// less that of one that does not), over the file's bytes. Memory the
// process still holds from an earlier row is not counted again, so a row
// after a larger one reads low: the largest row of each kind is the one
// that tells.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/chemdbfolder.h"
#include "core/datafile.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "database/compoundsearch.h"

namespace {

enum class Planted { ListOfOneLine, ListOfLineEnds, RecordFileOfLineEnds, CatalogueOfLineEnds };

constexpr const char* kList =
    "* bench\r\n*\r\ndats\\kjemdb\\a??.dat\r\ndats\\kjemdb\\avslutt.dat\r\n* end\r\n";

// Makes the file at path `size` bytes: NULs (sparse) or line ends.
void Plant(const std::string& path, std::size_t size, bool lineEnds) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (lineEnds) {
    const std::string block(1 << 20, '\n');
    for (std::size_t written = 0; written < size;) {
      const long n = ::write(fd, block.data(), std::min(block.size(), size - written));
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
  } else if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    // the read below finds the file shorter; the counters say so
  }
  ::close(fd);
}

// What the window does first: its list, then the search that shows the
// first record.
void OpenDatabase() {
  std::vector<std::string> list;
  ReadChemDbFileList(list);
  ResetChemDbPosition();
  std::string text = "s   ", word, edit;
  int cursor = 0, start = 0;
  SplitWord(text, word, cursor, start);
  ChemDbCommand(word, text, RecordSlots, edit, cursor, start, nullptr);
}

// What the catalogue's window does: its lines, then a search of every name.
void ReadCatalogue() {
  std::vector<std::string> lines;
  ReadLines(DataPath(kCompoundFilePath), lines);
  SearchCompounds(lines, COMPOUND_NAME, "ABSENT", CompoundSearchOptions());
}

// The peak resident set, in bytes, of a child that runs `work` once (or
// nothing).
template <class Work>
long PeakOfChild(Work work, bool run) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (run) work();
    ::_exit(0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return 0;
  return usage.ru_maxrss * 1024L;
}

void BM_ChemDbPlantedFile(benchmark::State& state, Planted planted) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  GeneratedChemDb db("chemdb-planted", kList);
  db.WriteFile("a04.dat", 0, 3, 200, [](std::ostream& out, int r, int line) {
    if (line == 3) out << "STOFF " << r;
  });
  db.WriteFile("avslutt.dat", 0, 0, 0, nullptr);
  const std::string root = DataRoot();
  switch (planted) {
    case Planted::ListOfOneLine: Plant(root + "/dats/opendats.dat", size, false); break;
    case Planted::ListOfLineEnds: Plant(root + "/dats/opendats.dat", size, true); break;
    case Planted::RecordFileOfLineEnds: Plant(root + "/dats/kjemdb/a04.dat", size, true); break;
    case Planted::CatalogueOfLineEnds:
      std::filesystem::create_directories(root + "/dats/datfiles/atomdata");
      Plant(root + "/dats/datfiles/atomdata/eninordb.dat", size, true);
      break;
  }
  const auto work = [planted] {
    if (planted == Planted::CatalogueOfLineEnds)
      ReadCatalogue();
    else
      OpenDatabase();
  };
  // Before the timed runs, whose memory the children would inherit.
  const long peak = PeakOfChild(work, true) - PeakOfChild(work, false);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    work();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ns_per_byte"] = seconds * 1e9 / static_cast<double>(state.iterations()) / size;
  state.counters["peak_over_bytes"] = static_cast<double>(peak) / size;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

BENCHMARK_CAPTURE(BM_ChemDbPlantedFile, list_of_one_line, Planted::ListOfOneLine)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChemDbPlantedFile, list_of_line_ends, Planted::ListOfLineEnds)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChemDbPlantedFile, record_file_of_line_ends, Planted::RecordFileOfLineEnds)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChemDbPlantedFile, catalogue_of_line_ends, Planted::CatalogueOfLineEnds)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
