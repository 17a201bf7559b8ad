// A data folder of a benchmark's own, made in the temporary folder (never
// in the checkout): while the object lives it is the data root, its dats/
// a copy of the shipped data files or empty; when the object goes, the root
// before it comes back and the folder goes with everything put in it.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/datafile.h"

class ScratchDataFolder {
 public:
  enum Contents { ShippedDats, EmptyDats };

  // `tag` names the folder.
  ScratchDataFolder(const char* tag, Contents contents) : savedRoot_(DataRoot()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("valdro-" + std::string(tag) + "-XXXXXX")).string();
    // Without a folder of its own a benchmark would write where it runs.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("valdro_bench: no scratch folder");
      std::exit(1);
    }
    root_ = pattern;
    if (contents == ShippedDats)
      std::filesystem::copy(VALDRO_DATS_DIR, Dats(), std::filesystem::copy_options::recursive);
    else
      std::filesystem::create_directories(Dats());
    SetDataRoot(root_.string());
  }
  ~ScratchDataFolder() {
    SetDataRoot(savedRoot_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Dats() const { return root_ / "dats"; }

 private:
  std::string savedRoot_;
  std::filesystem::path root_;
};
