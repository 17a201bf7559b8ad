/*
 * Builds the start page from the "CLIENT" template and opens the user manual. The base class
 * creates one control object per entry of kBindings, either a picture button or a static text, and
 * StyleControls gives them images, fonts and colours; it finds controls only through Object, so it
 * finds none until BindControls has filled controls_. The derived page maps each button of
 * StartPageButtons to its run function and, in UserInit, checks the settings and language, sets
 * English texts for code 44 and starts a one-shot timer. g_MenuSwitchPending carries the menu
 * switch from UserInit to the next OnSetFocus.
 */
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

// Set to 1 by UserInit; the next OnSetFocus switches the frame menu once and puts it back to 0.
int g_MenuSwitchPending = 0;

// An empty address makes OpenOnlineManual go straight to the local manual.
const char* const kOnlineManualEnglish = "";
const char* const kOnlineManualNorwegian = "";

namespace {

// File names of the local manual, chosen by ManualName and searched for by LocalManualPath first
// under dats, then directly in the data folder.
const char* const kEnglishManual = "valdro-studio-user-manual.html";
const char* const kNorwegianManual = "valdro-studie-brukermanual.html";

// Binding order of the generated base: picture buttons, the captions under
// them and the other texts.
enum class Shown { Picture, Caption, Text };
// The kind decides both the class BindControls creates for the control and which styling
// StyleControls applies to it.
struct Binding {
  ControlId id;
  Shown shown;
};
// Entries are created in this order, and Object returns the first match, so a second entry for the
// same id would never be reached.
const Binding kBindings[] = {
    {IDC_START_LOGO, Shown::Picture},
    {IDC_START_TITLE, Shown::Text},
    {IDC_START_PERIODIC, Shown::Picture},
    {IDC_START_DATABASE, Shown::Picture},
    {IDC_START_BALANCE, Shown::Picture},
    {IDC_START_MOLCALC, Shown::Picture},
    {IDC_START_THERMO, Shown::Picture},
    {IDC_START_PERIODIC_CAPTION, Shown::Caption},
    {IDC_START_DATABASE_CAPTION, Shown::Caption},
    {IDC_START_MOLCALC_CAPTION, Shown::Caption},
    {IDC_START_BALANCE_CAPTION, Shown::Caption},
    {IDC_START_THERMO_CAPTION, Shown::Caption},
    {IDC_START_SOLPROD, Shown::Picture},
    {IDC_START_SOLPROD_CAPTION, Shown::Caption},
    {IDC_START_ACID_BASE, Shown::Picture},
    {IDC_START_ACID_BASE_CAPTION, Shown::Caption},
    {IDC_START_DICTIONARY, Shown::Picture},
    {IDC_START_DICTIONARY_CAPTION, Shown::Caption},
    {IDC_START_REDOX, Shown::Picture},
    {IDC_START_REDOX_CAPTION, Shown::Caption},
    {IDC_START_SPECTROSCOPY, Shown::Picture},
    {IDC_START_SPECTROSCOPY_CAPTION, Shown::Caption},
    {IDC_START_FUNCPLOT, Shown::Picture},
    {IDC_START_CURVE_FIT_CAPTION, Shown::Caption},
    {IDC_START_MOLVIEW, Shown::Picture},
    {IDC_START_MOLVIEW_CAPTION, Shown::Caption},
    {IDC_START_CONVERSIONS, Shown::Picture},
    {IDC_START_CONVERSIONS_CAPTION, Shown::Caption},
    {IDC_START_GAS, Shown::Picture},
    {IDC_START_GAS_CAPTION, Shown::Caption},
    {IDC_START_TERNARY, Shown::Picture},
    {IDC_START_TERNARY_CAPTION, Shown::Caption},
    {IDC_START_CALCULATOR, Shown::Picture},
    {IDC_START_CALCULATOR_CAPTION, Shown::Caption},
    {IDC_START_FUNCPLOT_CAPTION, Shown::Caption},
    {IDC_START_SOLUBILITY_CHART_CAPTION, Shown::Caption},
    {IDC_START_FTNMR, Shown::Picture},
    {IDC_START_FTNMR_CAPTION, Shown::Caption},
    {IDC_START_SOLUBILITY_CHART, Shown::Picture},
    {IDC_START_BINARY, Shown::Picture},
    {IDC_START_BINARY_CAPTION, Shown::Caption},
    {IDC_START_CONCENTRATION_CAPTION_TOP, Shown::Caption},
    {IDC_START_CONCENTRATION, Shown::Picture},
    {IDC_START_CONCENTRATION_CAPTION_BOTTOM, Shown::Caption},
    {IDC_START_MANUAL_TEXT, Shown::Text},
    {IDC_START_SOLUBILITY_CURVES, Shown::Picture},
    {IDC_START_SOLUBILITY_CURVES_CAPTION_TOP, Shown::Caption},
    {IDC_START_SOLUBILITY_CURVES_CAPTION_BOTTOM, Shown::Caption},
    {IDC_START_INORGANIC_SEARCH, Shown::Picture},
    {IDC_START_INORGANIC_SEARCH_CAPTION_TOP, Shown::Caption},
    {IDC_START_INORGANIC_SEARCH_CAPTION_BOTTOM, Shown::Caption},
    {IDC_START_LOGGER_CAPTION, Shown::Text},
    {IDC_START_TUTORIALS_TEXT, Shown::Text},
};

// Replacement texts for the start page, used only when the language code is 44; with code 47 the
// template texts stay as they are.
struct EnglishText {
  ControlId id;
  const char* text;
};
const EnglishText kEnglishTexts[] = {
    {IDC_START_MANUAL_TEXT, "Online Manual,Tutorials,Problems and Solutions"},
    {IDC_START_PERIODIC_CAPTION, "   Periodic Table"},
    {IDC_START_MOLCALC_CAPTION, "Molecular Calculator"},
    {IDC_START_BALANCE_CAPTION, "       Balance"},
    {IDC_START_THERMO_CAPTION, "  Thermochemistry"},
    {IDC_START_REDOX_CAPTION, "Electrochemistry"},
    {IDC_START_ACID_BASE_CAPTION, " Weak acid/base"},
    {IDC_START_SOLPROD_CAPTION, "Solubility Product"},
    {IDC_START_CONCENTRATION_CAPTION_TOP, "Concentration &&"},
    {IDC_START_CONCENTRATION_CAPTION_BOTTOM, "   Dilution Calculator"},
    {IDC_START_SPECTROSCOPY_CAPTION, "Spectroscopy"},
    {IDC_START_DICTIONARY_CAPTION, "    Dictionary"},
    {IDC_START_CALCULATOR_CAPTION, "    Calculator"},
    {IDC_START_CONVERSIONS_CAPTION, "  Conversions"},
    {IDC_START_GAS_CAPTION, "Gas Equations"},
    {IDC_START_MOLVIEW_CAPTION, "Molecular 3-D Viewer"},
    {IDC_START_TERNARY_CAPTION, "Ternary Plot"},
    {IDC_START_BINARY_CAPTION, "Binary Plot"},
    {IDC_START_CURVE_FIT_CAPTION, "     Curve Fit "},
    {IDC_START_FUNCPLOT_CAPTION, "  Function Plot"},
    {IDC_START_SOLUBILITY_CURVES_CAPTION_TOP, "Solubility Curves"},
    {IDC_START_SOLUBILITY_CURVES_CAPTION_BOTTOM, "&& Calculations"},
    {IDC_START_SOLUBILITY_CHART_CAPTION, " Solubility Chart"},
    {IDC_START_INORGANIC_SEARCH_CAPTION_TOP, "  Search"},
    {IDC_START_INORGANIC_SEARCH_CAPTION_BOTTOM, "Inorganic Compounds"},
};

// Shown by UserInit when the settings name neither language code 44 nor 47.
const char* const kWriteErrorText =
    "                        WRITE ERROR  \n\nMost probably cause of error:\n\n"
    "  1) Write protected storage medium.\n  2) Zip-file has not been extracted correctly.\n"
    "  3) Missing sub-directories.";

// A file address for the desktop, with an optional section.
std::string FileUrl(const std::string& path, const char* section) {
  // If the path cannot be made absolute, it is used as given.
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
  // The section is appended without escaping, as the fragment of the address.
  if (section) url += std::string("#") + section;
  return url;
}

}  // namespace

