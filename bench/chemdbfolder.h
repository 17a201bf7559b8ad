// A chemicals database generated for a benchmark, in a data folder of its
// own that is the data root while the object lives: the root it replaced
// comes back and the folder goes when the object does.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "core/datafile.h"

class GeneratedChemDb {
 public:
  // Writes the text of line `line` (2 and up; line 1 is the marker) of
  // record `record`, without its line end.
  using LineText = std::function<void(std::ostream& out, int record, int line)>;

  // `tag` names the scratch folder; `list` is the whole of opendats.dat.
  GeneratedChemDb(const char* tag, const std::string& list) : savedRoot_(DataRoot()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("valdro-" + std::string(tag) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) root_ = pattern;
    std::filesystem::create_directories(root_ / "dats/kjemdb");
    std::ofstream(root_ / "dats/opendats.dat", std::ios::binary) << list;
    SetDataRoot(root_.string());
  }
  ~GeneratedChemDb() {
    SetDataRoot(savedRoot_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  GeneratedChemDb(const GeneratedChemDb&) = delete;
  GeneratedChemDb& operator=(const GeneratedChemDb&) = delete;

  // dats/kjemdb/<name>: records first to end - 1 of `lines` lines each in
  // the stored shape (CR LF line ends), then the end marker; with no
  // records, an empty file.
  void WriteFile(const std::string& name, int first, int end, int lines, const LineText& text) const {
    std::ofstream out(root_ / "dats/kjemdb" / name, std::ios::binary);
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
  std::string savedRoot_;
  std::filesystem::path root_;
};
