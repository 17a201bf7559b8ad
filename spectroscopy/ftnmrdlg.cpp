#include "spectroscopy/ftnmrdlg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "spectroscopy/nmrcommand.h"
#include "spectroscopy/nmrengine.h"
#include "spectroscopy/nmrfiles.h"

FtNmrWindowState g_FtNmrWindow;

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = MakeRgb(255, 0, 0);
const char* const kDefaultFid = "dats\\ftnmr\\nuts.dat";
const char* const kUnitNames[4] = {"Seconds", "PPM", "Hz", "Points"};

// A pixel from a real: truncated toward zero, held inside a range that no
// scale factor can push out of an int.
int Px(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

std::string FirstChars(const std::string& text, size_t count) { return text.substr(0, count); }

// The NmrCommand loop for one line; the reply collected.
std::string RunLine(const std::string& line) {
  std::string reply;
  RunNmrCommandLine(line, reply);
  return reply;
}

int DisplayMode() { return std::clamp(g_NmrWorkspace.displayMode, 0, 2); }

bool IsPerfectSquare(int n) {
  const int r = static_cast<int>(std::lround(std::sqrt(static_cast<double>(n))));
  return static_cast<long long>(r) * r == n;
}

// The box of a file that is no readable FID, in the face's language: the
// file and, for each layout it was read in, why ("" for a layout not tried).
void ShowUnreadableFidBox(VWindow* owner, const std::string& path, const std::string& byteOrderWhy,
                          const std::string& packedWhy, bool english) {
  std::string text = english ? "NOT A READABLE FID FILE\n\n" : "IKKE EN LESBAR FID-FIL\n\n";
  text += path + "\n";
  if (!byteOrderWhy.empty())
    text += (english ? "\nAs a byte-order file: " : "\nSom fil med byterekkef\xF8lgemerke: ") + byteOrderWhy +
            ".";
  if (!packedWhy.empty()) text += (english ? "\nAs a packed file: " : "\nSom pakket fil: ") + packedWhy + ".";
  ShowMessageBox(owner, text, EditionCaption(english), MB_OK | MB_ICONWARNING);
}

}  // namespace

// ---- The generated base --------------------------------------------------------------------

Cwm_FTNMRDLGBaseDlg::Cwm_FTNMRDLGBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_FTNMRDLGBaseDlg::BindControls() {
  m_Reply.SubclassDlgItem(IDC_FTN_REPLY, this);
  m_Open.SubclassDlgItem(IDC_FTN_OPEN, this);
  m_SpectrumList.SubclassDlgItem(IDC_FTN_SPECTRUM_LIST, this);
  m_Panel.SubclassDlgItem(IDC_FTN_PANEL, this);
  m_SpectraGroup.SubclassDlgItem(IDC_FTN_SPECTRA_GROUP, this);
  m_FidGroup.SubclassDlgItem(IDC_FTN_FID_GROUP, this);
  m_FidList.SubclassDlgItem(IDC_FTN_FID_LIST, this);
  m_Units.SubclassDlgItem(IDC_FTN_UNITS, this);
  m_ViewList.SubclassDlgItem(IDC_FTN_VIEW_LIST, this);
  m_ViewGroup.SubclassDlgItem(IDC_FTN_VIEW_GROUP, this);
}

void Cwm_FTNMRDLGBaseDlg::StyleControls() {
  SetBackgroundBrush(StockBrushColor(WHITE_BRUSH));  // the plot is drawn on white
  m_Reply.SetBackgroundColor(kLightGrey);
  m_Open.SetImage("TBOPEN", 1, 1);
  for (CSimColorControl* c :
       {static_cast<CSimColorControl*>(&m_Panel), static_cast<CSimColorControl*>(&m_SpectraGroup),
        static_cast<CSimColorControl*>(&m_FidGroup), static_cast<CSimColorControl*>(&m_ViewGroup)})
    c->SetBackgroundColor(kLightGrey);
  for (CSimColorControl* c :
       {static_cast<CSimColorControl*>(&m_Panel), static_cast<CSimColorControl*>(&m_SpectrumList),
        static_cast<CSimColorControl*>(&m_FidList), static_cast<CSimColorControl*>(&m_ViewList),
        static_cast<CSimColorControl*>(&m_Units)})
    c->CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
}

