#include "funcplot/loggerengine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/numscan.h"
#include "core/settings.h"
#include "funcplot/plotstate.h"

namespace funcplot {

LoggerState g_Logger;
int g_LoggerComPort = 254;
int g_LoggerSwitchedOn = 0;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasVisible(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

// The first line after Start: numbers, blanks and a CR LF end; at least
// the parameter's number of fields. The count carries over ticks.
void CheckFirstLine(LoggerState& s, const char* b, int n) {
  if (s.status == 0 && IsDigit(b[0])) s.status = 1;
  bool lineEnd = false;
  for (int i = 0; i < n && b[i] != 0 && !lineEnd && s.status != LOGGER_BAD_DATA; ++i) {
    const char c = b[i];
    if (c == ' ' && i + 1 < n && (IsDigit(b[i + 1]) || b[i + 1] == '-')) {
      ++s.status;
    } else if (i + 2 < n && b[i + 1] == '\r' && b[i + 2] == '\n') {
      ++s.status;
      lineEnd = true;
    } else if (!(c == ' ' || IsDigit(c) || c == '-' || c == '.' || c == 'E' || c == 'e')) {
      s.status = LOGGER_BAD_DATA;
    }
  }
  if (lineEnd) s.status = s.status > g_LoggerParameter ? LOGGER_ACCEPTED : LOGGER_BAD_DATA;
}

// Cuts the received bytes into whole lines (each with its line feed), the
// unfinished rest carried to the next tick. A line that grows beyond
// LOGGER_LINE_MAX is dropped and counted at once, and the rest of it is
// skipped up to its line feed, so that one endless line never reaches the
// log.
template <class F>
void ForEachLine(LoggerState& s, const char* b, int n, F onLine) {
  for (int i = 0; i < n;) {
    const char* feed = static_cast<const char*>(std::memchr(b + i, '\n', static_cast<std::size_t>(n - i)));
    const int end = feed ? static_cast<int>(feed - b) + 1 : n;
    if (!s.skipping) s.accum.append(b + i, static_cast<std::size_t>(end - i));
    i = end;
    if (!s.skipping && s.accum.size() > static_cast<std::size_t>(LOGGER_LINE_MAX)) {
      ++s.droppedLines;
      s.accum.clear();
      s.skipping = true;
    }
    if (!feed) break;
    const bool whole = !s.skipping && s.lineFeedSeen;
    s.skipping = false;
    s.lineFeedSeen = true;
    std::string line;
    line.swap(s.accum);
    onLine(line, whole);
  }
}

// A received line that is not a blank line and not numbers is dropped and
// counted; true when it may be used.
bool KeepLine(LoggerState& s, const std::string& line, bool pairs) {
  if (IsLoggerNumberLine(line, pairs)) return true;
  if (HasVisible(line)) ++s.droppedLines;
  return false;
}

void StandardLogging(LoggerState& s, const char* b, int n, LoggerTickResult& r) {
  const int maxPoints = g_LoggerMaxPoints;
  // Only whole lines of an X Y pair reach the log: anything else would shift
  // or blank every point after it. The first line was checked at Start.
  ForEachLine(s, b, n, [&s](const std::string& line, bool) {
    if (KeepLine(s, line, true)) AppendBounded(s.log, line.data(), line.size(), LOGGER_LOG_MAX);
  });
  // Keep the last N lines: the text from the (N+1)th line feed from the end.
  int feeds = 0;
  std::size_t keepFrom = std::string::npos;
  for (std::size_t i = s.log.size(); i-- > 0;) {
    if (s.log[i] != '\n') continue;
    if (++feeds == maxPoints + 1) {
      keepFrom = i;
      break;
    }
  }
  if (keepFrom != std::string::npos) s.log.erase(0, keepFrom);
  s.pointCount = feeds - 1;
  char text[48];
  std::snprintf(text, sizeof text, "Stop / Data Points: %d", std::min(feeds, maxPoints));
  r.buttonText = text;
  r.showLog = true;
  r.standardRedraw = true;
  if (g_LoggerReplaceOld != 1 && feeds >= maxPoints) r.stop = true;
}

// The conditional statement on a sample: false when a log-if rule rejects it.
bool ApplyCondition(LoggerState& s, double y, LoggerTickResult& r) {
  const float c = s.conditionValue;
  if (c == FLT_MAX) return true;
  bool keep = true;
  switch (g_LoggerCondition) {
    case CONDITION_LOG_IF_STEP: {
      const double step = std::fabs(c);
      keep = y >= s.lastLogged + step || y <= s.lastLogged - step;
      if (keep) s.lastLogged = y;
      break;
    }
    case CONDITION_LOG_IF_NOT:
      keep = y != c;
      if (keep) s.lastLogged = y;
      break;
    case CONDITION_STOP_ABOVE:
      if (y >= c) s.status = LOGGER_STOP;
      break;
    case CONDITION_STOP_BELOW:
      if (y <= c) s.status = LOGGER_STOP;
      break;
    case CONDITION_ALERT_ABOVE:
    case CONDITION_ALERT_BELOW: {
      const bool holds = g_LoggerCondition == CONDITION_ALERT_ABOVE ? y >= c : y <= c;
      if (g_LoggerAlertOn != 1 && holds) {
        if (AlertRepeatInRange(g_AlertRepeatCount) > 0) ++r.beeps;
        g_LoggerAlertOn = 1;
        s.alertTicks = 1;
      }
      break;
    }
    default: break;
  }
  if (g_AlertAutoClear == 1 && g_LoggerAlertOn == 1) {
    const bool fails = (g_LoggerCondition == CONDITION_ALERT_ABOVE && y < c) ||
                       (g_LoggerCondition == CONDITION_ALERT_BELOW && y > c);
    if (fails) {
      g_LoggerAlertOn = 0;
      s.alertTicks = 0;
      r.invalidate = true;
    }
  }
  return keep;
}

void AdvancedLogging(LoggerState& s, const char* b, int n, LoggerTickResult& r) {
  s.bytesReceived += n;
  // The latest whole line of numbers is the one sampled. The first line
  // after Start or Clear Data may have begun before it and is never used.
  ForEachLine(s, b, n, [&s](std::string& line, bool whole) {
    if (whole && KeepLine(s, line, false)) s.lastLine.swap(line);
  });
  // The red alert repeats its beep every interval, so many times in all.
  if (g_LoggerAlertOn == 1) {
    const int interval = AlertIntervalInRange(g_AlertIntervalSeconds);
    if (s.alertTicks % interval == 0 && s.alertTicks / interval < AlertRepeatInRange(g_AlertRepeatCount))
      ++r.beeps;
    ++s.alertTicks;
  } else {
    s.alertTicks = 0;
  }
  const int every = std::max(1, g_LoggerIntervalMs / 1000);
  if ((s.ticks - 1) % every != 0) return;
  const std::string field = LoggerExtractField(s.lastLine, g_LoggerParameter);
  if (field.empty() || !(IsDigit(field[0]) || field[0] == '-')) {
    s.firstTick = false;
    return;
  }
  const bool kept = ApplyCondition(s, std::atof(field.c_str()), r);
  if (kept) {
    if (s.log.empty()) s.ticks = 1;
    if (g_LoggerReplaceOld == 1 && s.pointCount >= g_LoggerMaxPoints) {
      const std::size_t feed = s.log.find('\n');
      s.log.erase(0, feed == std::string::npos ? s.log.size() : feed + 1);
      --s.pointCount;
    }
    char head[32];
    std::snprintf(head, sizeof head, "%lu ", static_cast<unsigned long>(s.ticks - 1));
    const std::string line = head + field + "\r\n";
    AppendBounded(s.log, line.data(), line.size(), LOGGER_LOG_MAX);
  }
  r.showLog = true;
  g_LoggerIntervalMs = s.runIntervalMs;
  r.firstSample = s.firstTick;
  r.sampleRedraw = true;
  if (kept && g_LoggerReplaceOld != 1 && s.pointCount + 1 >= g_LoggerMaxPoints) s.status = LOGGER_STOP;
  if (kept && s.bytesReceived > 0 && s.status != LOGGER_BAD_DATA && s.status != LOGGER_STOP) ++s.pointCount;
  s.firstTick = false;
}

}  // namespace

void LoggerResetRun(LoggerState& s) {
  LoggerClearData(s);
  s.lastLogged = LOGGER_NOTHING_LOGGED;
  s.ticks = 0;
  s.status = 0;
  s.firstTick = true;
}

void LoggerClearData(LoggerState& s) {
  s.log.clear();
  s.accum.clear();
  s.skipping = false;
  s.lineFeedSeen = false;
  s.droppedLines = 0;
  s.lastLine.clear();
  s.pointCount = 0;
  s.bytesReceived = 0;
}

std::string LoggerDroppedNote(const LoggerState& s, bool english) {
  if (s.droppedLines <= 0) return {};
  return "(" + std::to_string(s.droppedLines) + (english ? " bad)" : " feil)");
}

bool IsLoggerNumberLine(const std::string& line, bool pairs) {
  std::size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') --end;
  if (end > 0 && line[end - 1] == '\r') --end;
  int numbers = 0;
  for (std::size_t i = 0; i < end;) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < end && line[j] != ' ' && line[j] != '\t') ++j;
    // The plot reads the logged text token by token with the scanner's
    // rule, and stops at the first token it refuses: a line kept here that
    // it then refused would hide every point after it.
    double value = 0.0;
    if (!ReadStrictNumber(line.substr(i, j - i), value, NUMBER_SCAN_FLOAT_VALUE)) return false;
    ++numbers;
    i = j;
  }
  return pairs ? numbers >= 2 && numbers % 2 == 0 : numbers > 0;
}

