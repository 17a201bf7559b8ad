// The function-plot window's named plots, printing and copying the plot,
// the CSV export and the data tools (sort and swap, g(x,y) test and create).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>

#include "core/elements.h"
#include "core/numeric.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "funcplot/funcplot.h"
#include "funcplot/loggerengine.h"
#include "funcplot/namedplot.h"
#include "funcplot/datapipeline.h"
#include "funcplot/plotstate.h"
#include "funcplot/plotzoom.h"
#include "platform/serial.h"
#include "shell/plotexport.h"
#include "shell/recordfile.h"

using namespace funcplot;

namespace {

constexpr std::size_t kDataLineMax = 28107;
constexpr std::size_t kTextLineMax = 251;  // name, title, axis texts, limits
// The f(x) and g(x,y) lines of a named plot hold this many characters. A
// longer expression is refused, never stored cut: cut, it is another one.
constexpr std::size_t kExpressionLineMax = 123;

const char* const kSortSwap[] = {"Sort X Low->High", "Swap XY", "Sort & Swap"};

// The field each text line of a named plot fills (NamedPlotLoad::textLines).
const std::pair<int, ControlId> kLineFields[] = {
    {1, IDC_FP_PLOT_NAME}, {3, IDC_FP_TITLE}, {4, IDC_FP_XTEXT}, {5, IDC_FP_YTEXT},     {6, IDC_FP_XMIN},
    {7, IDC_FP_XMAX},      {8, IDC_FP_YMIN},  {9, IDC_FP_YMAX},  {16, IDC_FP_FUNCTION}, {17, IDC_FP_GXY}};

}  // namespace

std::string StoredExpressionTooLongText(bool english, const std::string& name, std::size_t max,
                                        std::size_t length) {
  const std::string most = std::to_string(max), has = std::to_string(length);
  if (english) {
    return name + " HAS TOO MANY CHARACTERS\n\nA stored plot keeps at most " + most + " characters of " +
           name + "; this one has " + has + ".\nShorten it to store the plot.";
  }
  return name + " HAR FOR MANGE TEGN\n\nEt lagret plott tar vare p\xE5 h\xF8yst " + most + " tegn av " +
         name + "; dette har " + has + ".\nKort det ned for \xE5 lagre plottet.";
}

std::string PlottedExpressionTooLongText(bool english, const std::string& name, std::size_t max,
                                         std::size_t length) {
  const std::string most = std::to_string(max), has = std::to_string(length);
  if (english) {
    return name + " HAS TOO MANY CHARACTERS\n\nThe plot takes at most " + most + " characters of " + name +
           "; this one has " + has + ".\nShorten it to plot it.";
  }
  return name + " HAR FOR MANGE TEGN\n\nPlottet tar h\xF8yst " + most + " tegn av " + name + "; denne har " +
         has + ".\nKort den ned for \xE5 plotte den.";
}

Cwm_FUNCPLOTDlg::~Cwm_FUNCPLOTDlg() = default;

std::vector<std::string> Cwm_FUNCPLOTDlg::NamedPlotRecordLines() {
  using F = RecordFieldSpec;
  auto text = [this](ControlId id, std::size_t max, unsigned flags = 0) {
    return StoredLine(F(id, max, flags), GetDlgItemText(id));
  };
  return {text(IDC_FP_PLOT_NAME, kTextLineMax),
          "",
          text(IDC_FP_TITLE, kTextLineMax),
          text(IDC_FP_XTEXT, kTextLineMax),
          text(IDC_FP_YTEXT, kTextLineMax),
          text(IDC_FP_XMIN, kTextLineMax),
          text(IDC_FP_XMAX, kTextLineMax),
          text(IDC_FP_YMIN, kTextLineMax),
          text(IDC_FP_YMAX, kTextLineMax),
          BuildPlotOptionString(CurrentPlotOptions()),
          "",
          std::to_string(g_FitModelCode),
          text(IDC_FP_DATA, kDataLineMax, F::MULTI_LINE | F::BLANK_MARKS),
          std::to_string(g_LoggerParameter),
          std::to_string(g_LoggerComPort),
          text(IDC_FP_FUNCTION, kExpressionLineMax),
          text(IDC_FP_GXY, kExpressionLineMax),
          std::to_string(g_LoggerMaxPoints),
          text(IDC_FP_INTERVAL, 123)};
}

