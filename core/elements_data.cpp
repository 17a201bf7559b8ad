// The element, isotope and electron-configuration tables.
#include "core/elements.h"

#include <cstring>

// Not const, because the settings code replaces it at run time. IsEnglish and EnglishElementName
// compare it with 44 at each call, so a change takes effect on the next text chosen. Any value
// other than 44, including the starting 47, makes EnglishElementName leave its buffer empty, so
// callers fall back to the stored Norwegian names.
std::int32_t g_LanguageCode = kLanguageNorwegian;

namespace {

// Provisional rows: name, symbol, Z and mass; the remaining columns carry the
// missing-value marks.
constexpr ElementRecord E(const char* name, const char* symbol, int z, float mass) {
    // constexpr lets g_ElementTable be filled at compile time. The braced list must follow the
    // field order of ElementRecord exactly: -999 for the melting and boiling points, -1 for
    // density and electronegativity, five zeros for the oxidation states (an empty list), nine -1
    // values from CovalentRadius through ThermalConductivity, and 255 for the oxide and crystal
    // codes. If a field is added to ElementRecord or the fields are reordered, this list must
    // change with it.
    return ElementRecord{name, symbol, z, mass, kMissingTemperature, kMissingTemperature,
                         kMissingValue, kMissingValue, {0, 0, 0, 0, 0}, kMissingValue,
                         kMissingValue, kMissingValue, kMissingValue, kMissingValue,
                         kMissingValue, kMissingValue, kMissingValue, kMissingValue,
                         kMissingCode, kMissingCode};
}

}  // namespace

