#include "shell/startpage.h"

#include <filesystem>
#include <system_error>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"
#include "shell/app.h"
#include "shell/looks.h"
#include "shell/recordeditor.h"
#include "shell/runfuncs.h"

int g_MenuSwitchPending = 0;

const char* const kOnlineManualEnglish = "";
const char* const kOnlineManualNorwegian = "";

namespace {

const char* const kEnglishManual = "valdro-studio-user-manual.html";
const char* const kNorwegianManual = "valdro-studie-brukermanual.html";

// Binding order of the generated base: picture buttons and texts.
struct Binding {
  int id;
  bool picture;
};
const Binding kBindings[] = {
    {103, true},   {104, false},   {105, true},    {106, true},    {107, true},    {108, true},
    {109, true},   {10157, false}, {10159, false}, {10162, false}, {10161, false}, {10160, false},
    {110, true},   {10239, false}, {111, true},    {112, false},   {113, true},    {10278, false},
    {10281, true}, {10282, false}, {114, true},    {115, false},   {116, true},    {117, false},
    {118, true},   {119, false},   {120, true},    {121, false},   {122, true},    {123, false},
    {124, true},   {125, false},   {126, true},    {127, false},   {128, false},   {130, false},
    {131, true},   {132, false},   {129, true},    {133, true},    {134, false},   {136, false},
    {135, true},   {137, false},   {138, false},   {148, true},    {149, false},   {150, false},
    {151, true},   {152, false},   {153, false},   {154, false},   {157, false},
};

// The captions under the picture buttons.
const int kCaptions[] = {10157, 10159, 10160, 10161, 10162, 10239, 10278, 10282, 112, 115, 117, 119, 121,
                         123,   125,   127,   128,   130,   132,   134,   136,   137, 149, 150, 152, 153};

struct EnglishText {
  int id;
  const char* text;
};
const EnglishText kEnglishTexts[] = {
    {138, "Online Manual,Tutorials,Problems and Solutions"},
    {10157, "   Periodic Table"},
    {10162, "Molecular Calculator"},
    {10161, "       Balance"},
    {10160, "  Thermochemistry"},
    {10282, "Electrochemistry"},
    {112, " Weak acid/base"},
    {10239, "Solubility Product"},
    {136, "Concentration &&"},
    {137, "   Dilution Calculator"},
    {115, "Spectroscopy"},
    {10278, "    Dictionary"},
    {127, "    Calculator"},
    {121, "  Conversions"},
    {123, "Gas Equations"},
    {119, "Molecular 3-D Viewer"},
    {125, "Ternary Plot"},
    {134, "Binary Plot"},
    {117, "     Curve Fit "},
    {128, "  Function Plot"},
    {149, "Solubility Curves"},
    {150, "&& Calculations"},
    {130, " Solubility Chart"},
    {152, "  Search"},
    {153, "Inorganic Compounds"},
};

const char* const kWriteErrorText =
    "                        WRITE ERROR  \n\nMost probably cause of error:\n\n"
    "  1) Write protected storage medium.\n  2) Zip-file has not been extracted correctly.\n"
    "  3) Missing sub-directories.";

// A file address for the desktop, with an optional section.
std::string FileUrl(const std::string& path, const char* section) {
  std::error_code ec;
  std::string abs = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (ec) abs = path;
  std::string url = "file://";
  for (char c : abs) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == '#' || u == '%' || u == '?' || u >= 0x7F) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", u);
      url += buf;
    } else {
      url += c;
    }
  }
  if (section) url += std::string("#") + section;
  return url;
}

}  // namespace

