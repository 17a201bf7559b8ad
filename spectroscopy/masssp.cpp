/*
 * Runs the spectroscopy window. It loads the saved experiments into the list, fills the fields
 * from shared globals, and writes the peak-assignment report whenever an option changes or an
 * experiment is loaded. The focus-loss and click handlers write option globals (formula, MS
 * window, lookup mode, isotope display, hit percent, least counts), and the assignment reads them.
 * The reference kind global is set before an IR or NMR editor opens, so that editor's constructor
 * picks its file. A calculation first reads the four count fields, then every peak list, and
 * replaces the report only when all of them read.
 */
#include "spectroscopy/masssp.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/elements.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "platform/app.h"
#include "shell/looks.h"
#include "spectroscopy/peakassign.h"

int g_SpectroReferenceKind = 0;

namespace {

const ControlId kEditIds[12] = {IDC_MSP_MS,        IDC_MSP_FORMULA, IDC_MSP_WINDOW,   IDC_MSP_IR,
                                IDC_MSP_H1,        IDC_MSP_C13,     IDC_MSP_LEAST_IR, IDC_MSP_LEAST_H1,
                                IDC_MSP_LEAST_C13, IDC_MSP_NAME,    kNoControl,       kNoControl};
// The order here is the index order of m_Buttons; StyleControls styles all 27 alike.
const ControlId kButtonIds[27] = {
    IDC_MSP_ITERATE,    IDC_MSP_SHOW_ISO,    IDC_MSP_HIT100,    IDC_MSP_HIT75,      IDC_MSP_HIT50,
    IDC_MSP_HIT25,      IDC_MSP_HIT_ANY,     IDC_MSP_CALCULATE, IDC_MSP_REMOVE,     IDC_MSP_MS_DATA,
    IDC_MSP_IR_DATA,    IDC_MSP_H1_DATA,     IDC_MSP_C13_DATA,  IDC_MSP_BEFORE,     IDC_MSP_AFTER,
    IDC_MSP_REPLACE,    IDC_MSP_DELETE,      IDC_MSP_MS_GROUP,  IDC_MSP_IR_GROUP,   IDC_MSP_H1_GROUP,
    IDC_MSP_C13_GROUP,  IDC_MSP_LEAST_GROUP, IDC_MSP_HIT_GROUP, IDC_MSP_NAME_GROUP, IDC_MSP_SAVE_GROUP,
    IDC_MSP_EDIT_GROUP, IDC_MSP_DATA_GROUP};
const ControlId kLabelIds[4] = {IDC_MSP_PLUSMINUS, IDC_MSP_M, IDC_MSP_E, IDC_MSP_MINUS};

// Keeps at most n characters: Cut("C6H12O6", 4) gives "C6H1", and shorter text comes back
// unchanged.
std::string Cut(std::string text, size_t n) {
  if (text.size() > n) text.resize(n);
  return text;
}

}  // namespace

RecordEditorConfig SpectrumExperimentEditorConfig() {
  using F = RecordFieldSpec;
  RecordEditorConfig c =
      MakeRecordEditorConfig("dats\\datfiles\\atomdata\\spectral.dat", RecordNoun::Equation);
  c.keyField = 1;
  c.keyControl = IDC_MSP_NAME;
  c.keyReadLength = 251;
  c.fields = {F(IDC_MSP_NAME, 251),
              F(IDC_MSP_FORMULA, 251),
              F(IDC_MSP_WINDOW, 251),
              F(),
              F(IDC_MSP_MS, 251),
              F(IDC_MSP_IR, 251),
              F(),
              F(IDC_MSP_H1, 251),
              F(IDC_MSP_C13, 251)};
  // resize appends default specs, the same empty kind as F(), so the layout covers all 19 record
  // lines.
  c.fields.resize(19);  // lines 10 to 19 empty
  // Experiment names are names a user chose.
  c.keyComparison = KeyComparison::IgnoreCase;
  c.lastDelete = LastDeleteResult::EndMarkerOnly;
  return c;
}

// ---- The generated base --------------------------------------------------------------------

