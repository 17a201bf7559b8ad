/*
 * Shows the indicator table. The base dialog binds the picture, the run of static texts from the
 * ruler id to the last range id, and the close button. BindControls must fill m_Texts before
 * StyleControls indexes it. The derived dialog puts English texts in place and paints the pH
 * numbers over the picture at the x positions IndicatorRulerTicks computes.
 */
#include "equilibria/indikato.h"

#include <string>

#include "core/elements.h"
#include "shell/looks.h"

Cwm_INDIKATORERBaseDlg::Cwm_INDIKATORERBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_INDIKATORERBaseDlg::BindControls() {
  m_Picture.SubclassDlgItem(IDC_IND_PICTURE, this);
  // m_Texts follows this id order, so index 0 is the ruler and ControlIdsApart from the ruler
  // gives a control's index.
  for (ControlId id : ControlIdsThrough(IDC_IND_RULER, IDC_IND_METHYL_ORANGE_RANGE)) {
    m_Texts.push_back(std::make_unique<CUserStatic>());
    m_Texts.back()->SubclassDlgItem(id, this);
  }
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
}

void Cwm_INDIKATORERBaseDlg::StyleControls() {
  m_Picture.SetImage("INDIKAT1", 1, 1);
  for (auto& text : m_Texts) StyleOn(*text, kLightGrey, OPAQUE);
  // The ruler's numbers are painted over the picture's ticks (OnPaint): a
  // line of text spaced with blanks cannot follow the stretched picture.
  m_Texts[0]->ShowWindow(SW_HIDE);
  // The heading in a larger face.
  m_Texts[ControlIdsApart(IDC_IND_RULER, IDC_IND_HEADING)]->CreateControlFont(-19, 0, 0, 0, 400, 0, 0, 0, 0,
                                                                              0, 0, 0, 0, "Helv");
}

int Cwm_INDIKATORERDlg::UserInit() {
  // Outside English the template's own texts stay as they are.
  if (!IsEnglish()) return 1;
  SetWindowText("VALDRO Studio - INDICATORS");
  const std::pair<ControlId, const char*> texts[] = {{IDC_IND_ALIZARIN_YELLOW, "Alizarin Yellow R"},
                                                     {IDC_IND_ETHYL_ORANGE, "Ethyl Orange"},
                                                     {IDC_IND_LITMUS, "Litmus"},
                                                     {IDC_IND_PHENOLPHTHALEIN, "Phenolphthalein"},
                                                     {IDC_IND_BROMOTHYMOL_BLUE, "Bromothymol Blue"},
                                                     {IDC_IND_METHYL_RED, "Methyl Red"},
                                                     {IDC_IND_METHYL_ORANGE, "Methyl Orange"},
                                                     {IDC_IND_HEADING, "Acid-base indicators"},
                                                     {IDC_CANCEL, "Close"}};
  for (const auto& [id, text] : texts) SetDlgItemText(id, text);
  return 1;
}

std::vector<int> IndicatorRulerTicks(const VRect& picture) {
  constexpr int kBitmapWidth = 420, kPixelsPerPh = 30;
  std::vector<int> ticks;
  // Example for a picture 840 pixels wide at left 10: pH 7 gives column 210 and x = 10 +
  // 210*840/420 = 430, and pH 14 gives column 419 and x = 848.
  for (int ph = 0; ph <= 14; ++ph) {
    // The last tick is the bitmap's last column.
    const int column = ph == 14 ? kBitmapWidth - 1 : ph * kPixelsPerPh;
    // Multiplying before the integer division keeps the stretched position exact to the pixel.
    ticks.push_back(picture.left + column * picture.Width() / kBitmapWidth);
  }
  return ticks;
}

void Cwm_INDIKATORERDlg::OnPaint(VDC& dc, const VRect& update) {
  Cwm_INDIKATORERBaseDlg::OnPaint(dc, update);
  VControl* picture = GetDlgItem(IDC_IND_PICTURE);
  VControl* ruler = GetDlgItem(IDC_IND_RULER);
  // Without either control only the base painting is done.
  if (!picture || !ruler) return;
  const VRect line = ruler->RectInDialog();
  // The hidden ruler gives the font and the line: "pH" goes at its left edge and the numbers are
  // centred on the ticks along its top.
  dc.SelectFont(ruler->Font());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(MakeRgb(0, 0, 0));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(line.left, line.top, "pH");
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  const std::vector<int> ticks = IndicatorRulerTicks(picture->RectInDialog());
  for (int ph = 0; ph <= 14; ++ph) dc.TextOut(ticks[ph], line.top, std::to_string(ph));
  // Sets the left-top alignment back after the centred numbers.
  dc.SetTextAlign(TA_LEFT | TA_TOP);
}

VALDRO_REGISTER_DIALOG(Cwm_INDIKATORERDlg, "INDIKATORER");