// ---- The window ----------------------------------------------------------------------------

Cwm_FTNMRDLGDlg::Cwm_FTNMRDLGDlg(const char* templateName, VWindow* parent)
    : Cwm_FTNMRDLGBaseDlg(templateName, parent) {
  MapCommand(IDC_FTN_RUN, &Cwm_FTNMRDLGDlg::RunCommandField);
  MapCommand(IDC_FTN_OPEN, &Cwm_FTNMRDLGDlg::OpenFidFile);
  MapCommand(IDC_FTN_TRANSFORM, &Cwm_FTNMRDLGDlg::RunFourierTransform);
  MapNotification(IDC_FTN_SPECTRUM_LIST, NOTIFY_SELCHANGE, &Cwm_FTNMRDLGDlg::SelectSpectrumOperation);
  MapNotification(IDC_FTN_FID_LIST, NOTIFY_SELCHANGE, &Cwm_FTNMRDLGDlg::SelectFidOperation);
  MapCommand(IDC_FTN_EXECUTE, &Cwm_FTNMRDLGDlg::ExecuteFidOperation);
  MapNotification(IDC_FTN_VIEW_LIST, NOTIFY_SELCHANGE, &Cwm_FTNMRDLGDlg::SelectViewItem);
  MapNotification(IDC_FTN_UNITS, NOTIFY_SELCHANGE, &Cwm_FTNMRDLGDlg::SelectAxisUnit);
  MapNotification(IDC_FTN_OPTIONS, NOTIFY_SELCHANGE, &Cwm_FTNMRDLGDlg::RepaintNmrPlot);
  MapHandler(IDC_FTN_HIDDEN_TEXT, NOTIFY_CLICKED, [] {});
  MapHandler(IDC_FTN_UNUSED_LIST, NOTIFY_SELCHANGE, [] {});
}

VALDRO_REGISTER_DIALOG(Cwm_FTNMRDLGDlg, "FTNMRDLG");

int Cwm_FTNMRDLGDlg::UserInit() {
  FtNmrWindowState& st = g_FtNmrWindow;
  InitNmrWorkspace();
  m_ViewList.AddString("Scale units");
  m_ViewList.AddString("Display");
  m_ViewList.SetCurSel(0);
  SelectViewItem();
  for (const char* item : {"Fid Shift", "Zero Filling", "Linear Prediction", "Apodize"})
    m_FidList.AddString(item);
  for (const char* item :
       {"Y-Scaling", "Pivot", "Zero order phase correction", "First order phase correction",
        "Baseline Correction", "Swap", "Invert", "Magnitude", "Power", "Auto Phase"})
    m_SpectrumList.AddString(item);
  const int entry = g_NmrOperation & 0xFFFF;
  m_SpectrumList.SetCurSel(entry < m_SpectrumList.GetCount() ? entry : -1);
  st.axisUnit = 0;
  st.plotRect = {0, 0, NMR_PLOT_WIDTH, NMR_PLOT_HEIGHT};
  st.loadRequest = 2;
  return 1;
}

void Cwm_FTNMRDLGDlg::OnDestroy() {
  FreeNmrWorkspace();
  Cwm_FTNMRDLGBaseDlg::OnDestroy();
}

void Cwm_FTNMRDLGDlg::RepaintNmrPlot() { InvalidateRect(g_FtNmrWindow.plotRect); }

// The axis unit, also shown in the unit box when the box lists the units.
void Cwm_FTNMRDLGDlg::SetAxisUnit(int unit) {
  g_FtNmrWindow.axisUnit = unit;
  if (m_Units.GetCount() > 0) m_Units.SetCurSel(unit);
}

// ---- Loading -------------------------------------------------------------------------------

void Cwm_FTNMRDLGDlg::OnSetCursor() {
  LoadPendingFidFile();
  Cwm_FTNMRDLGBaseDlg::OnSetCursor();
}

