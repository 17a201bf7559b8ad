// Database files for the chemicals database tests: records of 200 lines
// written by the test, and a small database of two files with the list in
// the layout the walk counts on.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/formula.h"
#include "core/textutil.h"
#include "database/chemdb.h"

namespace chemdbfixture {

using Fields = std::map<int, std::string>;

// One record: the marker and lines 2 to 200, the data sheet in its stored
// form (BEL line breaks).
inline std::vector<std::string> Record(const Fields& fields, const std::string& sheet = "") {
  std::vector<std::string> lines(kChemRecordLines);
  lines[0] = "\\";
  for (const auto& [line, text] : fields) lines[line - 1] = text;
  lines[CHEM_DATA_SHEET - 1] = sheet;
  return lines;
}

inline std::vector<std::string> Database(const std::vector<std::vector<std::string>>& records) {
  std::vector<std::string> lines;
  for (const auto& r : records) lines.insert(lines.end(), r.begin(), r.end());
  lines.push_back("\\");
  return lines;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (const auto& line : lines) out << line << "\r\n";
}

// dats/opendats.dat naming dats/kjemdb/first??.dat, second??.dat and the
// empty end entry avslutt.dat under `root`.
inline void WriteList(const std::filesystem::path& root) {
  WriteFile(root / "dats/opendats.dat", {"* chemicals database", "*", "dats\\kjemdb\\first??.dat",
                                         "dats\\kjemdb\\second??.dat", "dats\\kjemdb\\avslutt.dat", "* end"});
  std::filesystem::create_directories(root / "dats/kjemdb");
  std::ofstream(root / "dats/kjemdb/avslutt.dat", std::ios::binary);
}

// One search as the window sends it; ChemDbCommand's parse status.
inline int RunSearch(const std::string& word, const std::string& query, FormulaCounts* counts) {
  std::string text = word + " " + query + "  ", command;
  int cursor = 0, start = 0;
  SplitWord(text, command, cursor, start);
  return ChemDbCommand(command, text, RecordSlots, ChemDbEditCode::None, cursor, start, counts).status;
}

// A step as the window sends it (a search's text "s "); ChemDbCommand's
// parse status.
inline int RunStep(ChemDbStep step, FormulaCounts* counts) {
  std::string text = "s   ", command;
  int cursor = 0, start = 0;
  SplitWord(text, command, cursor, start);
  return ChemDbCommand(command, text, RecordSlots, ChemDbEditCode::None, cursor, start, counts, step).status;
}

// A step as the window takes it: from the first record when the position
// is unset, and the first record when the step went past the end. Returns
// the absolute number of the record shown.
inline int ShowStep(ChemDbStep step, FormulaCounts* counts) {
  if (g_ChemDbFileNumber == 0) ResetChemDbPosition();
  RunStep(step, counts);
  if (g_ChemDbFileNumber == 0) RunStep(ChemDbStep::First, counts);
  return g_ChemDbRecordsBefore + g_ChemDbRecordNumber;
}

// A search as the window runs it through `search(word, query)`: from the
// first record when the position is unset, and the first record when nothing
// matched. Returns the absolute number of the record shown.
template <class SearchFn>
int ShowRecord(SearchFn search, const std::string& query, const std::string& word) {
  if (g_ChemDbFileNumber == 0) ResetChemDbPosition();
  search(word, query);
  if (g_ChemDbFileNumber == 0) {
    ResetChemDbPosition();
    search("s", "");
  }
  return g_ChemDbRecordsBefore + g_ChemDbRecordNumber;
}

}  // namespace chemdbfixture

// An edit code in a test's message, by its letter.
inline std::ostream& operator<<(std::ostream& out, ChemDbEditCode code) {
  switch (code) {
    case ChemDbEditCode::None: return out << "(none)";
    case ChemDbEditCode::Delete: return out << "d";
    case ChemDbEditCode::InsertAfter: return out << "i";
    case ChemDbEditCode::InsertBefore: return out << "b";
    case ChemDbEditCode::Overwrite: return out << "c";
  }
  return out;
}