const std::vector<StartPageButton>& StartPageButtons() {
  static const std::vector<StartPageButton> buttons = {
      {IDC_START_PERIODIC, "PSYS", RunPeriodicTableDialog},
      {IDC_START_MOLCALC, "KALKSYMB", RunMolecularCalculatorDialog},
      {IDC_START_BALANCE, "BALSYMB", RunBalanceDialog},
      {IDC_START_THERMO, "TERMSYMB", RunThermochemistryDialog},
      {IDC_START_REDOX, "REOXSYMB", RunElectrochemistryDialog},
      {IDC_START_ACID_BASE, "PHSYMB", RunWeakAcidBaseDialog},
      {IDC_START_SOLPROD, "SOLPROD", RunSolubilityProductDialog},
      {IDC_START_CONCENTRATION, "CONSSYMB", RunConcCalcDialog},
      {IDC_START_SPECTROSCOPY, "MSSYMB", RunSpectroscopyDialog},
      {IDC_START_DICTIONARY, "ORDLISTE", RunDictionaryDialog},
      {IDC_START_CALCULATOR, "CALCU", RunCalculatorDialog},
      {IDC_START_CONVERSIONS, "CONVSYMB", RunConvertDialog},
      {IDC_START_GAS, "GASEQ1", RunGasEquationsDialog},
      {IDC_START_MOLVIEW, "MOLVIEW", RunMolecularViewerDialog},
      {IDC_START_TERNARY, "TRISYMB", RunTernaryPlotDialog},
      {IDC_START_BINARY, "BINSYMB", RunBinaryPlotDialog},
      {IDC_START_FUNCPLOT, "PLOTSYMB", RunFuncPlotDialog},
      {IDC_START_SOLUBILITY_CURVES, "AAA", RunSolubilityCurvesDialog},
      {IDC_START_SOLUBILITY_CHART, "SOLUCHAR", RunSolubilityChartDialog},
      {IDC_START_INORGANIC_SEARCH, "DBSYMB", RunInorganicSearchDialog},
      {IDC_START_DATABASE, "DBSYMB", RunChemicalDatabaseDialog},
      {IDC_START_FTNMR, "FTNMR", RunFtNmrDialog},
  };
  return buttons;
}

// ---- Generated base ------------------------------------------------------------------
Cwm_NONAMEClientBaseDlg::Cwm_NONAMEClientBaseDlg() : CSimClientDlg("CLIENT") {}

Cwm_NONAMEClientBaseDlg::~Cwm_NONAMEClientBaseDlg() = default;

CSimControlBase* Cwm_NONAMEClientBaseDlg::Object(int id) const {
  for (const auto& c : controls_)
    if (c->GetDlgCtrlID() == id) return c.get();
  return nullptr;
}

void Cwm_NONAMEClientBaseDlg::BindControls() {
  controls_.clear();
  for (const Binding& b : kBindings) {
    std::unique_ptr<CSimControlBase> object;
    if (b.picture)
      object = std::make_unique<CUserGraphicButton>();
    else
      object = std::make_unique<CUserStatic>();
    object->SubclassDlgItem(b.id, this);
    controls_.push_back(std::move(object));
  }
}

void Cwm_NONAMEClientBaseDlg::StyleControls() {
  if (auto* logo = dynamic_cast<CUserGraphicButton*>(Object(103))) logo->SetImage("VDROLOGO", 1, 2);
  for (const StartPageButton& b : StartPageButtons()) {
    if (auto* button = dynamic_cast<CUserGraphicButton*>(Object(b.id)))
      button->SetStateImages(b.picture, "", "", "", 1, 2);
  }
  if (auto* title = dynamic_cast<CUserStatic*>(Object(104))) {
    StyleStandard(*title);
    ArialBold(*title, -32);
  }
  for (int id : kCaptions) {
    if (auto* caption = dynamic_cast<CUserStatic*>(Object(id))) {
      StyleStandard(*caption);
      caption->CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    }
  }
  if (auto* caption = dynamic_cast<CUserStatic*>(Object(154))) StyleStandard(*caption);
  const int links[][2] = {{138, 0}, {157, 34}};
  for (const auto& link : links) {
    if (auto* text = dynamic_cast<CUserStatic*>(Object(link[0]))) {
      text->SetColors(1, 0xFF0000, 1, kLightGrey, TRANSPARENT);
      text->CreateControlFont(-13, 0, 0, 0, 400, 0, 1, 0, 0, 0, 0, 0, static_cast<unsigned char>(link[1]),
                              "Helv");
      text->SetBackgroundColor(kLightGrey);
    }
  }
}

// ---- The start page ---------------------------------------------------------------------
Cwm_NONAMEClientDlg::Cwm_NONAMEClientDlg() {
  for (const StartPageButton& b : StartPageButtons()) {
    int (*run)(VWindow*) = b.run;
    MapHandler(b.id, NOTIFY_CLICKED, [this, run] { run(this); });
  }
  MapCommand(139, &Cwm_NONAMEClientDlg::OpenOnlineManual);
  MapCommand(156, &Cwm_NONAMEClientDlg::OpenVideoTutorials);
}

