// The 15 properties the periodic table's plot view offers, in the order of
// the property graph's radios (101 to 115) that draw the same values.
#pragma once

#include "periodic/periodes.h"

inline constexpr int kPlotViewProperties[15] = {IDC_PT_MASS,
                                                IDC_PT_MELTING_POINT,
                                                IDC_PT_BOILING_POINT,
                                                IDC_PT_DENSITY,
                                                IDC_PT_COVALENT_RADIUS,
                                                IDC_PT_ATOMIC_RADIUS,
                                                IDC_PT_ATOMIC_VOLUME,
                                                IDC_PT_IONISATION_POTENTIAL,
                                                IDC_PT_HEAT_CAPACITY,
                                                IDC_PT_ELECTRICAL_CONDUCTIVITY,
                                                IDC_PT_THERMAL_CONDUCTIVITY,
                                                IDC_PT_ELECTRONEGATIVITY,
                                                IDC_PT_HEAT_OF_FUSION,
                                                IDC_PT_HEAT_OF_VAPORIZATION,
                                                IDC_PT_STABLE_ISOTOPES};