// Row i must hold element Z = i + 1, because FindElementBySymbol returns i + 1 and every other
// lookup indexes z - 1. Symbols must stay unique, since the search stops at the first match. Names
// are Windows-1252 bytes, and the bytes above 127 are written as hex escapes. A hex escape absorbs
// any hex digits that follow it, so a new name with such a letter or digit after the escape must
// split the literal. Names that differ from the English name need a matching entry in
// kEnglishNames in core/elements.cpp.
const ElementRecord g_ElementTable[kElementCount] = {
    E("Hydrogen", "H", 1, 1.00794f),
    E("Helium", "He", 2, 4.002602f),
    E("Litium", "Li", 3, 6.941f),
    E("Beryllium", "Be", 4, 9.012182f),
    E("Bor  ", "B", 5, 10.811f),
    E("Karbon", "C", 6, 12.011f),
    E("Nitrogen", "N", 7, 14.00674f),
    E("Oksygen", "O", 8, 15.9994f),
    E("Fluor", "F", 9, 18.998404f),
    E("Neon", "Ne", 10, 20.1797f),
    E("Natrium", "Na", 11, 22.989767f),
    E("Magnesium", "Mg", 12, 24.305f),
    E("Aluminium", "Al", 13, 26.981539f),
    E("Silisium", "Si", 14, 28.0855f),
    E("Fosfor", "P", 15, 30.973763f),
    E("Svovel", "S", 16, 32.066f),
    E("Klor", "Cl", 17, 35.4527f),
    E("Argon", "Ar", 18, 39.948f),
    E("Kalium", "K", 19, 39.0983f),
    E("Kalsium", "Ca", 20, 40.078f),
    E("Scandium", "Sc", 21, 44.95591f),
    E("Titan", "Ti", 22, 47.867f),
    E("Vanadium", "V", 23, 50.9415f),
    E("Krom", "Cr", 24, 51.9961f),
    E("Mangan", "Mn", 25, 54.93805f),
    E("Jern", "Fe", 26, 55.845f),
    E("Kobolt", "Co", 27, 58.9332f),
    E("Nikkel", "Ni", 28, 58.6934f),
    E("Kobber", "Cu", 29, 63.546f),
    E("Sink", "Zn", 30, 65.39f),
    E("Gallium", "Ga", 31, 69.723f),
    E("Germanium", "Ge", 32, 72.61f),
    E("Arsen(gr\xE5)", "As", 33, 74.92159f),
    E("Selen", "Se", 34, 78.96f),
    E("Brom", "Br", 35, 79.904f),
    E("Krypton", "Kr", 36, 83.8f),
    E("Rubidium", "Rb", 37, 85.4678f),
    E("Strontium", "Sr", 38, 87.62f),
    E("Yttrium", "Y", 39, 88.90585f),
    E("Zirkonium", "Zr", 40, 91.224f),
    E("Niob", "Nb", 41, 92.90638f),
    E("Molybden", "Mo", 42, 95.94f),
    E("Technetium", "Tc", 43, 98.0f),
    E("Ruthenium", "Ru", 44, 101.07f),
    E("Rhodium", "Rh", 45, 102.9055f),
    E("Palladium", "Pd", 46, 106.42f),
    E("S\xF8lv", "Ag", 47, 107.8682f),
    E("Kadmium", "Cd", 48, 112.411f),
    E("Indium", "In", 49, 114.818f),
    E("Tinn", "Sn", 50, 118.71f),
    E("Antimon", "Sb", 51, 121.76f),
    E("Tellur", "Te", 52, 127.6f),
    E("Jod", "I", 53, 126.90447f),
    E("Xenon", "Xe", 54, 131.29f),
    E("Cesium", "Cs", 55, 132.90543f),
    E("Barium", "Ba", 56, 137.327f),
    E("Lantan", "La", 57, 138.9055f),
    E("Cerium", "Ce", 58, 140.115f),
    E("Praseodym", "Pr", 59, 140.90765f),
    E("Neodym", "Nd", 60, 144.24f),
    E("Promethium", "Pm", 61, 145.0f),
    E("Samarium", "Sm", 62, 150.36f),
    E("Europium", "Eu", 63, 151.965f),
    E("Gadolinium", "Gd", 64, 157.25f),
    E("Terbium", "Tb", 65, 158.92534f),
    E("Dysprosium", "Dy", 66, 162.5f),
    E("Holmium", "Ho", 67, 164.93031f),
    E("Erbium", "Er", 68, 167.26f),
    E("Thulium", "Tm", 69, 168.9342f),
    E("Ytterbium", "Yb", 70, 173.04f),
    E("Lutetium", "Lu", 71, 174.967f),
    E("Hafnium", "Hf", 72, 178.49f),
    E("Tantal", "Ta", 73, 180.9479f),
    E("Wolfram", "W", 74, 183.84f),
    E("Rhenium", "Re", 75, 186.207f),
    E("Osmium", "Os", 76, 190.23f),
    E("Iridium", "Ir", 77, 192.217f),
    E("Platina", "Pt", 78, 195.08f),
    E("Gull", "Au", 79, 196.96654f),
    E("Kvikks\xF8lv", "Hg", 80, 200.59f),
    E("Thallium", "Tl", 81, 204.3833f),
    E("Bly", "Pb", 82, 207.2f),
    E("Vismut", "Bi", 83, 208.98038f),
    E("Polonium", "Po", 84, 209.0f),
    E("Astat", "At", 85, 210.0f),
    E("Radon", "Rn", 86, 222.0f),
    E("Francium", "Fr", 87, 223.0f),
    E("Radium", "Ra", 88, 226.0254f),
    E("Actinium", "Ac", 89, 227.028f),
    E("Thorium", "Th", 90, 232.0381f),
    E("Protactinium", "Pa", 91, 231.03587f),
    E("Uran", "U", 92, 238.0289f),
    E("Neptunium", "Np", 93, 237.0482f),
    E("Plutonium", "Pu", 94, 244.0f),
    E("Americium", "Am", 95, 243.0f),
    E("Curium", "Cm", 96, 247.0f),
    E("Berkelium", "Bk", 97, 247.0f),
    E("Californium", "Cf", 98, 251.0f),
    E("Einsteinium", "Es", 99, 252.0f),
    E("Fermium", "Fm", 100, 257.0f),
    E("Mendelevium", "Md", 101, 258.0f),
    E("Nobelium", "No", 102, 259.0f),
    E("Lawrencium", "Lr", 103, 260.0f),
};