int Cwm_NONAMEClientDlg::UserInit() {
  g_StartupFeature = 0;
  FileFailure why = FileFailure::None;
  if (LoadSettings(&why) == ReadStatus::Failed) {
    // A settings file that is there but cannot be read (a pipe or a folder
    // of its name, no permission) leaves the language unknown: the start
    // ends with the reason.
    ShowMessageBox(this,
                   "SETTINGS NOT READ\n\n" +
                       WithFailureReason("The settings file dats\\chempar.dat could not be read", why, true),
                   EditionCaption(true), MB_OK | MB_ICONERROR);
    RequestStartupExit(1);
    return 1;
  }
  if (g_StartupFeature != 0) SetCursorPos(200, 200);
  g_MenuSwitchPending = 1;
  if (g_LanguageCode != 44 && g_LanguageCode != 47) {
    ShowMessageBox(this, kWriteErrorText, EditionCaption(true), MB_OK);
    // A settings file that names no known language is a broken
    // installation: the program ends with a failure code.
    RequestStartupExit(1);
    return 1;
  }
  if (g_LanguageCode == 44) {
    SetDlgItemText(IDC_START_TITLE, EditionCaption(true));
    for (const EnglishText& t : kEnglishTexts) SetDlgItemText(t.id, t.text);
  }
  SetTimer(START_TIMER_ID, 100);
  return 1;
}

void Cwm_NONAMEClientDlg::OnSetFocus() {
  if (g_MenuSwitchPending > 0) {
    VWindow* frame = GetMainFrame();
    if (!frame) frame = ParentWindow();
    SwitchMenuByName(frame ? frame : this, g_LanguageCode == 44 ? "NONAM3" : "NONAME");
    g_MenuSwitchPending = 0;
  }
  Cwm_NONAMEClientBaseDlg::OnSetFocus();
}

void Cwm_NONAMEClientDlg::OnTimer(int id) {
  if (id == START_TIMER_ID) {
    KillTimer(START_TIMER_ID);
    if (g_StartupFeature == 1) {
      if (VControl* button = GetDlgItem(105)) button->UserClick();
    }
  }
  Cwm_NONAMEClientBaseDlg::OnTimer(id);
}

void Cwm_NONAMEClientDlg::OpenOnlineManual() {
  const char* online = g_LanguageCode == 47 ? kOnlineManualNorwegian : kOnlineManualEnglish;
  if (online[0] != '\0' && OpenWithDesktop(online)) return;
  OpenLocalManual();
}

void Cwm_NONAMEClientDlg::OpenVideoTutorials() { OpenManualSection("tutorials"); }

namespace {
const char* ManualName() { return g_LanguageCode == 47 ? kNorwegianManual : kEnglishManual; }
}  // namespace

std::string LocalManualPath() {
  const char* name = ManualName();
  std::string inData = DataPath(std::string("dats\\") + name);
  if (FileExists(inData)) return inData;
  std::string beside = DataPath(name);
  if (FileExists(beside)) return beside;
  return "";
}

bool OpenLocalManual() { return OpenManualSection(nullptr); }

bool OpenManualSection(const char* section) {
  std::string manual = LocalManualPath();
  if (!manual.empty() && OpenWithDesktop(FileUrl(manual, section))) return true;
  // Without a manual or a program of the desktop to show it nothing would
  // happen on screen: say where the manual is, or where it belongs.
  if (manual.empty()) manual = DataPath(std::string("dats\\") + ManualName());
  std::error_code ec;
  std::string shown = std::filesystem::absolute(manual, ec).lexically_normal().string();
  if (ec) shown = manual;
  ShowMessageBox(
      GetActiveWindowObject(),
      (g_LanguageCode == 47 ? "Kan ikke \xE5pne brukermanualen:\n" : "Cannot open the user manual:\n") +
          shown,
      "VALDRO", MB_OK | MB_ICONINFORMATION);
  return false;
}

Cwm_NONAMEClientDlg* CreateStartPageView(VMainFrame* frame) {
  auto* page = new Cwm_NONAMEClientDlg();
  if (!page->CreateInFrame(frame)) {
    delete page;
    ShowResourceMessage(GetActiveWindowObject(), 4001, "CLIENT", MB_ICONERROR);
    return nullptr;
  }
  return page;
}