void Cwm_FTNMRDLGDlg::LoadPendingFidFile() {
  FtNmrWindowState& st = g_FtNmrWindow;
  if (st.loadRequest != 1 && st.loadRequest != 2) return;
  const bool byDefault = st.loadRequest == 2;
  if (byDefault) {
    st.fidPath = DataPath(kDefaultFid);
    st.loadRequest = 0;
  }
  // The byte-order reading stands when it gave a square or a power-of-two
  // count of at least 4 points; otherwise the packed layout is tried, and
  // when that is no readable FID either, a readable byte-order file stands.
  const long resi = g_NmrWorkspace.Current().resi;
  FidFileData byteOrder, packed;
  // The window's texts are English; the box that refuses a file speaks the
  // face's language.
  const bool english = IsEnglish();
  std::string byteOrderWhy = ParseByteOrderFidFile(st.fidPath, resi, byteOrder, english);
  if (byteOrderWhy.empty()) byteOrderWhy = TooFewPointsToDraw(FidPoints(byteOrder), english);
  const long got = static_cast<long>(byteOrder.re.size());
  const bool byteOrderStands =
      byteOrderWhy.empty() && got >= 4 && (IsPerfectSquare(static_cast<int>(got)) || (got & (got - 1)) == 0);
  std::string packedWhy = byteOrderStands ? "" : ParsePackedFidFile(st.fidPath, resi, packed, english);
  if (!byteOrderStands && packedWhy.empty()) packedWhy = TooFewPointsToDraw(FidPoints(packed), english);
  FidFileData* taken = byteOrderStands || (!packedWhy.empty() && byteOrderWhy.empty()) ? &byteOrder
                       : packedWhy.empty()                                             ? &packed
                                                                                       : nullptr;
  if (!taken) {
    // Nothing new is drawn: the buffer keeps what it held, and the file is
    // not tried again at the next pointer move. The example file missing is
    // no fault of the user's.
    st.loadRequest = 0;
    if (byDefault && !FileExists(st.fidPath)) return;
    ShowUnreadableFidBox(this, st.fidPath, byteOrderWhy, packedWhy, english);
    return;
  }
  TakeFidIntoBuffer(*taken, true);
  if (st.loadRequest == 1) st.loadRequest = 3;
  NmrBuffer& b = g_NmrWorkspace.Current();
  SetAxisUnit(0);
  b.zoomFrom = 0;
  b.zoomTo = b.size[0];
  RepaintNmrPlot();
}

void Cwm_FTNMRDLGDlg::OpenFidFile() {
  std::string path;
  if (!GetOpenFileNameDialog(this, "", "All Files (*.*)|*.*|Text Files (*.TXT)|*.txt|",
                             DataPath("dats\\ftnmr"), &path))
    return;
  g_FtNmrWindow.fidPath = FirstChars(path, 254);
  g_FtNmrWindow.loadRequest = 1;
  const VPoint p = GetCursorPos();
  SetCursorPos(p.x, p.y);
}

// ---- Buttons and lists ---------------------------------------------------------------------

void Cwm_FTNMRDLGDlg::RunCommandField() {
  const NmrBuffer* before = &g_NmrWorkspace.Current();
  const bool wasSpectrum = before->spectrum;
  std::string reply;
  std::vector<NmrTooFewPoints> tooFew;
  RunNmrCommandLine(FirstChars(GetDlgItemText(IDC_FTN_COMMAND), 100), reply, &tooFew);
  // A refused word is quoted as the user typed it, letters outside
  // Windows-1252 too.
  SetDlgItemTextQuotingField(IDC_FTN_REPLY, reply, IDC_FTN_COMMAND);
  // A line that turned a decay into a spectrum (or read a decay) changes
  // what the axis measures: ppm for a spectrum, seconds for a decay.
  const NmrBuffer& b = g_NmrWorkspace.Current();
  if (&b != before || b.spectrum != wasSpectrum) SetAxisUnit(b.spectrum ? 1 : 0);
  RepaintNmrPlot();
  // A buffer of one point would draw nothing: the command was refused, the
  // buffer keeps what it showed, and the first such refusal of the line is
  // said as Open says it of a file.
  if (tooFew.empty()) return;
  const NmrTooFewPoints& first = tooFew.front();
  const bool english = IsEnglish();
  const std::string why = TooFewPointsToDraw(first.points, english);
  if (first.file.empty())
    ShowMessageBox(this,
                   (english ? "TOO FEW POINTS\n\n" : "FOR F\xC5 PUNKTER\n\n") + first.command + " " +
                       std::to_string(first.points) + ": " + why + ".",
                   EditionCaption(english), MB_OK | MB_ICONWARNING);
  else
    ShowUnreadableFidBox(this, first.file, first.packed ? "" : why, first.packed ? why : "", english);
}

