#include "calculators/convert.h"

#include <string>
#include <utility>
#include <vector>

#include "calculators/unitconv.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "shell/looks.h"

VALDRO_REGISTER_DIALOG(Cwm_CONVERTDlg, "CONVERT");

int g_ActiveUnitField = 0;

namespace {

// Characters of the active field that are read.
constexpr size_t kUnitFieldChars = 35;

constexpr int kEditIds[61] = {101, 102, 103, 104, 105, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121,
                              122, 123, 124, 125, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 167,
                              168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 190, 191, 192, 193, 194, 195,
                              196, 197, 198, 199, 200, 201, 208, 209, 210, 211, 212, 213, 214};
constexpr int kLabelIds[54] = {106, 107, 108, 109, 110, 126, 127, 128, 129, 130, 131,   132, 133, 134,
                               135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145,   158, 159, 160,
                               161, 162, 163, 164, 165, 178, 179, 180, 181, 182, 183,   184, 185, 187,
                               189, 202, 203, 204, 205, 206, 215, 216, 217, 218, 10382, 220};
constexpr int kButtonIds[10] = {IDOK, IDCANCEL, IDC_CONVERT_CALCULATE, 100, 146, 166, 186, 188, 207, 219};

struct EnglishText {
  int id;
  const char* text;
};
const EnglishText kEnglish[] = {
    {IDCANCEL, "Close"},
    {159, "hp h"},
    {164, "kWh"},
    {179, "hp"},
    {180, "mtr.hp(ch,PS)"},
    {100, "Temperature"},
    {146, "Pressure - Stress - Force/area"},
    {166, "Energy - Heat - Work"},
    {186, "Power"},
    {188, "Force - Weight"},
    {207, "Length"},
    {219, "Mass"},
};

}  // namespace

// ---- Generated part ------------------------------------------------------------------

void Cwm_CONVERTBaseDlg::BindControls() {
  for (int i = 0; i < 61; ++i) m_Fields[i].SubclassDlgItem(kEditIds[i], this);
  for (int i = 0; i < 54; ++i) m_Labels[i].SubclassDlgItem(kLabelIds[i], this);
  for (int i = 0; i < 10; ++i) m_Buttons[i].SubclassDlgItem(kButtonIds[i], this);
}

void Cwm_CONVERTBaseDlg::StyleControls() {
  for (CUserEdit& f : m_Fields) ArialBold(f);
  for (CUserStatic& l : m_Labels) StyleStandardBold(l);
  for (int i = 0; i < 10; ++i) {
    if (kButtonIds[i] == IDOK || kButtonIds[i] == IDCANCEL || kButtonIds[i] == IDC_CONVERT_CALCULATE)
      ArialBold(m_Buttons[i]);
    else
      StyleStandardBold(m_Buttons[i]);
  }
}

// ---- The tool ------------------------------------------------------------------------

Cwm_CONVERTDlg::Cwm_CONVERTDlg(const char* name, VWindow* parent) : Cwm_CONVERTBaseDlg(name, parent) {
  for (const UnitField& u : kUnitFields) {
    const int id = u.id;
    MapHandler(id, NOTIFY_SETFOCUS, [this, id] { OnUnitFieldFocus(id); });
  }
  MapCommand(IDC_CONVERT_CALCULATE, &Cwm_CONVERTDlg::ConvertUnits);
}

int Cwm_CONVERTDlg::UserInit() {
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - CONVERSIONS");
    for (const EnglishText& t : kEnglish) SetDlgItemText(t.id, t.text);
  }
  // The degree signs and squares beside their units, as the units are laid
  // out in their own font.
  const struct {
    int raised, base;
    const char* word;
    RaisedPlace place;
  } kRaised[] = {{109, 107, "C)", RaisedPlace::Before},    {110, 108, "F)", RaisedPlace::Before},
                 {127, 126, "N/m", RaisedPlace::After},    {129, 128, "pdl/ft", RaisedPlace::After},
                 {131, 130, "lbf/ft", RaisedPlace::After}, {220, 138, "lbf/in.", RaisedPlace::After}};
  for (const auto& r : kRaised) PlaceRaisedText(*this, r.raised, r.base, r.word, r.place);
  // No field takes the focus on opening: the active field stays the one
  // the user last entered, also from an earlier opening.
  return 0;
}

void Cwm_CONVERTDlg::OnUnitFieldFocus(int id) {
  const UnitField* unit = FindUnitField(id);
  if (!unit) return;
  for (int other : UnitGroupFields(unit->group))
    if (other != id) SetDlgItemText(other, "");
  g_ActiveUnitField = id;
}

void Cwm_CONVERTDlg::ConvertUnits() {
  const int active = g_ActiveUnitField;
  if (!FindUnitField(active)) return;
  std::string text = GetDlgItemText(active).substr(0, kUnitFieldChars);
  if (text.empty()) return;
  std::string number;
  char following = '\0';
  int rangeClass = 0, position = 0;
  double value = 0.0;
  std::vector<std::pair<int, std::string>> results;
  const bool norwegian = g_LanguageCode == kLanguageNorwegian;
  const char* caption = norwegian ? "VALDRO Studie" : "VALDRO Studio";
  // A base value beyond single precision is no number either.
  const UnitOutcome outcome = ParseNumber(text, number, NUMBER_SCAN_WHOLE_TEXT, NUMBER_SCAN_DOUBLE, following,
                                          rangeClass, position, value) > 0
                                  ? UnitOutcome::OutOfRange
                                  : ConvertUnitValue(active, value, results);
  if (outcome == UnitOutcome::BelowAbsoluteZero) {
    ShowMessageBox(this, AbsoluteZeroText(!norwegian), caption, MB_OK);
    return;
  }
  if (outcome != UnitOutcome::Converted) {
    ShowMessageBox(this, norwegian ? "TALLFEIL\n\n" : "NUMBER ERROR\n\n", caption, MB_OK);
    return;
  }
  for (const auto& r : results) SetDlgItemText(r.first, r.second);
}
