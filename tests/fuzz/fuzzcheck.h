// What a fuzz target uses to state a property of the code under test: a
// broken promise stops the run like a crash, so libFuzzer saves the input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FuzzCheck(condition, what)                                                \
  do {                                                                            \
    if (!(condition)) {                                                           \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, \
                   what);                                                         \
      std::abort();                                                               \
    }                                                                             \
  } while (0)