void Cwm_FUNCPLOTDlg::MakeNamedPlotEditor() {
  RecordEditorConfig c = MakeRecordEditorConfig(NamedPlotFile(), RecordNoun::Name);
  c.keyField = 1;
  c.keyControl = IDC_FP_PLOT_NAME;
  c.keyReadLength = kTextLineMax;
  c.keyComparison = KeyComparison::IgnoreCase;
  // The record holds settings that no field shows (the options, the model,
  // the logger's), so the window supplies its lines; after FILE CHANGED the
  // lines the user changed are kept, of the option line the options.
  c.recordLines = [this] { return NamedPlotRecordLines(); };
  c.optionLines = {NAMED_PLOT_OPTION_LINE - 1};
  plotView_ = std::make_unique<NamedPlotView>(*this, m_PlotList, [this] {
    // The logger's fixed Y limits are no part of a named plot: the plot
    // shown again keeps them.
    float fixed[4];
    std::copy(std::begin(g_LoggerFixedLimits), std::end(g_LoggerFixedLimits), fixed);
    ShowNamedPlot();
    std::copy(std::begin(fixed), std::end(fixed), g_LoggerFixedLimits);
  });
  plotEditor_ = std::make_unique<RecordListEditor>(c, *plotView_);
}

void Cwm_FUNCPLOTDlg::MapDataHandlers() {
  MakeNamedPlotEditor();
  // A named plot holds the whole window's work: storing it saves the work.
  const std::pair<ControlId, RecordOperation> saves[] = {{IDC_FP_BEFORE, RecordOperation::Before},
                                                         {IDC_FP_AFTER, RecordOperation::After},
                                                         {IDC_FP_REPLACE_PLOT, RecordOperation::Replace}};
  const RecordListEditor::OwnChecks storable = [this](std::string&) {
    // A limit that is no number would load as the number it starts with.
    float limit = 0.0f;
    for (int i = 0; i < 4; ++i) {
      if (!ReadLimitField(i, limit)) return false;
    }
    // The logger's values are read whole before they are stored.
    if (!LoggerCheckSettings()) return false;
    const bool english = g_LanguageCode == kLanguageEnglish;
    for (const auto& [id, name] :
         {std::pair<ControlId, const char*>{IDC_FP_FUNCTION, "f(x)"}, {IDC_FP_GXY, "g(x,y)"}}) {
      const std::size_t length = GetDlgItemText(id).size();
      if (length <= kExpressionLineMax) continue;
      ShowMessageBox(this, StoredExpressionTooLongText(english, name, kExpressionLineMax, length),
                     EditionCaption(english), MB_OK | MB_ICONWARNING);
      return false;
    }
    return true;
  };
  auto edit = [this](RecordOperation op, const RecordListEditor::OwnChecks& checks) {
    const bool unsaved = HasUnsavedWork();
    const RecordEditResult result = plotEditor_->Run(op, checks);
    if (result == RecordEditResult::Written && op != RecordOperation::Delete) MarkWorkSaved();
    // FILE CHANGED shows the plot again as it now stands, with what the
    // user changed kept: that is still not saved, whatever the load says.
    if (result == RecordEditResult::Reloaded && unsaved) MarkWorkUnsaved();
  };
  for (const auto& [id, op] : saves) {
    const RecordOperation operation = op;
    MapHandler(id, NOTIFY_CLICKED, [edit, operation, storable] { edit(operation, storable); });
  }
  MapHandler(IDC_FP_DELETE_PLOT, NOTIFY_CLICKED, [edit] { edit(RecordOperation::Delete, {}); });
  MapNotification(IDC_FP_PLOT_LIST, NOTIFY_DBLCLK, &Cwm_FUNCPLOTDlg::PlotListLoad);
  MapCommand(IDC_FP_COPY, &Cwm_FUNCPLOTDlg::FuncPlotPrintOrCopy);
  MapHandler(IDC_FP_PRINT, NOTIFY_CLICKED, [this] {
    g_PrintToPrinter = 1;
    FuncPlotPrintOrCopy();
  });
  MapHandler(IDC_FP_CSV, NOTIFY_CLICKED, [this] { SaveDataCsv(); });
  MapNotification(IDC_FP_DATA_TOOLS, NOTIFY_DROPDOWN, &Cwm_FUNCPLOTDlg::FillSortSwapList);
  MapNotification(IDC_FP_DATA_TOOLS, NOTIFY_CLOSEUP, &Cwm_FUNCPLOTDlg::SortSwapData);
  MapCommand(IDC_FP_GXY_CREATE, &Cwm_FUNCPLOTDlg::ApplyGxyCreate);
  MapCommand(IDC_FP_GXY_TEST, &Cwm_FUNCPLOTDlg::ApplyGxyTest);
}

// ---- Named plots -------------------------------------------------------------------------

void Cwm_FUNCPLOTDlg::PlotListLoad() {
  if (g_LoggerOn == 1 && g_LoggerRunning == 0) {
    g_LoggerOn = 0;
    FuncPlotInitialize();
    CheckDlgButton(IDC_FP_LOGGER_ON, 0);
  }
  if (g_LoggerRunning == 1) return;  // nothing is loaded while acquiring
  g_ZoomActive = g_ZoomBandDrawn = g_ZoomButtonDown = g_ZoomCrossCursor = 0;
  ShowNamedPlot();
}

