// The binary plot's generator of data sets (a table of f(x), or an element
// property against the atomic number) and its help text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "binaryplot/binary.h"
#include "binaryplot/bingenerate.h"
#include "core/elements.h"
#include "core/expr.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "platform/app.h"

using namespace binaryplot;

namespace {

std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// The first value of a generated table ("x y" rows) that the data set,
// which holds single precision, would refuse, named for the number box:
// "f(x), x = 89: 4.48961E38" and why (exp(89) is past the largest float).
// A row where f(x) has no value (sqrt(-10)) holds the table's own mark
// ("Error", "Feil") in place of a number: that is said, not quoted as if
// typed, with what to change. Empty when every value reads.
std::string UnreadableGeneratedValue(const std::string& table, bool english) {
  std::size_t start = 0;
  while (start < table.size()) {
    std::size_t end = table.find('\n', start);
    if (end == std::string::npos) end = table.size();
    const std::string row = table.substr(start, end - start);
    std::string tokens[2];
    std::size_t at = 0;
    for (std::string& token : tokens) {
      const std::size_t first = row.find_first_not_of(" \t\r", at);
      if (first == std::string::npos) break;
      at = row.find_first_of(" \t\r", first);
      token = row.substr(first, at == std::string::npos ? std::string::npos : at - first);
      if (at == std::string::npos) at = row.size();
    }
    for (const std::string& token : tokens) {
      double value = 0.0;
      if (ReadStrictNumber(token, value, NUMBER_SCAN_FLOAT_VALUE)) continue;
      if (token.find_first_of("0123456789") == std::string::npos)
        return english
                   ? "f(x) has no value at x = " + tokens[0] +
                         ".\nGive X-min and X-max a range where f(x) has a value at every x, or change f(x)."
                   : "f(x) har ingen verdi for x = " + tokens[0] +
                         ".\nGi X-min og X-max et omr\xE5"
                         "de der f(x) har en verdi for hver x, eller endre "
                         "f(x).";
      return "f(x), x = " + tokens[0] + ": " + token + "\n" +
             RefusedNumberText(token, english, NUMBER_SCAN_FLOAT_VALUE);
    }
    start = end + 1;
  }
  return "";
}

}  // namespace

