#include "core/settings.h"

#include "core/datafile.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "core/textutil.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

// ---- The options, at the values they hold before any file was read --------
signed char g_ChemDbFormulaOptions = 3;
signed char g_ChemDbCopyBack = 0;
signed char g_ChemDbQueryMode = 0;
int g_ChemDbDefaultSearchLine = 8;
int g_BalMin = 1;
int g_BalMid = 10;
int g_BalMax = 20;
float g_ChemDbTolerance = 1.1f;

int g_StartupFeature = 0;

int g_ChemDbFormulaSearchMode = 0;
int g_ChemDbNoWarnings = 0;
signed char g_ChemDbInsertAfter = 1;
int g_ChemDbExactSearch = 0;
signed char g_ChemDbAutoFormulaMass = 1;
int g_PhraseSection = 0;
int g_ChemDbProperty1 = 0;
int g_ChemDbProperty2 = 0;

int g_ElementPropertiesPage = 0;
int g_PeriodicProperty = 0;
int g_PropertyGraphProperty = 0;
int g_MainGroupsOnly = 0;
int g_SpareSetting44 = 0;

signed char g_ThermoQuantityIndex = 0;
int g_SatpAddOption = 0;
int g_SatpReplaceOption = 0;

int g_SpectroMsLookup = 0;
int g_SpectroShowIsotopeFormula = 0;
int g_SpectroHitPercent = 0;
int g_SpectroMinIrRanges = 0;
int g_SpectroMinHShifts = 0;
int g_SpectroMinCShifts = 0;
int g_SpectroMsTolerance = 0;
// Never destroyed (a static object's destructor may save the settings at
// the program's exit), as is every other text of the settings below.
std::string& g_SpectroFormula = *new std::string;

int g_TernaryScalePercentSign = 0;
int g_TernaryFillColorMode = 0;
int g_TernaryScaleTextSize = 0;
int g_TernaryTitleSize = 0;
int g_TernaryCornerNameSize = 0;
int g_TernaryAxisTextSize = 0;
int g_TernaryCrossPlotAB = 0;
int g_TernaryCrossPlotAC = 0;
int g_TernaryCrossPlotBC = 0;
int g_TernaryCoarseGrid = 0;
int g_TernaryExtendedScale = 0;
int g_TernaryAngledScale = 0;
int g_TernaryReservedOption = 0;
int g_TernaryShowSplinePoints = 0;
int g_TernaryShowSplines = 0;
int g_TernaryShowFillColors = 0;
int g_TernaryDottedGrid = 0;
int g_TernaryGridScaleMode = 0;
int g_TernaryCurrentSet = 0;
int g_TernaryPercentScale = 0;
int g_TernarySymbolSize = 0;
int g_TernaryLabelSize = 0;
int g_TernarySpareOption = 0;
int g_TernaryScaleNumbers = 0;
int g_TernaryLegendSize = 0;
int g_TernaryThinLineAll = 0;
int g_TernaryConnectAll = 0;
int g_TernaryLegendFrame = 0;
int g_TernaryViewCoordinates = 0;
int g_TernaryFrameWidth = 0;
int g_TernaryArrowWidth = 0;

int g_BinaryStopFillAtLines = 0;
int g_BinaryFillColourMode = 0;
int g_BinaryShowFills = 0;
int g_BinaryDottedGrid = 0;
int g_BinaryDefaultInterpolationWidth = 0;
int g_BinaryFrameStyle = 0;
int g_BinaryGridStyle = 0;
int g_BinaryCurrentSet = 0;
int g_BinaryScaleStyle = 0;
int g_BinaryLegendSize = 0;
int g_BinaryLabelSize = 0;
int g_BinaryShowCurves = 0;
int g_BinarySpareOption = 0;
int g_BinaryLegendFrame = 0;
int g_BinaryDefaultInterpolation = 0;
int g_BinaryShowCurvePoints = 0;
int g_BinaryThinLineAll = 0;
int g_BinarySymbolSize = 0;
int g_BinaryMargin = 0;
int g_PrintQuality = 0;
int g_BinaryScaleTextSize = 0;
int g_BinaryTitleSize = 0;
int g_BinaryAxisTextSize = 0;
int g_BinaryLogMode = 0;
int g_BinaryFrameWidth = 0;
int g_BinaryViewCoordinates = 0;
int g_BinaryConnectAll = 0;

