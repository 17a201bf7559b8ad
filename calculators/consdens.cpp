/*
 * Runs the density-table editor: records of kConcDensFile hold a substance's name, formula,
 * comment and a w/w%-to-g/mL table, edited through a RecordListEditor keyed on the name with
 * letter case ignored. Typing a formula recomputes g_DensityFormulaMass, and saving is refused
 * until that mass is positive and every table line reads as a number pair. TableAsStored gives the
 * table as a save would write it and read it back, and both the check and the drawing use it. On
 * paint, DrawDensityCurve draws a natural cubic spline through the table's points in a fixed
 * square. UserInit sets g_EditorDataChanged to 1, and each rewrite of the file sets it to 2.
 */
#include "calculators/consdens.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/elements.h"
#include "core/formula.h"
#include "core/numeric.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "shell/looks.h"
#include "shell/recordfile.h"

VALDRO_REGISTER_DIALOG(Cwm_CONSDENSDlg, "CONSDENS");

float g_DensityFormulaMass = 0.0f;

namespace {

// Read length of the name and the field length of name, formula and comment.
constexpr size_t kTextFieldChars = 251;
// Characters of the formula field the formula weight is computed from.
constexpr size_t kWeightFormulaChars = 78;

// The density table is stored on one line: backslashes and line-break marks
// typed into it become blanks, each line break a mark.
RecordFieldSpec DensityTableField() {
  return RecordFieldSpec(IDC_CONSDENS_TABLE, kDensityTableChars,
                         RecordFieldSpec::MULTI_LINE | RecordFieldSpec::BLANK_MARKS);
}

RecordEditorConfig DensityEditorConfig() {
  // Field specs are indexed field number minus one because record fields count from 1. Every other
  // field of the kDensityRecordFields-long record keeps a default spec.
  RecordEditorConfig c = MakeRecordEditorConfig(kConcDensFile, RecordNoun::Name, RecordCaption::Edition);
  c.keyField = kDensityNameField;
  c.keyControl = IDC_CONSDENS_NAME;
  c.keyReadLength = kTextFieldChars;
  c.blankKeyInControl = true;
  c.fields.resize(kDensityRecordFields);
  c.fields[kDensityNameField - 1] = RecordFieldSpec(IDC_CONSDENS_NAME, kTextFieldChars);
  c.fields[kDensityFormulaField - 1] = RecordFieldSpec(IDC_CONSDENS_FORMULA, kTextFieldChars);
  c.fields[kDensityCommentField - 1] = RecordFieldSpec(IDC_CONSDENS_COMMENT, kTextFieldChars);
  c.fields[kDensityTableField - 1] = DensityTableField();
  // Substance names are the user's words: "nacl" and "NaCl" are one entry.
  c.keyComparison = KeyComparison::IgnoreCase;
  // Runs before every rewrite of the file, whatever the operation, so the flag is 2 once any
  // record was stored or deleted.
  c.beforeRewrite = [](RecordOperation) { g_EditorDataChanged = 2; };
  return c;
}

// A pixel from a scaled value, truncated toward zero; values no screen
// could show (or not numbers at all) are held at a far edge instead of
// overflowing the conversion.
int Pixel(double v) {
  // Only NaN fails v == v, and a NaN would be undefined in the int conversion.
  if (!(v == v)) return 0;
  // The ±1e6 bound also keeps L + Pixel(...) and T + S - Pixel(...) within int.
  if (v > 1e6) return 1000000;
  if (v < -1e6) return -1000000;
  return static_cast<int>(v);
}

int TruncatedLabel(double v) {
  if (!(v == v)) return 0;
  // Clamped to the int range so an out-of-range mass fraction still gives a label without
  // undefined conversion.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace

float DensityFormulaMass(const std::string& formula) {
  // Only the first 78 characters count. They are copied into a zero-filled buffer, which gives the
  // parser a terminated string it may write into.
  std::string typed = formula.substr(0, kWeightFormulaChars);
  std::vector<char> buffer(kFormulaRewriteBufferSize, '\0');
  std::memcpy(buffer.data(), typed.data(), typed.size());
  FormulaCounts counts;
  std::uint8_t isotopeFlags[kFormulaElements];
  std::int32_t kind = 0;
  float charge = 0.0f;
  float second = 0.0f;
  const float mass = ParseFormulaMass(&counts, kFormulaModeNormal, buffer.data(), isotopeFlags, 0, 3, &kind,
                                      &charge, &second);
  // Anything not positive, or a kind of 3 or more, gives 0, which ShowDensityFormulaWeight shows
  // as an empty field and InsertDensityRecord refuses.
  return (mass > 0.0f && kind < 3) ? mass : 0.0f;
}

void DrawDensityCurve(VDC& dc, std::string densityText) {
  using G = DensityPlotGeometry;
  const int L = G::kLeft, T = G::kTop, S = G::kSize, F = G::kFontHeight;
  dc.SelectPen(PS_SOLID, 1, 0x000000);
  // Cut to the stored length, as a save would cut it.
  if (densityText.size() > kDensityTableChars) densityText.resize(kDensityTableChars);
  // A table that storing refuses draws nothing: its numbers read as one
  // list would pair across lines ("10 1,0707" is 10, 1 and 0707).
  if (!NumberPairLineFault(densityText, true).empty()) return;
  PointList points{};
  // The parsed list holds the x values from index 0 and the y values from SPLINE_STRIDE. Fewer
  // than three points draw nothing, not even the axis labels.
  const int n = ParseNumberList(1, densityText, points);
  if (n < 3) return;
  const float* x = points.data();
  const float* y = points.data() + SPLINE_STRIDE;
  const float xmin = x[0], xmax = x[n - 1];
  // A repeated mass fraction is a malformed table: no spline through it.
  bool repeated = false;
  // Only neighbouring equal x values are caught.
  for (int k = 0; k + 1 < n; ++k) repeated = repeated || x[k + 1] == x[k];

  bool curveDrawn = false;
  float ymin = y[0], ymax = y[0];
  // A span of 0.00001 or less, or a repeated x, skips the frame and curve, but the x labels and
  // units are still drawn below.
  if (xmax - xmin > 0.00001f && !repeated) {
    curveDrawn = true;
    dc.MoveTo(L, T);
    dc.LineTo(L, T + S);
    dc.LineTo(L + S, T + S);
    dc.LineTo(L + S, T);
    dc.LineTo(L, T);
    SplineCoefficients c{};
    CubicSplineCoefficients(SPLINE_NATURAL, points, c, n, x[0], x[n - 1]);
    // One pixel's share of the span divided by ten: ten samples per pixel. A span of 0 to 40 over
    // S = 200 gives h = 0.02 and about 2001 samples.
    const float h = (xmax - xmin) * 0.1f / S;
    auto value = [&](float at) {
      int k = n - 2;
      // Finds the first segment whose right end lies beyond the point. Points at or past x[n-2]
      // fall to the last segment n-2.
      for (int i = 0; i <= n - 3; ++i) {
        if (x[i + 1] > at) {
          k = i;
          break;
        }
      }
      const float t = at - x[k];
      // Evaluates the segment's cubic in t = at - x[k], with the four coefficient rows
      // SPLINE_STRIDE apart.
      return c[k] + c[SPLINE_STRIDE + k] * t + c[2 * SPLINE_STRIDE + k] * t * t +
             c[3 * SPLINE_STRIDE + k] * t * t * t;
    };
    // The samples, x accumulated in single precision; a step too small to
    // move x any more ends the sampling.
    std::vector<std::pair<float, float>> samples;
    for (float at = xmin; at <= xmax; at += h) {
      samples.emplace_back(at, value(at));
      if (at + h == at) break;
    }
    for (const auto& s : samples) {
      if (s.second < ymin) ymin = s.second;
      if (s.second > ymax) ymax = s.second;
    }
    // A flat curve would make ys divide by zero. It is widened to 0.002 around the value: a
    // constant 1.000 gives ymin 0.999 and ymax 1.001.
    if (ymax < ymin + 0.001f) {
      ymax = ymin + 0.001f;
      ymin = ymax - 0.002f;
    }
    const float ys = S / (ymax - ymin);
    const float xs = S / (xmax - xmin);
    auto px = [&](float at) { return L + Pixel((at - xmin) * xs); };
    // Screen y grows downward, so ymin maps to the bottom edge T + S.
    auto py = [&](float v) { return T + S - Pixel((v - ymin) * ys); };
    dc.MoveTo(px(x[0]), py(y[0]));
    for (const auto& s : samples) dc.LineTo(px(s.first), py(s.second));
    // Each table point is marked with a cross reaching 4 pixels out each way.
    for (int i = 0; i < n; ++i) {
      const int X = px(x[i]), Y = py(y[i]);
      dc.MoveTo(X, Y - 4);
      dc.LineTo(X, Y + 4);
      dc.MoveTo(X - 4, Y);
      dc.LineTo(X + 4, Y);
    }
  }

  // An estimated text width of a quarter of the font height per character, used to centre or
  // right-align labels.
  auto w = [&](const std::string& text) { return static_cast<int>(text.size()) * F / 4; };
  VFontSpec font;
  font.height = F;
  font.weight = 400;
  font.face = "Times New Roman";
  dc.SelectFont(font);
  dc.SetBkMode(TRANSPARENT);
  // The axis ends are labelled with the truncated mass fractions, for example 0 and 40.
  const std::string low = std::to_string(TruncatedLabel(xmin));
  const std::string high = std::to_string(TruncatedLabel(xmax));
  dc.TextOut(L - w(low), T + S + F / 2, low);
  dc.TextOut(L + S / 2 - w("w/w%"), T + S + F / 2, "w/w%");
  dc.TextOut(L + S - w(high), T + S + F / 2, high);
  // Density labels appear only for a drawn curve whose range lies strictly between 0 and 100, with
  // three decimals below 10 and two otherwise.
  if (curveDrawn && ymin > 0.0f && ymax < 100.0f) {
    const char* format = ymax < 10.0f ? "%1.3f" : "%2.2f";
    const std::string bottom = FormatNumber(format, ymin);
    const std::string top = FormatNumber(format, ymax);
    dc.TextOut(L - 2 * w(bottom) + 4, T + S - F / 2, bottom);
    dc.TextOut(L - 2 * w(top) + 4, T - F / 2, top);
  }
  VFontSpec unit = font;
  // The g/mL unit is drawn at 0.8 of the font height with escapement 900, left of the plot's
  // vertical middle.
  unit.height = static_cast<int>(F * 0.8);
  unit.escapement = 900;
  dc.SelectFont(unit);
  dc.TextOut(L - w("g/mL") - F / 2, T + S / 2 + F / 2, "g/mL");
}

// Runs the dialog registered as CONSDENS, modal to parent.
int RunConcDensDialog(VWindow* parent) { return RunModalDialog("CONSDENS", parent); }

// ---- Generated part ------------------------------------------------------------------

void Cwm_CONSDENSBaseDlg::BindControls() {
  m_Ok.SubclassDlgItem(IDC_OK, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  m_Unused.SubclassDlgItem(IDC_CONSDENS_UNUSED_BUTTON, this);
  m_FormulaLabel.SubclassDlgItem(IDC_CONSDENS_FORMULA_LABEL, this);
  m_Formula.SubclassDlgItem(IDC_CONSDENS_FORMULA, this);
  m_WeightLabel.SubclassDlgItem(IDC_CONSDENS_WEIGHT_LABEL, this);
  m_Weight.SubclassDlgItem(IDC_CONSDENS_WEIGHT, this);
  m_CommentLabel.SubclassDlgItem(IDC_CONSDENS_COMMENT_LABEL, this);
  m_Comment.SubclassDlgItem(IDC_CONSDENS_COMMENT, this);
  m_Name.SubclassDlgItem(IDC_CONSDENS_NAME, this);
  m_Heads.SubclassDlgItem(IDC_CONSDENS_TABLE_HEADS, this);
  m_Table.SubclassDlgItem(IDC_CONSDENS_TABLE, this);
  m_List.SubclassDlgItem(IDC_CONSDENS_LIST, this);
  m_Before.SubclassDlgItem(IDC_CONSDENS_BEFORE, this);
  m_After.SubclassDlgItem(IDC_CONSDENS_AFTER, this);
  m_Replace.SubclassDlgItem(IDC_CONSDENS_REPLACE, this);
  m_Delete.SubclassDlgItem(IDC_CONSDENS_DELETE, this);
  m_Draw.SubclassDlgItem(IDC_CONSDENS_DRAW, this);
  m_Clear.SubclassDlgItem(IDC_CONSDENS_CLEAR, this);
  m_NameBox.SubclassDlgItem(IDC_CONSDENS_NAME_GROUP, this);
  m_TableBox.SubclassDlgItem(IDC_CONSDENS_TABLE_GROUP, this);
  m_GraphBox.SubclassDlgItem(IDC_CONSDENS_GRAPH_GROUP, this);
  m_SaveBox.SubclassDlgItem(IDC_CONSDENS_SAVE_GROUP, this);
  m_EditBox.SubclassDlgItem(IDC_CONSDENS_EDIT_LIST_GROUP, this);
}

void Cwm_CONSDENSBaseDlg::StyleControls() {
  // Buttons, the editable fields and the list get only the bold font. The labels, weight field and
  // group boxes below also get the standard look.
  for (CSimColorControl* c : std::initializer_list<CSimColorControl*>{
           &m_Ok, &m_Close, &m_Unused, &m_Before, &m_After, &m_Replace, &m_Delete, &m_Draw, &m_Clear,
           &m_Formula, &m_Comment, &m_Table, &m_List})
    ArialBold(*c);
  for (CSimColorControl* c : std::initializer_list<CSimColorControl*>{
           &m_FormulaLabel, &m_WeightLabel, &m_CommentLabel, &m_Heads, &m_Weight, &m_NameBox, &m_TableBox,
           &m_GraphBox, &m_SaveBox, &m_EditBox}) {
    ArialBold(*c);
    StyleStandard(*c);
  }
  // The name field gets its own font instead of the bold one.
  m_Name.CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 34, "Helv");
}

// ---- The editor ----------------------------------------------------------------------

Cwm_CONSDENSDlg::Cwm_CONSDENSDlg(const char* name, VWindow* parent)
    : Cwm_CONSDENSBaseDlg(name, parent), editor_(DensityEditorConfig(), view_) {
  // Each insert button goes through the same validation, and only the operation differs. Delete
  // has no check.
  MapHandler(IDC_CONSDENS_BEFORE, NOTIFY_CLICKED, [this] { InsertDensityRecord(RecordOperation::Before); });
  MapHandler(IDC_CONSDENS_AFTER, NOTIFY_CLICKED, [this] { InsertDensityRecord(RecordOperation::After); });
  MapHandler(IDC_CONSDENS_REPLACE, NOTIFY_CLICKED, [this] { InsertDensityRecord(RecordOperation::Replace); });
  MapHandler(IDC_CONSDENS_DELETE, NOTIFY_CLICKED, [this] { editor_.Delete(); });
  MapCommand(IDC_CONSDENS_CLEAR, &Cwm_CONSDENSDlg::ClearDensityFields);
  MapCommand(IDC_CONSDENS_DRAW, &Cwm_CONSDENSDlg::RedrawDensityGraph);
  MapNotification(IDC_CONSDENS_LIST, NOTIFY_DBLCLK, &Cwm_CONSDENSDlg::LoadDensityRecord);
  // Every change of the formula text recomputes the weight and the global mass that saving checks.
  MapNotification(IDC_CONSDENS_FORMULA, NOTIFY_CHANGE, &Cwm_CONSDENSDlg::ShowDensityFormulaWeight);
}

int Cwm_CONSDENSDlg::UserInit() {
  // Marks the dialog as opened. Only the beforeRewrite hook raises the flag to 2.
  g_EditorDataChanged = 1;
  // Cleared so that no mass left from an earlier opening lets a record through before a formula is
  // read.
  g_DensityFormulaMass = 0.0f;
  editor_.Load();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - CONCENTRATION AND DILUTION CALCULATOR - DENSITY DATA");
    SetDlgItemText(IDC_CANCEL, "Close");
    SetDlgItemText(IDC_CONSDENS_BEFORE, "Before");
    SetDlgItemText(IDC_CONSDENS_AFTER, "After");
    SetDlgItemText(IDC_CONSDENS_REPLACE, "Replace");
    SetDlgItemText(IDC_CONSDENS_DELETE, "Delete");
    SetDlgItemText(IDC_CONSDENS_EDIT_LIST_GROUP, "Edit list box");
    SetDlgItemText(IDC_CONSDENS_SAVE_GROUP, "Save");
    SetDlgItemText(IDC_CONSDENS_NAME_GROUP, "Name - substance");
    SetDlgItemText(IDC_CONSDENS_FORMULA_LABEL, "Formula:");
    SetDlgItemText(IDC_CONSDENS_WEIGHT_LABEL, "Formula weight:");
    SetDlgItemText(IDC_CONSDENS_TABLE_GROUP, "Density data");
    SetDlgItemText(IDC_CONSDENS_COMMENT_LABEL, "Comment:");
    SetDlgItemText(IDC_CONSDENS_CLEAR, "Clear");
    SetDlgItemText(IDC_CONSDENS_GRAPH_GROUP, "Density graph");
    SetDlgItemText(IDC_CONSDENS_DRAW, "Draw/redraw graph");
  } else {
    // The Norwegian branch sets only the title, and the controls keep the texts they already have.
    SetWindowText("VALDRO Studie - KONSENTRASJON OG FORTYNNINGSKALKULATOR - TETTHETSDATA");
  }
  // Repaints the plot area so the curve for the current table is drawn at once.
  InvalidateGraph();
  return 1;
}

void Cwm_CONSDENSDlg::OnPaint(VDC& dc, const VRect& update) {
  // The curve goes on the device context before the base class paints.
  PaintDensityCurve(dc);
  Cwm_CONSDENSBaseDlg::OnPaint(dc, update);
}

std::string Cwm_CONSDENSDlg::TableAsStored() {
  // The text passes through the stored-line conversion of the table's field spec and back, so
  // marks and backslashes become what a reload would show.
  return ExpandLineBreaks(StoredLine(DensityTableField(), GetDlgItemText(IDC_CONSDENS_TABLE)));
}

void Cwm_CONSDENSDlg::PaintDensityCurve(VDC& dc) { DrawDensityCurve(dc, TableAsStored()); }

void Cwm_CONSDENSDlg::InvalidateGraph() {
  using G = DensityPlotGeometry;
  // The plot square widened by kMargin on every side.
  InvalidateRect({G::kLeft - G::kMargin, G::kTop - G::kMargin, G::kLeft + G::kSize + G::kMargin,
                  G::kTop + G::kSize + G::kMargin});
}

void Cwm_CONSDENSDlg::ShowDensityFormulaWeight() {
  g_DensityFormulaMass = DensityFormulaMass(GetDlgItemText(IDC_CONSDENS_FORMULA));
  SetDlgItemText(IDC_CONSDENS_WEIGHT,
                 g_DensityFormulaMass > 0.0f ? FormatNumber("%g", g_DensityFormulaMass) : "");
}

std::string DensityTableNumberErrorText(bool english) {
  // Only the heading and the rule. Callers append the fault text for the offending line.
  return english ? "NUMBER ERROR\n\nEach line of the density table must hold two numbers: w/w% and g/mL.\n\n"
                 : "TALLFEIL\n\nHver linje i tetthetstabellen m\xE5 ha to tall: w/w% og g/mL.\n\n";
}

void Cwm_CONSDENSDlg::InsertDensityRecord(RecordOperation op) {
  // The check runs before the record is written, and returning false leaves the file unchanged.
  editor_.Add(op, [this](std::string&) {
    const bool english = IsEnglish();
    const std::string caption = EditionCaption(english);
    // The not-greater test also refuses a NaN mass.
    if (!(g_DensityFormulaMass > 0.0f)) {
      view_.ShowMessage(english ? "CHEMICAL FORMULA ERROR\n\n" : "FEIL I KJEMISK FORMEL\n\n", caption, MB_OK);
      return false;
    }
    // The calculator pairs the numbers of the whole table, so one line that
    // is not a w/w% and a density ("10 1,0707") shifts every pair after it.
    // The table is judged as it will be stored and read back.
    const std::string fault = NumberPairLineFault(TableAsStored(), english);
    if (fault.empty()) return true;
    view_.ShowMessage(DensityTableNumberErrorText(english) + fault, caption, MB_OK);
    return false;
  });
}

void Cwm_CONSDENSDlg::LoadDensityRecord() {
  std::vector<std::string> fields;
  // A negative result (no usable selection) leaves the fields untouched.
  if (editor_.FetchSelected(fields) < 0) return;
  // Short records are padded with empty fields so each index below is valid.
  fields.resize(kDensityRecordFields);
  SetDlgItemText(IDC_CONSDENS_NAME, fields[kDensityNameField - 1]);
  // The formula is cut to kDensityFormulaChars before it is shown.
  SetDlgItemText(IDC_CONSDENS_FORMULA, fields[kDensityFormulaField - 1].substr(0, kDensityFormulaChars));
  SetDlgItemText(IDC_CONSDENS_COMMENT, fields[kDensityCommentField - 1]);
  // The stored one-line table is expanded back into lines for editing.
  SetDlgItemText(IDC_CONSDENS_TABLE, ExpandLineBreaks(fields[kDensityTableField - 1]));
  InvalidateGraph();
}

void Cwm_CONSDENSDlg::ClearDensityFields() {
  // The formula field is emptied too, so the weight is recomputed if the control reports the
  // change.
  for (ControlId id : {IDC_CONSDENS_TABLE, IDC_CONSDENS_NAME, IDC_CONSDENS_FORMULA, IDC_CONSDENS_WEIGHT,
                       IDC_CONSDENS_COMMENT})
    SetDlgItemText(id, "");
  InvalidateGraph();
}

void Cwm_CONSDENSDlg::RedrawDensityGraph() {
  // A table that storing refuses is refused here in the same box, and the
  // graph draws nothing new.
  const bool english = IsEnglish();
  // The same check InsertDensityRecord applies, so what draws here is a table that could also be
  // saved.
  const std::string fault = NumberPairLineFault(TableAsStored(), english);
  if (!fault.empty()) {
    view_.ShowMessage(DensityTableNumberErrorText(english) + fault, EditionCaption(english), MB_OK);
    return;
  }
  // Only the plot area is invalidated. OnPaint then draws from the current table text.
  InvalidateGraph();
}