void AppendBounded(std::string& text, const char* add, std::size_t count, std::size_t max) {
  text.append(add, count);
  if (text.size() <= max) return;
  const std::size_t excess = text.size() - max;
  // Whole lines go: cut after the first line feed at or beyond the excess.
  const std::size_t feed = text.find('\n', excess - 1);
  text.erase(0, feed != std::string::npos && feed < text.size() - 1 ? feed + 1 : excess);
}

std::string LoggerExtractField(const std::string& line, int field) {
  auto isNumberChar = [](char c) { return IsDigit(c) || c == '-' || c == '+' || c == '.'; };
  int number = 1;
  bool seenNumber = false, copying = false;
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (seenNumber && c == ' ' && next != ' ' && next != '\0') ++number;
    if (isNumberChar(c)) seenNumber = true;
    if (!copying && number == field && isNumberChar(c)) copying = true;
    if (!copying) continue;
    if (c != ' ' && c != '\r' && c != '\n' && out.size() < static_cast<std::size_t>(LOGGER_FIELD_MAX))
      out += c;
    if (next == ' ' || next == '\r' || next == '\n' || next == '\0') break;
  }
  return out;
}

LoggerTickResult LoggerTick(LoggerState& s, const char* bytes, int count) {
  LoggerTickResult r;
  if (s.firstTick) g_LoggerIntervalMs = 1000;
  ++s.ticks;
  const char* b = bytes;
  int n = std::clamp(count, 0, LOGGER_READ_MAX);
  if (n >= 2 && b[0] == '\r' && b[1] == '\r') {
    b += 2;
    n -= 2;
  }
  if (s.status >= 0 && n > 0) CheckFirstLine(s, b, n);
  if (s.status != LOGGER_BAD_DATA) {
    if (g_LoggerAdvanced != 1) {
      if (n > 0) StandardLogging(s, b, n, r);
    } else {
      AdvancedLogging(s, b, n, r);
    }
  }
  if (s.status == LOGGER_BAD_DATA || s.status == LOGGER_STOP) r.stop = true;
  if (!r.stop && g_LoggerAdvanced == 1 && s.pointCount > 0 && s.bytesReceived > 0) {
    char text[64];
    std::snprintf(text, sizeof text, "Stop/DataPts:%d Time:%lu", std::min(s.pointCount, g_LoggerMaxPoints),
                  static_cast<unsigned long>(s.ticks - 1));
    r.buttonText = text;
  }
  return r;
}

}  // namespace funcplot
