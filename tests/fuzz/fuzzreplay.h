// The fuzz targets as one table, for the build without libFuzzer: each
// target's entry point is renamed after it (see CMakeLists.txt).
#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzEntry {
  const char* name;
  int (*run)(const uint8_t* data, size_t size);
  int (*init)(int* argc, char*** argv);  // null when the target has none
};

// Ends with an entry whose name is null.
extern const FuzzEntry kFuzzEntries[];