void Cwm_FTNMRDLGDlg::RunFourierTransform() {
  g_NmrOperation = -1;
  // A buffer the transform cannot take (empty, no power of two) says so,
  // and keeps the decay it still draws as it was, with its axis: only a
  // spectrum is phased.
  const std::string refused = RunLine("ft");
  if (!refused.empty()) {
    SetDlgItemText(IDC_FTN_REPLY, refused);
  } else {
    SetAxisUnit(1);
    AutoPhase();
  }
  RepaintNmrPlot();
  m_SpectrumList.SetCurSel(-1);
  m_FidList.SetCurSel(-1);
}

void Cwm_FTNMRDLGDlg::SelectSpectrumOperation() {
  NmrWorkspace& w = g_NmrWorkspace;
  const NmrBuffer& b = w.Current();
  const int index = m_SpectrumList.GetCurSel();
  std::string text;
  if (index >= 0 && index <= 9) {
    g_NmrOperation = index;
    switch (index) {
      case 0: text = FormatNumber("Scf=%G", w.scf[0][DisplayMode()]); break;
      case 1: text = "Piv=" + std::to_string(static_cast<long>(b.piv)); break;
      case 2: text = "Ph0=" + std::to_string(static_cast<long>(b.ph0Total)); break;
      case 3: text = "Ph1=" + std::to_string(static_cast<long>(b.ph1Total)); break;
      case 5: ReverseOrInvert(0); break;
      case 6: ReverseOrInvert(1); break;
      case 7: MagnitudeOrPower(0); break;
      case 8: MagnitudeOrPower(1); break;
      case 9:
        AutoPhase();
        text = "Ph0=" + std::to_string(static_cast<long>(b.ph0Total)) +
               ",Ph1=" + std::to_string(static_cast<long>(b.ph1Total)) +
               ",Piv=" + std::to_string(static_cast<long>(b.piv));
        break;
      default: break;
    }
    if (index >= 5) RepaintNmrPlot();
  }
  SetDlgItemText(IDC_FTN_VALUE, text);
  m_FidList.SetCurSel(-1);
}

void Cwm_FTNMRDLGDlg::SelectFidOperation() {
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  VControl* options = GetDlgItem(IDC_FTN_OPTIONS);
  options->ResetContent();
  options->SetWindowText("");
  const int n0 = b.size[0];
  switch (m_FidList.GetCurSel()) {
    case 0:
      g_NmrOperation = 100;
      SetDlgItemText(IDC_FTN_PARAMETER, "0");
      for (const char* item : {"Left", "Right", "Cyclic"}) options->AddString(item);
      options->SetWindowText("Left");
      break;
    case 1: {
      g_NmrOperation = 101;
      const long v = n0 / 8;
      for (int k = 0; k < 7; ++k) {
        const long size = v << k;
        options->AddString(std::to_string(size));
        if (size == 2L * n0) options->SetWindowText(std::to_string(size));
      }
      break;
    }
    case 2: g_NmrOperation = 102; break;
    case 3: {
      g_NmrOperation = 103;
      SetDlgItemText(IDC_FTN_PARAMETER, FormatNumber("%f", b.lb));
      for (int c = 0; c < 2; ++c) {
        const size_t size = static_cast<size_t>(std::max(b.size[c], 0));
        w.previewSource[c].assign(size, 0.0);
        const size_t copied = std::min({size, static_cast<size_t>(std::max(n0, 0)), b.data[c].size()});
        std::copy(b.data[c].begin(), b.data[c].begin() + static_cast<long>(copied),
                  w.previewSource[c].begin());
      }
      w.previewOwned = true;
      for (const char* item : {"Exponential", "Gaussian"}) options->AddString(item);
      options->SetWindowText("Exponential");
      RepaintNmrPlot();
      break;
    }
    default: break;
  }
  m_SpectrumList.SetCurSel(-1);
}

