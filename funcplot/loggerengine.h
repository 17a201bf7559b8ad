// The data logger's text work, without a port or a window: one timer tick's
// bytes go in (first-line check, standard or advanced logging, the
// conditional statement, the red alert's beeps, counters and the stop
// state); what the window must do with the result comes out. The window
// reads the port, shows the log, redraws and beeps.
#pragma once

#include <cfloat>
#include <cstddef>
#include <string>

namespace funcplot {

// Texts of the logger, bounded: the log by the data field's capacity, the
// received text not yet used and one tick's read likewise.
constexpr int LOGGER_LOG_MAX = 30005;
constexpr int LOGGER_ACCUM_MAX = 29960;
constexpr int LOGGER_READ_MAX = 29960;
constexpr int LOGGER_FIELD_MAX = 97;
// A device line longer than this (its line end included) is dropped.
constexpr int LOGGER_LINE_MAX = 256;
constexpr int LOGGER_TIMER_ID = 4096;
constexpr double LOGGER_NOTHING_LOGGED = 9.0e35;

// First-line check and stop state: 0 or more while the first line is being
// checked (its field count so far), then accepted, bad data or stop.
constexpr int LOGGER_ACCEPTED = -1;
constexpr int LOGGER_BAD_DATA = -2;
constexpr int LOGGER_STOP = -3;

enum LoggerCondition {
  CONDITION_OFF = 0,
  CONDITION_LOG_IF_STEP = 1,  // |Y(i) - Y(i-1)| >= |c|
  CONDITION_LOG_IF_NOT = 2,   // Y != c
  CONDITION_STOP_ABOVE = 3,   // Y >= c
  CONDITION_STOP_BELOW = 4,   // Y <= c
  CONDITION_ALERT_ABOVE = 5,  // Y >= c
  CONDITION_ALERT_BELOW = 6,  // Y <= c
};

// The run-time state; it survives closing and reopening the window.
struct LoggerState {
  int status = 0;
  int ticks = 0;
  int pointCount = 0;
  int bytesReceived = 0;
  bool firstTick = true;
  int runIntervalMs = 1000;
  double lastLogged = LOGGER_NOTHING_LOGGED;
  float conditionValue = FLT_MAX;  // c; FLT_MAX: not set
  int alertTicks = 0;
  bool autoscale = true;
  float axisFix[3] = {FLT_MAX, FLT_MAX, FLT_MAX};  // X window, Y-min, Y-max
  std::string log;
  std::string accum;          // the line being received, not yet ended
  bool skipping = false;      // the rest of a line too long to keep is skipped
  bool lineFeedSeen = false;  // a line feed came since Start or Clear Data
  int droppedLines = 0;       // lines too long or not numbers, since Start or Clear Data
  std::string lastLine;
};
extern LoggerState g_Logger;
// The preferred port number (the trailing number of a device name).
extern int g_LoggerComPort;
// 1 while the logger is switched on by its check box.
extern int g_LoggerSwitchedOn;

// A new run: texts and counters back to their start.
void LoggerResetRun(LoggerState& s);
// Clear Data: the texts emptied, no points, no bytes.
void LoggerClearData(LoggerState& s);

// What one tick asks of the window.
struct LoggerTickResult {
  bool showLog = false;         // put the log into the data field
  bool standardRedraw = false;  // standard logging: redraw autoscaling
  bool sampleRedraw = false;    // advanced logging: a sample attempt redraws
  bool firstSample = false;     // the run's first sample: the window fixes its axes
  bool invalidate = false;      // the red alert went off
  int beeps = 0;
  bool stop = false;       // stop at the end of the tick
  std::string buttonText;  // the Start button's new text, if any
};

// One handled tick with the bytes read (at most LOGGER_READ_MAX). The
// options are the logger settings (core/settings.h) as they stand.
LoggerTickResult LoggerTick(LoggerState& s, const char* bytes, int count);

// The short note on dropped lines beside the point count ("" when none).
std::string LoggerDroppedNote(const LoggerState& s, bool english);

// True when the line (its CR LF or LF end aside) is one or more numbers
// separated by blanks or tabs, each one the plot's reader takes
// (ReadStrictNumber); with pairs, whole X Y pairs of them.
bool IsLoggerNumberLine(const std::string& line, bool pairs);

// The field'th blank-separated number of a device line ("" when missing).
std::string LoggerExtractField(const std::string& line, int field);

// Appends text, then drops whole oldest lines (else oldest characters) so
// that the result holds at most max characters.
void AppendBounded(std::string& text, const char* add, std::size_t count, std::size_t max);

}  // namespace funcplot