// Built once on first call; each entry holds the button id, the image name StyleControls gives it
// and the function its click runs. Two buttons share the image "DBSYMB".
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

// Linear search over controls_; a null result makes the dynamic_casts in StyleControls fail, so an
// unbound control is skipped without error.
CSimControlBase* Cwm_NONAMEClientBaseDlg::Object(ControlId id) const {
  for (const auto& c : controls_)
    if (c->GetDlgCtrlID() == id) return c.get();
  return nullptr;
}

void Cwm_NONAMEClientBaseDlg::BindControls() {
  // Clearing first keeps a repeated call from adding a second object for every id.
  controls_.clear();
  for (const Binding& b : kBindings) {
    std::unique_ptr<CSimControlBase> object;
    if (b.shown == Shown::Picture)
      object = std::make_unique<CUserGraphicButton>();
    else
      object = std::make_unique<CUserStatic>();
    object->SubclassDlgItem(b.id, this);
    controls_.push_back(std::move(object));
  }
}

void Cwm_NONAMEClientBaseDlg::StyleControls() {
  // The casts also skip a control bound with a different kind than the styling expects.
  if (auto* logo = dynamic_cast<CUserGraphicButton*>(Object(IDC_START_LOGO)))
    logo->SetImage("VDROLOGO", 1, 2);
  for (const StartPageButton& b : StartPageButtons()) {
    if (auto* button = dynamic_cast<CUserGraphicButton*>(Object(b.id)))
      button->SetStateImages(b.picture, "", "", "", 1, 2);
  }
  if (auto* title = dynamic_cast<CUserStatic*>(Object(IDC_START_TITLE))) {
    StyleStandard(*title);
    ArialBold(*title, -32);
  }
  // Only Caption entries get the small font; the Text entries are styled one by one below.
  for (const Binding& b : kBindings) {
    if (b.shown != Shown::Caption) continue;
    if (auto* caption = dynamic_cast<CUserStatic*>(Object(b.id))) {
      StyleStandard(*caption);
      caption->CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    }
  }
  if (auto* caption = dynamic_cast<CUserStatic*>(Object(IDC_START_LOGGER_CAPTION))) StyleStandard(*caption);
  const struct {
    ControlId id;
    int charSet;
  } links[] = {{IDC_START_MANUAL_TEXT, 0}, {IDC_START_TUTORIALS_TEXT, 34}};
  // The two links share colours and an underlined font and differ only in the character set.
  for (const auto& link : links) {
    if (auto* text = dynamic_cast<CUserStatic*>(Object(link.id))) {
      text->SetColors(1, 0xFF0000, 1, kLightGrey, TRANSPARENT);
      text->CreateControlFont(-13, 0, 0, 0, 400, 0, 1, 0, 0, 0, 0, 0,
                              static_cast<unsigned char>(link.charSet), "Helv");
      text->SetBackgroundColor(kLightGrey);
    }
  }
}