void Cwm_FTNMRDLGDlg::ExecuteFidOperation() {
  NmrBuffer& b = g_NmrWorkspace.Current();
  if ((g_NmrOperation == 100 || g_NmrOperation == 101) && b.spectrum) {
    // Both work on a decay; on a spectrum they would squeeze it onto the
    // unchanged ppm axis.
    SetDlgItemText(IDC_FTN_REPLY, std::string(g_NmrOperation == 100 ? " Fid Shift" : " Zero Filling") +
                                      " refused: the buffer must hold a FID, not a spectrum");
  } else if (g_NmrOperation == 100) {
    // The count is read whole: "12,5" shifts by no 12 points.
    long count = 0;
    if (HasVisibleChar(GetDlgItemText(IDC_FTN_PARAMETER)) &&
        !ReadWholeNumberField(this, IDC_FTN_PARAMETER, "Fid Shift", count, INT_MIN, INT_MAX,
                              EditionCaption(IsEnglish())))
      return;
    const std::string how = FirstChars(GetDlgItemText(IDC_FTN_OPTIONS), 90);
    // A typed direction that names none of the three shifts nothing.
    const int direction = how.find("Left") != std::string::npos     ? 0
                          : how.find("Right") != std::string::npos  ? 1
                          : how.find("Cyclic") != std::string::npos ? 2
                                                                    : -1;
    if (direction >= 0) ShiftFid(direction, static_cast<int>(count));
  } else if (g_NmrOperation == 101) {
    const std::string typed = FirstChars(GetDlgItemText(IDC_FTN_OPTIONS), 90);
    // Fewer than two points would leave a FID the plot cannot draw, as the
    // command line's si refuses them.
    // A size that is no whole number ("4096,5") is refused in the number
    // box; a whole one outside the sizes the engine holds, in the reply.
    long count = 0;
    if (HasVisibleChar(typed) && !ReadWholeNumberField(this, IDC_FTN_OPTIONS, "Zero Filling", count, INT_MIN,
                                                       INT_MAX, EditionCaption(IsEnglish())))
      return;
    if (count >= NMR_FID_MIN_POINTS && ZeroFill(static_cast<int>(count))) {
      b.zoomFrom = 0;
      b.zoomTo = b.size[0];
    } else {
      SetDlgItemText(IDC_FTN_REPLY, " Zero filling to " + typed + " refused: the size must be " +
                                        std::to_string(NMR_FID_MIN_POINTS) + " to " +
                                        std::to_string(NMR_FFT_MAX_POINTS) + " points");
    }
  }
  RepaintNmrPlot();
}

void Cwm_FTNMRDLGDlg::SelectViewItem() {
  m_Units.ResetContent();
  if (m_ViewList.GetCurSel() != 0) return;
  for (const char* unit : kUnitNames) m_Units.AddString(unit);
  m_Units.SetCurSel(g_FtNmrWindow.axisUnit);
}

void Cwm_FTNMRDLGDlg::SelectAxisUnit() {
  g_FtNmrWindow.axisUnit = m_Units.GetCurSel();
  RepaintNmrPlot();
}

// ---- The plot ------------------------------------------------------------------------------

void Cwm_FTNMRDLGDlg::OnPaint(VDC& dc, const VRect& update) {
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  if (b.size[0] > 0) {
    ComputeTraceStatistics();
    const double savedFrom = b.zoomFrom, savedTo = b.zoomTo;
    const int mode = w.displayMode;
    for (int h = 0; h < 2; ++h)
      if (mode == h || mode == 2) PaintChannel(dc, h, savedFrom, savedTo);
    g_FtNmrWindow.zoomPending = 0;
  }
  Cwm_FTNMRDLGBaseDlg::OnPaint(dc, update);
}

