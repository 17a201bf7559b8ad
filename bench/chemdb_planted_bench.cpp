// The chemicals database and the compound catalogue against the worst files
// a classmate can plant in a shared data folder, each of `MiB` mebibytes:
// a list of databases (opendats.dat) of one line of NULs (one truncate makes
// it), a list and a record file of nothing but line ends, and the compound
// catalogue (eninordb.dat) of nothing but line ends. Each row opens the
// database as the window does (its list and a search that shows the first
// record) or reads the catalogue as its window does, and must be read or
// refused within seconds at a small multiple of the file's bytes in memory.
// The counters: ns_per_byte, the time over the file's bytes, plain_ms, a
// plain read of the files the row reads, ratio, the time over that, and
// peak_over_bytes, the most memory the reading held beyond what the process
// held before it (the peak resident set of a child process that reads once,
// less that of one that does not), over the file's bytes. Memory the
// process still holds from an earlier row is not counted again, so a row
// after a larger one reads low: the largest row of each kind is the one
// that tells.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/brief.h"
#include "bench/chemdbfolder.h"
#include "bench/resident.h"
#include "core/datafile.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "database/compoundsearch.h"
#include "database/kjemik1.h"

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
  std::string text = "s   ", word;
  int cursor = 0, start = 0;
  SplitWord(text, word, cursor, start);
  ChemDbCommand(word, text, RecordSlots, ChemDbEditCode::None, cursor, start, nullptr);
}

