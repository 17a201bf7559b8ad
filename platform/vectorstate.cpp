// Leaving Qt with clean vector registers.
//
// Qt's AVX2 memory fill (behind QImage::fill, solid rectangles and every
// opaque solid span: wide lines, filled polygons and ellipses) returns
// without a VZEROUPPER, so the upper halves of the YMM registers stay marked
// as in use after it. Our code and the maths library it calls are built for
// plain SSE2; on processors that track that state every SSE instruction
// then pays for the dirty upper halves, and exp, pow, log and sin in a
// window's paint ran up to twenty times slower after the first fill. The
// fill runs under our own calls: a new bitmap (a window's paint bitmap, so
// at the start of every paint) and the drawing calls that paint through Qt.
// Those clear the state before they return. Events reach our handlers with
// the state already clean (code on Qt's way there clears it); a control's
// notification and a menu command do not on every processor (a button's
// click arrived dirty on one), so those clear it before the handler runs.
// The layer's test checks both.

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
