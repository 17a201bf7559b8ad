/*
 * Runs the modal editor for the acid and base constant records, built on the shared record list
 * editor. AcidBaseEditorConfig gives the record layout, the key and its comparison; the base
 * dialog binds the controls and styles them; the derived dialog maps list, button and focus events
 * to its handlers. A double-click copies the selected record into the edit boxes and derives pK
 * from K. Before, After and Replace hand editor_.Add a check that moves the ion into its own
 * field, validates the dissociation and the numbers, and fills K or pK. K and pK stay tied through
 * ConvertKAndPk, and focusing either one blanks the other, so the next conversion runs from the
 * field just typed in.
 */
#include "equilibria/syrekons.h"

#include <cmath>

#include "core/elements.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "equilibria/dissociation.h"
#include "equilibria/eqforms.h"
#include "equilibria/eqtext.h"
#include "equilibria/soluprod.h"
#include "shell/looks.h"

namespace {

// The eight edit boxes that Erase blanks, the same set BindControls puts in m_Fields.
const ControlId kFieldIds[] = {IDC_AK_NAME_EN, IDC_AK_NAME_NO, IDC_AK_FORMULA, IDC_AK_CONJUGATE,
                               IDC_AK_ION,     IDC_AK_K,       IDC_AK_PK,      IDC_AK_TEMPERATURE};

}  // namespace

RecordEditorConfig AcidBaseEditorConfig() {
  using F = RecordFieldSpec;
  RecordEditorConfig c = MakeRecordEditorConfig("dats\\datfiles\\atomdata\\acconst.dat", RecordNoun::Formula,
                                                RecordCaption::Plain, MissingHighlight::BeforeUsing);
  // The key is field 1, the formula, read to 35 characters, which is the width of the formula
  // field below.
  c.keyField = 1;
  c.keyControl = IDC_AK_FORMULA;
  c.keyReadLength = 35;
  // Positions in this list are the record's 1-based field numbers. Fields 4 and 5 have no control,
  // and LoadAcidBaseDataRecord skips them in its table, so the two lists must change together. pK
  // is never stored; it is derived from K.
  c.fields = {F(IDC_AK_FORMULA, 35, F::BLANK_IN_CONTROL),
              F(IDC_AK_NAME_EN, 251),
              F(IDC_AK_NAME_NO, 251),
              F(),
              F(),
              F(IDC_AK_ION, 35),
              F(IDC_AK_CONJUGATE, 35),
              F(IDC_AK_K, 35, F::REMOVE_BLANKS),
              F(IDC_AK_TEMPERATURE, 35, F::REMOVE_BLANKS)};
  // Formulas: letter case changes the substance.
  c.keyComparison = KeyComparison::Exact;
  return c;
}

// Opens the dialog on the "SYREKONST" template and returns the dialog's result.
int RunAcidBaseDataDialog(VWindow* parent) { return RunModalDialogOf<Cwm_SYREKONSTDlg>("SYREKONST", parent); }

Cwm_SYREKONSTBaseDlg::Cwm_SYREKONSTBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

// StyleControls styles whatever is bound into these vectors, so a control added here is also
// restyled there.
void Cwm_SYREKONSTBaseDlg::BindControls() {
  m_List.SubclassDlgItem(IDC_AK_LIST, this);
  BindControlObjects(m_Fields,
                     {IDC_AK_NAME_EN, IDC_AK_NAME_NO, IDC_AK_FORMULA, IDC_AK_CONJUGATE, IDC_AK_ION, IDC_AK_K,
                      IDC_AK_PK, IDC_AK_TEMPERATURE},
                     this);
  BindControlObjects(m_Labels,
                     {IDC_AK_NAME_EN_LABEL, IDC_AK_NAME_NO_LABEL, IDC_AK_FORMULA_LABEL, IDC_AK_EQUALS_LABEL,
                      IDC_AK_PLUS_ION_LABEL, IDC_AK_TEMPERATURE_LABEL, IDC_AK_DEGREE_LABEL,
                      IDC_AK_CELSIUS_LABEL, IDC_AK_K_LABEL, IDC_AK_PK_LABEL, IDC_AK_PLUS_WATER_LABEL,
                      IDC_AK_WATER_H_LABEL, IDC_AK_WATER_2_LABEL, IDC_AK_WATER_O_LABEL, IDC_AK_ION_LABEL},
                     this);
  BindControlObjects(
      m_Buttons,
      {IDC_AK_CONVERT, IDC_AK_ERASE, IDC_AK_BEFORE, IDC_AK_AFTER, IDC_AK_REPLACE, IDC_AK_DELETE, IDC_CANCEL},
      this);
  BindControlObjects(m_Groups, {IDC_AK_EDIT_LIST_GROUP, IDC_AK_EQUATION_GROUP, IDC_AK_ADD_GROUP}, this);
}