void Cwm_FTNMRDLGDlg::PaintChannel(VDC& dc, int h, double savedFrom, double savedTo) {
  FtNmrWindowState& st = g_FtNmrWindow;
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  const int mode = DisplayMode();
  const int n = b.size[h];
  if (n <= 0) return;
  const double L = b.plotLeft[h] * NMR_PLOT_WIDTH, R = b.plotRight[h] * NMR_PLOT_WIDTH;
  double s = savedFrom, e = savedTo;
  if (s == 0 && e == 0) e = n;
  if (!(e - s > 0)) s = 0, e = n;
  if (st.zoomPending == 1 && st.loadRequest == 0) {
    const double k = (R - L) / (e - s);
    // Both ends inside the points; a range narrower than one point shows
    // everything again.
    double from = std::clamp(s + (st.pressX - L) / k, 0.0, static_cast<double>(n));
    double to = std::clamp(s + (st.releaseX - L) / k, 0.0, static_cast<double>(n));
    if (!(to - from >= 1)) from = 0, to = n;
    b.zoomFrom = s = from;
    b.zoomTo = e = to;
  }
  const double k = (R - L) / (e - s);
  const double span = static_cast<double>(b.traceMax[h]) - b.traceMin[h];
  const double g = span != 0 ? w.scf[h][mode] * NMR_PLOT_HEIGHT / span : 0.0;
  const double y0 = b.baselineY[h][mode] + b.traceTailMean[h] * g;
  const std::vector<double>& data = b.data[h];

  dc.SelectPen(PS_SOLID, 1, 0);
  dc.SelectSolidBrush(kWhite);
  const int last = static_cast<int>(e);
  for (int i = static_cast<int>(s); i < last; ++i) {
    const double v = static_cast<size_t>(i) < data.size() ? data[static_cast<size_t>(i)] : 0.0;
    const int x = Px((i - s) * k + L), y = Px(y0 - v * g);
    if (i == static_cast<int>(s))
      dc.MoveTo(x, y);
    else
      dc.LineTo(x, y);
    if (i == static_cast<long>(std::floor(b.piv))) dc.Ellipse(x - 10, y - 10, x + 10, y + 10);
  }

  if (g_NmrOperation == 103) {
    const std::string window = FirstChars(GetDlgItemText(IDC_FTN_OPTIONS), 90);
    if (window.find("Exp") != std::string::npos)
      ApplyExponentialWindow();
    else if (window.find("Gauss") != std::string::npos)
      ApplyGaussianWindow();
    w.pendingLb = 0;
    dc.SelectPen(PS_SOLID, 1, kRed);
    const double every = n / 256;
    for (int j = static_cast<int>(s); j < 256; ++j) {
      const int x = Px((j - s) * k * every + L), y = Px(y0 - w.windowCurve[h][j] * g);
      if (j == static_cast<int>(s))
        dc.MoveTo(x, y);
      else if (y > 0)
        dc.LineTo(x, y);
    }
    dc.SelectPen(PS_SOLID, 1, 0);
  }
  DrawAxis(dc, h, s, e, y0);
}

