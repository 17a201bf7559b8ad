/*
 * Reads numeric element properties for plotting, treating the two missing markers as no value, and
 * derives the value range and main-group bands the graphs use. PlotValue is the single source of
 * values: PlotValueRange and PlotValueCount loop over every element through it, and
 * MainGroupBandOf searches the band table.
 */
#include "periodic/propplot.h"

#include "core/elements.h"
#include "periodic/ptable.h"

// Each band lists members in rising atomic number, with memberCount telling how many of the seven
// slots are used; unused slots are zero and are never searched. Starts rise from band to band, so
// bands run left to right.
const MainGroupBand kMainGroupBands[8] = {
    {{1, 3, 11, 19, 37, 55, 87}, 7, 12, "1/IA"}, {{4, 12, 20, 38, 56, 88}, 6, 110, "2/IIA"},
    {{5, 13, 31, 49, 81}, 5, 195, "13/IIIA"},    {{6, 14, 32, 50, 82}, 5, 260, "14/IVA"},
    {{7, 15, 33, 51, 83}, 5, 325, "15/VA"},      {{8, 16, 34, 52, 84}, 5, 390, "16/VIA"},
    {{9, 17, 35, 53, 85}, 5, 455, "17/VIIA"},    {{2, 10, 18, 36, 54, 86}, 6, 520, "18/VIIIA"}};

bool PlotValue(int property, int z, float* value) {
  // An atomic number outside 1..kElementCount is rejected before any table lookup.
  if (z < 1 || z > kElementCount) return false;
  using P = ElementProperty;
  // Maps each property code to its element field; a code not listed, such as the name or structure
  // codes, leaves the loop and returns false.
  static const struct {
    int id;
    P property;
  } kPlotted[] = {{kPropertyMass, P::RelativeAtomicMass},
                  {kPropertyMeltingPoint, P::MeltingPoint},
                  {kPropertyBoilingPoint, P::BoilingPoint},
                  {kPropertyDensity, P::Density},
                  {kPropertyCovalentRadius, P::CovalentRadius},
                  {kPropertyAtomicRadius, P::AtomicRadius},
                  {kPropertyElectronegativity, P::Electronegativity},
                  {kPropertyIonisationPotential, P::FirstIonizationPotential},
                  {kPropertyHeatCapacity, P::SpecificHeatCapacity},
                  {kPropertyHeatOfVaporization, P::HeatOfVaporization},
                  {kPropertyHeatOfFusion, P::HeatOfFusion},
                  {kPropertyElectricalConductivity, P::ElectricalConductivity},
                  {kPropertyThermalConductivity, P::ThermalConductivity},
                  {kPropertyStableIsotopes, P::StableIsotopeCount},
                  {kPropertyAtomicVolume, P::AtomicVolume}};
  for (const auto& entry : kPlotted) {
    if (entry.id != property) continue;
    const float v = ElementPropertyValue(entry.property, z);
    // Only a value equal to one of the markers counts as missing; 0 and other negative values are
    // plotted.
    if (v == kMissingValue || v == kMissingTemperature) return false;
    *value = v;
    return true;
  }
  return false;
}

bool CountsForMainGroups(int z) {
  return (z >= 1 && z <= 20) || (z >= 31 && z <= 38) || (z >= 49 && z <= 56) || (z >= 81 && z <= 89);
}

// Example: values -5, 3 and 10 give minimum -5 and maximum 10, while values 2 and 8 give minimum 0
// because both ends start there.
PlotRange PlotValueRange(int property, bool mainGroupsOnly) {
  PlotRange r;
  for (int z = 1; z <= kElementCount; ++z) {
    float v;
    if (!PlotValue(property, z, &v) || (mainGroupsOnly && !CountsForMainGroups(z))) continue;
    if (v > r.maximum) r.maximum = v;
    if (v < r.minimum) r.minimum = v;
  }
  return r;
}

int PlotValueCount(int property) {
  int n = 0;
  float v;
  for (int z = 1; z <= kElementCount; ++z)
    if (PlotValue(property, z, &v)) ++n;
  return n;
}

// Linear search in band order; atomic numbers in no band, actinium among them, return -1.
int MainGroupBandOf(int z) {
  for (int b = 0; b < 8; ++b)
    for (int i = 0; i < kMainGroupBands[b].memberCount; ++i)
      if (kMainGroupBands[b].members[i] == z) return b;
  return -1;
}
