/*
 * Converts dialog units to pixels through MulDiv, which multiplies in 64 bits and rounds halves
 * away from zero; a rectangle converts its position and its extent separately.
 */
#include "platform/types.h"

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  bool negative = (product < 0) != (denominator < 0);
  long long num = product < 0 ? -product : product;
  long long den = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
  // Adding half the divisor rounds the magnitude: DialogUnitsToPixelsX(3) is 18 / 4, and (18 + 2)
  // / 4 gives 5.
  long long q = (num + den / 2) / den;
  return static_cast<int>(negative ? -q : q);
}

int DialogUnitsToPixelsX(int du) { return MulDiv(du, 6, 4); }
int DialogUnitsToPixelsY(int du) { return MulDiv(du, 13, 8); }

VRect DialogRectToPixels(int x, int y, int cx, int cy) {
  VRect r;
  r.left = DialogUnitsToPixelsX(x);
  r.top = DialogUnitsToPixelsY(y);
  r.right = r.left + DialogUnitsToPixelsX(cx);
  r.bottom = r.top + DialogUnitsToPixelsY(cy);
  return r;
}
