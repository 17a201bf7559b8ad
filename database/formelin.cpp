/*
 * Describes the formula in g_CurrentFormula in a single modeless window. Opening the window, or
 * reusing the one already open, computes the description at once, and each later activation
 * computes it again. ShowFormulaInfo parses the formula into element counts, writes the mass
 * result line, and fills the composition table. If parsing fails, the result field shows
 * g_ErrorMessage instead. g_FormulaInfoOpen is 1 while a description has been shown and is reset
 * to 0 when the window is destroyed.
 */
#include "database/formelin.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/formula.h"
#include "database/kjemik1.h"
#include "platform/app.h"
#include "shell/looks.h"

Cwm_FORMELINFODlg* g_FormulaInfoWindow = nullptr;

namespace {
// Size of the buffer for the composition table; FormulaCompositionText is given this size as its
// limit.
constexpr std::size_t kTableChars = 2252;
}  // namespace

CSimModelessDlg* RunFormulaInfoDialog(VWindow* parent) {
  // Null means no window could be shown, and then nothing is computed.
  Cwm_FORMELINFODlg* window = ShowSingleModeless(g_FormulaInfoWindow, "FORMELINFO", parent);
  // Shown, it describes the formula at once, whenever the desktop gets round
  // to activating it.
  if (window) window->ShowFormulaInfo();
  return window;
}

VALDRO_REGISTER_MODELESS_DIALOG(RunFormulaInfoDialog, "FORMELINFO");

void Cwm_FORMELINFOBaseDlg::BindControls() {
  m_Labels[0].SubclassDlgItem(IDC_FI_RESULT_LABEL, this);
  m_Labels[1].SubclassDlgItem(IDC_FI_HEADER, this);
  m_Result.SubclassDlgItem(IDC_FI_RESULT, this);
  m_Table.SubclassDlgItem(IDC_FI_TABLE, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
}

void Cwm_FORMELINFOBaseDlg::StyleControls() {
  StyleStandard(m_Labels[0]);
  StyleStandard(m_Labels[1]);
  // The header in the table's face, so that its words stand over the columns.
  Fixedsys(m_Labels[1]);
  StyleWhite(m_Result, OPAQUE);
  FixedsysTable(m_Table);
}

Cwm_FORMELINFODlg::~Cwm_FORMELINFODlg() = default;

void Cwm_FORMELINFODlg::OnActivate(int state) {
  ShowFormulaInfo();
  Cwm_FORMELINFOBaseDlg::OnActivate(state);
}

void Cwm_FORMELINFODlg::OnDestroy() {
  g_FormulaInfoOpen = 0;
  Cwm_FORMELINFOBaseDlg::OnDestroy();
}

void Cwm_FORMELINFODlg::ShowFormulaInfo() {
  SetCursorShape(VCursor::Wait);
  g_FormulaInfoOpen = 1;
  // The parser works on a zeroed fixed-size copy; a longer formula is cut to one less than the
  // buffer so the copy stays terminated.
  char formula[kFormulaRewriteBufferSize] = {};
  std::strncpy(formula, g_CurrentFormula.c_str(), sizeof formula - 1);
  SetDlgItemText(IDC_FI_RESULT, "");
  SetDlgItemText(IDC_FI_TABLE, "");

  FormulaCounts counts{};
  std::uint8_t present[kFormulaElements] = {};
  std::int32_t kind = 0;
  float charge = 0.0f, mass = 0.0f;
  // A value above -1 counts as success; any lower value is a failure whose text the parser leaves
  // in g_ErrorMessage.
  const float value = ParseFormulaMass(&counts, 0, formula, present, 0, 3, &kind, &charge, &mass);
  if (value > -1.0f) {
    char line[kMassResultTextSize] = {};
    FormatMassResult(&kind, &mass, &value, line);
    SetDlgItemText(IDC_FI_RESULT, line);
    std::vector<char> buffer(kTableChars);
    FormulaCompositionText(&counts, buffer.data(), present, 0, buffer.size());
    // Each row ends with a blank and a line feed; the field needs CR LF.
    std::string table = buffer.data();
    // Starting at 1 keeps k-1 valid, and the length never changes: "H 2 \n" becomes "H 2\r\n".
    for (std::size_t k = 1; k < table.size(); ++k)
      if (table[k] == '\n') table[k - 1] = '\r';
    SetDlgItemText(IDC_FI_TABLE, table);
  } else {
    SetDlgItemText(IDC_FI_RESULT, g_ErrorMessage);
  }
  // Cleared after every run, whether it was shown or not.
  g_ErrorMessage.clear();
  SetCursorShape(VCursor::Arrow);
}
