// Process-wide settings kept in dats\chempar.dat by line position.
//
// The file has 248 lines: line 1 a marker, lines 2 to 19 nine key and value
// pairs, then one value per line at a fixed position ("0" where a line holds
// no setting). LoadSettings reads it at start-up and whenever a plot is
// initialised; SaveSettings writes all of it, only from the settings dialog.
// Every tool reads and changes its own options here, in memory.
//
// g_LanguageCode (line 3) lives with the element tables in core/elements.h.
#pragma once

#include <string>
#include <vector>

#include "core/datafile.h"

// ---- Lines 5 to 19: the key and value pairs --------------------------------
extern signed char g_ChemDbFormulaOptions;  // line 5: option mask for the formula engine
extern signed char g_ChemDbCopyBack;        // line 7: copy-back flag for the formula engine
extern signed char g_ChemDbQueryMode;       // line 9: mode byte of the database query engine
extern int g_ChemDbDefaultSearchLine;       // line 11
// Trial balancer search bounds (lines 13, 15 and 17), held within
// -kTrialBoundLimit to kTrialBoundLimit when read.
extern int g_BalMin;
extern int g_BalMid;
extern int g_BalMax;
extern float g_ChemDbTolerance;  // line 19: number-search tolerance

// ---- Start-up ----------------------------------------------------------------
extern int g_StartupFeature;  // line 30: 1 opens the periodic table at start

// ---- Chemicals database and phrase lists -----------------------------------
extern int g_ChemDbFormulaSearchMode;        // line 32
extern int g_ChemDbNoWarnings;               // line 33
extern signed char g_ChemDbInsertAfter;      // line 34
extern int g_ChemDbExactSearch;              // line 35
extern signed char g_ChemDbAutoFormulaMass;  // line 36
extern int g_PhraseSection;                  // line 37
extern int g_ChemDbProperty1;                // line 38
extern int g_ChemDbProperty2;                // line 39

// ---- Periodic table ------------------------------------------------------------
extern int g_ElementPropertiesPage;  // line 40
extern int g_PeriodicProperty;       // line 41
extern int g_PropertyGraphProperty;  // line 42
extern int g_MainGroupsOnly;         // line 43
extern int g_SpareSetting44;         // line 44: kept, unused

// ---- Thermochemistry ------------------------------------------------------------
extern signed char g_ThermoQuantityIndex;  // line 46
extern int g_SatpAddOption;                // line 47
extern int g_SatpReplaceOption;            // line 48: written, but reading sets 0

// ---- Spectroscopy -------------------------------------------------------------
extern int g_SpectroMsLookup;            // line 55
extern int g_SpectroShowIsotopeFormula;  // line 56
extern int g_SpectroHitPercent;          // line 57
extern int g_SpectroMinIrRanges;         // line 58
extern int g_SpectroMinHShifts;          // line 59
extern int g_SpectroMinCShifts;          // line 60
extern int g_SpectroMsTolerance;         // line 61
extern std::string& g_SpectroFormula;    // line 62: text, kept as it is

// ---- Ternary plot (lines 68 to 98) ------------------------------------------
extern int g_TernaryScalePercentSign;  // 68
extern int g_TernaryFillColorMode;     // 69
extern int g_TernaryScaleTextSize;     // 70
extern int g_TernaryTitleSize;         // 71
extern int g_TernaryCornerNameSize;    // 72
extern int g_TernaryAxisTextSize;      // 73
extern int g_TernaryCrossPlotAB;       // 74
extern int g_TernaryCrossPlotAC;       // 75
extern int g_TernaryCrossPlotBC;       // 76
extern int g_TernaryCoarseGrid;        // 77
extern int g_TernaryExtendedScale;     // 78
extern int g_TernaryAngledScale;       // 79
extern int g_TernaryReservedOption;    // 80: kept, unused
extern int g_TernaryShowSplinePoints;  // 81
extern int g_TernaryShowSplines;       // 82
extern int g_TernaryShowFillColors;    // 83
extern int g_TernaryDottedGrid;        // 84
extern int g_TernaryGridScaleMode;     // 85
extern int g_TernaryCurrentSet;        // 86
extern int g_TernaryPercentScale;      // 87
extern int g_TernarySymbolSize;        // 88
extern int g_TernaryLabelSize;         // 89
extern int g_TernarySpareOption;       // 90: kept with each saved ternary experiment
extern int g_TernaryScaleNumbers;      // 91
extern int g_TernaryLegendSize;        // 92
extern int g_TernaryThinLineAll;       // 93
extern int g_TernaryConnectAll;        // 94
extern int g_TernaryLegendFrame;       // 95
extern int g_TernaryViewCoordinates;   // 96
extern int g_TernaryFrameWidth;        // 97
extern int g_TernaryArrowWidth;        // 98

