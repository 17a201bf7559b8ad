#include "core/numeric.h"

void SortByKey(float*, std::int32_t*, int, int) {}
void SortByKey(float*, float*, int, int) {}
int PartitionByKey(float*, std::int32_t*, int lo, int) { return lo; }
int PartitionByKey(float*, float*, int lo, int) { return lo; }
void SwapKeyPair(float*, std::int32_t*, int, int) {}
void SwapKeyPair(float*, float*, int, int) {}
int ParseNumberList(int, std::string&, PointList&) { return 0; }
int CubicSplineCoefficients(int, const PointList&, SplineCoefficients&, int, float, float, float,
                            float, float, float) {
  return 0;
}