void Cwm_binaryDlg::GenerateFunctionPlot() {
  // Every number field is read whole before anything is written: a refused
  // one leaves the data set, the plot and every field as they were.
  std::array<std::optional<double>, 4> limits;
  if (!CheckBinaryLimitFields(&limits)) return;
  const std::string caption = EditionCaption(g_LanguageCode != kLanguageNorwegian);
  int set = BinaryCurrentSetIndex();
  std::string& out = g_PlotDataText[set];
  int error = 0;
  bool expressionMode = false, visibleExpression = false;
  std::string text = Cut(GetDlgItemText(IDC_BP_FUNCTION), 199);
  int p = kPropertyEntries - 1, at = -1;
  if (HasVisibleChar(text)) {
    for (; p >= 0; --p) {
      at = FindSubstring(text, g_BinaryPropertyNames[p]);
      if (at >= 0) break;
    }
  }
  // The count of points is read in its range, and a blank one is the least:
  // a count outside it is refused with the range, never held to it unsaid.
  long points = kLeastGeneratedPoints;
  bool blank = false;
  if (HasVisibleChar(text) && p < 0 &&
      !ReadWholeNumberField(this, IDC_BP_POINTS, "Pts", points, kLeastGeneratedPoints, kMostGeneratedPoints,
                            caption, &blank))
    return;
  std::string made;
  std::function<void()> keepRange;
  if (HasVisibleChar(text)) {
    if (p < 0) {
      expressionMode = true;
      std::string expression = Cut(GetDlgItemText(IDC_BP_FUNCTION), 251);
      visibleExpression = HasVisibleChar(expression) != 0;
      const std::optional<double>& typedMin = limits[0];
      const std::optional<double>& typedMax = limits[1];
      double xmin = typedMin.value_or(0.0), xmax = typedMax.value_or(0.0);
      if (!typedMin && !typedMax) {
        xmin = -10;
        xmax = 10;
      } else if (!typedMax) {
        xmax = g_BinaryViewBox[0] + 20.0;
      } else if (!typedMin) {
        xmin = g_BinaryViewBox[2] - 20.0;
      }
      const int n = static_cast<int>(points);
      error = ExprTable(made, expression, TableXs::Between(xmin, xmax, n), kGeneratedTableBudget);
      // The fields and the view take the range once the table is kept.
      keepRange = [this, typedMin, typedMax, xmin, xmax, n] {
        if (!typedMin && !typedMax) {
          SetDlgItemText(IDC_BP_XMIN, "-10");
          SetDlgItemText(IDC_BP_XMAX, "10");
        } else if (!typedMax) {
          SetDlgItemText(IDC_BP_XMAX, FormatNumber("%G", xmax));
        } else if (!typedMin) {
          SetDlgItemText(IDC_BP_XMIN, FormatNumber("%G", xmin));
        }
        g_BinaryViewBox[0] = static_cast<float>(xmin);
        g_BinaryViewBox[2] = static_cast<float>(xmax);
        SetDlgItemText(IDC_BP_POINTS, std::to_string(n));
      };
    } else {
      error = GeneratePropertyTable(text, at, g_BinaryPropertyNames[p], p / 3 + 1, made);
    }
  }
  // A value the data set would refuse is refused here, naming its row,
  // and the data set, the fields and the plot stay as they were.
  if (error == 0) {
    const std::string unread = UnreadableGeneratedValue(made, g_LanguageCode != kLanguageNorwegian);
    if (!unread.empty()) {
      ShowNumberErrorBox(this, unread, caption);
      return;
    }
  }
  if (keepRange) keepRange();
  out = made;
  if (error == 0) {
    SetDlgItemText(IDC_BP_DATA, out);
    SetDlgItemText(IDC_BP_STATUS, "");
    if (expressionMode && visibleExpression) g_BinaryLimitsFromData = 1;
  } else {
    std::string message;
    ExprErrorText(message, error, g_LanguageCode);
    SetDlgItemText(IDC_BP_STATUS, message);
  }
  RedrawPlot();
}

