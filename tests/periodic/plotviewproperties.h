// The 15 properties the periodic table's plot view offers, in the order of
// the property graph's radios (101 to 115) that draw the same values.
#pragma once

#include "periodic/periodes.h"

inline constexpr int kPlotViewProperties[15] = {kPropertyMass,
                                                kPropertyMeltingPoint,
                                                kPropertyBoilingPoint,
                                                kPropertyDensity,
                                                kPropertyCovalentRadius,
                                                kPropertyAtomicRadius,
                                                kPropertyAtomicVolume,
                                                kPropertyIonisationPotential,
                                                kPropertyHeatCapacity,
                                                kPropertyElectricalConductivity,
                                                kPropertyThermalConductivity,
                                                kPropertyElectronegativity,
                                                kPropertyHeatOfFusion,
                                                kPropertyHeatOfVaporization,
                                                kPropertyStableIsotopes};