// Empty braces value-initialize every record. Each IsotopeCount is therefore 0 and every abundance
// and mass slot is 0. With these values, IsotopeMassNumber returns 0 for every slot, and
// ElementPropertyValue returns 0 for StableIsotopeCount. Slots must be listed by falling abundance
// when filled, and unused slots must stay 0.
const IsotopeRecord g_IsotopeTable[kElementCount] = {};

// The table has kElementCount + 1 entries so that atomic number Z indexes it directly. Entry 0 is
// null, so callers must not read index 0 as text. Each string names the noble-gas core in
// brackets, then the subshells separated by single spaces, with "^" before the electron count.
// Some entries keep explicit zero counts, such as "5d^0" for 58 or "5s^0" for 46, and the stored
// text reproduces them as written. The trailing number on each line is the Z of that entry and
// must stay aligned with its position.
const ElectronConfigRecord g_ElectronConfigTable[kElementCount + 1] = {
    {nullptr},
    {"1s^1"},  // 1
    {"1s^2"},  // 2
    {"1s^2 2s^1"},  // 3
    {"1s^2 2s^2"},  // 4
    {"1s^2 2s^2 2p^1"},  // 5
    {"1s^2 2s^2 2p^2"},  // 6
    {"1s^2 2s^2 2p^3"},  // 7
    {"1s^2 2s^2 2p^4"},  // 8
    {"1s^2 2s^2 2p^5"},  // 9
    {"1s^2 2s^2 2p^6"},  // 10
    {"[Ne]3s^1"},  // 11
    {"[Ne]3s^2"},  // 12
    {"[Ne]3s^2 3p^1"},  // 13
    {"[Ne]3s^2 3p^2"},  // 14
    {"[Ne]3s^2 3p^3"},  // 15
    {"[Ne]3s^2 3p^4"},  // 16
    {"[Ne]3s^2 3p^5"},  // 17
    {"[Ne]3s^2 3p^6"},  // 18
    {"[Ar]4s^1"},  // 19
    {"[Ar]4s^2"},  // 20
    {"[Ar]3d^1 4s^2"},  // 21
    {"[Ar]3d^2 4s^2"},  // 22
    {"[Ar]3d^3 4s^2"},  // 23
    {"[Ar]3d^5 4s^1"},  // 24
    {"[Ar]3d^5 4s^2"},  // 25
    {"[Ar]3d^6 4s^2"},  // 26
    {"[Ar]3d^7 4s^2"},  // 27
    {"[Ar]3d^8 4s^2"},  // 28
    {"[Ar]3d^10 4s^1"},  // 29
    {"[Ar]3d^10 4s^2"},  // 30
    {"[Ar]3d^10 4s^2 4p^1"},  // 31
    {"[Ar]3d^10 4s^2 4p^2"},  // 32
    {"[Ar]3d^10 4s^2 4p^3"},  // 33
    {"[Ar]3d^10 4s^2 4p^4"},  // 34
    {"[Ar]3d^10 4s^2 4p^5"},  // 35
    {"[Ar]3d^10 4s^2 4p^6"},  // 36
    {"[Kr]5s^1"},  // 37
    {"[Kr]5s^2"},  // 38
    {"[Kr]4d^1 5s^2"},  // 39
    {"[Kr]4d^2 5s^2"},  // 40
    {"[Kr]4d^4 5s^1"},  // 41
    {"[Kr]4d^5 5s^1"},  // 42
    {"[Kr]4d^5 5s^2"},  // 43
    {"[Kr]4d^7 5s^1"},  // 44
    {"[Kr]4d^8 5s^1"},  // 45
    {"[Kr]4d^10 5s^0"},  // 46
    {"[Kr]4d^10 5s^1"},  // 47
    {"[Kr]4d^10 5s^2"},  // 48
    {"[Kr]4d^10 5s^2 5p^1"},  // 49
    {"[Kr]4d^10 5s^2 5p^2"},  // 50
    {"[Kr]4d^10 5s^2 5p^3"},  // 51
    {"[Kr]4d^10 5s^2 5p^4"},  // 52
    {"[Kr]4d^10 5s^2 5p^5"},  // 53
    {"[Kr]4d^10 5s^2 5p^6"},  // 54
    {"[Xe]6s^1"},  // 55
    {"[Xe]6s^2"},  // 56
    {"[Xe]5d^1 6s^2"},  // 57
    {"[Xe]4f^2 5d^0 6s^2"},  // 58
    {"[Xe]4f^3 5d^0 6s^2"},  // 59
    {"[Xe]4f^4 5d^0 6s^2"},  // 60
    {"[Xe]4f^5 5d^0 6s^2"},  // 61
    {"[Xe]4f^6 5d^0 6s^2"},  // 62
    {"[Xe]4f^7 5d^0 6s^2"},  // 63
    {"[Xe]4f^7 5d^1 6s^2"},  // 64
    {"[Xe]4f^9 5d^0 6s^2"},  // 65
    {"[Xe]4f^10 5d^0 6s^2"},  // 66
    {"[Xe]4f^11 5d^0 6s^2"},  // 67
    {"[Xe]4f^12 5d^0 6s^2"},  // 68
    {"[Xe]4f^13 5d^0 6s^2"},  // 69
    {"[Xe]4f^14 5d^0 6s^2"},  // 70
    {"[Xe]4f^14 5d^1 6s^2"},  // 71
    {"[Xe]4f^14 5d^2 6s^2"},  // 72
    {"[Xe]4f^14 5d^3 6s^2"},  // 73
    {"[Xe]4f^14 5d^4 6s^2"},  // 74
    {"[Xe]4f^14 5d^5 6s^2"},  // 75
    {"[Xe]4f^14 5d^6 6s^2"},  // 76
    {"[Xe]4f^14 5d^7 6s^2"},  // 77
    {"[Xe]4f^14 5d^9 6s^1"},  // 78
    {"[Xe]4f^14 5d^10 6s^1"},  // 79
    {"[Xe]4f^14 5d^10 6s^2"},  // 80
    {"[Xe]4f^14 5d^10 6s^2 6p^1"},  // 81
    {"[Xe]4f^14 5d^10 6s^2 6p^2"},  // 82
    {"[Xe]4f^14 5d^10 6s^2 6p^3"},  // 83
    {"[Xe]4f^14 5d^10 6s^2 6p^4"},  // 84
    {"[Xe]4f^14 5d^10 6s^2 6p^5"},  // 85
    {"[Xe]4f^14 5d^10 6s^2 6p^6"},  // 86
    {"[Rn]7s^1"},  // 87
    {"[Rn]7s^2"},  // 88
    {"[Rn]6d^1 7s^2"},  // 89
    {"[Rn]5f^0 6d^2 7s^2"},  // 90
    {"[Rn]5f^2 6d^1 7s^2"},  // 91
    {"[Rn]5f^3 6d^1 7s^2"},  // 92
    {"[Rn]5f^4 6d^1 7s^2"},  // 93
    {"[Rn]5f^6 6d^0 7s^2"},  // 94
    {"[Rn]5f^7 6d^0 7s^2"},  // 95
    {"[Rn]5f^7 6d^1 7s^2"},  // 96
    {"[Rn]5f^9 6d^0 7s^2"},  // 97
    {"[Rn]5f^10 6d^0 7s^2"},  // 98
    {"[Rn]5f^11 6d^0 7s^2"},  // 99
    {"[Rn]5f^12 6d^0 7s^2"},  // 100
    {"[Rn]5f^13 6d^0 7s^2"},  // 101
    {"[Rn]5f^14 6d^0 7s^2"},  // 102
    {"[Rn]5f^14 6d^1 7s^2"},  // 103
};
