// Set-up shared by the tool tests: a temporary data folder that is the data
// root while it lives, and a guard that gives a global setting its value
// back. Fixtures hold them as members, so every test starts afresh and
// leaves the process as it found it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/datafile.h"
#include "filefailureprint.h"

// A text of up to maxLength characters drawn from the alphabet, the length
// first, then each character: the random inputs of the robustness tests.
inline std::string RandomText(std::mt19937& random, std::string_view alphabet, int maxLength) {
  std::uniform_int_distribution<int> length(0, maxLength), pick(0, int(alphabet.size()) - 1);
  std::string text;
  for (int k = length(random); k > 0; --k) text += alphabet[pick(random)];
  return text;
}

// The failures the running test has recorded so far. A random test checks
// the rows of a case against it and leaves the case at its first bad row, so
// that one fault reads as one failure per case, not one per row.
inline int FailuresSoFar() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Sets a global for the life of the guard and restores the earlier value.
template <class T>
struct GlobalValueOf {
  using type = T;
};
template <class T>
class GlobalGuard {
 public:
  GlobalGuard(T& global, typename GlobalValueOf<T>::type value) : global_(global), saved_(global) {
    global_ = value;
  }
  ~GlobalGuard() { global_ = saved_; }
  GlobalGuard(const GlobalGuard&) = delete;
  GlobalGuard& operator=(const GlobalGuard&) = delete;

 private:
  T& global_;
  T saved_;
};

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