void Cwm_SYREKONSTBaseDlg::StyleControls() {
  ArialBold(m_List);
  for (auto& c : m_Fields) ArialBold(*c);
  for (auto& c : m_Buttons) ArialBold(*c);
  for (auto& c : m_Labels) StyleStandardBold(*c);
  for (auto& c : m_Groups) StyleStandardBold(*c);
}

Cwm_SYREKONSTDlg::Cwm_SYREKONSTDlg(const char* templateName, VWindow* parent)
    : Cwm_SYREKONSTBaseDlg(templateName, parent), editor_(AcidBaseEditorConfig(), view_) {
  MapNotification(IDC_AK_LIST, NOTIFY_DBLCLK, &Cwm_SYREKONSTDlg::LoadAcidBaseDataRecord);
  MapHandler(IDC_AK_BEFORE, NOTIFY_CLICKED, [this] { CheckAcidBaseDataRecord(RecordOperation::Before); });
  MapHandler(IDC_AK_AFTER, NOTIFY_CLICKED, [this] { CheckAcidBaseDataRecord(RecordOperation::After); });
  MapHandler(IDC_AK_REPLACE, NOTIFY_CLICKED, [this] { CheckAcidBaseDataRecord(RecordOperation::Replace); });
  MapHandler(IDC_AK_DELETE, NOTIFY_CLICKED, [this] { editor_.Delete(); });
  MapCommand(IDC_AK_ERASE, &Cwm_SYREKONSTDlg::EraseAcidBaseDataFields);
  MapCommand(IDC_AK_CONVERT, &Cwm_SYREKONSTDlg::ConvertKAndPk);
  // Focusing K blanks pK and focusing pK blanks K. ConvertKAndPk prefers a K that is not blank, so
  // it converts from the field the user is in: pK 4.76 typed alone becomes a K of about 1.74E-5.
  MapHandler(IDC_AK_K, NOTIFY_SETFOCUS, [this] { SetDlgItemText(IDC_AK_PK, ""); });
  MapHandler(IDC_AK_PK, NOTIFY_SETFOCUS, [this] { SetDlgItemText(IDC_AK_K, ""); });
}

int Cwm_SYREKONSTDlg::UserInit() {
  // The list is filled first; the template's own texts stay unless the language is English.
  editor_.Load();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - WEAK ACID/BASE - ACID/BASE DATA");
    const std::pair<ControlId, const char*> texts[] = {{IDC_AK_NAME_EN_LABEL, "Name:"},
                                                       {IDC_AK_NAME_NO_LABEL, "Trivial name etc.:"},
                                                       {IDC_AK_EQUATION_GROUP, "Equation of dissociation"},
                                                       {IDC_AK_FORMULA_LABEL, "Formula"},
                                                       {IDC_AK_CONVERT, "Convert K<->pK"},
                                                       {IDC_AK_ERASE, "Erase text"},
                                                       {IDC_AK_EDIT_LIST_GROUP, "Edit list box"},
                                                       {IDC_AK_ADD_GROUP, "Add formula"},
                                                       {IDC_AK_BEFORE, "Before"},
                                                       {IDC_AK_AFTER, "After"},
                                                       {IDC_AK_REPLACE, "Replace"},
                                                       {IDC_AK_DELETE, "Delete"},
                                                       {IDC_CANCEL, "Close"}};
    for (const auto& [id, text] : texts) SetDlgItemText(id, text);
  }
  return 1;
}