// ---- The start page ---------------------------------------------------------------------
Cwm_NONAMEClientDlg::Cwm_NONAMEClientDlg() {
  // The function pointer is captured by value; the handler also captures this, so it is only valid
  // while the page exists.
  for (const StartPageButton& b : StartPageButtons()) {
    int (*run)(VWindow*) = b.run;
    MapHandler(b.id, NOTIFY_CLICKED, [this, run] { run(this); });
  }
  MapCommand(IDC_START_MANUAL_LINK, &Cwm_NONAMEClientDlg::OpenOnlineManual);
  MapCommand(IDC_START_TUTORIALS_LINK, &Cwm_NONAMEClientDlg::OpenVideoTutorials);
}

int Cwm_NONAMEClientDlg::UserInit() {
  // Cleared before LoadSettings, so a non-zero value checked below can only have been set while
  // the settings were read.
  g_StartupFeature = 0;
  FileFailure why = FileFailure::None;
  // Only a Failed status stops the start; any other status goes on to the language check.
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
  // Set before the language check, so the menu switch is pending even on the path that exits.
  g_MenuSwitchPending = 1;
  if (g_LanguageCode != 44 && g_LanguageCode != 47) {
    ShowMessageBox(this, kWriteErrorText, EditionCaption(true), MB_OK);
    // A settings file that names no known language is a broken
    // installation: the program ends with a failure code.
    RequestStartupExit(1);
    return 1;
  }
  // Code 47 keeps the template texts and title; only code 44 replaces them.
  if (g_LanguageCode == 44) {
    SetDlgItemText(IDC_START_TITLE, EditionCaption(true));
    for (const EnglishText& t : kEnglishTexts) SetDlgItemText(t.id, t.text);
  }
  // OnTimer kills this timer on its first tick, so it acts once.
  SetTimer(START_TIMER_ID, 100);
  return 1;
}

