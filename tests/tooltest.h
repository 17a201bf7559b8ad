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
#include "tests/tempdatafolder.h"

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
