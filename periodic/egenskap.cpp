/*
 * Shows the properties of one chemical element in a single modeless window: a panel of per-element
 * values and a list whose contents depend on the chosen page (stable isotopes, history,
 * susceptibility, unstable isotopes or decay), in Norwegian or English. ShowElementProperties
 * opens or reuses the window. ShowElementPropertyPage is the one refresh: it runs when the focus
 * control gets the focus, when a page radio is clicked, or when an existing window is shown again.
 * It reads g_SelectedElement and g_ElementPropertiesPage, fills the panel through PanelFieldText,
 * then the list through one Fill method per page, and reports each unreadable data file once per
 * window.
 */
#include "periodic/egenskap.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"
#include "periodic/elementfiles.h"
#include "periodic/ptable.h"
#include "shell/looks.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"

// Atomic number of the element shown, with 0 meaning none. A refresh with a value outside
// 1..kElementCount leaves the list empty, and UserDestroy sets it back to 0.
int g_SelectedElement = 0;
// Starts at -1. UserDestroy stores the left and top of the window rectangle here and in the next
// global.
int g_PropertiesWindowLeft = -1;
int g_PropertiesWindowTop = -1;
// The one window instance, which ShowSingleModeless reuses or replaces.
Cwm_EgenskaperDlg* g_ElementPropertiesWindow = nullptr;

