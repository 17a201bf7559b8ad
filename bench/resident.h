// The memory a benchmark's process holds now.
#pragma once

#include <cstdio>

#include <unistd.h>

namespace bench {

// The resident set of this process, in bytes (0 when it cannot be read).
inline long ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * ::sysconf(_SC_PAGESIZE);
}

}  // namespace bench