int g_CompoundSearchCaseSensitive = 0;
int g_CompoundSearchNumeric = 0;
int g_CompoundSearchTolerance = 0;
int g_CompoundSearchCompressed = 0;

int g_GridLineSolid = 0;
int g_FitModelCode = 0;
int g_ShowPoints = 0;
int g_ShowGrid = 0;
int g_ShowFrame = 0;
int g_PrintPointsX = 0;
int g_DerivativeMode = 0;
int g_UseRadians = 0;
int g_PlotShowMode = 0;
int g_IntegralOff = 0;
int g_LoggerOn = 0;
int g_MarginIndex = 0;

int g_LoggerSpareOption = 0;
int g_LoggerAdvanced = 0;
int g_LoggerParameter = 0;
int g_LoggerBaudRate = 0;
int g_LoggerMaxPoints = 0;
int g_LoggerReplaceOld = 0;
int g_LoggerIntervalMs = 0;
int g_LoggerCondition = 0;
int g_AlertIntervalSeconds = 0;
int g_AlertRepeatCount = 0;
int g_AlertAutoClear = 0;

int g_CalcAngleMode = 0;
int g_CalcXRangeMode = 0;
int g_CalcPointCount = 0;

int g_MolViewRotateAsPoints = 0;
int g_MolViewShowFileInfo = 0;
int g_NmrOperation = 0;

int g_TurnEquationFlags = 0;
int g_RedoxBalanceOptions = 0;

int g_GasSiUnits = 0;

