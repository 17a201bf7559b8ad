#include "largeblocks.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace largeblocks {

namespace {

std::atomic<std::size_t> g_taken{0};
std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_peak{0};

// Every form of new and delete is replaced, the nothrow ones too (which
// std::stable_sort's scratch buffer uses), so that a block is always taken
// and given back by the same pair: the sanitizers refuse a block that the
// library's new made and this delete frees.
void* TakeOrNull(std::size_t n) noexcept {
  void* const block = std::malloc(n == 0 ? 1 : n);
  if (!block) return nullptr;
  const std::size_t size = ::malloc_usable_size(block);
  if (size >= kLargeBlock) {
    ++g_taken;
    const std::size_t held = g_held += size;
    for (std::size_t peak = g_peak; held > peak && !g_peak.compare_exchange_weak(peak, held);) {
    }
  }
  return block;
}

void* Take(std::size_t n) {
  void* const block = TakeOrNull(n);
  if (!block) throw std::bad_alloc();
  return block;
}

void Give(void* block) {
  if (!block) return;
  const std::size_t size = ::malloc_usable_size(block);
  if (size >= kLargeBlock) g_held -= size;
  std::free(block);
}

}  // namespace

void Reset() {
  g_taken = 0;
  g_peak = g_held.load();
}

std::size_t Taken() { return g_taken; }
std::size_t Held() { return g_held; }
std::size_t Peak() { return g_peak; }

}  // namespace largeblocks

void* operator new(std::size_t n) { return largeblocks::Take(n); }
void* operator new[](std::size_t n) { return largeblocks::Take(n); }
void operator delete(void* block) noexcept { largeblocks::Give(block); }
void operator delete[](void* block) noexcept { largeblocks::Give(block); }
void operator delete(void* block, std::size_t) noexcept { largeblocks::Give(block); }
void operator delete[](void* block, std::size_t) noexcept { largeblocks::Give(block); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return largeblocks::TakeOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return largeblocks::TakeOrNull(n); }
void operator delete(void* block, const std::nothrow_t&) noexcept { largeblocks::Give(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { largeblocks::Give(block); }