Cwm_MASSSPBaseDlg::Cwm_MASSSPBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_MASSSPBaseDlg::BindControls() {
  m_Report.SubclassDlgItem(IDC_MSP_REPORT, this);
  m_List.SubclassDlgItem(IDC_MSP_LIST, this);
  for (int k = 0; k < 12; ++k)
    if (kEditIds[k] != kNoControl) m_Edits[k].SubclassDlgItem(kEditIds[k], this);
  for (int k = 0; k < 27; ++k) m_Buttons[k].SubclassDlgItem(kButtonIds[k], this);
  for (int k = 0; k < 4; ++k) m_Labels[k].SubclassDlgItem(kLabelIds[k], this);
}

void Cwm_MASSSPBaseDlg::StyleControls() {
  StyleWhite(m_Report, OPAQUE);
  FixedsysTable(m_Report);
  StyleWhite(m_List, OPAQUE);
  ArialBold(m_List);
  for (int k = 0; k < 12; ++k) {
    if (kEditIds[k] == kNoControl) continue;
    StyleWhite(m_Edits[k], OPAQUE);
    ArialBold(m_Edits[k]);
  }
  for (CUserButton& b : m_Buttons) {
    StyleStandard(b);
    ArialBold(b);
  }
  for (CUserStatic& s : m_Labels) {
    StyleStandard(s);
    ArialBold(s);
  }
  // These two follow the loop, since the loop's ArialBold would otherwise reset them to the common
  // size.
  ArialBold(m_Labels[2], -9);  // the lowered "e" of m_e
  ArialBold(m_Labels[3], -9);  // the raised "-"
}

// ---- The window ----------------------------------------------------------------------------

Cwm_MASSSPDlg::Cwm_MASSSPDlg(const char* templateName, VWindow* parent)
    : Cwm_MASSSPBaseDlg(templateName, parent), editor_(SpectrumExperimentEditorConfig(), view_) {
  MapCommand(IDC_MSP_CALCULATE, &Cwm_MASSSPDlg::RunPeakAssignment);
  MapNotification(IDC_MSP_LIST, NOTIFY_DBLCLK, &Cwm_MASSSPDlg::LoadSpectrumExperiment);
  MapHandler(IDC_MSP_BEFORE, NOTIFY_CLICKED,
             [this] { CheckSpectrumExperimentRecord(RecordOperation::Before); });
  MapHandler(IDC_MSP_AFTER, NOTIFY_CLICKED,
             [this] { CheckSpectrumExperimentRecord(RecordOperation::After); });
  MapHandler(IDC_MSP_REPLACE, NOTIFY_CLICKED,
             [this] { CheckSpectrumExperimentRecord(RecordOperation::Replace); });
  // Delete calls the editor's Delete directly, with no value check, while the three add operations
  // go through Add.
  MapCommand(IDC_MSP_DELETE, &Cwm_MASSSPDlg::WriteSpectrumExperiments);
  MapCommand(IDC_MSP_ITERATE, &Cwm_MASSSPDlg::ToggleIterate);
  MapCommand(IDC_MSP_SHOW_ISO, &Cwm_MASSSPDlg::ToggleIsotopeFormula);
  MapHandler(IDC_MSP_HIT100, NOTIFY_CLICKED, [this] { SetHitPercent(100); });
  MapHandler(IDC_MSP_HIT75, NOTIFY_CLICKED, [this] { SetHitPercent(75); });
  MapHandler(IDC_MSP_HIT50, NOTIFY_CLICKED, [this] { SetHitPercent(50); });
  MapHandler(IDC_MSP_HIT25, NOTIFY_CLICKED, [this] { SetHitPercent(25); });
  MapHandler(IDC_MSP_HIT_ANY, NOTIFY_CLICKED, [this] { SetHitPercent(1); });
  MapCommand(IDC_MSP_REMOVE, &Cwm_MASSSPDlg::RemoveSpectralData);
  // The least counts and the window are stored when their field loses focus, not when Calculate is
  // pressed.
  MapHandler(IDC_MSP_LEAST_IR, NOTIFY_KILLFOCUS,
             [this] { StoreLeastCount(IDC_MSP_LEAST_IR, g_SpectroMinIrRanges); });
  MapHandler(IDC_MSP_LEAST_H1, NOTIFY_KILLFOCUS,
             [this] { StoreLeastCount(IDC_MSP_LEAST_H1, g_SpectroMinHShifts); });
  MapHandler(IDC_MSP_LEAST_C13, NOTIFY_KILLFOCUS,
             [this] { StoreLeastCount(IDC_MSP_LEAST_C13, g_SpectroMinCShifts); });
  MapNotification(IDC_MSP_WINDOW, NOTIFY_KILLFOCUS, &Cwm_MASSSPDlg::StoreWindow);
  MapNotification(IDC_MSP_FORMULA, NOTIFY_KILLFOCUS, &Cwm_MASSSPDlg::StoreFormula);
  // The reference kind is set by the click itself, before the editor opens.
  MapHandler(IDC_MSP_MS_DATA, NOTIFY_CLICKED, [this] { RunModalDialog("MASSMSDAT", this); });
  MapHandler(IDC_MSP_IR_DATA, NOTIFY_CLICKED, [this] { OpenReferenceEditor(1, "MASSIRDAT"); });
  // H1 and C13 open the same template; only the kind set first tells the NMR dialog which file to
  // edit.
  MapHandler(IDC_MSP_H1_DATA, NOTIFY_CLICKED, [this] { OpenReferenceEditor(3, "MASSNMR"); });
  MapHandler(IDC_MSP_C13_DATA, NOTIFY_CLICKED, [this] { OpenReferenceEditor(4, "MASSNMR"); });
}