namespace {

enum class Kind {
  Spare,   // no setting: the line's text is kept and written back ("0" at first)
  Marker,  // line 1
  Key,     // the key text of the following value line
  Int,
  Byte,
  Decimal,
  Text,
  IntReadAsZero,  // written with its value, reading always stores 0
};

struct LineSpec {
  Kind kind = Kind::Spare;
  const char* key = nullptr;
  int* i = nullptr;
  signed char* b = nullptr;
  float* d = nullptr;
  std::string* t = nullptr;
  int (*inRange)(int) = nullptr;  // an Int held within its range when read
};

// The text of every line that holds no setting, so that a line this program
// does not interpret survives a save unchanged; and of a decimal line as
// read, so that one that still holds its value keeps its form ("1.100000").
std::array<std::string, kSettingsLineCount + 1>& g_SpareLines =
    *new std::array<std::string, kSettingsLineCount + 1>;

// Each line as SettingsLines gave it when the file last set it (or when the
// file was last read without setting it): an option whose line now differs
// was changed by this process since. Empty until the file was first read.
std::array<std::optional<std::string>, kSettingsLineCount + 1>& g_AsRead =
    *new std::array<std::optional<std::string>, kSettingsLineCount + 1>;

std::array<LineSpec, kSettingsLineCount + 1> BuildLayout() {
  std::array<LineSpec, kSettingsLineCount + 1> s{};
  auto key = [&](int line, const char* text) {
    s[line].kind = Kind::Key;
    s[line].key = text;
  };
  auto i = [&](int line, int* v, int (*inRange)(int) = nullptr) {
    s[line].kind = Kind::Int;
    s[line].i = v;
    s[line].inRange = inRange;
  };
  auto b = [&](int line, signed char* v) {
    s[line].kind = Kind::Byte;
    s[line].b = v;
  };
  s[1].kind = Kind::Marker;
  key(2, "iLANGVALDRO=");
  i(3, &g_LanguageCode);
  key(4, "cMMMODVALDRO=");
  b(5, &g_ChemDbFormulaOptions);
  key(6, "cMMSTRVALDRO=");
  b(7, &g_ChemDbCopyBack);
  key(8, "cSKMULTIVALDRO=");
  b(9, &g_ChemDbQueryMode);
  key(10, "iSKDEFVALDRO=");
  i(11, &g_ChemDbDefaultSearchLine);
  key(12, "iBALMINVALDRO=");
  i(13, &g_BalMin, TrialBoundInRange);
  key(14, "iBALMIDVALDRO=");
  i(15, &g_BalMid, TrialBoundInRange);
  key(16, "iBALMAXVALDRO=");
  i(17, &g_BalMax, TrialBoundInRange);
  key(18, "dSKDEVVALDRO=");
  s[19].kind = Kind::Decimal;
  s[19].d = &g_ChemDbTolerance;

  i(30, &g_StartupFeature);
  i(32, &g_ChemDbFormulaSearchMode);
  i(33, &g_ChemDbNoWarnings);
  b(34, &g_ChemDbInsertAfter);
  i(35, &g_ChemDbExactSearch);
  b(36, &g_ChemDbAutoFormulaMass);
  i(37, &g_PhraseSection);
  i(38, &g_ChemDbProperty1);
  i(39, &g_ChemDbProperty2);
  i(40, &g_ElementPropertiesPage);
  i(41, &g_PeriodicProperty);
  i(42, &g_PropertyGraphProperty);
  i(43, &g_MainGroupsOnly);
  i(44, &g_SpareSetting44);
  b(46, &g_ThermoQuantityIndex);
  i(47, &g_SatpAddOption);
  s[48].kind = Kind::IntReadAsZero;
  s[48].i = &g_SatpReplaceOption;

  int* spectro[] = {&g_SpectroMsLookup,    &g_SpectroShowIsotopeFormula, &g_SpectroHitPercent,
                    &g_SpectroMinIrRanges, &g_SpectroMinHShifts,         &g_SpectroMinCShifts,
                    &g_SpectroMsTolerance};
  for (int k = 0; k < 7; ++k) i(55 + k, spectro[k]);
  s[62].kind = Kind::Text;
  s[62].t = &g_SpectroFormula;

  int* ternary[] = {&g_TernaryScalePercentSign, &g_TernaryFillColorMode,    &g_TernaryScaleTextSize,
                    &g_TernaryTitleSize,        &g_TernaryCornerNameSize,   &g_TernaryAxisTextSize,
                    &g_TernaryCrossPlotAB,      &g_TernaryCrossPlotAC,      &g_TernaryCrossPlotBC,
                    &g_TernaryCoarseGrid,       &g_TernaryExtendedScale,    &g_TernaryAngledScale,
                    &g_TernaryReservedOption,   &g_TernaryShowSplinePoints, &g_TernaryShowSplines,
                    &g_TernaryShowFillColors,   &g_TernaryDottedGrid,       &g_TernaryGridScaleMode,
                    &g_TernaryCurrentSet,       &g_TernaryPercentScale,     &g_TernarySymbolSize,
                    &g_TernaryLabelSize,        &g_TernarySpareOption,      &g_TernaryScaleNumbers,
                    &g_TernaryLegendSize,       &g_TernaryThinLineAll,      &g_TernaryConnectAll,
                    &g_TernaryLegendFrame,      &g_TernaryViewCoordinates,  &g_TernaryFrameWidth,
                    &g_TernaryArrowWidth};
  static_assert(sizeof(ternary) / sizeof(ternary[0]) == 31, "lines 68 to 98");
  for (int k = 0; k < 31; ++k) i(68 + k, ternary[k]);

  i(99, &g_BinaryStopFillAtLines);
  i(100, &g_BinaryFillColourMode);
  i(101, &g_BinaryShowFills);
  i(102, &g_BinaryDottedGrid);
  i(103, &g_BinaryDefaultInterpolationWidth);
  i(104, &g_BinaryFrameStyle);
  i(105, &g_BinaryGridStyle);
  i(106, &g_BinaryCurrentSet);
  i(107, &g_BinaryScaleStyle);
  i(108, &g_BinaryLegendSize);
  i(109, &g_BinaryLabelSize);
  i(110, &g_BinaryShowCurves);
  i(111, &g_BinarySpareOption);
  i(112, &g_BinaryLegendFrame);
  i(113, &g_BinaryDefaultInterpolation);
  i(114, &g_BinaryShowCurvePoints);
  i(115, &g_BinaryThinLineAll);
  i(117, &g_BinarySymbolSize);
  i(118, &g_BinaryMargin);
  i(119, &g_PrintQuality);
  i(121, &g_BinaryScaleTextSize);
  i(122, &g_BinaryTitleSize);
  i(123, &g_BinaryAxisTextSize);
  i(124, &g_BinaryLogMode);
  i(125, &g_BinaryFrameWidth);
  i(128, &g_BinaryViewCoordinates);

  i(130, &g_CompoundSearchCaseSensitive);
  i(131, &g_CompoundSearchNumeric);
  i(132, &g_CompoundSearchTolerance);
  i(133, &g_CompoundSearchCompressed);

  i(149, &g_GridLineSolid);
  i(150, &g_FitModelCode);
  i(151, &g_ShowPoints);
  i(153, &g_ShowGrid);
  i(154, &g_ShowFrame);
  i(155, &g_PrintPointsX);
  i(156, &g_DerivativeMode);
  i(157, &g_UseRadians);
  i(158, &g_PlotShowMode);
  i(159, &g_IntegralOff);
  i(160, &g_LoggerOn);
  i(161, &g_MarginIndex);

  int* logger[] = {&g_LoggerSpareOption,    &g_LoggerAdvanced,   &g_LoggerParameter,  &g_LoggerBaudRate,
                   &g_LoggerMaxPoints,      &g_LoggerReplaceOld, &g_LoggerIntervalMs, &g_LoggerCondition,
                   &g_AlertIntervalSeconds, &g_AlertRepeatCount, &g_AlertAutoClear};
  for (int k = 0; k < 11; ++k) i(170 + k, logger[k]);

  i(190, &g_CalcAngleMode);
  i(191, &g_CalcXRangeMode);
  i(192, &g_CalcPointCount);
  i(210, &g_MolViewRotateAsPoints);
  i(211, &g_MolViewShowFileInfo);
  i(220, &g_NmrOperation);
  i(230, &g_TurnEquationFlags);
  i(231, &g_RedoxBalanceOptions);
  i(238, &g_GasSiUnits);
  return s;
}

const std::array<LineSpec, kSettingsLineCount + 1>& Layout() {
  static const std::array<LineSpec, kSettingsLineCount + 1> layout = BuildLayout();
  return layout;
}

std::string& SpareLine(int line) {
  std::string& text = g_SpareLines[line];
  if (text.empty()) text = "0";
  return text;
}

std::string FormatInt(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  return buf;
}

}  // namespace