void Cwm_FTNMRDLGDlg::DrawAxis(VDC& dc, int h, double s, double e, double y0) {
  const FtNmrWindowState& st = g_FtNmrWindow;
  const NmrBuffer& b = g_NmrWorkspace.Current();
  const int mode = DisplayMode();
  const int n = b.size[h];
  const double L = b.plotLeft[h] * NMR_PLOT_WIDTH, R = b.plotRight[h] * NMR_PLOT_WIDTH;
  double u = 0;
  switch (st.axisUnit) {
    case 0: u = b.acquisitionTime; break;
    case 1: u = b.sw / b.spectrometerFrequency; break;
    case 2: u = b.sw; break;
    case 3: u = n; break;
    default: break;
  }
  const double span = (e - s) * u / n;

  // The first step of 2, 5 or 10 times a power of ten whose ticks lie at
  // least 40 pixels apart.
  double d = 0.0001, step = 0, p = 0;
  int minor = 5;
  for (int c = 1; p < 40 && c < 30; ++c) {
    double factor = 5;
    minor = 5;
    if (c % 3 == 0) {
      d *= 10;
      factor = 1;
      minor = 10;
    } else if ((c - 1) % 3 == 0) {
      factor = 2;
    }
    step = d * factor;
    p = (R - L) / (span / step);
  }

  // The axis lies a twelfth of the baseline row below the zero level. The
  // zero level puts the mean of the last tenth of the points on the
  // baseline, which for a FID that has not decayed there (the last of two
  // points is the signal itself) sends it far off the plot: the axis and its
  // labels then stand at the plot's edge.
  const double yA = std::clamp(b.baselineY[h][mode] / 12 + y0, 0.0,
                               static_cast<double>(NMR_PLOT_HEIGHT - NMR_TICK_LENGTH - NMR_LABEL_HEIGHT));
  dc.MoveTo(Px(L), Px(yA));
  dc.LineTo(Px(R), Px(yA));
  // No scale to show (no acquisition time, a frequency of 0, an empty span)
  // or ticks closer than a pixel: the axis stays bare.
  if (!std::isfinite(u) || u == 0 || !std::isfinite(span) || span == 0 || !std::isfinite(p) || p < 1) return;

  const bool fromLeft = st.axisUnit == 0 || st.axisUnit == 3;
  double f = u * s / n;
  if (st.axisUnit == 2) f = u / 2 - b.offsetFrequency - (n - e) * u / n;
  if (st.axisUnit == 1) f = u / 2 - b.offsetFrequency / b.spectrometerFrequency - (n - e) * u / n;
  const double q = f / step;
  const double t0 = std::floor(q) * step;
  const double o = -(q - std::floor(q)) * p;

  VFontSpec font;
  font.height = NMR_LABEL_HEIGHT;
  font.weight = 400;
  font.face = "Times New Roman";
  dc.SelectFont(font);
  dc.SetTextColor(0);
  dc.SetBkMode(TRANSPARENT);
  const double origin = fromLeft ? L + o : R + o;
  const double direction = fromLeft ? 1 : -1;
  for (int j = 0;; ++j) {
    const double x = origin + direction * j * p;
    if (fromLeft ? x > R : x < L) break;
    dc.MoveTo(Px(x), Px(yA));
    dc.LineTo(Px(x), Px(yA + NMR_TICK_LENGTH));
    const std::string label = FormatNumber("%G", fromLeft ? t0 + j * step : j * step - t0);
    const double len = static_cast<double>(label.size());
    // A label at either end of the axis stays whole on the plot rather than
    // running off it or under the panel.
    const int left = std::clamp(Px(x - len * NMR_LABEL_HEIGHT / 6.5 - len * 0.5), 0,
                                std::max(0, NMR_PLOT_WIDTH - dc.GetTextExtent(label).cx));
    dc.TextOut(left, Px(yA + NMR_TICK_LENGTH), label);
  }
  for (int i = 1;; ++i) {
    const double x = origin + direction * i * p / minor;
    if (fromLeft ? x > R : x < L) break;
    if (i % minor == 0 || x < L || x > R) continue;
    dc.MoveTo(Px(x), Px(yA));
    dc.LineTo(Px(x), Px(yA + 3));
  }
  dc.SelectFont(VFontSpec());
}

// ---- Mouse gestures ------------------------------------------------------------------------

void Cwm_FTNMRDLGDlg::OrderDragX(int x) {
  FtNmrWindowState& st = g_FtNmrWindow;
  if (x < st.pressX) {
    st.releaseX = st.pressX;
    st.pressX = x;
  } else {
    st.releaseX = x;
  }
}

// A drag wider than one pixel zooms at the next paint; a narrower one shows
// every point again.
void Cwm_FTNMRDLGDlg::FinishZoomDrag(int x) {
  FtNmrWindowState& st = g_FtNmrWindow;
  NmrBuffer& b = g_NmrWorkspace.Current();
  OrderDragX(x);
  if (st.releaseX - st.pressX > 1) {
    st.zoomPending = 1;
  } else {
    b.zoomFrom = 0;
    b.zoomTo = b.size[0];
  }
  RepaintNmrPlot();
}

void Cwm_FTNMRDLGDlg::OnLButtonDown(unsigned flags, int x, int y) {
  FtNmrWindowState& st = g_FtNmrWindow;
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  st.leftDragActive = 1;
  st.pressX = x;
  st.pressY = y;
  st.releaseX = 0;
  if (g_NmrOperation == 1) {
    const double L = b.plotLeft[0] * NMR_PLOT_WIDTH, R = b.plotRight[0] * NMR_PLOT_WIDTH;
    const int n = b.size[0];
    double s = b.zoomFrom, e = b.zoomTo;
    if (s == 0 && e == 0) e = n;
    double v = s + (x - L) * (e - s) / (R - L);
    if (v < 0) v = 0;
    if (n > 0 && v > n) v = n - 1;
    w.pendingPiv = v;
    b.piv = v;
  }
  Cwm_FTNMRDLGBaseDlg::OnLButtonDown(flags, x, y);
}