void Cwm_SYREKONSTDlg::LoadAcidBaseDataRecord() {
  std::vector<std::string> fields;
  // A record's field n goes to fields[n - 1]. A record shorter than a line in the table leaves
  // that box as it was.
  if (editor_.FetchSelected(fields) >= 0) {
    const std::pair<int, ControlId> lines[] = {
        {1, IDC_AK_FORMULA},   {2, IDC_AK_NAME_EN}, {3, IDC_AK_NAME_NO},    {6, IDC_AK_ION},
        {7, IDC_AK_CONJUGATE}, {8, IDC_AK_K},       {9, IDC_AK_TEMPERATURE}};
    for (const auto& [line, id] : lines)
      if (static_cast<std::size_t>(line) <= fields.size()) SetDlgItemText(id, fields[line - 1]);
  }
  // A record without K must not show a K made from the previous record's pK.
  SetDlgItemText(IDC_AK_PK, "");
  // With pK blanked, a loaded K of 1E-5 gives pK 5, and a blank K leaves both boxes blank.
  ConvertKAndPk();
}

void Cwm_SYREKONSTDlg::ConvertKAndPk() {
  // Each field is read whole ("1,75E-5" is no K of 1): one that is no
  // number, or a K that has no pK, is refused in the number box, and both
  // fields keep what was typed. A blank K gives way to pK.
  bool blank = false;
  double k = 0.0;
  // A K that is not a number stops here and changes neither box.
  if (!ReadNumberField(this, IDC_AK_K, "K", k, "VALDRO", NUMBER_SCAN_DOUBLE, &blank)) return;
  if (!blank) {
    if (k > 0.0)
      SetDlgItemText(IDC_AK_PK, FormatG(-std::log10(k)));
    else
      RefuseEquilibriumNumber(*this, {IDC_AK_K, "K", true});
    return;
  }
  double pk = 0.0;
  if (ReadNumberField(this, IDC_AK_PK, "pK", pk, "VALDRO", NUMBER_SCAN_DOUBLE, &blank) && !blank)
    SetDlgItemText(IDC_AK_K, FormatG(std::pow(10.0, -pk)));
}

void Cwm_SYREKONSTDlg::CheckAcidBaseDataRecord(RecordOperation op) {
  // The callback returns false to stop the store and true to let editor_.Add go on.
  editor_.Add(op, [this](std::string&) {
    // The ion always stands in its own field.
    const std::string other = GetDlgItemText(IDC_AK_CONJUGATE);
    // When the conjugate box holds OH- or H3O+, it swaps contents with the ion box.
    if (other == "OH-" || other == "H3O+") {
      SetDlgItemText(IDC_AK_CONJUGATE, GetDlgItemText(IDC_AK_ION));
      SetDlgItemText(IDC_AK_ION, other);
    }
    std::string formula = ReadQuantityField(*this, IDC_AK_FORMULA);
    // Water is appended only while the formula is shorter than the 35-character key width, so
    // "CH3COOH" is checked as "CH3COOH+H2O".
    if (formula.size() < 35) formula += "+H2O";
    const bool balanced = CheckDissociationBeforeStoring(
        view_,
        {formula, ReadQuantityField(*this, IDC_AK_ION), ReadQuantityField(*this, IDC_AK_CONJUGATE), ""});
    // K must be above 0 to be a dissociation constant.
    const bool numbers = CheckNumbersBeforeStoring(
        *this, {{IDC_AK_K, "K", true}, {IDC_AK_TEMPERATURE, "Temp.", false}, {IDC_AK_PK, "pK", false}});
    // Both checks have already run when this test is reached, so a failed balance does not skip
    // the number check.
    if (!balanced || !numbers) return false;
    // K from a pK typed alone; pK written back without blanks.
    std::string pk = GetDlgItemText(IDC_AK_PK);
    if (RemoveBlanks(pk) > 0) SetDlgItemText(IDC_AK_PK, pk);
    ConvertKAndPk();
    return true;
  });
}

// Blanks only the edit boxes; the list and its selection stay.
void Cwm_SYREKONSTDlg::EraseAcidBaseDataFields() {
  for (ControlId id : kFieldIds) SetDlgItemText(id, "");
}

// Registers the class under the template name that RunAcidBaseDataDialog opens.
VALDRO_REGISTER_DIALOG(Cwm_SYREKONSTDlg, "SYREKONST");