int AlertIntervalInRange(int seconds) {
  if (seconds < 1) return 1;
  if (seconds > 10) return 10;
  return seconds;
}

int TrialBoundInRange(int bound) {
  if (bound < -kTrialBoundLimit) return -kTrialBoundLimit;
  if (bound > kTrialBoundLimit) return kTrialBoundLimit;
  return bound;
}

int AlertRepeatInRange(int count) {
  if (count < 0) return 0;
  if (count > 30) return 30;
  return count;
}

namespace {

float DecimalLineValue(const std::string& text) {
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// Sets the options from the file's lines, except the lines in keep, and
// remembers what each line the file set gave.
void ApplyLines(const std::vector<std::string>& lines, const std::array<bool, kSettingsLineCount + 1>* keep) {
  const auto& layout = Layout();
  const int count = static_cast<int>(lines.size()) < kSettingsLineCount ? static_cast<int>(lines.size())
                                                                        : kSettingsLineCount;
  std::array<bool, kSettingsLineCount + 1> set{};
  for (int line = 1; line <= count; ++line) {
    if (keep && (*keep)[line]) continue;
    const std::string& text = lines[line - 1];
    if (text.empty()) continue;  // an empty line leaves its option as it was
    set[line] = true;
    const LineSpec& entry = layout[line];
    switch (entry.kind) {
      case Kind::Marker:
      case Kind::Key: break;
      case Kind::Spare: g_SpareLines[line] = text; break;
      case Kind::Int:
        *entry.i = ParseLeadingInt(text);
        if (entry.inRange) *entry.i = entry.inRange(*entry.i);
        break;
      case Kind::Byte: *entry.b = static_cast<signed char>(ParseLeadingInt(text) & 0xFF); break;
      case Kind::Decimal:
        *entry.d = DecimalLineValue(text);
        g_SpareLines[line] = text;
        break;
      case Kind::Text: *entry.t = text; break;
      case Kind::IntReadAsZero: *entry.i = 0; break;
    }
  }
  // A line the file did not set keeps what was remembered for it, so that a
  // change this process made to its option still counts as one.
  const std::vector<std::string> now = SettingsLines();
  for (int line = 1; line <= kSettingsLineCount; ++line) {
    if (keep && (*keep)[line]) continue;
    if (set[line] || !g_AsRead[line]) g_AsRead[line] = now[line - 1];
  }
}

}  // namespace

ReadStatus LoadSettings(FileFailure* why) {
  std::vector<std::string> lines;
  ReadStatus status = ReadStatus::Read;
  if (!ReadLines(DataPath(kSettingsFileName), lines, &status, why) && status == ReadStatus::Failed)
    return status;
  ApplyLines(lines, nullptr);
  return status;
}

std::vector<std::string> SettingsLines() {
  const auto& layout = Layout();
  std::vector<std::string> out;
  out.reserve(kSettingsLineCount);
  for (int line = 1; line <= kSettingsLineCount; ++line) {
    const LineSpec& entry = layout[line];
    switch (entry.kind) {
      case Kind::Marker: out.push_back("XXXXXXXXXX"); break;
      case Kind::Key: out.push_back(entry.key); break;
      case Kind::Spare: out.push_back(SpareLine(line)); break;
      case Kind::Int:
      case Kind::IntReadAsZero: out.push_back(FormatInt(*entry.i)); break;
      case Kind::Byte: out.push_back(FormatInt(*entry.b)); break;
      case Kind::Decimal: {
        // The line as read while it holds the value; else as its field
        // writes it, so that a value "%f" would write as 0.000000 comes
        // back; one beyond the field's reach as "%G".
        const std::string& read = g_SpareLines[line];
        // By strtod, not the field's scanner: the file is loaded so, and must load the value again.
        if (!read.empty() && DecimalLineValue(read) == *entry.d) {
          out.push_back(read);
          break;
        }
        const std::string text = SingleFieldNumberText(*entry.d);
        out.push_back(text.empty() ? FormatNumber("%G", *entry.d) : text);
        break;
      }
      case Kind::Text: out.push_back(*entry.t); break;
    }
  }
  return out;
}

bool SettingChangedSinceRead(const int& option) {
  const auto& layout = Layout();
  for (int line = 1; line <= kSettingsLineCount; ++line)
    if (layout[line].i == &option) return !g_AsRead[line] || *g_AsRead[line] != FormatInt(option);
  return false;
}

bool SaveSettings(std::string* error, FileFailure* why) {
  if (why) *why = FileFailure::None;
  const std::string path = DataPath(kSettingsFileName);
  if (path.empty()) {
    if (error) *error = "bad settings file name";
    if (why) *why = FileFailure::BadName;
    return false;
  }
  // A file that exists but cannot be read whole is not rewritten.
  std::string bytes;
  ReadStatus status;
  if (!ReadFileBytes(path, bytes, &status, why) && status == ReadStatus::Failed) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  // Another instance may have saved since this one read the file: an option
  // this process changed since then is written as it is here, every other
  // one takes what the file holds now.
  const std::vector<std::string> now = SettingsLines();
  std::array<bool, kSettingsLineCount + 1> ours{};
  for (int line = 1; line <= kSettingsLineCount; ++line)
    ours[line] = !g_AsRead[line] || *g_AsRead[line] != now[line - 1];
  std::vector<std::string> held;
  if (!SplitFileLines(bytes, held, why)) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  ApplyLines(held, &ours);
  const std::vector<std::string> lines = SettingsLines();
  if (!WriteLinesAtomically(path, lines, error, why, bytes)) return false;
  for (int line = 1; line <= kSettingsLineCount; ++line) g_AsRead[line] = lines[line - 1];
  return true;
}
