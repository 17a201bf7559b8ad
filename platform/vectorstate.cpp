// Leaving Qt with clean vector registers.
//
// Qt's AVX2 memory fill (behind QImage::fill, solid rectangles and every
// opaque solid span: wide lines, filled polygons and ellipses) returns
// without a VZEROUPPER, so the upper halves of the YMM registers stay marked
// as in use after it. Our code and the maths library it calls are built for
// plain SSE2; on processors that track that state SSE instructions then
// pay for the dirty upper halves. How much depends on the processor: on an
// AMD EPYC of family 26, scalar square roots ran three to four times slower
// after a fill, exp, log, sin and pow mostly by a fifth at most (pow once
// 2.4 times), and the function plot's best fit of 1003 points
// (BM_RunningFuncPlotBestFit1003 with the clearing taken out) up to 1.7
// times. The fill runs under our own calls: a new bitmap (a window's paint
// bitmap, so at the start of every paint) and the drawing calls that paint
// through Qt.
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
