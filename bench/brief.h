// The benchmarks' sizes. A run measures at the sizes each benchmark names;
// a brief run (valdro_bench --brief, as the test command runs it) shows
// only that each benchmark runs, at a hundredth of them: each file, folder
// or database whose size costs time shrinks, the rest stays.
#pragma once

#include <algorithm>

namespace bench {

// Set by main from --brief.
inline bool g_brief = false;

// `full` in a run, a hundredth of it (at least 1) in a brief run.
template <class T>
T Scaled(T full) {
  return g_brief ? std::max<T>(full / 100, 1) : full;
}

}  // namespace bench
