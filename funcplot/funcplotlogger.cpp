// The function-plot window's data logger: the panel (switch, ports, speed,
// point rule, advanced logging with its conditional statement, parameter
// and interval, Clear Data, help, Y limits) and acquisition (Start, Stop
// and the timer tick, whose text work is the logger engine's).
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/elements.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "funcplot/funcplot.h"
#include "funcplot/loggerengine.h"
#include "funcplot/plotstate.h"
#include "platform/serial.h"

using namespace funcplot;

namespace {

// Every control of the panel that the switch enables and disables.
const ControlId kPanelControls[] = {IDC_FP_COM_PORT_LABEL,
                                    IDC_FP_BAUD_LABEL,
                                    IDC_FP_START,
                                    IDC_FP_LOGGER_YMIN,
                                    IDC_FP_LOGGER_YMAX,
                                    IDC_FP_LIMITS_GROUP,
                                    IDC_FP_SET_LIMITS,
                                    IDC_FP_CLEAR_DATA,
                                    IDC_FP_CLEAR_C,
                                    IDC_FP_RESCAN,
                                    IDC_FP_REPLACE_OLD,
                                    IDC_FP_STOP_AFTER,
                                    IDC_FP_ADVANCED,
                                    IDC_FP_FEWER,
                                    IDC_FP_MORE,
                                    IDC_FP_MAX_POINTS,
                                    IDC_FP_COM_PORT,
                                    IDC_FP_BAUD,
                                    IDC_FP_PARAMETER_LABEL,
                                    IDC_FP_INTERVAL_LABEL,
                                    IDC_FP_POINTS_LABEL,
                                    IDC_FP_PARAM_DOWN,
                                    IDC_FP_PARAM_UP,
                                    IDC_FP_PARAMETER,
                                    IDC_FP_INTERVAL_MINUS_60,
                                    IDC_FP_INTERVAL_PLUS_60,
                                    IDC_FP_INTERVAL_MINUS_1,
                                    IDC_FP_INTERVAL_PLUS_1,
                                    IDC_FP_INTERVAL,
                                    IDC_FP_CONDITION_VALUE,
                                    IDC_FP_CONDITION};
// The advanced group, shown only in advanced logging.
const ControlId kAdvancedControls[] = {
    IDC_FP_ADVANCED_GROUP,   IDC_FP_CLEAR_C,         IDC_FP_PARAMETER_LABEL,  IDC_FP_INTERVAL_LABEL,
    IDC_FP_PARAM_DOWN,       IDC_FP_PARAM_UP,        IDC_FP_PARAMETER,        IDC_FP_INTERVAL_MINUS_60,
    IDC_FP_INTERVAL_MINUS_1, IDC_FP_INTERVAL_PLUS_1, IDC_FP_INTERVAL_PLUS_60, IDC_FP_INTERVAL,
    IDC_FP_CONDITION_VALUE,  IDC_FP_CONDITION};
// Every control of the panel (shown when the logger is switched on).
const ControlId kAllPanelControls[] = {IDC_FP_LOGGER_GROUP,
                                       IDC_FP_LOGGER_ON,
                                       IDC_FP_PORT_GROUP,
                                       IDC_FP_COM_PORT_LABEL,
                                       IDC_FP_COM_PORT,
                                       IDC_FP_RESCAN,
                                       IDC_FP_BAUD_LABEL,
                                       IDC_FP_BAUD,
                                       IDC_FP_START,
                                       IDC_FP_MAX_POINTS_GROUP,
                                       IDC_FP_REPLACE_OLD,
                                       IDC_FP_STOP_AFTER,
                                       IDC_FP_FEWER,
                                       IDC_FP_MAX_POINTS,
                                       IDC_FP_MORE,
                                       IDC_FP_POINTS_LABEL,
                                       IDC_FP_ADVANCED_GROUP,
                                       IDC_FP_ADVANCED,
                                       IDC_FP_CLEAR_C,
                                       IDC_FP_CONDITION,
                                       IDC_FP_CONDITION_VALUE,
                                       IDC_FP_PARAMETER_LABEL,
                                       IDC_FP_PARAM_DOWN,
                                       IDC_FP_PARAMETER,
                                       IDC_FP_PARAM_UP,
                                       IDC_FP_INTERVAL_LABEL,
                                       IDC_FP_INTERVAL_MINUS_60,
                                       IDC_FP_INTERVAL_MINUS_1,
                                       IDC_FP_INTERVAL,
                                       IDC_FP_INTERVAL_PLUS_1,
                                       IDC_FP_INTERVAL_PLUS_60,
                                       IDC_FP_CLEAR_DATA,
                                       IDC_FP_LOGGER_HELP,
                                       IDC_FP_LIMITS_GROUP,
                                       IDC_FP_SET_LIMITS,
                                       IDC_FP_LOGGER_YMIN,
                                       IDC_FP_LOGGER_YMAX};
// Usable while acquiring besides Start/Stop.
const ControlId kUsableWhileRunning[] = {IDC_FP_CLEAR_DATA,  IDC_FP_LIMITS_GROUP, IDC_FP_LOGGER_YMIN,
                                         IDC_FP_LOGGER_YMAX, IDC_FP_SET_LIMITS,   IDC_FP_CONDITION_VALUE,
                                         IDC_FP_CONDITION,   IDC_FP_CLEAR_C};
// The data tools and exports that acquisition locks.
const ControlId kLockedWhileRunning[] = {IDC_FP_DATA_TOOLS, IDC_FP_CSV, IDC_FP_COPY, IDC_FP_PRINT};

// The speeds the list offers, in list order; InitLoggerPanel adds them in this order, so an index
// into this array is also the list's index for that speed.
const int kBaudRates[] = {300, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
// Used whenever the saved speed is not one of the listed rates, so the list always has a matching
// entry to select.
constexpr int kDefaultBaudRate = 9600;

// The Start button's caption once acquisition stops.
const char* const kButtonStart = "Start Data Acquisition";
// Written over the button after a stop when the port never opened or the logger engine reported
// bad data.
const char* const kButtonNoData = "NO DATA FROM SELECTED PORT";
// Indexed by OnTimer as english ? 0 : 1, so the first entry is the English text and the second the
// Norwegian one.
const char* const kButtonPortLost[] = {"PORT LOST - LOGGING STOPPED", "PORTEN BORTE - STOPPET"};

// Joined with a newline after each line by ShowLoggerHelp; the same joined text is compared with
// the data field to tell the help text from real data.
const char* const kHelpLines[] = {
    "                      Two ways of collecting log data:",
    "1) Standard logging (Advanced logging must be unchecked)",
    "      The microcontroller provides both time-X and e.g. temperature-Y",
    "      Read all available X-time and Y-data(temp.) every second.",
    "      Arduino example A):",
    "                 Serial.print(par1);   \\First parameter (time-Seconds)",
    "                 Serial.print(\" \");  \\Space",
    "                 Serial.println(par2);\\Second parameter (temperature)",
    "2) Advanced logging (must be checked)",
    "      The microcontroller need only to provide Y-data e.g.temp.",
    "      Once a second or more (selectable) the serial data logger will read",
    "      the selected Y-parameter(1-9). The X-value(time) will be provided by",
    "      the the data logger.",
    "      Using arduino example(A) --> 'Selected parameter' has",
    "       to be set to 2 (i.e. temperature)",
    "      Important: A data set must always end with Serial.println (Arduino)",
    "      or a \xA8\\r\\n-sequence ",
    "      Conditional statement: Select and insert a value in the edit field.",
    "      Clear: Clear the number field below the 'Clear' button",
    "",
    "*********** Audio Alert - Red Alert  ***********",
    " From the menu bar select:    File   -->   Setup     and   Data Logger..",
    "To turn off audio alert:   Repeat audio alert 0 times -> Save audio ",
    "setting for Red Alert",
    "*********** NOT WORKING ? - POTENTIAL PROBLEMS  ***********",
    "-Incorrect COM port selected.",
    "-Selected COM port used by multiple applications.",
    "-(Arduino) Parameter-string not ending with Serial.println(par) ",
    "BLUETOOTH: Receiving serial data from a Bluetooth device.",
    "-Make sure that Bluetooth on computer is enabled and paired with bluetooth device.",
    "-Bluetooth device does not function properly (low on batteries etc.).",
    "-Bluetooth device may be out of range.",
    "VALDRO Studio SERIAL PORT CONFIGURATION",
    "Speed (baud): 300 (Min) to 115200(Max)  9600(default)",
    "Data bits:         8",
    "Stop bits:         1",
    "Parity   :            None",
    "Flow control: Enables the DTR line when the device is opened and leaves it on.",
};

// Decimal text of an int, used to write counts, speeds and seconds back into fields.
std::string IntText(int v) { return std::to_string(v); }

// The logger's number fields as its panel names them.
const char* const kIntervalName = "Interval(Sec)";
// These names head the number box when a field is refused, so they must match the panel's labels.
const char* const kPointsName = "Points";
const char* const kParameterName = "Selected parameter";
const char* const kConditionName = "Condition value";

// Shortens text to at most max characters; shorter text is returned unchanged.
std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// The trailing number of a device name ("ttyUSB3" -> 3), -1 when none.
int TrailingNumber(const std::string& name) {
  // Walks back from the end over digits; start stops at the first digit of the trailing run, or at
  // size when the name ends in no digit.
  std::size_t start = name.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
  // No trailing digits, or more than six of them, gives -1; the limit keeps atoi within int range.
  // For example "ttyS0" gives 0 and "ttyUSB" gives -1.
  if (start == name.size() || name.size() - start > 6) return -1;
  return std::atoi(name.c_str() + start);
}

// True only for a rate in kBaudRates; used both for the list choice and for the saved speed.
bool IsKnownBaudRate(int rate) {
  return std::find(std::begin(kBaudRates), std::end(kBaudRates), rate) != std::end(kBaudRates);
}

}  // namespace

// Binds every panel control to its handler; must run before the panel is used, since each
// control's clicks, changes and focus loss reach the window only through these maps.
void Cwm_FUNCPLOTDlg::MapLoggerHandlers() {
  MapCommand(IDC_FP_LOGGER_ON, &Cwm_FUNCPLOTDlg::LoggerToggle);
  MapCommand(IDC_FP_START, &Cwm_FUNCPLOTDlg::LoggerStartStop);
  MapCommand(IDC_FP_RESCAN, &Cwm_FUNCPLOTDlg::LoggerListPorts);
  MapHandler(IDC_FP_SET_LIMITS, NOTIFY_CLICKED, [this] { LoggerSetLimits(); });
  MapCommand(IDC_FP_LOGGER_HELP, &Cwm_FUNCPLOTDlg::ShowLoggerHelp);
  // A list entry is read by its leading number, and an entry that is not a listed rate, or no
  // selection (sel below 0 gives rate 0), leaves the current speed as it was.
  MapHandler(IDC_FP_BAUD, NOTIFY_SELCHANGE, [this] {
    // Only the speed changes; the data field keeps what the user has there.
    VControl* list = GetDlgItem(IDC_FP_BAUD);
    const int sel = list->GetCurSel();
    const int rate = sel >= 0 ? ParseLeadingInt(list->GetItemText(sel)) : 0;
    if (IsKnownBaudRate(rate)) g_LoggerBaudRate = rate;
  });
  // This button and Stop After act as a pair: each checks itself, unchecks the other and sets
  // g_LoggerReplaceOld to match.
  MapHandler(IDC_FP_REPLACE_OLD, NOTIFY_CLICKED, [this] {
    g_LoggerReplaceOld = 1;
    CheckDlgButton(IDC_FP_REPLACE_OLD, 1);
    CheckDlgButton(IDC_FP_STOP_AFTER, 0);
  });
  MapHandler(IDC_FP_STOP_AFTER, NOTIFY_CLICKED, [this] {
    g_LoggerReplaceOld = 0;
    CheckDlgButton(IDC_FP_STOP_AFTER, 1);
    CheckDlgButton(IDC_FP_REPLACE_OLD, 0);
  });
  // One point fewer, never below 3. A refused field changes nothing; blank reads as 0 and becomes
  // 3. For example 10 gives 9, 3 stays 3, and 1500 gives 3.
  MapHandler(IDC_FP_FEWER, NOTIFY_CLICKED, [this] {
    int v = 0;
    if (!ReadPointsForStep(v)) return;
    if (v > 1000 || v < 3) v = 3;
    if (v > 3) --v;
    g_LoggerMaxPoints = v;
    SetDlgItemText(IDC_FP_MAX_POINTS, IntText(v));
  });
  // One point more, never above 1000. For example 5 gives 6, 999 gives 1000, and 1500 or 1 both
  // become 999 and then 1000.
  MapHandler(IDC_FP_MORE, NOTIFY_CLICKED, [this] {
    int v = 0;
    if (!ReadPointsForStep(v)) return;
    if (v >= 1000 || v < 2) v = 999;
    if (v < 1000) ++v;
    g_LoggerMaxPoints = v;
    SetDlgItemText(IDC_FP_MAX_POINTS, IntText(v));
  });
  // ReadCountText turns a blank field into 0, so leaving it empty sets 3 points; 5000 becomes
  // 1000.
  MapHandler(IDC_FP_MAX_POINTS, NOTIFY_KILLFOCUS, [this] {
    // A whole number is held to the range; any other text stays as typed
    // for Start to refuse.
    long v = 0;
    if (!ReadCountText(IDC_FP_MAX_POINTS, v)) return;
    g_LoggerMaxPoints = static_cast<int>(std::clamp(v, 3L, 1000L));
    SetDlgItemText(IDC_FP_MAX_POINTS, IntText(g_LoggerMaxPoints));
  });
  // Shows or hides the advanced group with the checkbox; the auto-clear box appears only in
  // advanced logging with an alert condition chosen.
  MapHandler(IDC_FP_ADVANCED, NOTIFY_CLICKED, [this] {
    g_LoggerAdvanced = IsDlgButtonChecked(IDC_FP_ADVANCED) ? 1 : 0;
    for (ControlId id : kAdvancedControls)
      GetDlgItem(id)->ShowWindow(g_LoggerAdvanced == 1 ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_FP_AUTO_CLEAR, g_AlertAutoClear == 1);
    const bool alert = g_LoggerAdvanced == 1 && g_LoggerCondition >= CONDITION_ALERT_ABOVE;
    GetDlgItem(IDC_FP_AUTO_CLEAR)->ShowWindow(alert ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_FP_AUTO_CLEAR)->EnableWindow(alert);
  });
  // The selection is held to 0..6; any change of condition refreshes the auto-clear box and ends
  // an alert that is sounding.
  MapHandler(IDC_FP_CONDITION, NOTIFY_SELCHANGE, [this] {
    const int sel = GetDlgItem(IDC_FP_CONDITION)->GetCurSel();
    g_LoggerCondition = std::clamp(sel, 0, 6);
    ShowAlertBox();
    EndAlert();
  });
  // Read on each keystroke so the plot and alert follow the value as typed; on focus loss the text
  // is also tidied and written back.
  MapNotification(IDC_FP_CONDITION_VALUE, NOTIFY_CHANGE, &Cwm_FUNCPLOTDlg::ReadConditionValue);
  MapNotification(IDC_FP_CONDITION_VALUE, NOTIFY_KILLFOCUS, &Cwm_FUNCPLOTDlg::CheckConditionValueText);
  // Empties only the field; the change notification that follows reads it as no condition.
  MapHandler(IDC_FP_CLEAR_C, NOTIFY_CLICKED, [this] { SetDlgItemText(IDC_FP_CONDITION_VALUE, ""); });
  MapHandler(IDC_FP_AUTO_CLEAR, NOTIFY_CLICKED,
             [this] { g_AlertAutoClear = IsDlgButtonChecked(IDC_FP_AUTO_CLEAR) ? 1 : 0; });
  // The parameter steps within 1..9, and the field is rewritten even at a bound so that typed text
  // is replaced by the held value.
  MapHandler(IDC_FP_PARAM_DOWN, NOTIFY_CLICKED, [this] {
    if (g_LoggerParameter > 1) --g_LoggerParameter;
    SetDlgItemText(IDC_FP_PARAMETER, IntText(g_LoggerParameter));
  });
  MapHandler(IDC_FP_PARAM_UP, NOTIFY_CLICKED, [this] {
    if (g_LoggerParameter < 9) ++g_LoggerParameter;
    SetDlgItemText(IDC_FP_PARAMETER, IntText(g_LoggerParameter));
  });
  // A value in 1..9 is taken without rewriting the field; outside it is clamped and written back,
  // so 0 or blank gives 1 and 15 gives 9. Text that is not a whole number is left for Start to
  // refuse.
  MapHandler(IDC_FP_PARAMETER, NOTIFY_KILLFOCUS, [this] {
    long v = 0;
    if (!ReadCountText(IDC_FP_PARAMETER, v)) return;
    if (v >= 1 && v <= 9) {
      g_LoggerParameter = static_cast<int>(v);
      return;
    }
    g_LoggerParameter = v < 1 ? 1 : 9;
    SetDlgItemText(IDC_FP_PARAMETER, IntText(g_LoggerParameter));
  });
  // Down a minute but never below 1 s: 90000 ms gives 30000, while 60000 or less gives 1000.
  MapHandler(IDC_FP_INTERVAL_MINUS_60, NOTIFY_CLICKED, [this] {
    g_LoggerIntervalMs = g_LoggerIntervalMs > 60000 ? g_LoggerIntervalMs - 60000 : 1000;
    ShowInterval();
  });
  // Down a second, held at 1000 ms.
  MapHandler(IDC_FP_INTERVAL_MINUS_1, NOTIFY_CLICKED, [this] {
    g_LoggerIntervalMs = g_LoggerIntervalMs > 1000 ? g_LoggerIntervalMs - 1000 : 1000;
    ShowInterval();
  });
  MapHandler(IDC_FP_INTERVAL_PLUS_1, NOTIFY_CLICKED, [this] {
    if (g_LoggerIntervalMs < 1000000) g_LoggerIntervalMs += 1000;
    ShowInterval();
  });
  // Up a minute, capped at 9999000 ms (9999 s): any value above 9939000 goes straight to the cap.
  MapHandler(IDC_FP_INTERVAL_PLUS_60, NOTIFY_CLICKED, [this] {
    g_LoggerIntervalMs = g_LoggerIntervalMs > 9999000 - 60000 ? 9999000 : g_LoggerIntervalMs + 60000;
    ShowInterval();
  });
  // Empty text means the shortest interval: 1 s, written back as "1".
  MapHandler(IDC_FP_INTERVAL, NOTIFY_KILLFOCUS, [this] {
    const std::string typed = GetDlgItemText(IDC_FP_INTERVAL);
    if (!HasVisibleChar(typed)) {
      g_LoggerIntervalMs = 1000;
      SetDlgItemText(IDC_FP_INTERVAL, "1");
      return;
    }
    long seconds = 0;
    // A plain whole number of seconds in range is stored in milliseconds, for example 5 gives
    // 5000, and the field keeps its text.
    if (ReadWholeNumber(typed, seconds) && seconds >= 1 && seconds <= 9999) {
      g_LoggerIntervalMs = static_cast<int>(seconds) * 1000;
      return;
    }
    // A whole value outside the range, however written, is refused with
    // the range and the typing kept: made 1 without a word, 10000 s would
    // log every second. Any other text stays as typed for Start to refuse.
    double whole = 0.0;
    // Returns when the text is no whole value at all, or a whole value in range written some other
    // way; only a whole value outside 1..9999 goes on to be refused.
    if (!ReadWholeValue(typed, whole) || (whole >= 1 && whole <= 9999)) return;
    RefuseFieldWithReason(this, IDC_FP_INTERVAL, kIntervalName,
                          RefusedWholeNumberText(typed, IsEnglish(), 1, 9999), EditionCaption(IsEnglish()));
    RefuseLeave();
  });
  // Empties the field and the logger's own data, then replots from the limit fields so the drawing
  // matches the empty data.
  MapHandler(IDC_FP_CLEAR_DATA, NOTIFY_CLICKED, [this] {
    SetDlgItemText(IDC_FP_DATA, "");
    LoggerClearData(g_Logger);
    ReadAxisLimitsAndReplot();
  });
}

// The window's initialisation for the logger: the speed list shows the
// speed the port will open at, and the panel comes up in its saved state.
void Cwm_FUNCPLOTDlg::InitLoggerPanel() {
  // Fills the speed list and selects the saved speed, falling back to the default first so the
  // find below always lands inside the array.
  VControl* baud = GetDlgItem(IDC_FP_BAUD);
  for (int rate : kBaudRates) baud->AddString(IntText(rate));
  if (!IsKnownBaudRate(g_LoggerBaudRate)) g_LoggerBaudRate = kDefaultBaudRate;
  baud->SetCurSel(static_cast<int>(std::find(std::begin(kBaudRates), std::end(kBaudRates), g_LoggerBaudRate) -
                                   std::begin(kBaudRates)));
  // The condition starts at its first entry each time the window opens.
  g_LoggerCondition = 0;
  // LoggerToggle flips g_LoggerOn, so inverting it first makes the call bring the panel back in
  // the saved state: a saved 1 becomes 0, and the toggle switches the logger on again.
  g_LoggerOn = g_LoggerOn == 1 ? 0 : 1;
  LoggerToggle();
}

// Returns true with 0 for blank text, a value below every count range, so callers clamp it to
// their minimum; otherwise true only when the whole text is a whole number.
bool Cwm_FUNCPLOTDlg::ReadCountText(ControlId id, long& value) {
  const std::string text = GetDlgItemText(id);
  if (!HasVisibleChar(text)) {
    value = 0;  // as an empty count always read: below any range
    return true;
  }
  return ReadWholeNumber(text, value);
}

// The range INT_MIN..INT_MAX passes any whole number, leaving the step handlers to clamp; only
// text that is no whole number is refused in the number box, and blank yields 0.
bool Cwm_FUNCPLOTDlg::ReadPointsForStep(int& value) {
  bool blank = false;
  if (!ReadWholeNumberField(this, IDC_FP_MAX_POINTS, kPointsName, value, INT_MIN, INT_MAX,
                            EditionCaption(IsEnglish()), &blank))
    return false;
  if (blank) value = 0;
  return true;
}

// Seconds shown are the stored milliseconds divided by 1000, truncated.
void Cwm_FUNCPLOTDlg::ShowInterval() { SetDlgItemText(IDC_FP_INTERVAL, IntText(g_LoggerIntervalMs / 1000)); }

// The auto-clear box is shown and enabled only for an alert condition; its check is set from
// g_AlertAutoClear only when it is shown.
void Cwm_FUNCPLOTDlg::ShowAlertBox() {
  VControl* box = GetDlgItem(IDC_FP_AUTO_CLEAR);
  const bool alert = g_LoggerCondition >= CONDITION_ALERT_ABOVE;
  if (alert) CheckDlgButton(IDC_FP_AUTO_CLEAR, g_AlertAutoClear == 1);
  box->ShowWindow(alert ? SW_SHOW : SW_HIDE);
  box->EnableWindow(alert);
}

// Does nothing unless an alert is on; otherwise clears the flag and the engine's alert count and
// repaints so the alert marking goes away.
void Cwm_FUNCPLOTDlg::EndAlert() {
  if (g_LoggerAlertOn != 1) return;
  g_LoggerAlertOn = 0;
  g_Logger.alertTicks = 0;
  InvalidatePlot();
}

// At most 38 characters are read; text that is no number sets FLT_MAX, which stands for no
// condition, and drops the alert count. Either way a sounding alert ends and the plot is
// repainted.
void Cwm_FUNCPLOTDlg::ReadConditionValue() {
  double value = 0.0;
  if (!ReadTypedNumber(Cut(GetDlgItemText(IDC_FP_CONDITION_VALUE), 38), value, NUMBER_SCAN_FLOAT_VALUE)) {
    g_Logger.conditionValue = FLT_MAX;
    g_Logger.alertTicks = 0;
  } else {
    g_Logger.conditionValue = static_cast<float>(value);
  }
  g_LoggerAlertOn = 0;
  InvalidatePlot();
}

// On focus loss: blank text is emptied and means no condition; a number is stored and written back
// in %g form.
void Cwm_FUNCPLOTDlg::CheckConditionValueText() {
  const std::string text = GetDlgItemText(IDC_FP_CONDITION_VALUE);
  if (!HasVisibleChar(text)) {
    SetDlgItemText(IDC_FP_CONDITION_VALUE, "");
    g_Logger.conditionValue = FLT_MAX;
    return;
  }
  // A text that is no number ("1,5") is no condition, and stays as typed
  // for Start to refuse; it is never emptied nor read as its leading 1.
  // Read as any value a float holds, so that what is written back here
  // ("1.23457e+36") reads again at Start.
  double value = 0.0;
  if (!ReadTypedNumber(text, value, NUMBER_SCAN_FLOAT_VALUE)) {
    g_Logger.conditionValue = FLT_MAX;
    return;
  }
  g_Logger.conditionValue = static_cast<float>(value);
  char buf[32];
  // %g keeps six significant digits, so 1.234567 is shown as 1.23457 while the stored float keeps
  // what was typed.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(g_Logger.conditionValue));
  SetDlgItemText(IDC_FP_CONDITION_VALUE, buf);
}

// Switching off stops a running acquisition first, so the port is closed before the panel is
// disabled; switching on shows the whole panel and rescans the ports.
void Cwm_FUNCPLOTDlg::LoggerToggle() {
  if (g_LoggerOn == 1) {
    g_LoggerOn = 0;
    g_LoggerSwitchedOn = 0;
    if (g_LoggerRunning == 1) LoggerStartStop();
    CheckDlgButton(IDC_FP_LOGGER_ON, 0);
  } else {
    g_LoggerOn = 1;
    g_LoggerSwitchedOn = 1;
    CheckDlgButton(IDC_FP_LOGGER_ON, 1);
    for (ControlId id : kAllPanelControls) GetDlgItem(id)->ShowWindow(SW_SHOW);
    LoggerListPorts();
  }
  LoggerEnableControls();
}

// Enables the panel controls by g_LoggerOn and shows the advanced group by g_LoggerAdvanced; the
// auto-clear box needs an alert condition and the logger switched on or advanced mode.
void Cwm_FUNCPLOTDlg::LoggerEnableControls() {
  const bool on = g_LoggerOn == 1;
  for (ControlId id : kPanelControls) GetDlgItem(id)->EnableWindow(on);
  if (on) CheckDlgButton(IDC_FP_AUTO_CLEAR, g_AlertAutoClear == 1);
  for (ControlId id : kAdvancedControls)
    GetDlgItem(id)->ShowWindow(g_LoggerAdvanced == 1 ? SW_SHOW : SW_HIDE);
  VControl* box = GetDlgItem(IDC_FP_AUTO_CLEAR);
  if (g_LoggerCondition < CONDITION_ALERT_ABOVE || (g_LoggerSwitchedOn != 1 && g_LoggerAdvanced != 1)) {
    box->ShowWindow(SW_HIDE);
    box->EnableWindow(false);
  } else {
    ShowAlertBox();
  }
  // Whatever was decided above, a switched-off logger leaves the auto-clear box disabled.
  if (g_LoggerSwitchedOn == 0) box->EnableWindow(false);
}

// Lists the serial ports anew and selects the first one whose trailing number matches the saved
// port number, or else the last one listed.
void Cwm_FUNCPLOTDlg::LoggerListPorts() {
  VControl* list = GetDlgItem(IDC_FP_COM_PORT);
  list->ResetContent();
  int preferred = -1;
  for (const std::string& name : ListSerialPortNames()) {
    const int index = list->AddString(name);
    if (preferred < 0 && TrailingNumber(name) == g_LoggerComPort) preferred = index;
  }
  const int count = list->GetCount();
  if (count > 0) list->SetCurSel(preferred >= 0 ? preferred : count - 1);
}

// Reads interval, condition, points and parameter, each within its range, then the Y limits,
// stopping at the first refusal; the settings are stored only once all have read.
bool Cwm_FUNCPLOTDlg::LoggerCheckSettings() {
  // Every field is read whole before any setting changes: read by its
  // leading digits an interval of "2,5" would log every 2 s and "1e3"
  // points would be 3. A refused field is named in the number box, and
  // neither a setting nor a field changes.
  const std::string caption = EditionCaption(IsEnglish());
  long seconds = 0, points = 0, parameter = 0;
  double condition = FLT_MAX;
  bool conditionBlank = false;
  if (!ReadWholeNumberField(this, IDC_FP_INTERVAL, kIntervalName, seconds, 1, 9999, caption) ||
      !ReadNumberField(this, IDC_FP_CONDITION_VALUE, kConditionName, condition, caption,
                       NUMBER_SCAN_FLOAT_VALUE, &conditionBlank) ||
      !ReadWholeNumberField(this, IDC_FP_MAX_POINTS, kPointsName, points, 3, 1000, caption) ||
      !ReadWholeNumberField(this, IDC_FP_PARAMETER, kParameterName, parameter, 1, 9, caption))
    return false;
  float fixed[2];
  if (!ReadLoggerYLimits(fixed)) return false;
  g_LoggerIntervalMs = static_cast<int>(seconds) * 1000;
  g_Logger.runIntervalMs = g_LoggerIntervalMs;
  // Reads the condition field again into the engine, which also clears any alert.
  ReadConditionValue();
  g_LoggerMaxPoints = static_cast<int>(points);
  g_LoggerParameter = static_cast<int>(parameter);
  // Reads the Y limits a second time to store them and replot; its result is Start's result.
  return LoggerSetLimits();
}

// Fills fixed[0] and fixed[1] from the Y-Min and Y-Max fields, FLT_MAX standing for a free limit;
// false when either field is refused.
bool Cwm_FUNCPLOTDlg::ReadLoggerYLimits(float fixed[2]) {
  // An empty field frees its limit; a text that is no number changes
  // neither.
  static const char* const kNames[2] = {"Y-Min", "Y-Max"};
  for (int i = 0; i < 2; ++i) {
    bool blank = false;
    fixed[i] = FLT_MAX;
    if (!ReadNumberField(this, ControlIdAfter(IDC_FP_LOGGER_YMIN, i), kNames[i], fixed[i],
                         EditionCaption(IsEnglish()), &blank))
      return false;
    if (blank) fixed[i] = FLT_MAX;
  }
  return true;
}

// Stores both logger Y limits only when both fields read, then replots.
bool Cwm_FUNCPLOTDlg::LoggerSetLimits() {
  float fixed[2];
  if (!ReadLoggerYLimits(fixed)) return false;
  g_LoggerFixedLimits[LIMIT_YMIN] = fixed[0];
  g_LoggerFixedLimits[LIMIT_YMAX] = fixed[1];
  ReadAxisLimitsAndReplot();
  return true;
}

std::string LoggerHelpOverDataQuestion(bool english) {
  return english ? "The X Y field holds data.\n\nReplace the data with the help text?"
                 : "X Y-feltet har data.\n\nErstatte dataene med hjelpeteksten?";
}

// Builds the help text, offers it in the data field, and always shows it in a box.
void Cwm_FUNCPLOTDlg::ShowLoggerHelp() {
  std::string text;
  for (const char* line : kHelpLines) text += std::string(line) + "\n";
  // Logged or typed data would be gone without a trace: ask first, No the
  // default. The help text itself is no data.
  std::string field = GetDlgItemText(IDC_FP_DATA);
  // The field's text is compared without carriage returns, so a field already holding the help
  // text counts as the help text and is replaced without a question.
  field.erase(std::remove(field.begin(), field.end(), '\r'), field.end());
  bool replace = !HasVisibleChar(field) || field == text;
  if (!replace) {
    const bool english = AsksInEnglish();
    replace = ShowMessageBox(this, LoggerHelpOverDataQuestion(english), EditionCaption(english),
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  }
  if (replace) SetDlgItemText(IDC_FP_DATA, text);
  ShowMessageBox(this, text, EditionCaption(true), MB_OK);
}

// ---- Acquisition ---------------------------------------------------------------------------

void Cwm_FUNCPLOTDlg::LoggerStartStop() {
  // Starts when not running, otherwise stops; the other handlers call it to stop a run.
  VControl* button = GetDlgItem(IDC_FP_START);
  if (g_LoggerRunning == 0) {
    // A setting that does not read starts nothing: the box names it and
    // every field stays as typed.
    if (!LoggerCheckSettings()) return;
    // With g_LoggerOn briefly 0, LoggerEnableControls disables the panel while the port opens; the
    // button and the controls usable while running are enabled again below.
    g_LoggerOn = 0;
    button->EnableWindow(false);
    LoggerEnableControls();
    button->SetWindowText("Starting...");
    port_ = std::make_unique<SerialPort>();
    const bool opened = port_->Open("/dev/" + GetDlgItemText(IDC_FP_COM_PORT), g_LoggerBaudRate);
    // The first tick comes after 100 ms; OnTimer then raises the period to a second.
    SetTimer(LOGGER_TIMER_ID, 100);
    g_LoggerOn = 1;
    button->EnableWindow(true);
    for (ControlId id : kLockedWhileRunning) GetDlgItem(id)->EnableWindow(false);
    for (ControlId id : kUsableWhileRunning) GetDlgItem(id)->EnableWindow(true);
    button->SetWindowText("Stop / Waiting for serial data...");
    limitsHeld_ = false;
    // A run starts with empty limit fields and zeroed limits, so the first sample can tell whether
    // the user typed new limits.
    for (int i = 0; i < 4; ++i) {
      SetDlgItemText(PlotLimitField(i), "");
      g_PlotLimits[i] = g_PrevPlotLimits[i] = 0.0f;
    }
    LoggerResetRun(g_Logger);
    g_LoggerRunning = 1;
    if (!opened) {
      // Nothing can come from a port that did not open: say so at once.
      LoggerStartStop();
      button->SetWindowText(kButtonNoData);
    }
    return;
  }
  // Stopping clears any alert, the point count and the timer, then closes and drops the port and
  // unlocks the data tools.
  EndAlert();
  g_Logger.pointCount = 0;
  g_LoggerRunning = 0;
  g_LoggerIntervalMs = 0;
  KillTimer(LOGGER_TIMER_ID);
  button->SetWindowText(kButtonStart);
  WaitMilliseconds(200);
  if (port_) port_->Close();
  port_.reset();
  for (ControlId id : kLockedWhileRunning) GetDlgItem(id)->EnableWindow(true);
  LoggerEnableControls();
}

// Puts the log in the data field; only while the cursor is over the data field or no control does
// it take the focus and move the caret to the end of the text.
void Cwm_FUNCPLOTDlg::ShowLog() {
  SetDlgItemText(IDC_FP_DATA, g_Logger.log);
  if (g_CursorOverOtherControl != 0) return;
  VControl* field = GetDlgItem(IDC_FP_DATA);
  field->SetFocus();
  field->SetSel(0, -1);
  field->SetSel(65535, 65535);
}

// Sets the plot limits after a sample. On the first sample a limit field the user changed fixes
// the axes: X-max becomes the width shown, Y-min and Y-max stay fixed.
void Cwm_FUNCPLOTDlg::LoggerSampleRedraw(bool firstSample) {
  LoggerState& s = g_Logger;
  if (firstSample) {
    g_PlotScaleState = SCALE_AUTO;
    s.autoscale = true;
    for (float& f : s.axisFix) f = FLT_MAX;
    bool edited = false;
    for (int i = 0; i < 4; ++i) {
      // A field that is no number counts as unchanged.
      if (!ReadLimitField(i, g_PlotLimits[i], true)) g_PlotLimits[i] = g_PrevPlotLimits[i];
      edited = edited || g_PlotLimits[i] != g_PrevPlotLimits[i];
    }
    if (edited) {
      s.axisFix[0] = g_PlotLimits[LIMIT_XMAX];
      s.axisFix[1] = g_PlotLimits[LIMIT_YMIN];
      s.axisFix[2] = g_PlotLimits[LIMIT_YMAX];
      s.autoscale = false;
    }
    SetDlgItemText(IDC_FP_XMIN, "0");
  }
  // Y is held only when a Y-max was fixed; Y-min then takes its fixed value too, which may be
  // FLT_MAX.
  if (s.axisFix[2] != FLT_MAX) {
    g_PlotLimits[LIMIT_YMIN] = s.axisFix[1];
    g_PlotLimits[LIMIT_YMAX] = s.axisFix[2];
    g_PlotScaleState = SCALE_KEEP;
  }
  const float last = static_cast<float>(s.ticks - 1);
  // With a width, the X axis scrolls: at ticks 50 and width 20 it spans 29 to 49; at ticks 10 it
  // spans 0 to 20.
  if (s.axisFix[0] != FLT_MAX) {
    g_PlotScaleState = SCALE_KEEP;
    const float width = s.axisFix[0];
    g_PlotLimits[LIMIT_XMIN] = s.ticks > width ? s.ticks - width - 1 : 0.0f;
    g_PlotLimits[LIMIT_XMAX] = s.ticks > width ? last : width;
  } else {
    // Without a width it shows the last g_LoggerMaxPoints ticks once more points have come than
    // that, for example 1000 to 1199 at ticks 1200 and 200 points.
    g_PlotLimits[LIMIT_XMIN] =
        s.pointCount > g_LoggerMaxPoints ? static_cast<float>(s.ticks - g_LoggerMaxPoints) : 0.0f;
    g_PlotLimits[LIMIT_XMAX] = last;
  }
  if (s.autoscale)
    ReadAxisLimitsAndReplot();
  else
    InvalidatePlot();
}

// Each logger tick reads what the port has, checks for a lost port, hands the bytes to the logger
// engine and carries out what it asks: beeps, captions, log display, redraws and stop.
void Cwm_FUNCPLOTDlg::OnTimer(int id) {
  if (g_LoggerOn == 1 && g_LoggerRunning == 1 && id == LOGGER_TIMER_ID) {
    static char buffer[LOGGER_READ_MAX];
    const int count = port_ ? port_->Read(buffer, LOGGER_READ_MAX) : 0;
    // Every language but Norwegian shows English text.
    const bool english = g_LanguageCode != kLanguageNorwegian;
    if (port_ && port_->Lost()) {
      // The device was unplugged or its far end closed (its last bytes were
      // handled at the tick before): logging stops, what was logged stays,
      // and the button says why.
      LoggerStartStop();
      SetDlgItemText(IDC_FP_START, kButtonPortLost[english ? 0 : 1]);
      CSimModalDlg::OnTimer(id);
      return;
    }
    const LoggerTickResult r = LoggerTick(g_Logger, buffer, count);
    for (int i = 0; i < r.beeps; ++i) MessageBeep();
    if (r.invalidate) InvalidatePlot();
    // A stopping tick skips this caption, since the stop writes its own.
    if (!r.buttonText.empty() && !r.stop) {
      const std::string note = LoggerDroppedNote(g_Logger, english);
      SetDlgItemText(IDC_FP_START, note.empty() ? r.buttonText : r.buttonText + " " + note);
    }
    if (r.showLog) ShowLog();
    if (r.standardRedraw) ReadAxisLimitsAndReplot();
    if (r.sampleRedraw) LoggerSampleRedraw(r.firstSample);
    // Raises the first 100 ms period to one second once the run is going.
    if (g_LoggerRunning == 1 && TimerPeriod(LOGGER_TIMER_ID) < 1000) SetTimer(LOGGER_TIMER_ID, 1000);
    if (r.stop && g_LoggerRunning == 1) {
      // The status is read before the stop, and the caption is written after it because stopping
      // sets the Start caption.
      const bool badData = g_Logger.status == LOGGER_BAD_DATA;
      LoggerStartStop();
      if (badData) SetDlgItemText(IDC_FP_START, kButtonNoData);
    }
  }
  CSimModalDlg::OnTimer(id);
}

// ConfirmClose comes first, so answering No leaves any run going.
void Cwm_FUNCPLOTDlg::OnClose() {
  // Asked before the logger stops: No leaves it logging.
  if (!ConfirmClose()) return;
  if (g_LoggerRunning == 1) LoggerStartStop();
  CSimModalDlg::OnClose();
}

void Cwm_FUNCPLOTDlg::OnDestroy() {
  // A window destroyed while running stops the run first, which kills the timer and closes the
  // port.
  if (g_LoggerRunning == 1) LoggerStartStop();
  CSimModalDlg::OnDestroy();
}