namespace {

// The same name both shows the window and registers it.
constexpr char kTemplateName[] = "EGENSKAPER";
// A stable-isotope row of the page holds at most this many characters.
constexpr size_t kIsotopeRowChars = 78;
// Sets the slot order of m_Headings, with pair 6 before 5 and pair 9 before 8. The pages set
// headings by control id, not by slot, so this order only decides which slot binds which control.
const ControlId kHeadingIds[kHeadingCount] = {
    IDC_EGP_HEADING1_TOP, IDC_EGP_HEADING1_BOTTOM, IDC_EGP_HEADING2_TOP, IDC_EGP_HEADING2_BOTTOM,
    IDC_EGP_HEADING3_TOP, IDC_EGP_HEADING3_BOTTOM, IDC_EGP_HEADING4_TOP, IDC_EGP_HEADING4_BOTTOM,
    IDC_EGP_HEADING6_TOP, IDC_EGP_HEADING6_BOTTOM, IDC_EGP_HEADING5_TOP, IDC_EGP_HEADING5_BOTTOM,
    IDC_EGP_HEADING7_TOP, IDC_EGP_HEADING7_BOTTOM, IDC_EGP_HEADING9_TOP, IDC_EGP_HEADING9_BOTTOM,
    IDC_EGP_HEADING8_TOP, IDC_EGP_HEADING8_BOTTOM};
// The label of each panel field, by field id - 100.
const ControlId kLabelIds[kPanelFieldCount] = {IDC_EGP_NAME_LABEL,
                                               IDC_EGP_MASS_LABEL,
                                               IDC_EGP_MELTING_POINT_LABEL,
                                               IDC_EGP_DENSITY_LABEL,
                                               IDC_EGP_COVALENT_RADIUS_LABEL,
                                               IDC_EGP_CONFIGURATION_LABEL,
                                               IDC_EGP_ATOMIC_VOLUME_LABEL,
                                               IDC_EGP_HEAT_OF_VAPORIZATION_LABEL,
                                               IDC_EGP_THERMAL_CONDUCTIVITY_LABEL,
                                               IDC_EGP_ACID_BASE_LABEL,
                                               IDC_EGP_OXIDATION_STATES_LABEL,
                                               IDC_EGP_SYMBOL_LABEL,
                                               IDC_EGP_ATOMIC_NUMBER_LABEL,
                                               IDC_EGP_BOILING_POINT_LABEL,
                                               IDC_EGP_ELECTRONEGATIVITY_LABEL,
                                               IDC_EGP_ATOMIC_RADIUS_LABEL,
                                               IDC_EGP_IONISATION_POTENTIAL_LABEL,
                                               IDC_EGP_HEAT_CAPACITY_LABEL,
                                               IDC_EGP_HEAT_OF_FUSION_LABEL,
                                               IDC_EGP_ELECTRICAL_CONDUCTIVITY_LABEL,
                                               IDC_EGP_STRUCTURE_LABEL,
                                               IDC_EGP_STABLE_ISOTOPES_LABEL};
// Indexed like kLabelIds. Only the English face writes these texts; in Norwegian the labels keep
// the text they already have.
const char* const kEnglishLabels[kPanelFieldCount] = {"Name:",
                                                      "Relative atomic mass:",
                                                      "Melting point",
                                                      "Density:",
                                                      "Covalent radius:",
                                                      "Electron configuration:",
                                                      "Atomic volume:",
                                                      "Heat of vaporization:",
                                                      "Thermal conductivity:",
                                                      "Acid-base properties:",
                                                      "Oxidation states:",
                                                      "Symbol:",
                                                      "Atomic number:",
                                                      "Boiling point:",
                                                      "Electronegativity:",
                                                      "Atomic radius:",
                                                      "First ionization potential:",
                                                      "Specific heat capacity:",
                                                      "Heat of fusion:",
                                                      "Electrical conductivity:",
                                                      "Crystal structure:",
                                                      "Number of stable isotopes:"};
// Page radios 186 to 190.
const char* const kEnglishRadios[kElementPageCount] = {"Stable isotopes", "History", "Susceptibility",
                                                       "Unstable isotopes", "Decay"};

// Headings of a page: id, Norwegian, English.
struct Heading {
  ControlId id;
  const char* norwegian;
  const char* english;
};
// Fills all nine heading pairs, so the stable-isotope page leaves no heading blank.
const Heading kIsotopeHeadings[] = {{IDC_EGP_HEADING1_TOP, "Stabile", "Stable"},
                                    {IDC_EGP_HEADING1_BOTTOM, "isotoper", "isotopes"},
                                    {IDC_EGP_HEADING2_TOP, "Naturlig", "Abundance"},
                                    {IDC_EGP_HEADING2_BOTTOM, "forekomst(%)", "     (%)"},
                                    {IDC_EGP_HEADING3_TOP, "Atommasse", "   Atomic"},
                                    {IDC_EGP_HEADING3_BOTTOM, "    (u)", "mass(u)"},
                                    {IDC_EGP_HEADING4_TOP, "Spinn", "Spin"},
                                    {IDC_EGP_HEADING4_BOTTOM, "   (I)", "  (I)"},
                                    {IDC_EGP_HEADING5_TOP, "Resonans", "Resonance"},
                                    {IDC_EGP_HEADING5_BOTTOM, "frekv.(MHz)", "freq.(MHz)"},
                                    {IDC_EGP_HEADING6_TOP, "Relativ", "Relative"},
                                    {IDC_EGP_HEADING6_BOTTOM, "reseptivitet", "receptivity"},
                                    {IDC_EGP_HEADING7_TOP, "Magnetisk", "Magnetic"},
                                    {IDC_EGP_HEADING7_BOTTOM, "moment", "moment"},
                                    {IDC_EGP_HEADING8_TOP, "Kvadropol", "Quadropole"},
                                    {IDC_EGP_HEADING8_BOTTOM, "moment", "moment"},
                                    {IDC_EGP_HEADING9_TOP, "Magnetogyrisk", "Magnetogyric"},
                                    {IDC_EGP_HEADING9_BOTTOM, "forhold(rad/T s)", "ratio (rad/T s)"}};
// Only the lower line of the first heading is set. The other headings stay empty because the
// refresh clears them all before a page fills.
const Heading kHistoryHeadings[] = {{IDC_EGP_HEADING1_BOTTOM, "Historikk", "History"}};
const Heading kSusceptibilityHeadings[] = {{IDC_EGP_HEADING1_TOP, "Gr.stoff", "Element"},
                                           {IDC_EGP_HEADING2_TOP, "Temperatur", "Temperature"},
                                           {IDC_EGP_HEADING2_BOTTOM, " (Kelvin)", " (Kelvin)"},
                                           {IDC_EGP_HEADING3_TOP, "Susceptibilitet", "Susceptibility"},
                                           {IDC_EGP_HEADING3_BOTTOM, "(10-4 cgs)", "(10-4 cgs)"}};
// The lower lines of headings 1 and 3 stay empty. The decay page sets no headings, so all of its
// headings are blank.
const Heading kUnstableHeadings[] = {{IDC_EGP_HEADING1_TOP, "Isotoper", "Isotopes"},
                                     {IDC_EGP_HEADING2_TOP, "    Atom-", "    Atomic"},
                                     {IDC_EGP_HEADING2_BOTTOM, "   masse(u)", "    mass(u)"},
                                     {IDC_EGP_HEADING3_TOP, "Halveringstid", "    Half-life"},
                                     {IDC_EGP_HEADING4_TOP, "Ned-", "Decay"},
                                     {IDC_EGP_HEADING4_BOTTOM, "brytn.", "Modes"},
                                     {IDC_EGP_HEADING5_TOP, "Nedbrytn.", "   Decay"},
                                     {IDC_EGP_HEADING5_BOTTOM, "energi(MeV)", "energy(MeV)"},
                                     {IDC_EGP_HEADING6_TOP, " Partikkel", "   Particle"},
                                     {IDC_EGP_HEADING6_BOTTOM, "energi(MeV)", "energy(MeV)"},
                                     {IDC_EGP_HEADING7_TOP, "Partikkel", "  Particle"},
                                     {IDC_EGP_HEADING7_BOTTOM, "intensitet", "intensities"},
                                     {IDC_EGP_HEADING8_TOP, "    Spinn", "      Spin"},
                                     {IDC_EGP_HEADING8_BOTTOM, "     (I)", "      (I)"},
                                     {IDC_EGP_HEADING9_TOP, " Magnetisk", "  Magnetic"},
                                     {IDC_EGP_HEADING9_BOTTOM, "   moment", "   moment"}};

// Joined with newlines by ElementLegendText. The empty entry gives a blank line before the last
// line.
const char* const kLegendNorwegian[] = {
    "USTABILE ISOTOPER/NEDBRYTNING - TEGN & SYMBOLER:",
    "^  = Pil opp",
    "|   = Pil ned",
    "a  = alfapartikkelemisjon",
    "b+ = positronemisjon",
    "b- = betapartikkelemisjon",
    "EC = orbital elektoninnfanging (med eventuell positronemisjon der grenen ikke er delt)",
    "IT = isomerisk transisjon fra h\xF8yere til lavere isomerisk tilstand",
    "n = n\xF8ytronemisjon",
    "SF = spontan fisjon",
    "gs = grunntilstand",
    "m = metastabil (eksitert) tilstand",
    "# = ansl\xE5tt ut fra systematikk eller omtrentlig verdi",
    "Halveringstider: ms=millisekunder;s=sekunder;m=minutter;h=timer;d=dager;y=\xE5r",
    "    \xB5s=mikrosekunder;ns=nanosekunder;as=attosekunder;ys=yoktosekunder;ky=1000 \xE5r",
    "",
    "For mer informasjon - benytt VALDRO ordlisten"};
const char* const kLegendEnglish[] = {
    "UNSTABLE ISOTOPES/DECAY MODES - SIGNS & SYMBOLS:",
    "^  = Up arrow",
    "|   = Down arrow",
    "a  = alpha particle emission",
    "b+ = positron emission",
    "b-  = negative beta emission",
    "EC = orbital electron capture (with any positron emission where the evaluation gives no split)",
    "IT = isomeric transition from upper to lower isomeric state",
    "n  = neutron emission",
    "SF = spontaneous fission ",
    "gs = gr.state",
    "m = metastable (exited) state",
    "# = value estimated from systematics or approximate",
    "Half-life: ms=milliseconds;s=seconds;m=minutes;h=hours;d=days;y=years",
    "    \xB5s=microseconds;ns=nanoseconds;as=attoseconds;ys=yoctoseconds;ky=1000 years",
    "",
    "For more info - use the VALDRO dictionary"};
// ElementLegendText counts its lines by the English table for both faces, so the two tables must
// match in size.
static_assert(std::size(kLegendEnglish) == std::size(kLegendNorwegian), "one legend line for each");

// The decay lists mark the stable end of a chain with the English word; the
// Norwegian face shows its own.
std::string InFaceLanguage(const std::string& decayLine) {
  // The leading tab makes this match only a last column that is exactly "stable".
  static const std::string kStable = "\tstable";
  const size_t n = decayLine.size();
  // For example, "Pb-206\tstable" ends with the marker and becomes "Pb-206\tstabil". The line
  // comes back unchanged in the English face, when it is shorter than the marker, or when it ends
  // in anything else.
  if (IsEnglish() || n < kStable.size() ||
      decayLine.compare(n - kStable.size(), kStable.size(), kStable) != 0)
    return decayLine;
  return decayLine.substr(0, n - kStable.size()) + "\tstabil";
}

// Taking the array by reference keeps N, so the loop visits every entry. Headings not in the array
// keep the empty text the refresh gave them.
template <size_t N>
void SetHeadings(VDialog& dialog, const Heading (&headings)[N]) {
  const bool english = IsEnglish();
  for (const Heading& h : headings) dialog.SetDlgItemText(h.id, english ? h.english : h.norwegian);
}

// Always gives four decimals, so a mass such as 1.00794 shows as "1.0079".
std::string Format4(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
  return buffer;
}

// "%.4f" when the value is above the mark below which it counts as missing.
std::string ValueAbove(float value, float missingBelowOrAt) {
  // A value at or below the mark gives empty text, so a missing value shows as a blank field
  // instead of a number. For example, a covalent radius of 0 gives "", not "0.0000".
  return value > missingBelowOrAt ? Format4(value) : std::string();
}

std::string AcidBaseText(std::uint8_t code, bool english) {
  // Codes 3 and 4 are acidic, 5 is amphoteric, and 6 to 8 are basic. Any other code, 0 to 2 or 9
  // and up, gives an empty field.
  if (code == 3 || code == 4) return english ? "Acidic" : "Sur";
  if (code == 5) return english ? "Amphot." : "Amfot.";
  if (code >= 6 && code <= 8) return english ? "Basic" : "Basisk";
  return "";
}

}  // namespace

