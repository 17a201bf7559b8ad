// A chemicals database generated for a benchmark, in a data folder of its
// own that is the data root while the object lives: the root it replaced
// comes back and the folder goes when the object does.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "bench/scratchdata.h"

class GeneratedChemDb {
 public:
  // Writes the text of line `line` (2 and up; line 1 is the marker) of
  // record `record`, without its line end.
  using LineText = std::function<void(std::ostream& out, int record, int line)>;

  // `tag` names the scratch folder; `list` is the whole of opendats.dat.
  GeneratedChemDb(const char* tag, const std::string& list) : folder_(tag, ScratchDataFolder::EmptyDats) {
    std::filesystem::create_directories(folder_.Dats() / "kjemdb");
    std::ofstream(folder_.Dats() / "opendats.dat", std::ios::binary) << list;
  }

  // dats/kjemdb/<name>: records first to end - 1 of `lines` lines each in
  // the stored shape (CR LF line ends), then the end marker; with no
  // records, an empty file.
  void WriteFile(const std::string& name, int first, int end, int lines, const LineText& text) const {
    std::ofstream out(folder_.Dats() / "kjemdb" / name, std::ios::binary);
    if (first >= end) return;
    for (int r = first; r < end; ++r) {
      out << "\\\r\n";
      for (int line = 2; line <= lines; ++line) {
        text(out, r, line);
        out << "\r\n";
      }
    }
    out << "\\\r\n";
  }

 private:
  ScratchDataFolder folder_;
};