void Cwm_NONAMEClientDlg::OnSetFocus() {
  if (g_MenuSwitchPending > 0) {
    // Falls back from the main frame to the parent and then to the page itself, so the menu switch
    // always has a window.
    VWindow* frame = GetMainFrame();
    if (!frame) frame = ParentWindow();
    // Code 44 selects "NONAM3"; any other code, including 47, selects "NONAME".
    SwitchMenuByName(frame ? frame : this, g_LanguageCode == 44 ? "NONAM3" : "NONAME");
    g_MenuSwitchPending = 0;
  }
  Cwm_NONAMEClientBaseDlg::OnSetFocus();
}

void Cwm_NONAMEClientDlg::OnTimer(int id) {
  if (id == START_TIMER_ID) {
    KillTimer(START_TIMER_ID);
    // Startup feature 1 clicks the periodic table button for the user once the page is up.
    if (g_StartupFeature == 1) {
      if (VControl* button = GetDlgItem(IDC_START_PERIODIC)) button->UserClick();
    }
  }
  Cwm_NONAMEClientBaseDlg::OnTimer(id);
}

void Cwm_NONAMEClientDlg::OpenOnlineManual() {
  // Code 47 selects the Norwegian address, any other code the English one; if the address is empty
  // or the desktop cannot open it, the local manual is tried.
  const char* online = g_LanguageCode == 47 ? kOnlineManualNorwegian : kOnlineManualEnglish;
  if (online[0] != '\0' && OpenWithDesktop(online)) return;
  OpenLocalManual();
}

// Opens the local manual at its "tutorials" section; there is no online variant.
void Cwm_NONAMEClientDlg::OpenVideoTutorials() { OpenManualSection("tutorials"); }

namespace {
const char* ManualName() { return g_LanguageCode == 47 ? kNorwegianManual : kEnglishManual; }
}  // namespace

// Returns an empty string when the manual is found in neither place.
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
  // True only when the manual was found and the desktop accepted its address.
  if (!manual.empty() && OpenWithDesktop(FileUrl(manual, section))) return true;
  // Without a manual or a program of the desktop to show it nothing would
  // happen on screen: say where the manual is, or where it belongs.
  if (manual.empty()) manual = DataPath(std::string("dats\\") + ManualName());
  std::error_code ec;
  std::string shown = std::filesystem::absolute(manual, ec).lexically_normal().string();
  if (ec) shown = manual;
  // The message is in Norwegian for code 47 and in English otherwise; the caller always gets false
  // after it.
  ShowMessageBox(
      GetActiveWindowObject(),
      (g_LanguageCode == 47 ? "Kan ikke \xE5pne brukermanualen:\n" : "Cannot open the user manual:\n") +
          shown,
      "VALDRO", MB_OK | MB_ICONINFORMATION);
  return false;
}

// On success the caller owns the returned page; on failure the page is deleted, an error is shown
// and null is returned.
Cwm_NONAMEClientDlg* CreateStartPageView(VMainFrame* frame) {
  auto* page = new Cwm_NONAMEClientDlg();
  if (!page->CreateInFrame(frame)) {
    delete page;
    ShowResourceMessage(GetActiveWindowObject(), 4001, "CLIENT", MB_ICONERROR);
    return nullptr;
  }
  return page;
}