Cwm_MASSSPDlg::~Cwm_MASSSPDlg() = default;

int Cwm_MASSSPDlg::UserInit() {
  InitSpectroscopyWindow();
  return 1;
}

void Cwm_MASSSPDlg::InitSpectroscopyWindow() {
  // The list loads first; control texts are replaced only when the language is English.
  editor_.Load();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - SPECTROSCOPY");
    const struct {
      ControlId id;
      const char* text;
    } english[] = {
        {IDC_MSP_MS_GROUP, "MS (fragment mass)"},
        {IDC_MSP_ITERATE, "Iterate ->"},
        {IDC_MSP_SHOW_ISO, "Show iso.formula"},
        {IDC_MSP_LEAST_GROUP, "LPHV"},
        {IDC_MSP_HIT_GROUP, "Hit%"},
        {IDC_MSP_CALCULATE, "Calculate"},
        {IDC_MSP_REMOVE, "Remove spect.data"},
        {IDC_MSP_NAME_GROUP, "Name (experiment)"},
        {IDC_MSP_BEFORE, "Before"},
        {IDC_MSP_AFTER, "After"},
        {IDC_MSP_REPLACE, "Replace"},
        {IDC_MSP_DELETE, "Delete"},
        {IDC_MSP_SAVE_GROUP, "Add experiment"},
        {IDC_MSP_EDIT_GROUP, "Edit list box"},
    };
    for (const auto& e : english) SetDlgItemText(e.id, e.text);
  }
  SetDlgItemText(IDC_MSP_FORMULA, g_SpectroFormula);
  SetDlgItemText(IDC_MSP_WINDOW, std::to_string(g_SpectroMsTolerance));
  // The box is checked when the lookup mode is 0. ToggleIterate maps 0 to 1 and any other value to
  // 0, so a stored 2 becomes 0 at the first click.
  CheckDlgButton(IDC_MSP_ITERATE, g_SpectroMsLookup == 0 ? 1 : 0);
  CheckDlgButton(IDC_MSP_SHOW_ISO, g_SpectroShowIsotopeFormula == 1 ? 1 : 0);
  // Any percent other than 100, 75, 50 or 25, including the 1 that the any-hit button stores,
  // checks the any-hit radio; the loop leaves exactly one radio checked.
  ControlId radio = IDC_MSP_HIT_ANY;
  switch (g_SpectroHitPercent) {
    case 100: radio = IDC_MSP_HIT100; break;
    case 75: radio = IDC_MSP_HIT75; break;
    case 50: radio = IDC_MSP_HIT50; break;
    case 25: radio = IDC_MSP_HIT25; break;
    default: break;
  }
  for (ControlId id : {IDC_MSP_HIT100, IDC_MSP_HIT75, IDC_MSP_HIT50, IDC_MSP_HIT25, IDC_MSP_HIT_ANY})
    CheckDlgButton(id, id == radio ? 1 : 0);
  SetDlgItemText(IDC_MSP_LEAST_IR, std::to_string(g_SpectroMinIrRanges));
  SetDlgItemText(IDC_MSP_LEAST_H1, std::to_string(g_SpectroMinHShifts));
  SetDlgItemText(IDC_MSP_LEAST_C13, std::to_string(g_SpectroMinCShifts));
}