// Returns an empty string for a z outside 1..kElementCount and for any id that is not a panel
// field. The element and isotope tables are indexed by z - 1; the electron configuration table is
// indexed by z itself.
std::string PanelFieldText(int z, ControlId fieldId) {
  if (z < 1 || z > kElementCount) return "";
  const ElementRecord& e = g_ElementTable[z - 1];
  const bool english = IsEnglish();
  switch (fieldId) {
    case IDC_EGP_NAME: return DisplayElementName(z);
    case IDC_EGP_MASS: return Format4(e.RelativeAtomicMass);
    case IDC_EGP_MELTING_POINT: return ValueAbove(e.MeltingPoint, kMissingTemperature);
    case IDC_EGP_DENSITY: return ValueAbove(e.Density, kMissingValue);
    case IDC_EGP_COVALENT_RADIUS: return ValueAbove(e.CovalentRadius, 0.0f);
    case IDC_EGP_CONFIGURATION:
      // A null configuration text gives an empty field.
      return g_ElectronConfigTable[z].ConfigurationText ? g_ElectronConfigTable[z].ConfigurationText : "";
    case IDC_EGP_ATOMIC_VOLUME: return ValueAbove(e.AtomicVolume, 0.0f);
    case IDC_EGP_HEAT_OF_VAPORIZATION: return ValueAbove(e.HeatOfVaporization, 0.0f);
    case IDC_EGP_THERMAL_CONDUCTIVITY: return ValueAbove(e.ThermalConductivity, 0.0f);
    case IDC_EGP_ACID_BASE: return AcidBaseText(e.OxideCode, english);
    case IDC_EGP_OXIDATION_STATES: return OxidationStatesText(z);
    case IDC_EGP_SYMBOL: return e.Symbol;
    case IDC_EGP_ATOMIC_NUMBER: return std::to_string(e.AtomicNumber);
    case IDC_EGP_BOILING_POINT: return ValueAbove(e.BoilingPoint, kMissingTemperature);
    case IDC_EGP_ELECTRONEGATIVITY: return ValueAbove(e.Electronegativity, kMissingValue);
    case IDC_EGP_ATOMIC_RADIUS: return ValueAbove(e.AtomicRadius, 0.0f);
    case IDC_EGP_IONISATION_POTENTIAL: return ValueAbove(e.FirstIonizationPotential, 0.0f);
    case IDC_EGP_HEAT_CAPACITY: return ValueAbove(e.SpecificHeatCapacity, 0.0f);
    case IDC_EGP_HEAT_OF_FUSION: return ValueAbove(e.HeatOfFusion, 0.0f);
    case IDC_EGP_ELECTRICAL_CONDUCTIVITY: return ValueAbove(e.ElectricalConductivity, 0.0f);
    case IDC_EGP_STRUCTURE: return CrystalStructureName(e.CrystalStructure, english);
    // The count is shown even when it is 0.
    case IDC_EGP_STABLE_ISOTOPES: return std::to_string(g_IsotopeTable[z - 1].IsotopeCount);
    default: return "";
  }
}

