// The large blocks of memory the test program takes: its operator new
// counts every block of at least kLargeBlock bytes, so that a test sees a
// click take memory of a file's size, even memory it gives back before
// it ends.
#pragma once

#include <cstddef>

namespace largeblocks {

constexpr std::size_t kLargeBlock = std::size_t{1} << 20;

// Counts from now: the blocks taken, and the most bytes held at once,
// from what is held now.
void Reset();
// Large blocks taken since Reset.
std::size_t Taken();
// Bytes of large blocks held now, and the most held at once since Reset.
std::size_t Held();
std::size_t Peak();

}  // namespace largeblocks