namespace {

const char* const kHelpNo[] = {
    "                MUSBRUK",
    "SPLINER: (Spline-modus)",
    "Spline-punkter (rektangler) genereres og flyttes med venstre musknapp og fjernes med h\xF8yre musknapp.",
    "FYLLPUNKTER (Fyll-modus)",
    "Generere eller flytte fyllpunkter (kryss) ved hjelp av den venstre musknappen.",
    "Slette fyllpunker ved hjelp av den h\xF8yre musknappen. Merk: IU = I bruk (In Use) (Spline/Fyll-modus",
    "ZOOM:",
    "Benytt h\xF8yre musknapp til \xE5 ramme inn (zoome) i et valgt omr\xE5"
    "de.",
    "SYMBOLFORKLARING:",
    "Du kan bevege det rektangul\xE6re symbolforklarings-omr\xE5"
    "det rundt med den venstre musknappen",
    "             GENERERE PLOTT: (f(x)=)",
    "Du kan velge \xE5 GENERERE PLOTT etter \xE5 ha lagt inn en funksjon f.eks. sin(x) eller etter",
    "\xE5 ha valgt ett av grunnstoffenes egenskaper som f.eks. smeltepunkt fra listeboksen",
    "Merk: F\xF8gende er ogs\xE5 mulig:    f(x) = Smeltepunkt(C)*sin(x)",
    "SYMBOL & TEKSTVALG:",
    "[-s] = Skjul symbol",
    "[-t] = Skjul symboltekst",
    "[sf] = Liten font",
    "[tf] = Stor font",
    "[hf] = Stor++ font",
    "[gf] = Gigantisk font",
    "[ih] = (Ignore Hide) Ignorere Skjule",
    "[il] = (Ignore Limits) Ignorere max/min verdier (skrive utenfor ramme)",
    "[_] = Angi tekst-vinkel i grader f.eks. 90 grader:  [_90]",
    "[123] = Skrive tall som ikke er sammenf\xF8yet med tekst",
    "MOUSE",
    "[123] = Framvis tallet 123",
    "EKSEMPLER",
    "0 0 Symbol & tekst",
    "1 10 Bare tekst[-s]",
    "2 20 Bare symbol[-t]",
    "3 30 Stor font[tf][-s] ",
    "4 40 Liten font[sf][-s]",
    "5 50 Ingore Hide[ih]",
    "6 60 Ignore Limits[il]",
    "7 70 Vinklet tekst[_90]",
    "8 80 Tallet er[123]",
    "9 90 Tekst[-s][tf][_180]"};

const char* const kHelpEn[] = {
    "                  MOUSE",
    "SPLINES: (Spline mode)",
    "Generate and move spline points (rectangles) by left mouse button.",
    "Delete spline rectangles by right mouse button",
    "FILL-POINTS: (Fill mode)",
    "Generate and move fill points (cross) by left mouse button.",
    "Delete fill points by right mouse button.  Note: IU = In Use  (Spline/Fill mode)",
    "ZOOM:",
    "Zoom by moving the mouse cursor with right mouse button depressed.",
    "LEGEND BOX:",
    "Use the mouse cursor to move the legend box with left mouse button depressed.",
    "             GENERATE PLOT: (f(x)=)",
    "Select GENERATE PLOT after inserting a function e.g. sin(x) or after",
    "selecting physical propeties from the drop down selection box.",
    "Note: This is also possible:e.g.  f(x) = Melting point(C)*sin(x)",
    "                      SYMBOL & TEXT OPTIONS:",
    "[-s] = Hide symbol            Example:   1 10 Hide symbol [-s]",
    "[-t] = Hide symbol text     Example:   2 10 Symbol only [-t]",
    "[sf] = Small font               Example:   3 20 Small font [sf]",
    "[mf] = Medium font         Example:   4 30 Medium font [mf] ",
    "[bf] = Big font                  Example:   4 30 Big font [bf] ",
    "[hf] = Huge font              Example:   5 40 Huge font[hf] ",
    "[gf] = Gigantic font         Example:   6 50 Gigantic font [gf]",
    "[tf] = thick font                Example:   7 60 thick font [tf]",
    "[if] = Italic font                 Example:   8 70 Italic font [if]",
    "[uf] = Underlined font    Example:   9 80 Underlined font [uf]",
    "[ih] = Ignore (Selected) Hide",
    "[il] = Ignore Limits. Text and/or symbols can be placed outside rectangular frame",
    "[_] = Angled text (in degrees). Example 90 deg. :   [_90]",
    "[123] (View a number):",
    "Font colors (Black default color):[Rf]Red,[Gf]Green,[Bf]Blue",
    "                                              [Wf]White,[Yf]Yellow,[Cf]Cyan,[Ff]Fuchsia",
    "Symbol colors: [BS]Black,[Rs]Red,[Gs]Green,[Bs]Blue,[Ws]White",
    "                          [Ys]Yellow,[Cs]Cyan,[Fs]Fuchsia",
    "Symbol sizes: [ss]small,[ms]medium,[bs]big",
    "Symbols:[1s]Circle,[2s]Square,[3s]Diamond,[4s]Triangle,[5s]Cross,[6s]Ring",
    "                             EXAMPLES",
    "5 5 DiamondRedBigSymbol-HugeBlueItalicThickUnderlined [3s][Rs][bs][hf][Bf][if][tf][uf]",
    "15 15 MediumCyanCrossSymbolGiganticThickBlueFont [ms][Cs][5s][bf][tf][Bf]",
    "25 25 RedFuchsiaThickAngled[60]degr. NoSymbol [Ff][bf][tf][_60][-s]",
    "100 20 BlackText outside frame [il][hf]"};

}  // namespace

// The help text of the language: every line ends with a line break except
// the last Norwegian one.
std::string BinaryPlotHelpText() {
  std::string text;
  if (g_LanguageCode == kLanguageNorwegian) {
    for (const char* line : kHelpNo) text += std::string(line) + "\n";
    text.pop_back();
  } else {
    for (const char* line : kHelpEn) text += std::string(line) + "\n";
  }
  return text;
}

void Cwm_binaryDlg::ShowBinaryPlotHelp() {
  ShowMessageBox(this, BinaryPlotHelpText(), EditionCaption(true), MB_OK);
}