void Cwm_FUNCPLOTDlg::ShowNamedPlot() {
  std::vector<std::string> fields;
  const bool loaded = plotEditor_->FetchSelected(fields) >= 0;
  const NamedPlotLoad load = ReadNamedPlotRecord(fields);
  for (const auto& [line, text] : load.textLines)
    for (const auto& [fieldLine, id] : kLineFields)
      if (fieldLine == line) SetDlgItemText(id, text);
  limitsHeld_ = false;
  for (int i = 0; i < 4; ++i) {
    if (!load.hasLimits[i]) continue;
    // A stored limit that is no number (an older save's "-NAN") loads as a
    // free limit, never as the number it starts with.
    float limit = 0.0f;
    if (!ReadLimitField(i, limit, true)) SetDlgItemText(PlotLimitField(i), "");
    g_PlotLimits[i] = g_PrevPlotLimits[i] = limit;
  }
  if (load.hasOptions) SetPlotOptions(load.options);
  if (load.hasModel) g_FitModelCode = load.model;
  if (load.hasData) {
    // The expanded text can outgrow the stored line: cut to the field.
    std::string data = ExpandLineBreaks(load.data);
    if (data.size() > static_cast<std::size_t>(PLOT_DATA_TEXT_MAX)) data.resize(PLOT_DATA_TEXT_MAX);
    SetDlgItemText(IDC_FP_DATA, data);
  }
  if (load.hasParameter) g_LoggerParameter = load.parameter;
  if (load.hasComPort) g_LoggerComPort = load.comPort;
  if (load.hasMaxPoints) g_LoggerMaxPoints = load.maxPoints;
  if (load.hasInterval) g_LoggerIntervalMs = load.intervalMs;
  ShowPlotOptions();
  g_PlotScaleState = SCALE_KEEP;
  InvalidatePlot();
  if (!loaded) return;
  MarkWorkSaved();
  // A paint writes the limits it draws into their fields (a free limit gets
  // its number): the plot as shown is the plot after that, so that what the
  // paint wrote does not count as the user's change.
  PaintPlotNow();
  plotEditor_->RecordLinesShown();
}

std::string Cwm_FUNCPLOTDlg::WorkSnapshot() {
  std::string work;
  bool any = false;
  for (ControlId id : {IDC_FP_DATA, IDC_FP_FUNCTION, IDC_FP_GXY, IDC_FP_TITLE, IDC_FP_XTEXT, IDC_FP_YTEXT}) {
    const std::string text = GetDlgItemText(id);
    any = any || HasVisibleChar(text);
    work += text + '\0';
  }
  return any ? work : std::string();
}

// ---- Printing and copying ----------------------------------------------------------------

void Cwm_FUNCPLOTDlg::FuncPlotPrintOrCopy() {
  const double s = PlotExportScale(2.0, 3.0);
  PlotExport job;
  job.owner = this;
  job.printMode = &g_PrintToPrinter;
  job.size = {static_cast<int>((930 - 7) * s), static_cast<int>((790 - 121) * s)};
  job.texts.clipboardFailTextNo = "Utklippsbordet";
  job.draw = [this, s](VDC& dc) { DrawPicture(dc, s); };
  RunPlotExport(job);
}

// ---- CSV export --------------------------------------------------------------------------

namespace {

// The data text as comma-separated lines: a run of blanks is one comma, CRs
// go, and the text ends one character after its last number.
std::string DataTextAsCsv(const std::string& text) {
  std::string squeezed;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') continue;
    squeezed += text[i];
  }
  std::string csv;
  for (char c : squeezed) {
    if (c == '\r') continue;
    csv += c == ' ' ? ',' : c;
  }
  const std::size_t last = csv.find_last_of("0123456789.");
  csv.resize(last == std::string::npos ? std::min<std::size_t>(csv.size(), 1)
                                       : std::min(last + 2, csv.size()));
  return csv;
}

bool EndsWithCsv(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".csv";
}

}  // namespace

