// The density-table editor: the substances the concentration calculator
// offers, each with its name, chemical formula (its formula weight shows
// while it is typed), a comment and a table of density against mass per
// cent, drawn as a spline curve with its points. Every Before, After,
// Replace and Delete rewrites concdens.dat at once through the shared
// record-list editor and sets g_EditorDataChanged to 2, so that the
// calculator reloads its substances when it is activated again.
//
// Record layout (the marker line counted as line 0): line 1 the name, line
// 2 the formula, line 37 the comment, line 69 the density table on one line
// (LINE_BREAK_MARK for each line break), the other lines up to 99 empty.
#pragma once

#include <string>

#include "core/controlid.h"
#include "platform/dc.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

constexpr const char* kConcDensFile = "dats\\datfiles\\atomdata\\concdens.dat";
constexpr int kDensityRecordFields = 99;
constexpr int kDensityNameField = 1;
constexpr int kDensityFormulaField = 2;
constexpr int kDensityCommentField = 37;
constexpr int kDensityTableField = 69;
// Characters of the formula that readers use, and of the density text.
constexpr size_t kDensityFormulaChars = 79;
constexpr size_t kDensityTableChars = 30005;

inline constexpr ControlId IDC_CONSDENS_LIST{10502};
inline constexpr ControlId IDC_CONSDENS_TABLE{101};
inline constexpr ControlId IDC_CONSDENS_BEFORE{10505};
inline constexpr ControlId IDC_CONSDENS_AFTER{10506};
inline constexpr ControlId IDC_CONSDENS_REPLACE{10507};
inline constexpr ControlId IDC_CONSDENS_DELETE{10508};
inline constexpr ControlId IDC_CONSDENS_NAME{10503};
inline constexpr ControlId IDC_CONSDENS_FORMULA{10661};
inline constexpr ControlId IDC_CONSDENS_WEIGHT{10667};
inline constexpr ControlId IDC_CONSDENS_COMMENT{10671};
inline constexpr ControlId IDC_CONSDENS_CLEAR{10072};
inline constexpr ControlId IDC_CONSDENS_DRAW{10728};
inline constexpr ControlId IDC_CONSDENS_UNUSED_BUTTON{10509};  // hidden and disabled
// Labels and group boxes.
inline constexpr ControlId IDC_CONSDENS_FORMULA_LABEL{10662};
inline constexpr ControlId IDC_CONSDENS_WEIGHT_LABEL{10664};
inline constexpr ControlId IDC_CONSDENS_COMMENT_LABEL{10672};
inline constexpr ControlId IDC_CONSDENS_TABLE_HEADS{10673};
inline constexpr ControlId IDC_CONSDENS_EDIT_LIST_GROUP{102};
inline constexpr ControlId IDC_CONSDENS_SAVE_GROUP{103};
inline constexpr ControlId IDC_CONSDENS_NAME_GROUP{104};
inline constexpr ControlId IDC_CONSDENS_TABLE_GROUP{115};
inline constexpr ControlId IDC_CONSDENS_GRAPH_GROUP{10693};

// The plot square of the curve (client pixels) and the area repainted
// around it.
struct DensityPlotGeometry {
  static constexpr int kSize = 100;
  static constexpr int kLeft = 38;
  static constexpr int kTop = 100;
  static constexpr int kMargin = 30;
  static constexpr int kFontHeight = 14;
};

// The molar mass of the formula field at its last change; 0 when it holds
// no formula the editor accepts.
extern float g_DensityFormulaMass;

// The molar mass of a formula as the editor accepts it (its first 78
// characters, a formula and not an amount such as "2gNaCl"); 0 otherwise.
float DensityFormulaMass(const std::string& formula);

// The head of the box that refuses a density table with a line that is not
// a w/w% and a density; the line named (NumberPairLineFault) follows it.
std::string DensityTableNumberErrorText(bool english);

// Draws the density table of a density text (pairs of w/w% and g/mL) as
// the editor shows it: frame, natural-spline curve, a plus sign per pair
// and the axis labels; nothing for a table that storing refuses
// (NumberPairLineFault: each line two numbers).
void DrawDensityCurve(VDC& dc, std::string densityText);

class Cwm_CONSDENSBaseDlg : public CSimModalDlg {
 public:
  Cwm_CONSDENSBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserButton m_Ok, m_Close, m_Unused, m_Before, m_After, m_Replace, m_Delete, m_Draw, m_Clear;
  CUserButton m_NameBox, m_TableBox, m_GraphBox, m_SaveBox, m_EditBox;
  CUserStatic m_FormulaLabel, m_WeightLabel, m_CommentLabel, m_Heads;
  CUserEdit m_Formula, m_Weight, m_Comment, m_Name, m_Table;
  CUserListBox m_List;
};

class Cwm_CONSDENSDlg : public Cwm_CONSDENSBaseDlg {
 public:
  Cwm_CONSDENSDlg(const char* name, VWindow* parent);
  int UserInit() override;
  void OnPaint(VDC& dc, const VRect& update) override;

  void PaintDensityCurve(VDC& dc);
  void LoadDensityRecord();
  void ShowDensityFormulaWeight();
  void ClearDensityFields();
  void RedrawDensityGraph();

 private:
  void InsertDensityRecord(RecordOperation op);
  // The table field's text as it will be stored and read back: what the
  // graph draws and the checks judge.
  std::string TableAsStored();
  void InvalidateGraph();
  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};

int RunConcDensDialog(VWindow* parent);
