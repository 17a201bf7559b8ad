// A data folder of a test's or a benchmark's own under the system's
// temporary folder, never in the checkout. It needs VALDRO_DATS_DIR, the
// shipped data folder, defined by the test and benchmark programs.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "core/datafile.h"

// A new, empty folder under the system's temporary folder, made the data
// root. Destroying it restores the previous data root and removes the folder.
class TempDataFolder {
 public:
  explicit TempDataFolder(const std::string& prefix) : savedRoot_(DataRoot()) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
    SetDataRoot(path_.string());
  }
  ~TempDataFolder() {
    SetDataRoot(savedRoot_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Atomdata() const { return path_ / "dats/datfiles/atomdata"; }

  // A copy of the whole shipped dats/ folder.
  void CopyShippedData() {
    std::filesystem::copy(VALDRO_DATS_DIR, path_ / "dats", std::filesystem::copy_options::recursive);
  }
  // An empty dats/datfiles/atomdata with copies of the named shipped files.
  void CopyShippedAtomdata(std::initializer_list<const char*> names = {}) {
    std::filesystem::create_directories(Atomdata());
    for (const char* name : names)
      std::filesystem::copy_file(std::filesystem::path(VALDRO_DATS_DIR) / "datfiles/atomdata" / name,
                                 Atomdata() / name);
  }

 private:
  std::string savedRoot_;
  std::filesystem::path path_;
};
