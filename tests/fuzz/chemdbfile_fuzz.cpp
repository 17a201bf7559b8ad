// The chemicals database walk on any database file: the first byte picks the
// edit (overwrite or delete) and the record, the rest is the file. The file
// is split into lines as every reader splits it (LF and CR LF, or CR in a
// file without LF); a search walks it without harm, so do the window's steps
// over a database that lists the file twice (each walk ends, whatever the
// file's markers), and an edit that writes changes only its record: every
// line in front of the record's marker and from the next marker on is
// written back as read, and the lines it writes end as the file's own (no
// CR LF in a file of LF, no LF in a file of CR). An edit that does not write
// leaves the file byte for byte. The last marker with only empty lines
// after it is the end marker, no record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "fuzz/fuzzcheck.h"

namespace {

std::string g_Folder;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where record k (from 1) begins and ends among the lines: its marker and
// the next marker (or the end).
void RecordBounds(const std::vector<std::string>& lines, int k, size_t& begin, size_t& end) {
  int seen = 0;
  begin = end = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] != '\\') continue;
    ++seen;
    if (seen == k) begin = i;
    if (seen == k + 1) {
      end = i;
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_Folder.empty()) {
    g_Folder = FuzzScratchFolder("valdro_fuzz_chemdb_", "dats/kjemdb");
    std::ofstream(g_Folder + "/dats/opendats.dat", std::ios::binary)
        << "*\r\n*\r\ndats\\kjemdb\\fuzz.dat\r\ndats\\kjemdb\\fuzz.dat\r\ndats\\kjemdb\\avslutt.dat\r\n*\r\n";
    std::ofstream(g_Folder + "/dats/kjemdb/avslutt.dat", std::ios::binary);
  }
  SetDataRoot(g_Folder);
  if (size < 1) return 0;
  const std::string path = g_Folder + "/dats/kjemdb/fuzz.dat";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  }
  const std::string before = Slurp(path);
  std::vector<std::string> lines;
  ReadLines(path, lines);
  // Each marker opens a record, except the last one when no line with text
  // follows it: that is the end marker.
  int markers = 0;
  bool textAfterLast = false;
  for (const std::string& line : lines) {
    const bool marker = !line.empty() && line[0] == '\\';
    markers += marker;
    textAfterLast = !marker && (textAfterLast || !line.empty());
  }
  const int held = markers > 0 && !textAfterLast ? markers - 1 : markers;

  // A search from the first record: the empty word matches any line. It
  // shows one of the records, or counts the file's markers to its end as a
  // file of n records has n + 1 (an end marker missing counted all the same).
  ChemDbQuery query;
  g_ChemDbRecordNumber = 0;
  g_ChemDbEditRecord = 0;
  g_ChemDbRecordsBefore = 0;
  if (WalkChemDbFile(RecordSlots, nullptr, path, query, ChemDbEdit::None) == CHEMDB_WALK_DONE)
    FuzzCheck(g_ChemDbRecordNumber >= 1 && g_ChemDbRecordNumber <= held, "the record shown is in the file");
  else
    FuzzCheck(g_ChemDbRecordNumber == (markers ? held + 1 : 0), "the records counted to the end of the file");

  // The window's steps over the two files, each as its driver runs it: the
  // first record, the next ones up to past the end (then the first again),
  // the last record, the one before it, the first of the next file, the
  // first of the file before and the first of the database.
  auto step = [&](ChemDbStep taken) {
    for (int walk = 0; walk < 2; ++walk) {
      if (g_ChemDbFileNumber == 0) ResetChemDbPosition();
      std::string text = "s   ", word;
      int cursor = 0, start = 0;
      SplitWord(text, word, cursor, start);
      ChemDbCommand(word, text, RecordSlots, ChemDbEditCode::None, cursor, start, nullptr,
                    walk == 0 ? taken : ChemDbStep::First);
      if (g_ChemDbFileNumber != 0) break;
    }
    const int absolute = g_ChemDbRecordsBefore + g_ChemDbRecordNumber;
    FuzzCheck(g_ChemDbFileNumber == 0 || (absolute >= 1 && absolute <= 2 * held),
              "the record shown is one of the database's");
  };
  ResetChemDbPosition();
  for (int k = 0; k <= std::min(2 * markers + 1, 12); ++k) step(ChemDbStep::Next);
  for (ChemDbStep taken :
       {ChemDbStep::Last, ChemDbStep::Back, ChemDbStep::NextFile, ChemDbStep::BackFile, ChemDbStep::First})
    step(taken);

  // The edit: the flush to disk is left out, it adds nothing here.
  const uint8_t control = data[0];
  const bool remove = control & 1;
  const int target = held ? 1 + (control >> 1) % held : 1;
  for (std::string& slot : RecordSlots) slot.clear();
  RecordSlots[CHEM_NAME] = "FUZZ";
  g_DataSheetText = "ark";
  g_ChemDbEditRecord = target;
  g_ChemDbRecordNumber = static_cast<int>(remove ? ChemDbEditCode::Delete : ChemDbEditCode::Overwrite);
  g_FileSystemCalls.fsync = [](int) { return 0; };
  bool written = false;
  WalkChemDbFile(RecordSlots, nullptr, path, query, remove ? ChemDbEdit::Delete : ChemDbEdit::Overwrite,
                 &written);
  g_FileSystemCalls = DefaultFileSystemCalls();
  if (!written) {
    FuzzCheck(Slurp(path) == before, "an edit that did not write leaves the file byte for byte");
    return 0;
  }
  const std::string rewritten = Slurp(path);
  if (before.find('\n') == std::string::npos && before.find('\r') != std::string::npos)
    FuzzCheck(rewritten.find('\n') == std::string::npos, "a file of CR keeps CR line ends");
  else if (before.find("\r\n") == std::string::npos && before.back() != '\r')
    FuzzCheck(rewritten.find("\r\n") == std::string::npos, "a file of LF keeps LF line ends");
  std::vector<std::string> after;
  FuzzCheck(ReadLines(path, after), "the rewritten file reads");
  size_t begin, end;
  RecordBounds(lines, target, begin, end);
  FuzzCheck(begin < lines.size(), "the edited record was in the file");
  FuzzCheck(after.size() >= begin, "the lines in front of the record kept");
  for (size_t i = 0; i < begin; ++i) FuzzCheck(after[i] == lines[i], "a line in front of the record as read");
  FuzzCheck(target <= held, "the edited record is one the file holds");
  if (remove) {
    const size_t rest = lines.size() - end;
    if (held == 1) {
      // Nothing left: one empty record in the place of the records.
      FuzzCheck(after.size() == begin + CHEM_LAST_LINE + 1, "one empty record left");
      for (size_t i = begin + 1; i + 1 < after.size(); ++i) FuzzCheck(after[i].empty(), "an empty record");
    } else {
      FuzzCheck(after.size() >= begin + rest, "the records after the deleted one kept");
      for (size_t i = 0; i < rest; ++i)
        FuzzCheck(after[begin + i] == lines[end + i], "a line after the deleted record as read");
    }
  } else {
    const size_t rest = lines.size() - end;
    FuzzCheck(after.size() >= rest, "the records after the overwritten one kept");
    for (size_t i = 0; i < rest; ++i)
      FuzzCheck(after[after.size() - rest + i] == lines[end + i],
                "a line after the overwritten record as read");
    FuzzCheck(end - begin < CHEM_NAME || after[begin + CHEM_NAME - 1] == "FUZZ",
              "the overwritten record's name");
  }
  return 0;
}