void Cwm_FTNMRDLGDlg::OnMouseMove(unsigned flags, int x, int y) {
  FtNmrWindowState& st = g_FtNmrWindow;
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  const VRect& r = st.plotRect;
  if (st.zoomDragActive == 1) {
    const bool inPlot = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    SetCursorShape(inPlot ? VCursor::Cross : VCursor::Arrow);
    const int m = NMR_EDGE_MARGIN;
    const bool inner = r.left + m <= x && x < r.right - m && r.top + m < y && y <= r.bottom - m;
    if (inner) {
      const VPoint a = st.bandStart;
      if (r.left + m < a.x && a.x < r.right - m && r.top + m < a.y && a.y < r.bottom - m) {
        auto band = [&a](VPoint c) {
          return VRect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
        };
        DrawFocusRectOnWindow(band(st.bandEnd));
        st.bandEnd = {x, y};
        DrawFocusRectOnWindow(band(st.bandEnd));
      }
    } else {
      st.zoomDragActive = 0;
      FinishZoomDrag(x);
    }
  }
  if (st.loadRequest == 0 && st.leftDragActive == 1) {
    std::string reply;
    switch (g_NmrOperation) {
      case 0: {
        const std::string value = FormatNumber("%f", (st.pressY - y) / 200.0 + w.scf[0][DisplayMode()]);
        RunLine("scf " + value);
        reply = value;
        break;
      }
      case 2:
        w.pendingPh0 = st.pressY - y;
        ApplyPhaseCorrection();
        PrintRealParameter("", reply, b.ph0Total, b.ph0Total + w.pendingPh0);
        break;
      case 3:
        w.pendingPh1 = st.pressY - y;
        ApplyPhaseCorrection();
        PrintRealParameter("", reply, b.ph1Total, b.ph1Total + w.pendingPh1);
        break;
      case 103:
        w.pendingLb = (st.pressY - y) * 0.05;
        b.lb -= w.pendingLb;
        SetDlgItemText(IDC_FTN_PARAMETER,
                       std::fabs(b.lb) <= 0.005 ? std::string("0") : FormatNumber("%G", b.lb));
        break;
      default: break;
    }
    RepaintNmrPlot();
    st.pressY = y;
    SetDlgItemText(IDC_FTN_REPLY, reply);
    SetDlgItemText(IDC_FTN_VALUE, reply);
  }
  Cwm_FTNMRDLGBaseDlg::OnMouseMove(flags, x, y);
}

void Cwm_FTNMRDLGDlg::OnLButtonUp(unsigned flags, int x, int y) {
  FtNmrWindowState& st = g_FtNmrWindow;
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  if (st.loadRequest == 0) {
    OrderDragX(x);
    if (g_NmrOperation == 1 || g_NmrOperation == 3) {
      std::string reply;
      if (g_NmrOperation == 1) {
        w.pendingPh0 = st.pressY - y;
        ApplyPhaseCorrection();
        PrintRealParameter("ph0", reply, b.ph0Total, b.ph0Total + w.pendingPh0);
      } else {
        w.pendingPh1 = st.pressY - y;
        ApplyPhaseCorrection();
        PrintRealParameter("ph1", reply, b.ph1Total, b.ph1Total + w.pendingPh1);
      }
      RepaintNmrPlot();
      SetDlgItemText(IDC_FTN_REPLY, reply);
    }
  }
  st.loadRequest = 0;
  st.leftDragActive = 0;
  Cwm_FTNMRDLGBaseDlg::OnLButtonUp(flags, x, y);
}

void Cwm_FTNMRDLGDlg::OnRButtonDown(unsigned flags, int x, int y) {
  FtNmrWindowState& st = g_FtNmrWindow;
  st.zoomDragActive = 1;
  st.zoomPending = 0;
  st.pressX = x;
  st.pressY = y;
  st.releaseX = 0;
  st.bandStart = st.bandEnd = {x, y};
  Cwm_FTNMRDLGBaseDlg::OnRButtonDown(flags, x, y);
}

void Cwm_FTNMRDLGDlg::OnRButtonUp(unsigned flags, int x, int y) {
  FtNmrWindowState& st = g_FtNmrWindow;
  if (st.loadRequest == 0) {
    if (st.zoomDragActive == 1)
      FinishZoomDrag(x);
    else
      OrderDragX(x);
  }
  st.loadRequest = 0;
  st.zoomDragActive = 0;
  Cwm_FTNMRDLGBaseDlg::OnRButtonUp(flags, x, y);
}
