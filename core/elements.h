// Chemical reference data built into the program: the element table, the
// stable-isotope table and the ground-state electron configurations, plus the
// process-wide language code that every bilingual text depends on.
//
// The tables are constant for the life of the process. Element Z is entry Z-1
// of g_ElementTable and g_IsotopeTable, and entry Z of g_ElectronConfigTable
// (entry 0 there is empty). Texts are Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kElementCount = 103;
constexpr int kMaxIsotopes = 10;

// Missing-value marks of the element table: melting and boiling points use
// kMissingTemperature, every other float column kMissingValue, the oxide and
// crystal codes kMissingCode.
constexpr float kMissingTemperature = -999.0f;
constexpr float kMissingValue = -1.0f;
constexpr std::uint8_t kMissingCode = 255;

// Language codes: 44 English, 47 Norwegian.
constexpr int kLanguageEnglish = 44;
constexpr int kLanguageNorwegian = 47;

// 47 until the settings file is read, afterwards 44 or 47.
extern std::int32_t g_LanguageCode;

// Whether texts are English now: every bilingual text is chosen at its use.
inline bool IsEnglish() { return g_LanguageCode == kLanguageEnglish; }

struct ElementRecord {
  const char* StoredName;          // Norwegian name (boron: "Bor" and two blanks)
  const char* Symbol;              // one capital and at most one small letter
  std::int32_t AtomicNumber;       // Z, 1 to 103
  float RelativeAtomicMass;        // g/mol
  float MeltingPoint;              // degrees Celsius, -999 when missing
  float BoilingPoint;              // degrees Celsius, -999 when missing
  float Density;                   // g/cm3, -1 when missing
  float Electronegativity;         // Pauling, -1 when missing
  std::int8_t OxidationStates[5];  // list ends at the first 0; all 0 = none
  float CovalentRadius;            // 1E-10 m
  float AtomicRadius;              // 1E-10 m
  float AtomicVolume;              // cm3/mol (gases: liquid near the boiling point)
  float FirstIonizationPotential;  // V
  float SpecificHeatCapacity;      // J/(g K)
  float HeatOfVaporization;        // kJ/mol
  float HeatOfFusion;              // kJ/mol
  float ElectricalConductivity;    // 1E6/(Ohm cm)
  float ThermalConductivity;       // W/(cm K)
  std::uint8_t OxideCode;          // 3,4 acidic; 5 amphoteric; 6,7,8 basic; 255 none
  std::uint8_t CrystalStructure;   // 1 to 8, 255 none
};

// Crystal structure codes.
enum CrystalStructureCode : std::uint8_t {
  kCubicFaceCentered = 1,
  kCubicBodyCentered = 2,
  kCubic = 3,
  kHexagonal = 4,
  kRhombohedral = 5,
  kTetragonal = 6,
  kOrthorhombic = 7,
  kMonoclinic = 8,
};

struct IsotopeRecord {
  std::int32_t IsotopeCount;        // stable isotopes, 0 to 10
  float Abundance[kMaxIsotopes];    // per cent, slots ordered by falling abundance
  float IsotopeMass[kMaxIsotopes];  // u; unused slots hold 0
};

struct ElectronConfigRecord {
  const char* ConfigurationText;  // such as "[Ar]3d^6 4s^2"; entry 0 is null
};

extern const ElementRecord g_ElementTable[kElementCount];
extern const IsotopeRecord g_IsotopeTable[kElementCount];
extern const ElectronConfigRecord g_ElectronConfigTable[kElementCount + 1];

// Mass number of isotope slot k of element z: integer part of the mass + 0.5.
// Returns 0 for a slot that is not used or an atomic number out of range.
int IsotopeMassNumber(int z, int slot);

// Element by symbol: exact, case-sensitive comparison over the symbols in
// order of atomic number. Returns Z (1 to 103), or 0 when no symbol matches.
// "D" is not a symbol of the table.
int FindElementBySymbol(const char* symbol);
// The same for a symbol given as the first `length` bytes of a text.
int FindElementBySymbol(const char* text, std::size_t length);

// The numeric element properties that tools plot or tabulate against the
// atomic number.
enum class ElementProperty {
  RelativeAtomicMass,
  MeltingPoint,
  BoilingPoint,
  Density,
  CovalentRadius,
  AtomicRadius,
  AtomicVolume,
  FirstIonizationPotential,
  SpecificHeatCapacity,
  ElectricalConductivity,
  ThermalConductivity,
  Electronegativity,
  HeatOfFusion,
  HeatOfVaporization,
  StableIsotopeCount
};
// The table value of the property for element z (1 to 103), the missing
// marks -1 and -999 as they stand.
float ElementPropertyValue(ElementProperty property, int z);

// Writes into buffer (at least 13 bytes) the English name of element z when
// g_LanguageCode is 44 and the stored name is not the English one; otherwise
// leaves the buffer empty. Returns 1 when the buffer is not empty, else 0.
int EnglishElementName(char* buffer, int z);
