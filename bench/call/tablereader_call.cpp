// One reader's first call in a process of its own, as a window's first
// Calculate makes it: nothing the reader keeps from call to call is there
// yet, and every page it takes is new to the process.
//
//   valdro_tablereader_call READER PAIRS BYTES
//
// READER is a bench::TableReader by number; the table holds PAIRS lines,
// or with PAIRS 0 lines up to BYTES characters. It prints the call's time
// in nanoseconds (the processor's time, the page faults' system time
// included, so that a loaded machine counts less), the page faults it
// took, the most bytes it held at once in blocks of new (counted by this
// program's operator new, above what was held before the call), the
// blocks it took, and what it read.
#include <sys/resource.h>

#include <malloc.h>

#include <time.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/tablereaders.h"

namespace {

std::size_t g_held = 0, g_peak = 0, g_blocks = 0;

void* TakeOrNull(std::size_t n) noexcept {
  void* const block = std::malloc(n == 0 ? 1 : n);
  if (block) {
    ++g_blocks;
    g_held += ::malloc_usable_size(block);
    if (g_held > g_peak) g_peak = g_held;
  }
  return block;
}

void* Take(std::size_t n) {
  void* const block = TakeOrNull(n);
  if (!block) throw std::bad_alloc();
  return block;
}

void Give(void* block) noexcept {
  if (!block) return;
  g_held -= ::malloc_usable_size(block);
  std::free(block);
}

long long CpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

}  // namespace

// Every plain form, so that each block is taken and given back by one pair.
void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return TakeOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return TakeOrNull(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s READER PAIRS BYTES\n", argv[0]);
    return 2;
  }
  const auto reader = static_cast<bench::TableReader>(std::atoi(argv[1]));
  bench::TableReaderCall call(reader, std::atoi(argv[2]), std::strtoul(argv[3], nullptr, 10));
  const std::size_t before = g_held, blocks = g_blocks;
  g_peak = g_held;
  const long faults = PageFaults();
  const long long start = CpuNanoseconds();
  const int read = call.Call();
  const long long ns = CpuNanoseconds() - start;
  const long taken = PageFaults() - faults;
  std::printf("%lld %ld %zu %zu %d\n", ns, taken, g_peak - before, g_blocks - blocks, read);
  return 0;
}