// Puts one newline between lines and none after the last.
std::string ElementLegendText() {
  const char* const* lines = IsEnglish() ? kLegendEnglish : kLegendNorwegian;
  std::string text;
  for (size_t i = 0; i < std::size(kLegendEnglish); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

Cwm_EgenskaperDlg* ShowElementProperties(VWindow* parent) {
  // Checked before ShowSingleModeless, because that call may create the window and make the
  // pointer valid.
  const bool existed = g_ElementPropertiesWindow && g_ElementPropertiesWindow->IsWindow();
  Cwm_EgenskaperDlg* window = ShowSingleModeless(g_ElementPropertiesWindow, kTemplateName, parent);
  // The focus returns to the control that had it last, which need not be the
  // refreshing one, so an existing window is refreshed here for the new
  // selection. A new one refreshed when its first control got the focus.
  if (window && existed) window->ShowElementPropertyPage();
  return window;
}

// Registered under the same template name that ShowSingleModeless receives.
VALDRO_REGISTER_MODELESS_DIALOG(ShowElementProperties, kTemplateName);

// ---- The generated base ------------------------------------------------------------

void Cwm_EgenskaperBaseDlg::BindControls() {
  // Binds each template control to its member wrapper. Page radio slot p is bound to
  // ElementPageRadio(p), field slot i to PanelField(i), and label slot i to kLabelIds[i], so field
  // and label share an index.
  m_Focus.SubclassDlgItem(IDC_EGP_FOCUS, this);
  m_PageFrame.SubclassDlgItem(IDC_EGP_PAGE_FRAME, this);
  for (int page = 0; page < kElementPageCount; ++page)
    m_PageRadios[page].SubclassDlgItem(ElementPageRadio(page), this);
  m_Help.SubclassDlgItem(IDC_EGP_HELP, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  m_Ok.SubclassDlgItem(IDC_OK, this);
  m_EmptyEdit.SubclassDlgItem(IDC_EGP_EMPTY_EDIT, this);
  m_Picture.SubclassDlgItem(IDC_EGP_PICTURE, this);
  m_Brackets[0].SubclassDlgItem(IDC_EGP_OPEN_BRACKET, this);
  m_Brackets[1].SubclassDlgItem(IDC_EGP_CLOSE_BRACKET, this);
  for (int i = 0; i < kHeadingCount; ++i) m_Headings[i].SubclassDlgItem(kHeadingIds[i], this);
  m_List.SubclassDlgItem(IDC_EGP_LIST, this);
  for (int i = 0; i < kPanelFieldCount; ++i) {
    m_Fields[i].SubclassDlgItem(PanelField(i), this);
    m_Labels[i].SubclassDlgItem(kLabelIds[i], this);
  }
  // The unit labels take consecutive ids counted from IDC_EGP_FIRST_UNIT.
  for (int i = 0; i < kUnitLabelCount; ++i)
    m_Units[i].SubclassDlgItem(ControlIdAfter(IDC_EGP_FIRST_UNIT, i), this);
}

void Cwm_EgenskaperBaseDlg::StyleControls() {
  for (CUserButton& radio : m_PageRadios) {
    ArialBold(radio);
    StyleStandard(radio);
  }
  ArialBold(m_Help);
  ArialBold(m_Close);
  ArialBold(m_EmptyEdit);
  StyleStandard(m_EmptyEdit);
  m_Picture.SetImage("MU_TEGN", 1, 0);
  for (CUserStatic& bracket : m_Brackets) {
    ArialBold(bracket);
    StyleStandard(bracket);
  }
  for (CUserEdit& heading : m_Headings) StyleStandard(heading);
  // A fixed-width font makes every character the same width, which AlignIsotopeColumns relies on
  // when it multiplies a character count by kFixedsysAdvance.
  Fixedsys(m_List);
  StyleStandard(m_List);
  for (int i = 0; i < kPanelFieldCount; ++i) {
    ArialBold(m_Fields[i]);
    StyleStandard(m_Fields[i]);
    ArialBold(m_Labels[i]);
    StyleStandard(m_Labels[i]);
  }
  for (CUserStatic& unit : m_Units) {
    ArialBold(unit);
    StyleStandard(unit);
  }
  StyleWhite(m_PageFrame);
}

void Cwm_EgenskaperBaseDlg::OnDestroy() {
  // The base class tears down first, and UserDestroy then saves the position and clears the
  // selection.
  CSimModelessDlg::OnDestroy();
  UserDestroy();
}

// ---- The window ----------------------------------------------------------------------

Cwm_EgenskaperDlg::Cwm_EgenskaperDlg() {
  // A new window fills itself through this notification when the focus control first gets the
  // focus.
  MapNotification(IDC_EGP_FOCUS, NOTIFY_SETFOCUS, &Cwm_EgenskaperDlg::ShowElementPropertyPage);
  for (int page = 0; page < kElementPageCount; ++page)
    MapHandler(ElementPageRadio(page), NOTIFY_CLICKED, [this, page] { PageChosen(page); });
  MapCommand(IDC_EGP_HELP, &Cwm_EgenskaperDlg::ShowLegend);
}

void Cwm_EgenskaperDlg::PageChosen(int page) {
  // Stored in the global, so the chosen page also applies to the next window that opens.
  g_ElementPropertiesPage = page;
  ShowElementPropertyPage();
}

void Cwm_EgenskaperDlg::ShowLegend() {
  ShowMessageBox(this, ElementLegendText(), IsEnglish() ? EditionCaption(true) : "VALDRO S", MB_OK);
}

// Clearing the selection means a later window that opens without a new choice shows only an empty
// list.
void Cwm_EgenskaperDlg::UserDestroy() {
  g_SelectedElement = 0;
  VRect r = GetWindowRect();
  g_PropertiesWindowLeft = r.left;
  g_PropertiesWindowTop = r.top;
}

void Cwm_EgenskaperDlg::ShowElementPropertyPage() {
  // Cleared first, so the list is empty even when the refresh returns early below.
  m_List.ResetContent();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - PERIODIC TABLE - PROPERTIES");
    for (int page = 0; page < kElementPageCount; ++page)
      m_PageRadios[page].SetWindowText(kEnglishRadios[page]);
    m_Help.SetWindowText("Help");
    m_Close.SetWindowText("Close");
    for (int i = 0; i < kPanelFieldCount; ++i) m_Labels[i].SetWindowText(kEnglishLabels[i]);
  }
  // A stored page outside the range shows the first page, but the global is left unchanged.
  const int page = g_ElementPropertiesPage >= 0 && g_ElementPropertiesPage < kElementPageCount
                       ? g_ElementPropertiesPage
                       : 0;
  CheckDlgButton(ElementPageRadio(page), 1);
  m_EmptyEdit.SetWindowText("");
  const int z = g_SelectedElement;
  // This returns before the panel and headings are touched, so they keep whatever text they had
  // before. Only the list and the empty edit are cleared.
  if (z <= 0 || z > kElementCount) return;
  FillPanel(z);
  // Every heading is cleared before the page fills, so each page's SetHeadings leaves the headings
  // it does not name blank.
  for (CUserEdit& heading : m_Headings) heading.SetWindowText("");
  // Resets the tab stops to their defaults, so only the stable-isotope page, through
  // AlignIsotopeColumns, uses computed stops.
  if (m_List.Control()) m_List.Control()->SetTabStops({});
  FileFailure why = FileFailure::None;
  const char* file = nullptr;
  // Records which file each page reads, so a failure can be reported with the file name.
  switch (page) {
    case 0:
      file = kIsotopeDataFile;
      why = FillStableIsotopes(z);
      break;
    case 1:
      file = ElementTextFile();
      why = FillHistory(z);
      break;
    case 2:
      file = kSusceptibilityFile;
      why = FillSusceptibility(z);
      break;
    case 3:
      file = kUnstableIsotopeFile;
      why = FillScrambled(kUnstableIsotopeFile, z);
      break;
    case 4:
      file = kDecayFile;
      why = FillScrambled(kDecayFile, z);
      break;
  }
  // Last, with the page filled: the box hands the focus back, and the
  // refresh that brings finds the file already reported.
  if (why != FileFailure::None) ReportUnreadable(file, why);
}

void Cwm_EgenskaperDlg::ReportUnreadable(const std::string& file, FileFailure why) {
  // reported_ holds every file already reported by this window. insert returns false for a file
  // already in the set, so the message appears at most once per file.
  if (!reported_.insert(file).second) return;
  const bool english = IsEnglish();
  // The message is a heading and the reason, then a blank line, then the file name.
  const std::string text =
      english ? "READ ERROR\n\n" + WithFailureReason("The data file could not be read", why, true)
              : "LESEFEIL\n\n" + WithFailureReason("Datafilen kunne ikke leses", why, false);
  ShowMessageBox(this, text + "\n\n" + file, english ? EditionCaption(true) : "VALDRO S",
                 MB_OK | MB_ICONERROR);
}

void Cwm_EgenskaperDlg::FillPanel(int z) {
  // Every panel field is rewritten, so no value from the previous element remains; a missing value
  // becomes an empty field.
  for (int i = 0; i < kPanelFieldCount; ++i) m_Fields[i].SetWindowText(PanelFieldText(z, PanelField(i)));
}

FileFailure Cwm_EgenskaperDlg::FillStableIsotopes(int z) {
  // The headings are set even for an element with no stable isotopes, which returns below with an
  // empty list and no failure.
  SetHeadings(*this, kIsotopeHeadings);
  const IsotopeRecord& iso = g_IsotopeTable[z - 1];
  FileFailure failure = FileFailure::None;
  if (iso.IsotopeCount == 0) return failure;
  const char* symbol = g_ElementTable[z - 1].Symbol;
  std::vector<std::string> fields, rows;
  // Stops at the first zero mass or after kMaxIsotopes entries.
  for (int k = 0; k < kMaxIsotopes && iso.IsotopeMass[k] != 0.0f; ++k) {
    // Rounds to the nearest integer. For example, 15.9949 + 0.5 truncates to 16, which makes the
    // key "O[16]".
    const int massNumber = static_cast<int>(iso.IsotopeMass[k] + 0.5f);
    char key[32];
    std::snprintf(key, sizeof key, "%s[%d]", symbol, massNumber);
    FileFailure why = FileFailure::None;
    // The row below reads fields 0 and 2 to 6, so this call must leave at least seven fields.
    ReadIsotopeDataRecord(key, fields, &why);
    // Only the first failure is kept, and it is reported after the page is filled.
    if (failure == FileFailure::None) failure = why;
    for (std::string& f : fields)
      if (f.empty()) f = "   ";
    char mass[64];
    std::snprintf(mass, sizeof mass, "%.6f", static_cast<double>(iso.IsotopeMass[k]));
    std::string massText = mass;
    // The mass and fields[0] have no tab between them, so this padding is their gap. For example,
    // "15.994915" (9 characters) gets two spaces to reach 11. A text of 11 or more characters is
    // not padded.
    if (massText.size() >= 5 && massText.size() <= 10) massText.resize(11, ' ');
    char abundance[64];
    std::snprintf(abundance, sizeof abundance, "%.3f", static_cast<double>(iso.Abundance[k]));
    // The row has eight tab-separated columns: key, abundance, mass with fields[0], then fields 6,
    // 3, 4, 5 and 2.
    std::string row = std::string(key) + '\t' + abundance + '\t' + massText + fields[0] + '\t' + fields[6] +
                      '\t' + fields[3] + '\t' + fields[4] + '\t' + fields[5] + '\t' + fields[2];
    // Cutting the row to 78 characters can drop its last columns.
    if (row.size() > kIsotopeRowChars) row.resize(kIsotopeRowChars);
    m_List.AddString(row);
    rows.push_back(row);
  }
  // The stops are computed after all rows are added, from the widest value in each column.
  AlignIsotopeColumns(rows);
  return failure;
}

// Each column of the stable-isotope table starts under its heading, or
// further right where the column before it is wider than the room the
// headings leave (one blank cell between columns), so that no value
// pushes the rest of its row out of line.
void Cwm_EgenskaperDlg::AlignIsotopeColumns(const std::vector<std::string>& rows) {
  // With no list control there are no stops to set.
  VControl* list = m_List.Control();
  if (!list) return;
  const ControlId kColumnHeadings[] = {IDC_EGP_HEADING2_TOP, IDC_EGP_HEADING3_TOP, IDC_EGP_HEADING5_TOP,
                                       IDC_EGP_HEADING6_TOP, IDC_EGP_HEADING7_TOP, IDC_EGP_HEADING8_TOP,
                                       IDC_EGP_HEADING9_TOP};  // after the key, in row order
  // Holds one width per column. The seven tabs of a row split it into eight columns, one more than
  // there are headings.
  std::vector<std::size_t> widest(std::size(kColumnHeadings) + 1, 0);
  for (const std::string& row : rows) {
    std::size_t column = 0, start = 0;
    // Runs through i == row.size(), so the last column, which ends the row with no tab, is also
    // measured.
    for (std::size_t i = 0; i <= row.size() && column < widest.size(); ++i)
      if (i == row.size() || row[i] == '\t') {
        widest[column] = std::max(widest[column], i - start);
        ++column;
        start = i + 1;
      }
  }
  // Heading positions are taken relative to the list's left edge, so a stop is an offset inside
  // the list.
  const int listLeft = list->RectInDialog().left;
  std::vector<int> stops;
  int previous = 0;
  for (std::size_t k = 0; k < std::size(kColumnHeadings); ++k) {
    VControl* heading = GetDlgItem(kColumnHeadings[k]);
    // A missing heading gives 0, which the max below always raises.
    int stop = heading ? heading->RectInDialog().left - listLeft : 0;
    // Stop k starts column k + 1 and must lie at least the width of column k plus one blank cell
    // past the previous stop. For example, a 5-character key needs 6 advances; if its heading lies
    // further right, the heading position wins.
    stop = std::max(stop, previous + static_cast<int>(widest[k] + 1) * kFixedsysAdvance);
    stops.push_back(stop);
    previous = stop;
  }
  list->SetTabStops(stops);
}

FileFailure Cwm_EgenskaperDlg::FillHistory(int z) {
  SetHeadings(*this, kHistoryHeadings);
  std::vector<std::string> rows;
  FileFailure why = FileFailure::None;
  // Rows beyond kMaxDescriptionRows are not shown.
  const int count = LoadElementText(rows, z, kDescriptionWidth, &why);
  for (int i = 0; i < count && i < kMaxDescriptionRows; ++i) m_List.AddString(rows[i]);
  return why;
}

FileFailure Cwm_EgenskaperDlg::FillSusceptibility(int z) {
  SetHeadings(*this, kSusceptibilityHeadings);
  std::vector<std::string> fields;
  FileFailure why = FileFailure::None;
  ReadSusceptibilityRecord(z, fields, &why);
  // Six lines of three fields each read fields 0 to 17, so the record must provide eighteen
  // fields. A tab follows the first two fields only when a field is shorter than 8 characters; a
  // longer field runs straight into the next.
  for (int r = 0; r < 6; ++r) {
    std::string line;
    for (int k = 0; k < 3; ++k) {
      const std::string& f = fields[3 * r + k];
      line += f;
      if (k < 2 && f.size() < 8) line += '\t';
    }
    m_List.AddString(line);
  }
  return why;
}

FileFailure Cwm_EgenskaperDlg::FillScrambled(const char* file, int z) {
  // Compares pointers, not text, so callers must pass the file constant itself, as the refresh
  // does.
  if (file == kUnstableIsotopeFile) SetHeadings(*this, kUnstableHeadings);
  FileFailure why = FileFailure::None;
  const bool decay = file == kDecayFile;
  // The rows a list holds, each cut to what an entry shows: a record a
  // classmate planted may have a million lines. They go in at once.
  std::size_t lines = 0;
  std::vector<std::string> rows;
  ReadScrambledRecord(
      file, z,
      [&](const std::string& line) {
        // lines counts every line read, even past kListRowLimit, so SayListCut receives the full
        // count.
        if (lines++ >= kListRowLimit) return;
        // Decay lines are translated before the cut, so the "\tstable" ending is matched on the
        // whole line.
        rows.push_back((decay ? InFaceLanguage(line) : line).substr(0, kListEntryChars));
      },
      &why);
  // All rows are added in one call after the read ends.
  m_List.AddStrings(rows);
  const bool english = IsEnglish();
  SayListCut(this, file, lines, english, english ? EditionCaption(true) : "VALDRO S", listCutSaid_);
  return why;
}
