// What a fuzz target uses to state a property of the code under test: a
// broken promise stops the run like a crash, so libFuzzer saves the input.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define FuzzCheck(condition, what)                                                      \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, what); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)

// A temporary folder of this process's own under the system's temporary
// folder, with `subfolder` (if any) made inside it, and removed when the
// process ends: the seed replays start every target many times.
inline std::string FuzzScratchFolder(const char* prefix, const char* subfolder = nullptr) {
  static std::vector<std::filesystem::path> made;
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  FuzzCheck(mkdtemp(pattern.data()) != nullptr, "a scratch folder");
  if (made.empty())
    std::atexit([] {
      std::error_code ignored;
      for (const auto& folder : made) std::filesystem::remove_all(folder, ignored);
    });
  made.push_back(pattern);
  if (subfolder) std::filesystem::create_directories(std::filesystem::path(pattern) / subfolder);
  return pattern;
}