int Cwm_FUNCPLOTDlg::SaveDataCsv() {
  std::string chosen;
  if (!GetSaveFileNameDialog(this, "", ".csv|*.csv", "", &chosen)) return 0;
  std::string path = chosen;
  const bool english = g_LanguageCode == kLanguageEnglish;
  // The extension is added only when the name lacks it.
  if (!EndsWithCsv(path)) path += ".csv";
  // A folder, pipe or device of that name is refused before anything is
  // asked or opened.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    ShowMessageBox(this, ExportFailedText(english, FileFailure::NotAFile) + "\n\n" + path,
                   EditionCaption(english), MB_OK | MB_ICONERROR);
    return 0;
  }
  // The dialog asked about the name it gave; a name the extension was added
  // to is asked about here.
  if (path != chosen && std::filesystem::exists(status)) {
    const std::string question = path + (english ? " already exists.\nDo you want to replace it?"
                                                 : " finnes fra f\xF8r.\nVil du erstatte den?");
    if (ShowMessageBox(this, question, EditionCaption(english), MB_YESNO | MB_ICONWARNING) != IDYES) return 0;
  }
  const std::string csv = DataTextAsCsv(GetDlgItemText(IDC_FP_DATA).substr(0, kDataLineMax));
  std::string bytes;
  for (char c : csv) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The earlier file is replaced only by a whole new one.
  FileFailure why = FileFailure::None;
  if (!WriteFileAtomically(path, bytes, nullptr, &why)) {
    ShowMessageBox(this, ExportFailedText(english, why) + "\n\n" + path, EditionCaption(english),
                   MB_OK | MB_ICONERROR);
    return 0;
  }
  return 1;
}

// ---- Sort and swap -------------------------------------------------------------------------

void Cwm_FUNCPLOTDlg::FillSortSwapList() {
  VControl* list = GetDlgItem(IDC_FP_DATA_TOOLS);
  list->ResetContent();
  list->AddString(kSortSwap[0]);
  list->AddString(kSortSwap[1]);
}

void Cwm_FUNCPLOTDlg::SortSwapData() {
  VControl* list = GetDlgItem(IDC_FP_DATA_TOOLS);
  const int choice = list->GetCurSel();
  list->ResetContent();
  for (const char* t : kSortSwap) list->AddString(t);
  list->SetCurSel(2);
  if (choice == 0 || choice == 1) {
    const std::string original = GetDlgItemText(IDC_FP_DATA).substr(0, PLOT_DATA_TEXT_MAX);
    std::string text = original;
    PointList points{};
    const PlotNumberScan scan = ScanPlotNumbers(text, points, NUMBER_LIST_MAX_PAIRS);
    const int n = scan.rejected ? 0 : scan.pairs;
    // A text with numbers that gives no pair is left for the user to mend.
    if (n > 0 || !HasDigit(original)) {
      if (n > 1) SortByKey(points.data(), points.data() + SPLINE_STRIDE, 0, n - 1);
      std::string out;
      for (int k = 0; k < n; ++k) {
        const float x = points[k], y = points[SPLINE_STRIDE + k];
        char line[64];
        std::snprintf(line, sizeof line, "%g  %g\r\n", choice == 0 ? x : y, choice == 0 ? y : x);
        out += line;
      }
      SetDlgItemText(IDC_FP_DATA, out);
    }
  }
  ReadAxisLimitsAndReplot();
}

// ---- g(x,y) ------------------------------------------------------------------------------

// A g(x,y) longer than the evaluator takes is refused at each click, and
// the data stay as they are: none of it is applied in part.

void Cwm_FUNCPLOTDlg::ApplyGxyTest() {
  const std::string gxy = GetDlgItemText(IDC_FP_GXY);
  const std::string data = GetDlgItemText(IDC_FP_DATA).substr(0, PLOT_DATA_TEXT_MAX);
  if (!HasDigit(data) || !HasVisibleChar(gxy)) return;
  if (RefuseTooLongExpression("g(x,y)", gxy, warnedGxyText_, true)) return;
  ReadAxisLimitsAndReplot();
}

void Cwm_FUNCPLOTDlg::ApplyGxyCreate() {
  const std::string gxy = GetDlgItemText(IDC_FP_GXY);
  const std::string data = GetDlgItemText(IDC_FP_DATA).substr(0, PLOT_DATA_TEXT_MAX);
  if (!HasVisibleChar(gxy)) return;
  if (RefuseTooLongExpression("g(x,y)", gxy, warnedGxyText_, true)) return;
  ReadAxisLimitsAndReplot();
  PaintPlotNow();
  if (!HasDigit(data)) {
    ReadAxisLimitsAndReplot();
    return;
  }
  // A g(x,y) the evaluator refused transformed nothing (or only some
  // points): the data stay as typed, the plot shows why.
  if (gxyError_ != 0) return;
  std::string out;
  const int last = std::min(static_cast<int>(g_PlotPoints[0][1]), PLOT_POINT_CAPACITY - 1);
  for (int j = 2; j <= last; ++j) {
    char line[64];
    std::snprintf(line, sizeof line, "%G  %G\r\n", g_PlotPoints[2][j], g_PlotPoints[3][j]);
    out += line;
  }
  SetDlgItemText(IDC_FP_DATA, out);
}
