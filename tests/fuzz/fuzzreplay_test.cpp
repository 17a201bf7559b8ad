// Feeds every fuzz target its seeds: the files in tests/fuzz/seeds/<name>/
// and those named by the target's "// fuzz-seeds:" line. A crash, a
// sanitizer report or a failed FuzzCheck ends the program (those speak on
// standard error); what a target's code prints on standard output by design,
// such as the FT-NMR command line's replies, is captured around each replay.
#include <glob.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capturedoutput.h"
#include "fuzz/fuzzreplay.h"

namespace {

namespace fs = std::filesystem;

const std::string kFuzzDir = std::string(VALDRO_SOURCE_DIR) + "/tests/fuzz";

std::vector<std::string> SeedFiles(const std::string& name) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(kFuzzDir + "/seeds/" + name, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path().string());

  std::ifstream source(kFuzzDir + "/" + name + "_fuzz.cpp");
  const std::string mark = "// fuzz-seeds:";
  for (std::string line; std::getline(source, line);) {
    if (line.compare(0, mark.size(), mark) != 0) continue;
    std::istringstream words(line.substr(mark.size()));
    for (std::string pattern; words >> pattern;) {
      glob_t found{};
      std::string full = std::string(VALDRO_SOURCE_DIR) + "/" + pattern;
      if (glob(full.c_str(), 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; ++i) files.push_back(found.gl_pathv[i]);
      globfree(&found);
    }
  }
  return files;
}

TEST(FuzzTargets, RunTheirSeeds) {
  int count = 0;
  for (const FuzzEntry* entry = kFuzzEntries; entry->name; ++entry, ++count) {
    SCOPED_TRACE(entry->name);
    if (entry->init) {
      int argc = 0;
      char** argv = nullptr;
      entry->init(&argc, &argv);
    }
    static const uint8_t kEmpty = 0;
    {
      CapturedOutput printed;
      entry->run(&kEmpty, 0);
    }
    std::vector<std::string> files = SeedFiles(entry->name);
    EXPECT_FALSE(files.empty()) << "no seeds for " << entry->name;
    for (const std::string& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      CapturedOutput printed;
      entry->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
  }
  EXPECT_GT(count, 0);
}

}  // namespace
