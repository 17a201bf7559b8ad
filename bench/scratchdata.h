// A data folder of a benchmark's own, made in the temporary folder (never
// in the checkout): while the object lives it is the data root, its dats/
// a copy of the shipped data files or empty; when the object goes, the root
// before it comes back and the folder goes with everything put in it.
#pragma once

#include <filesystem>
#include <string>

#include "tests/tempdatafolder.h"

class ScratchDataFolder : public TempDataFolder {
 public:
  enum Contents { ShippedDats, EmptyDats };

  // `tag` names the folder. Without a folder of its own a benchmark would
  // write where it runs, so one that cannot be made ends the run.
  ScratchDataFolder(const char* tag, Contents contents) : TempDataFolder("valdro-" + std::string(tag)) {
    if (contents == ShippedDats)
      CopyShippedData();
    else
      std::filesystem::create_directories(Dats());
  }

  const std::filesystem::path& Root() const { return Path(); }
  std::filesystem::path Dats() const { return Path() / "dats"; }
};