// ---- Binary plot (lines 99 to 128) -------------------------------------------
extern int g_BinaryStopFillAtLines;            // 99
extern int g_BinaryFillColourMode;             // 100
extern int g_BinaryShowFills;                  // 101
extern int g_BinaryDottedGrid;                 // 102
extern int g_BinaryDefaultInterpolationWidth;  // 103
extern int g_BinaryFrameStyle;                 // 104
extern int g_BinaryGridStyle;                  // 105
extern int g_BinaryCurrentSet;                 // 106
extern int g_BinaryScaleStyle;                 // 107
extern int g_BinaryLegendSize;                 // 108
extern int g_BinaryLabelSize;                  // 109
extern int g_BinaryShowCurves;                 // 110
extern int g_BinarySpareOption;                // 111
extern int g_BinaryLegendFrame;                // 112
extern int g_BinaryDefaultInterpolation;       // 113
extern int g_BinaryShowCurvePoints;            // 114
extern int g_BinaryThinLineAll;                // 115
extern int g_BinarySymbolSize;                 // 117
extern int g_BinaryMargin;                     // 118
extern int g_PrintQuality;                     // 119: 3 best, else normal
extern int g_BinaryScaleTextSize;              // 121
extern int g_BinaryTitleSize;                  // 122
extern int g_BinaryAxisTextSize;               // 123
extern int g_BinaryLogMode;                    // 124
extern int g_BinaryFrameWidth;                 // 125
extern int g_BinaryViewCoordinates;            // 128
// Toggled by the settings dialog; lives in memory only, never in the file.
extern int g_BinaryConnectAll;

// ---- Inorganic-compound search ----------------------------------------------
extern int g_CompoundSearchCaseSensitive;  // 130
extern int g_CompoundSearchNumeric;        // 131
extern int g_CompoundSearchTolerance;      // 132: thousandths
extern int g_CompoundSearchCompressed;     // 133

// ---- Function plot (lines 149 to 161) ----------------------------------------
extern int g_GridLineSolid;   // 149
extern int g_FitModelCode;    // 150
extern int g_ShowPoints;      // 151
extern int g_ShowGrid;        // 153
extern int g_ShowFrame;       // 154
extern int g_PrintPointsX;    // 155: print points in X, 0 or less automatic
extern int g_DerivativeMode;  // 156
extern int g_UseRadians;      // 157
extern int g_PlotShowMode;    // 158
extern int g_IntegralOff;     // 159
extern int g_LoggerOn;        // 160
extern int g_MarginIndex;     // 161

// ---- Data logger (lines 170 to 180) -----------------------------------------
extern int g_LoggerSpareOption;     // 170: kept, unused
extern int g_LoggerAdvanced;        // 171
extern int g_LoggerParameter;       // 172
extern int g_LoggerBaudRate;        // 173
extern int g_LoggerMaxPoints;       // 174
extern int g_LoggerReplaceOld;      // 175
extern int g_LoggerIntervalMs;      // 176
extern int g_LoggerCondition;       // 177
extern int g_AlertIntervalSeconds;  // 178: seconds between alert beeps
extern int g_AlertRepeatCount;      // 179: beeps per alert, 0 to 30
extern int g_AlertAutoClear;        // 180

// ---- Calculator -------------------------------------------------------------
extern int g_CalcAngleMode;   // 190
extern int g_CalcXRangeMode;  // 191
extern int g_CalcPointCount;  // 192

// ---- Molecule viewer and FT-NMR ------------------------------------------
extern int g_MolViewRotateAsPoints;  // 210
extern int g_MolViewShowFileInfo;    // 211
extern int g_NmrOperation;           // 220

// ---- Reaction tools ---------------------------------------------------------
extern int g_TurnEquationFlags;    // 230
extern int g_RedoxBalanceOptions;  // 231

// ---- Gas equations ----------------------------------------------------------
extern int g_GasSiUnits;  // 238

// ---- The file ---------------------------------------------------------------
constexpr int kSettingsLineCount = 248;
constexpr const char* kSettingsFileName = "dats\\chempar.dat";

// Reads dats\chempar.dat into the options. A missing or unreadable file
// changes nothing; an empty line leaves its option as it was; a short file
// sets only the lines it has. The file is only read, never opened for writing.
// Returns how the read ended, and *why (when not null) why it failed.
ReadStatus LoadSettings(FileFailure* why = nullptr);

// Writes all 248 lines through a scratch file that then replaces the
// settings file. An option this process changed since the file last set it
// is written with its current value; every other option first takes the
// value the file holds now, so that what another instance saved meanwhile
// stays. On failure the old file stays, false is returned, *error (when
// given) holds a short English reason and *why (when given) the kind of
// failure (FileFailure::Changed when the file changed during the save).
bool SaveSettings(std::string* error = nullptr, FileFailure* why = nullptr);

// The 248 lines SaveSettings would write now, without line ends.
std::vector<std::string> SettingsLines();

// Whether this process changed an int option since the settings file last
// gave its line (also true before the file gave it). A dialog that saves
// only some options after rereading the file asks this first, so that an
// option the user left alone takes what another instance saved meanwhile,
// as SaveSettings does for the whole file. False for a variable that is no
// option of the file.
bool SettingChangedSinceRead(const int& option);

// The data logger divides by the alert interval; every user of it takes the
// value through this, so that it stays within 1 to 10 seconds.
int AlertIntervalInRange(int seconds);

// The trial balancer's search bounds work on ints: held within this range,
// no bound and no value derived from it (sums, differences, roots, the
// odometer's steps) can overflow, and the range is far wider than any search
// that ends.
constexpr int kTrialBoundLimit = 100000000;
int TrialBoundInRange(int bound);

// The alert repeat count of the data logger: 0 to 30.
int AlertRepeatInRange(int count);