void Cwm_MASSSPDlg::RunPeakAssignment() {
  // A count that is no whole number is refused before the report changes;
  // the mass window is the one read, and not the number its text starts
  // with ("1 000" is 1000).
  int window = 0;
  // This return comes before the wait cursor is set, so no cursor has to be restored.
  if (!ReadCountFields(window)) return;
  SetCursorShape(VCursor::Wait);
  const std::string formula = Cut(GetDlgItemText(IDC_MSP_FORMULA), 78);
  SpectrumPeakLists lists{Cut(GetDlgItemText(IDC_MSP_MS), 251), Cut(GetDlgItemText(IDC_MSP_IR), 251),
                          Cut(GetDlgItemText(IDC_MSP_H1), 251), Cut(GetDlgItemText(IDC_MSP_C13), 251)};
  // A peak that is no number ("1715,5") is named with its field, as the
  // field's frame labels it, with why, and nothing is assigned, rather than
  // some other peak or none at all: the report stays as it was.
  const struct {
    const std::string* list;
    ControlId id;
    ControlId group;
  } fields[] = {{&lists.ms, IDC_MSP_MS, IDC_MSP_MS_GROUP},
                {&lists.ir, IDC_MSP_IR, IDC_MSP_IR_GROUP},
                {&lists.h1, IDC_MSP_H1, IDC_MSP_H1_GROUP},
                {&lists.c13, IDC_MSP_C13, IDC_MSP_C13_GROUP}};
  for (const auto& field : fields) {
    std::string bad;
    std::size_t badAt = 0;
    // Only the bad token and its position are used here; the parsed peaks are discarded, and
    // SpectroAssignPeaks gets the raw text.
    ParsePeakList(*field.list, PeakListKind::AnySign, &bad, &badAt);
    if (!bad.empty()) {
      SetCursorShape(VCursor::Arrow);
      // The field is named by its frame's current caption plus the place, so the name follows the
      // window's language.
      RefuseTableNumber(this, field.id,
                        GetDlgItemText(field.group) + ", " + TablePlaceAt(*field.list, badAt, IsEnglish()),
                        bad, "VALDRO", NUMBER_SCAN_SINGLE);
      return;
    }
  }
  // The report is cleared only after every field has been read, so a refusal leaves the old report
  // in place.
  SetDlgItemText(IDC_MSP_REPORT, "");
  std::string report;
  // The least counts come from the globals stored on focus loss, not from the values
  // ReadCountFields has just checked.
  SpectroAssignPeaks(std::to_string(window), formula, report, lists,
                     {g_SpectroMinIrRanges, g_SpectroMinHShifts, g_SpectroMinCShifts});
  SetDlgItemText(IDC_MSP_REPORT, report);
  SetCursorShape(VCursor::Arrow);
}

void Cwm_MASSSPDlg::LoadSpectrumExperiment() {
  std::vector<std::string> fields;
  if (editor_.FetchSelected(fields) >= 0) {
    fields.resize(9);
    SetDlgItemText(IDC_MSP_NAME, fields[0]);
    SetDlgItemText(IDC_MSP_FORMULA, fields[1]);
    SetDlgItemText(IDC_MSP_WINDOW, fields[2]);
    SetDlgItemText(IDC_MSP_MS, fields[4]);
    SetDlgItemText(IDC_MSP_IR, fields[5]);
    SetDlgItemText(IDC_MSP_H1, fields[7]);
    SetDlgItemText(IDC_MSP_C13, fields[8]);
    // The globals change too, so the next calculation and the next opening of the window use this
    // experiment's formula and window.
    g_SpectroFormula = Cut(fields[1], 70);
    g_SpectroMsTolerance = ParseLeadingInt(fields[2]);
  }
  // The assignment runs even when nothing is selected, on whatever the fields hold.
  RunPeakAssignment();
}

