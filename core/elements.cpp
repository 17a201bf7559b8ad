// Lookups over the element tables.
#include "core/elements.h"

#include <cstring>

namespace {

// Pairs an atomic number with the English name shown in place of the stored name. The lookup scans
// every entry, so the order of kEnglishNames does not matter.
struct EnglishName {
  int z;
  const char* name;
};

// The elements whose stored (Norwegian) name is not the English one.
const EnglishName kEnglishNames[] = {
    {3, "Lithium"},     {5, "Boron"},     {6, "Carbon"},      {8, "Oxygen"},        {9, "Fluorine"},
    {11, "Sodium"},     {14, "Silicon"},  {15, "Phosphorus"}, {16, "Sulfur"},       {17, "Chlorine"},
    {19, "Potassium"},  {20, "Calcium"},  {22, "Titanium"},   {24, "Chromium"},     {25, "Manganese"},
    {26, "Iron"},       {27, "Cobalt"},   {28, "Nickel"},     {29, "Copper"},       {30, "Zinc"},
    {33, "Arsenic"},    {34, "Selenium"}, {35, "Bromine"},    {40, "Zirconium"},    {41, "Niobium"},
    {42, "Molybdenum"}, {47, "Silver"},   {48, "Cadmium"},    {50, "Tin"},          {51, "Antimony"},
    {52, "Tellurium"},  {53, "Iodine"},   {57, "Lanthanum"},  {59, "Praseodymium"}, {60, "Neodymium"},
    {73, "Tantalum"},   {78, "Platinum"}, {79, "Gold"},       {80, "Mercury"},      {82, "Lead"},
    {83, "Bismuth"},    {85, "Astatine"}, {92, "Uranium"},
};

}  // namespace

int IsotopeMassNumber(int z, int slot) {
  // Out-of-range z or slot returns 0 before any table is indexed, which keeps g_IsotopeTable[z -
  // 1] inside the array.
  if (z < 1 || z > kElementCount || slot < 0 || slot >= kMaxIsotopes) return 0;
  const IsotopeRecord& rec = g_IsotopeTable[z - 1];
  if (slot >= rec.IsotopeCount) return 0;
  // Adding 0.5 and truncating rounds a positive mass to the nearest whole number: 55.93 + 0.5 =
  // 56.43 gives 56.
  return static_cast<int>(rec.IsotopeMass[slot] + 0.5f);
}

int FindElementBySymbol(const char* text, std::size_t length) {
  if (text == nullptr || length == 0) return 0;
  for (int i = 0; i < kElementCount; ++i) {
    const char* symbol = g_ElementTable[i].Symbol;
    // Comparing lengths first keeps "H" from matching the text "He" and keeps memcmp within the
    // symbol. "He" then matches entry 1 and yields Z 2.
    if (std::strlen(symbol) == length && std::memcmp(symbol, text, length) == 0) {
      return i + 1;
    }
  }
  return 0;
}

int FindElementBySymbol(const char* symbol) {
  if (symbol == nullptr) return 0;
  return FindElementBySymbol(symbol, std::strlen(symbol));
}

int EnglishElementName(char* buffer, int z) {
  // Emptying the buffer first lets the return value alone tell whether a name was written. For
  // example, z 1 (stored name already English), or any z while the language is Norwegian, gives 0.
  buffer[0] = '\0';
  if (g_LanguageCode == kLanguageEnglish) {
    for (const EnglishName& entry : kEnglishNames) {
      if (entry.z == z) {
        // The longest name, "Praseodymium", takes 12 bytes plus the terminator, hence the 13-byte
        // minimum.
        std::strcpy(buffer, entry.name);
        break;
      }
    }
  }
  return buffer[0] != '\0' ? 1 : 0;
}

float ElementPropertyValue(ElementProperty property, int z) {
  // z must be 1 to 103, because entry z - 1 is read without a range test.
  const ElementRecord& e = g_ElementTable[z - 1];
  switch (property) {
    case ElementProperty::RelativeAtomicMass: return e.RelativeAtomicMass;
    case ElementProperty::MeltingPoint: return e.MeltingPoint;
    case ElementProperty::BoilingPoint: return e.BoilingPoint;
    case ElementProperty::Density: return e.Density;
    case ElementProperty::CovalentRadius: return e.CovalentRadius;
    case ElementProperty::AtomicRadius: return e.AtomicRadius;
    case ElementProperty::AtomicVolume: return e.AtomicVolume;
    case ElementProperty::FirstIonizationPotential: return e.FirstIonizationPotential;
    case ElementProperty::SpecificHeatCapacity: return e.SpecificHeatCapacity;
    case ElementProperty::ElectricalConductivity: return e.ElectricalConductivity;
    case ElementProperty::ThermalConductivity: return e.ThermalConductivity;
    case ElementProperty::Electronegativity: return e.Electronegativity;
    case ElementProperty::HeatOfFusion: return e.HeatOfFusion;
    case ElementProperty::HeatOfVaporization: return e.HeatOfVaporization;
    // The isotope count is kept in g_IsotopeTable, not in the element record, so this case leaves
    // the switch and is read after it.
    case ElementProperty::StableIsotopeCount: break;
  }
  return static_cast<float>(g_IsotopeTable[z - 1].IsotopeCount);
}
