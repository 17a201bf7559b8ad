#include "equilibria/indikato.h"

#include "core/elements.h"
#include "shell/looks.h"

Cwm_INDIKATORERBaseDlg::Cwm_INDIKATORERBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_INDIKATORERBaseDlg::BindControls() {
  m_Picture.SubclassDlgItem(100, this);
  for (int id = 101; id <= 116; ++id) {
    m_Texts.push_back(std::make_unique<CUserStatic>());
    m_Texts.back()->SubclassDlgItem(id, this);
  }
  m_Close.SubclassDlgItem(IDCANCEL, this);
}

void Cwm_INDIKATORERBaseDlg::StyleControls() {
  m_Picture.SetImage("INDIKAT1", 1, 1);
  for (auto& text : m_Texts) StyleOn(*text, kLightGrey, OPAQUE);
  // The heading (109) in a larger face.
  m_Texts[109 - 101]->CreateControlFont(-19, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
}

int Cwm_INDIKATORERDlg::UserInit() {
  if (!IsEnglish()) return 1;
  SetWindowText("VALDRO Studio - INDICATORS");
  const std::pair<int, const char*> texts[] = {
      {102, "Alizarin Yellow R"}, {103, "Ethyl Orange"},     {104, "Lacmoid"},
      {105, "Phenolphthalein"},   {106, "Bromothymol Blue"}, {107, "Methyl Red"},
      {108, "Methyl Orange"},     {109, "Acid-base indicators"}, {IDCANCEL, "Close"}};
  for (const auto& [id, text] : texts) SetDlgItemText(id, text);
  return 1;
}

VALDRO_REGISTER_DIALOG(Cwm_INDIKATORERDlg, "INDIKATORER");