// What the window does when it opens: its name list, then the first record.
void OpenWindow() {
  benchmark::DoNotOptimize(ReadChemDbNames(kChemDbNameListLimit).names.data());
  OpenDatabase();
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

double MsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double PlainReadMs(const std::vector<std::string>& paths) {
  return MsOf([&] {
    for (const std::string& path : paths) {
      std::string bytes;
      ReadFileBytes(path, bytes);
      benchmark::DoNotOptimize(bytes.data());
    }
  });
}

// A row whose clicks did not show what it names fails: its figure would
// time clicks that show nothing.
void FailUnlessShown(benchmark::State& state, bool shown) {
  if (!shown) state.SkipWithError("the clicks did not show the records the row names");
}

void BM_ChemDbPlantedFile(benchmark::State& state, Planted planted) {
  const std::size_t size = bench::Scaled(static_cast<std::size_t>(state.range(0)) << 20);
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
  // The files the work reads.
  const std::vector<std::string> read =
      planted == Planted::CatalogueOfLineEnds
          ? std::vector<std::string>{root + "/dats/datfiles/atomdata/eninordb.dat"}
          : std::vector<std::string>{root + "/dats/opendats.dat", root + "/dats/kjemdb/a04.dat",
                                     root + "/dats/kjemdb/avslutt.dat"};
  double ms = 0, plain = 0;
  for (auto _ : state) {
    ms += MsOf(work);
    plain += PlainReadMs(read);
  }
  state.counters["ns_per_byte"] = ms * 1e6 / static_cast<double>(state.iterations()) / size;
  state.counters["plain_ms"] = plain / static_cast<double>(state.iterations());
  state.counters["ratio"] = ms / plain;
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

// ---- The worst lists and record files, against a plain read ----------------
//
// The list of databases as one classmate's command plants it: 1 048 576
// short names ("x", each a file that is not there) and 1 048 575 bad ones
// ("\\", a name no file can have), and a record file of one marker then
// line ends. Each row opens the database as the window does (its list and
// the search that shows the first record), then steps ">" and "<" once
// each, and reports ours_ms, plain_ms (the same file's bytes read into one
// string) and their ratio, and peak_over_bytes as above.

enum class Worst { ListOfShortNames, ListOfBadNames, RecordFileOfOneMarker };

// Every step as the window's driver runs it: the step, and the first
// record again past the end.
void StepDatabase(ChemDbStep step) {
  for (int walk = 0; walk < 2; ++walk) {
    if (g_ChemDbFileNumber == 0) ResetChemDbPosition();
    std::string command = "s   ", word;
    int cursor = 0, start = 0;
    SplitWord(command, word, cursor, start);
    ChemDbCommand(word, command, RecordSlots, ChemDbEditCode::None, cursor, start, nullptr,
                  walk == 0 ? step : ChemDbStep::First);
    if (g_ChemDbFileNumber != 0) break;
  }
}

void BM_ChemDbWorstFile(benchmark::State& state, Worst worst) {
  GeneratedChemDb db("chemdb-worst", kList);
  db.WriteFile("a04.dat", 0, 3, 200, [](std::ostream& out, int r, int line) {
    if (line == 3) out << "STOFF " << r;
  });
  db.WriteFile("avslutt.dat", 0, 0, 0, nullptr);
  const std::string root = DataRoot();
  std::string path = root + "/dats/opendats.dat";
  {
    std::string bytes;
    if (worst == Worst::ListOfShortNames) {
      for (std::size_t k = 0; k < bench::Scaled(kDataFileLineLimit); ++k) bytes += "x\r\n";
    } else if (worst == Worst::ListOfBadNames) {
      for (std::size_t k = 0; k + 1 < bench::Scaled(kDataFileLineLimit); ++k) bytes += "\\\r\n";
    } else {
      path = root + "/dats/kjemdb/a04.dat";
      bytes = "\\\r\n";
      bytes.resize(bench::Scaled(static_cast<std::size_t>(state.range(0)) << 20), '\n');
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  const std::size_t size = std::filesystem::file_size(path);
  const auto work = [] {
    OpenDatabase();
    StepDatabase(ChemDbStep::Next);
    StepDatabase(ChemDbStep::Back);
  };
  const long peak = PeakOfChild(work, true) - PeakOfChild(work, false);
  double ours = 0, plain = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    work();
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    std::string bytes;
    ReadFileBytes(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
    plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours * 1e3 / n;
  state.counters["plain_ms"] = plain * 1e3 / n;
  state.counters["ratio"] = ours / plain;
  state.counters["peak_over_bytes"] = static_cast<double>(peak) / static_cast<double>(size);
}

BENCHMARK_CAPTURE(BM_ChemDbWorstFile, list_of_short_names, Worst::ListOfShortNames)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChemDbWorstFile, list_of_bad_names, Worst::ListOfBadNames)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChemDbWorstFile, record_file_of_one_marker, Worst::RecordFileOfOneMarker)
    ->Arg(16)
    ->Arg(255)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- "<" beside ">" at 100 000 records ---------------------------------------
//
// A database of 100 000 records of the stored shape in files of 5000: ">"
// from record `from` shows the record after it, "<" from that record shows
// `from` again (95 000 is the last record of a file, so both steps cross
// into the other file; 99 998 lies near the end of the last file). ratio =
// "<" over ">"; plain_ms reads the file of record `from` into one string.

void BM_ChemDbPreviousBesideNext(benchmark::State& state) {
  const int records = bench::Scaled(100000), perFile = bench::Scaled(5000);
  const int from = bench::Scaled(static_cast<int>(state.range(0)));
  std::string list = "* bench\r\n*\r\n";
  for (int f = 0; f < records / perFile; ++f) list += "dats\\kjemdb\\g" + std::to_string(f) + ".dat\r\n";
  list += "dats\\kjemdb\\avslutt.dat\r\n* end\r\n";
  GeneratedChemDb db("chemdb-steps", list);
  for (int f = 0; f < records / perFile; ++f)
    db.WriteFile("g" + std::to_string(f) + ".dat", f * perFile, (f + 1) * perFile, 199,
                 [](std::ostream& out, int r, int line) {
                   if (line == 3)
                     out << "STOFF " << r;
                   else if (line == 199)
                     out << "Ingen data\a|||||||||";
                 });
  db.WriteFile("avslutt.dat", 0, 0, 0, nullptr);
  const std::string shownFile = DataRoot() + "/dats/kjemdb/g" + std::to_string((from - 1) / perFile) + ".dat";
  // The record `record` on show, as a search for its name left the place.
  const auto showRecord = [](int record) {
    ResetChemDbPosition();
    std::string text = "sk na\\STOFF " + std::to_string(record - 1) + "  ", word;
    int cursor = 0, start = 0;
    SplitWord(text, word, cursor, start);
    ChemDbCommand(word, text, RecordSlots, ChemDbEditCode::None, cursor, start, nullptr);
  };
  double next = 0, previous = 0, plain = 0;
  bool right = true;
  for (auto _ : state) {
    state.PauseTiming();
    showRecord(from);
    auto start = std::chrono::steady_clock::now();
    StepDatabase(ChemDbStep::Next);
    next += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    right = right && g_ChemDbRecordsBefore + g_ChemDbRecordNumber == from + 1;
    start = std::chrono::steady_clock::now();
    StepDatabase(ChemDbStep::Back);
    previous += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    right = right && g_ChemDbRecordsBefore + g_ChemDbRecordNumber == from;
    start = std::chrono::steady_clock::now();
    std::string bytes;
    ReadFileBytes(shownFile, bytes);
    benchmark::DoNotOptimize(bytes.data());
    plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["next_ms"] = next * 1e3 / n;
  state.counters["previous_ms"] = previous * 1e3 / n;
  state.counters["plain_ms"] = plain * 1e3 / n;
  state.counters["ratio"] = previous / next;
  FailUnlessShown(state, right);
}

BENCHMARK(BM_ChemDbPreviousBesideNext)->Arg(95000)->Arg(99998)->Iterations(20)->Unit(benchmark::kMillisecond);

// ---- The record walks over planted files, beside a plain read ------------
//
// Each row plants what one classmate's command makes under the limits and
// times the clicks of the window over it, each beside a plain read of the
// bytes it must read (plain_ms: those bytes read into one string):
// - file_step_over_empty_records: "Fil >" from the first file onto a file of
//   `range` million empty records ("\\" lines, 3 bytes each), past which
//   the next file's first record shows;
// - list_naming_one_file: a list of `range` lines that all name one planted
//   file of 255 MiB of marker lines, the window opened (its names and the
//   first record);
// - three_files_of_markers: three planted files of marker lines, as large
//   together as the database's files may be with a file of three records
//   after them (MarkerFileBytes), the window opened and each click;
// - removed_long_record: Overskrive of a record of 33 554 432 empty lines
//   (32 MiB) that another program removed while it was on show: the place
//   it had and its lines as read (peak_over_bytes over the record's
//   bytes), beside a read of the file as it is and as it was shown;
// - record_file_on_show: a record file of 255 MiB, a named record and then
//   one of text lines ("x" each) up to the size, the window opened (its
//   names and the first record) and ">" onto the long record;
//   peak_over_bytes of the opening as above, and held_over_bytes, the
//   memory the process holds once ">" shows the long record (the resident
//   set then of a child that opens and steps, less that of one that does
//   not) over the file's bytes: about 1 while the file on show is held once.

// Makes the file at path `size` bytes of `pattern` repeated.
void PlantPattern(const std::string& path, std::size_t size, const std::string& pattern) {
  std::string block;
  while (block.size() < (1u << 20)) block += pattern;
  block.resize((1u << 20) / pattern.size() * pattern.size());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::size_t written = 0; written < size; written += block.size())
    out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
}

// Times `work` (after `setup`, which is not timed) beside a plain read of
// `paths` over the benchmark's iterations: ours_ms, plain_ms and ratio.
void TimeBesidePlainRead(benchmark::State& state, const std::function<void()>& setup,
                         const std::function<void()>& work, const std::vector<std::string>& paths) {
  double ours = 0, plain = 0;
  for (auto _ : state) {
    setup();
    ours += MsOf(work);
    plain += PlainReadMs(paths);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n;
  state.counters["plain_ms"] = plain / n;
  state.counters["ratio"] = ours / plain;
}

// Each of three planted files of marker lines before a small file: as much
// as the files' limit together leaves each, less a mebibyte for the small
// file, so that the small file is still read and its records shown.
std::size_t MarkerFileBytes() { return bench::Scaled((kChemDbFilesByteLimit - (std::size_t{1} << 20)) / 3); }

void WriteThreeRecords(const GeneratedChemDb& db, const std::string& name) {
  db.WriteFile(name, 0, 3, 200, [](std::ostream& out, int r, int line) {
    if (line == 3) out << "STOFF " << r;
  });
}

void BM_ChemDbFileStepOverEmptyRecords(benchmark::State& state) {
  GeneratedChemDb db("chemdb-filestep",
                     "* bench\r\n*\r\ndats\\kjemdb\\a??.dat\r\ndats\\kjemdb\\org??.dat\r\n"
                     "dats\\kjemdb\\c??.dat\r\ndats\\kjemdb\\avslutt.dat\r\n* end\r\n");
  WriteThreeRecords(db, "a04.dat");
  WriteThreeRecords(db, "c04.dat");
  db.WriteFile("avslutt.dat", 0, 0, 0, nullptr);
  const std::string planted = DataRoot() + "/dats/kjemdb/org04.dat";
  PlantPattern(planted, bench::Scaled(static_cast<std::size_t>(state.range(0)) * 3000000), "\\\r\n");
  bool right = true;
  TimeBesidePlainRead(state, OpenDatabase,
                      [&] {
                        StepDatabase(ChemDbStep::NextFile);
                        right = right && g_ChemDbFileNumber == 3 && g_ChemDbRecordNumber == 1;
                      },
                      {planted});
  FailUnlessShown(state, right);
}

BENCHMARK(BM_ChemDbFileStepOverEmptyRecords)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ChemDbListNamingOneFile(benchmark::State& state) {
  std::string list = "* bench\r\n*\r\n";
  for (int k = 0; k < state.range(0); ++k) list += "dats\\kjemdb\\big.dat\r\n";
  list += "dats\\kjemdb\\a??.dat\r\ndats\\kjemdb\\avslutt.dat\r\n* end\r\n";
  GeneratedChemDb db("chemdb-onefile", list);
  WriteThreeRecords(db, "a04.dat");
  db.WriteFile("avslutt.dat", 0, 0, 0, nullptr);
  const std::string planted = DataRoot() + "/dats/kjemdb/big.dat";
  PlantPattern(planted, bench::Scaled(kDataFileSizeLimit - (1 << 20)), "\\\r\n");
  // The first record is the small file's, after every name of the planted one.
  const int smallFile = static_cast<int>(state.range(0)) + 1;
  bool right = true;
  TimeBesidePlainRead(
      state, [] {},
      [&] {
        OpenWindow();
        right = right && g_ChemDbFileNumber == smallFile && g_ChemDbRecordNumber == 1;
      },
      {planted});
  FailUnlessShown(state, right);
}

BENCHMARK(BM_ChemDbListNamingOneFile)->Arg(16)->Arg(1019)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ChemDbThreeFilesOfMarkers(benchmark::State& state) {
  GeneratedChemDb db("chemdb-markers",
                     "* bench\r\n*\r\ndats\\kjemdb\\m1.dat\r\ndats\\kjemdb\\m2.dat\r\n"
                     "dats\\kjemdb\\m3.dat\r\ndats\\kjemdb\\a??.dat\r\n"
                     "dats\\kjemdb\\avslutt.dat\r\n* end\r\n");
  WriteThreeRecords(db, "a04.dat");
  db.WriteFile("avslutt.dat", 0, 0, 0, nullptr);
  std::vector<std::string> planted;
  for (const char* name : {"m1.dat", "m2.dat", "m3.dat"}) {
    planted.push_back(DataRoot() + "/dats/kjemdb/" + name);
    PlantPattern(planted.back(), MarkerFileBytes(), "\\\r\n");
  }
  const auto search = [] {
    ResetChemDbPosition();
    std::string text = "s na\\STOFF 2  ", word;
    int cursor = 0, start = 0;
    SplitWord(text, word, cursor, start);
    ChemDbCommand(word, text, RecordSlots, ChemDbEditCode::None, cursor, start, nullptr);
  };
  double open = 0, next = 0, previous = 0, last = 0, first = 0, previousFile = 0, found = 0, plain = 0;
  bool right = true;
  for (auto _ : state) {
    open += MsOf(OpenWindow);
    right = right && g_ChemDbFileNumber == 4 && g_ChemDbRecordNumber == 1;
    next += MsOf([] { StepDatabase(ChemDbStep::Next); });
    right = right && g_ChemDbRecordNumber == 2;
    previous += MsOf([] { StepDatabase(ChemDbStep::Back); });
    right = right && g_ChemDbRecordNumber == 1;
    last += MsOf([] { StepDatabase(ChemDbStep::Last); });
    right = right && g_ChemDbFileNumber == 4 && g_ChemDbRecordNumber == 3;
    first += MsOf([] { StepDatabase(ChemDbStep::First); });
    right = right && g_ChemDbFileNumber == 4 && g_ChemDbRecordNumber == 1;
    previousFile += MsOf([] { StepDatabase(ChemDbStep::BackFile); });
    right = right && g_ChemDbFileNumber == 4 && g_ChemDbRecordNumber == 1;
    found += MsOf(search);
    right = right && g_ChemDbFileNumber == 4 && g_ChemDbRecordNumber == 3;
    plain += PlainReadMs(planted);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["open_ms"] = open / n;
  state.counters["next_ms"] = next / n;
  state.counters["previous_ms"] = previous / n;
  state.counters["last_ms"] = last / n;
  state.counters["first_ms"] = first / n;
  state.counters["previous_file_ms"] = previousFile / n;
  state.counters["search_ms"] = found / n;
  state.counters["plain_ms"] = plain / n;
  FailUnlessShown(state, right);
}

BENCHMARK(BM_ChemDbThreeFilesOfMarkers)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The file steps repeated, each click's time and memory -------------------
//
// The window opened (its names, which read every file, and the first
// record), then the same file step clicked five times, as a user clicks
// it: "Fil >" from the first file onto a file of 16 million empty records
// (file_step_over_empty_records), and "Fil <" from a file after three
// planted files of marker lines as large as the files' limit lets them be
// before it (MarkerFileBytes; previous_file_over_markers).
// Counters: first_ms and first_cpu_ms (wall and processor time of the
// first click), later_ms (the mean of the others), plain_ms (a plain read
// of the planted files the click reads) and ratio (first_ms over it),
// first_taken_mb (what the resident set grew by in the first click) and
// later_taken_mb (by each later click, on the mean).

enum class FileStep { NextOverEmptyRecords, PreviousOverMarkers };

double CpuMsOf(const std::function<void()>& work) {
  timespec start{}, end{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
  work();
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 +
         static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
}

void BM_ChemDbFileStepsRepeated(benchmark::State& state, FileStep step) {
  // As the window's closing does: nothing an earlier row left is held.
  ReleaseChemDbMemory();
  const bool next = step == FileStep::NextOverEmptyRecords;
  GeneratedChemDb db("chemdb-filesteps",
                     next ? "* bench\r\n*\r\ndats\\kjemdb\\a??.dat\r\ndats\\kjemdb\\org??.dat\r\n"
                            "dats\\kjemdb\\c??.dat\r\ndats\\kjemdb\\avslutt.dat\r\n* end\r\n"
                          : "* bench\r\n*\r\ndats\\kjemdb\\m1.dat\r\ndats\\kjemdb\\m2.dat\r\n"
                            "dats\\kjemdb\\m3.dat\r\ndats\\kjemdb\\a??.dat\r\n"
                            "dats\\kjemdb\\avslutt.dat\r\n* end\r\n");
  WriteThreeRecords(db, "a04.dat");
  WriteThreeRecords(db, "c04.dat");
  db.WriteFile("avslutt.dat", 0, 0, 0, nullptr);
  // The planted files the click reads.
  std::vector<std::string> read;
  for (const char* name : next ? std::vector<const char*>{"org04.dat"}
                               : std::vector<const char*>{"m1.dat", "m2.dat", "m3.dat"}) {
    read.push_back(DataRoot() + "/dats/kjemdb/" + name);
    PlantPattern(read.back(), next ? bench::Scaled(std::size_t{16} * 3000000) : MarkerFileBytes(), "\\\r\n");
  }
  const auto click = [next] { StepDatabase(next ? ChemDbStep::NextFile : ChemDbStep::BackFile); };
  constexpr int kClicks = 5;
  double first = 0, firstCpu = 0, later = 0;
  long firstTaken = 0, laterTaken = 0;
  bool right = true;
  for (auto _ : state) {
    OpenWindow();
    for (int k = 0; k < kClicks; ++k) {
      if (next && k > 0) OpenDatabase();  // back to the first file, as "<<" does
      const long before = bench::ResidentBytes();
      double cpu = 0;
      const double ms = MsOf([&] { cpu = CpuMsOf(click); });
      const long taken = bench::ResidentBytes() - before;
      right =
          right && (next ? g_ChemDbFileNumber == 3 : g_ChemDbFileNumber == 4) && g_ChemDbRecordNumber == 1;
      if (k == 0) {
        first = ms;
        firstCpu = cpu;
        firstTaken = taken;
      } else {
        later += ms / (kClicks - 1);
        laterTaken += taken / (kClicks - 1);
      }
    }
  }
  const double plain = PlainReadMs(read);
  state.counters["first_ms"] = first;
  state.counters["first_cpu_ms"] = firstCpu;
  state.counters["later_ms"] = later;
  state.counters["plain_ms"] = plain;
  state.counters["ratio"] = first / plain;
  state.counters["first_taken_mb"] = static_cast<double>(firstTaken) / (1 << 20);
  state.counters["later_taken_mb"] = static_cast<double>(laterTaken) / (1 << 20);
  FailUnlessShown(state, right);
}

BENCHMARK_CAPTURE(BM_ChemDbFileStepsRepeated, file_step_over_empty_records, FileStep::NextOverEmptyRecords)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChemDbFileStepsRepeated, previous_file_over_markers, FileStep::PreviousOverMarkers)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The resident set, in bytes, of a child once it has run `work` (or
// nothing).
template <class Work>
long ResidentOfChild(Work work, bool run) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return 0;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    if (run) work();
    const long bytes = bench::ResidentBytes();
    const bool sent = ::write(pipeEnds[1], &bytes, sizeof bytes) == static_cast<long>(sizeof bytes);
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  long bytes = 0;
  if (child < 0 || ::read(pipeEnds[0], &bytes, sizeof bytes) != static_cast<long>(sizeof bytes)) bytes = 0;
  ::close(pipeEnds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return bytes;
}

void BM_ChemDbRecordFileOnShow(benchmark::State& state) {
  // As the window's closing does: the file an earlier row left on show is
  // not held by the children too.
  ReleaseChemDbMemory();
  GeneratedChemDb db("chemdb-onshow", kList);
  db.WriteFile("avslutt.dat", 0, 0, 0, nullptr);
  const std::string path = DataRoot() + "/dats/kjemdb/a04.dat";
  {
    const std::string head = "\\\r\n\r\nSTOFF 1\r\n\\\r\n\r\nLANG\r\n";
    std::string block;
    while (block.size() + 3 <= (1u << 20)) block += "x\r\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
    const std::size_t planted = bench::Scaled(kDataFileSizeLimit - (1 << 20));
    for (std::size_t written = head.size(); out && written + block.size() <= planted; written += block.size())
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  const std::size_t size = std::filesystem::file_size(path);
  const auto openAndStep = [] {
    OpenWindow();
    StepDatabase(ChemDbStep::Next);
  };
  const long peak = PeakOfChild(OpenWindow, true) - PeakOfChild(OpenWindow, false);
  const long held = ResidentOfChild(openAndStep, true) - ResidentOfChild(openAndStep, false);
  bool right = true;
  TimeBesidePlainRead(
      state, [] {},
      [&] {
        openAndStep();
        right = right && g_ChemDbRecordNumber == 2 && RecordSlots[CHEM_NAME] == "LANG";
      },
      {path});
  state.counters["peak_over_bytes"] = static_cast<double>(peak) / static_cast<double>(size);
  state.counters["held_over_bytes"] = static_cast<double>(held) / static_cast<double>(size);
  FailUnlessShown(state, right);
}

BENCHMARK(BM_ChemDbRecordFileOnShow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ChemDbOverwriteRemovedRecord(benchmark::State& state) {
  GeneratedChemDb db("chemdb-removed",
                     "* bench\r\n*\r\ndats\\kjemdb\\a??.dat\r\ndats\\kjemdb\\avslutt.dat\r\n* end\r\n");
  db.WriteFile("avslutt.dat", 0, 0, 0, nullptr);
  const std::string path = DataRoot() + "/dats/kjemdb/a04.dat";
  const std::string longRecord =
      "\\\r\n\r\nLANG\r\n" + std::string(bench::Scaled(std::size_t{1} << 25), '\n');
  const std::string first = "\\\r\n\r\nSTOFF 1\r\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << first << longRecord << "\\\r\n";
  // The file's bytes as the window read them, beside the data folder.
  const std::string asShown = DataRoot() + "/as_shown.dat";
  std::filesystem::copy_file(path, asShown);
  const auto onShow = [] {
    StepDatabase(ChemDbStep::First);
    StepDatabase(ChemDbStep::Next);
  };
  // Another program removes it.
  const auto removed = [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << first << "\\\r\n"; };
  // As the window does: the lines as read first, since finding the record
  // lets go of the file as shown.
  const auto work = [] {
    const std::vector<std::string> lines = ShownChemDbRecordLines(2);
    benchmark::DoNotOptimize(lines.data());
    int records = 0;
    benchmark::DoNotOptimize(FindShownChemDbRecord("LANG", 2, &records));
  };
  onShow();
  const bool right = g_ChemDbRecordNumber == 2 && RecordSlots[CHEM_NAME] == "LANG";
  removed();
  const long peak = PeakOfChild(work, true) - PeakOfChild(work, false);
  // The work reads the file as it is now and walks the record in the
  // bytes read when it was shown.
  TimeBesidePlainRead(state, [] {}, work, {path, asShown});
  state.counters["peak_over_bytes"] = static_cast<double>(peak) / static_cast<double>(longRecord.size());
  FailUnlessShown(state, right);
}

BENCHMARK(BM_ChemDbOverwriteRemovedRecord)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