void Cwm_MASSSPDlg::CheckSpectrumExperimentRecord(RecordOperation op) { editor_.Add(op); }

void Cwm_MASSSPDlg::WriteSpectrumExperiments() { editor_.Delete(); }

void Cwm_MASSSPDlg::ToggleIterate() {
  g_SpectroMsLookup = g_SpectroMsLookup == 0 ? 1 : 0;
  RunPeakAssignment();
}

void Cwm_MASSSPDlg::ToggleIsotopeFormula() {
  g_SpectroShowIsotopeFormula = g_SpectroShowIsotopeFormula == 0 ? 1 : 0;
  RunPeakAssignment();
}

// The any-hit button stores 1 here.
void Cwm_MASSSPDlg::SetHitPercent(int percent) {
  g_SpectroHitPercent = percent;
  RunPeakAssignment();
}

void Cwm_MASSSPDlg::RemoveSpectralData() {
  // The report stays as it is until the next calculation.
  for (ControlId id : {IDC_MSP_MS, IDC_MSP_IR, IDC_MSP_H1, IDC_MSP_C13}) SetDlgItemText(id, "");
}

namespace {

// A count field's text read whole ("2.7" and "12,5" are no count); blank
// gives 0. False for a text that is no whole number.
bool ReadCountText(const std::string& text, int& value) {
  value = 0;
  // A field with no visible character reads as 0 and counts as valid.
  if (!HasVisibleChar(text)) return true;
  long number = 0;
  // The range check keeps the narrowing to int exact where long is wider than int.
  if (!ReadWholeNumber(text, number) || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

// Leaving a count field takes what it reads and shows it as held; a text
// that is no whole number stays as typed, and the next calculation refuses
// it in the number box.
void Cwm_MASSSPDlg::StoreLeastCount(ControlId id, int& value) {
  int n = 0;
  if (!ReadCountText(Cut(GetDlgItemText(id), 35), n)) return;
  // A read of 0 or less is stored as 1: blank, "0" and "-3" all become 1, and the field then shows
  // "1".
  value = n > 0 ? n : 1;
  SetDlgItemText(id, std::to_string(value));
}

void Cwm_MASSSPDlg::StoreWindow() {
  int n = 0;
  if (!ReadCountText(Cut(GetDlgItemText(IDC_MSP_WINDOW), 35), n)) return;
  // A negative window is stored as 0, and a blank field also gives 0.
  g_SpectroMsTolerance = n < 0 ? 0 : n;
  SetDlgItemText(IDC_MSP_WINDOW, std::to_string(g_SpectroMsTolerance));
}

bool Cwm_MASSSPDlg::ReadCountFields(int& window) {
  // Named as the panel labels them: the mass window beside "+/-", the least
  // counts under their frame's heading in the order IR, H1, C13.
  const std::string least = GetDlgItemText(IDC_MSP_LEAST_GROUP);
  const struct {
    ControlId id;
    std::string name;
  } fields[] = {{IDC_MSP_WINDOW, "+/- me-"},
                {IDC_MSP_LEAST_IR, least + " IR"},
                {IDC_MSP_LEAST_H1, least + " H1"},
                {IDC_MSP_LEAST_C13, least + " C13"}};
  for (const auto& field : fields) {
    int value = 0;  // a blank field is 0
    bool blank = false;
    // Any int is accepted here, negatives included; only the focus-loss handlers clamp the stored
    // values.
    if (!ReadWholeNumberField(this, field.id, field.name, value, INT_MIN, INT_MAX, "VALDRO", &blank))
      return false;
    if (field.id == IDC_MSP_WINDOW) window = value;
  }
  return true;
}

// Only the first 69 characters of the formula are kept in the global.
void Cwm_MASSSPDlg::StoreFormula() { g_SpectroFormula = Cut(GetDlgItemText(IDC_MSP_FORMULA), 69); }

void Cwm_MASSSPDlg::OpenReferenceEditor(int kind, const char* templateName) {
  // The kind is set before the modal run, because the NMR dialog's constructor reads it to choose
  // its file.
  g_SpectroReferenceKind = kind;
  RunModalDialog(templateName, this);
}

VALDRO_REGISTER_DIALOG(Cwm_MASSSPDlg, "MASSSP");
