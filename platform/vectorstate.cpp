// Leaving Qt with clean vector registers.
//
// Qt's AVX2 memory fill (behind QImage::fill, solid rectangles and every
// opaque solid span: wide lines, filled polygons and ellipses, a widget's
// background before its paint) returns without a VZEROUPPER, so the upper
// halves of the YMM registers stay marked as in use after it. Our code and
// the maths library it calls are built for plain SSE2; on processors that
// track that state, every SSE instruction then pays for merging with the
// dirty upper halves, and exp, pow, log and sin in a window's handlers ran
// twenty times slower than before the first fill. The layer therefore
// clears the state wherever control comes back from Qt into our code: when
// Qt delivers an event or a control's signal, and when a drawing call or
// another call that may paint returns.

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/internal.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

bool HasAvx() {
  static const bool avx = __builtin_cpu_supports("avx");
  return avx;
}
#endif

}  // namespace

void ClearUpperVectorState() {
#if defined(__x86_64__) || defined(__i386__)
  // Without AVX there are no upper halves to leave dirty.
  if (HasAvx()) ZeroUpper();
#endif
}
