// The logger engine without a port: field extraction and the bounds that
// keep every text inside its capacity whatever a tick brings.
#include "funcplot/loggerengine.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "funcplot/datapipeline.h"
#include "funcplot/plotstate.h"
#include "tooltest.h"

using namespace funcplot;

TEST(LoggerEngine, ExtractsTheFieldAsTheDeviceSentIt) {
  struct Case {
    const char* line;
    int field;
    const char* text;
  } cases[] = {
      {"5 21.5\r\n", 1, "5"},
      {"5 21.5\r\n", 2, "21.5"},
      {"5   -3.2e4  7\r\n", 2, "-3.2e4"},
      {"5 21.5\r\n", 3, ""},
      {"1 2 3 4 5 6 7 8 9\r\n", 9, "9"},
      {"abc 4 5\r\n", 1, "4"},  // fields count from the first number
      {"\n5 +7\r\n", 2, "+7"},  // copied as sent; the tick refuses a '+'
  };
  for (const Case& c : cases) EXPECT_EQ(LoggerExtractField(c.line, c.field), c.text) << c.line << c.field;
  EXPECT_EQ(LoggerExtractField("1 " + std::string(200, '7') + "\r\n", 2).size(), 97u);
}

// A line kept for the log is one the plot then reads whole: a token its
// reader refuses makes the plot drop all of its data.
TEST(LoggerEngine, KeepsOnlyLinesThePlotReads) {
  const std::string longNumber(40, '1');
  struct Case {
    std::string line;
    bool pairs;
    bool kept;
  } cases[] = {
      {"1 20\r\n", true, true},
      {"\t-.5  1e+5\n", true, true},
      {"+5 7\r\n", true, true},
      {"1 20 3\r\n", true, false},
      {"1 20 3\r\n", false, true},
      {"\r\n", false, false},
      {"12 abc\r\n", true, false},
      {"1 2,5\r\n", true, false},
      // Numbers that the plot's reader refuses: beyond the float range,
      // longer than a number is written. One too small for a float reads
      // as the nearest it holds.
      {"1 1e307\r\n", true, false},
      {"1 3.4028236E38\r\n", true, false},
      {"1 " + longNumber + "\r\n", true, false},
      {"1e39\r\n", false, false},
      {"1 1e-320\r\n", true, true},
      {"2 3.4028235E38\r\n", true, true},
  };
  static PointList points;
  for (const Case& c : cases) {
    EXPECT_EQ(IsLoggerNumberLine(c.line, c.pairs), c.kept) << c.line;
    if (!c.kept) continue;
    std::string text = c.line;
    const PlotNumberScan scan = ScanPlotNumbers(text, points);
    EXPECT_FALSE(scan.rejected) << c.line;
  }
}

TEST(LoggerEngine, LogStaysWithinTheDataFieldWithTheNewestLines) {
  GlobalGuard<int> advanced(g_LoggerAdvanced, 0);
  GlobalGuard<int> points(g_LoggerMaxPoints, 1000);
  GlobalGuard<int> replace(g_LoggerReplaceOld, 1);
  GlobalGuard<int> parameter(g_LoggerParameter, 2);
  // 40,000 bytes in one tick: lines "k 1234567890123456789\r\n".
  std::string burst;
  for (int k = 0; burst.size() < 40000; ++k) burst += std::to_string(k) + " 1234567890123456789\r\n";
  burst.resize(40000);
  LoggerState s;
  LoggerTick(s, burst.data(), LOGGER_READ_MAX);
  EXPECT_LE(s.log.size(), static_cast<std::size_t>(LOGGER_LOG_MAX));
  EXPECT_EQ(s.log, burst.substr(0, LOGGER_READ_MAX).substr(LOGGER_READ_MAX - s.log.size()));
  // 100,000 bytes over many ticks, lines of 40 bytes: 1000 of them would
  // not fit; the log keeps whole lines, the newest last.
  LoggerState t;
  const std::string digits(32, '7');
  std::string line;
  for (int k = 1000; k < 3500; ++k) {
    line = std::to_string(k) + " " + digits + "\r\n";
    LoggerTick(t, line.data(), static_cast<int>(line.size()));
    ASSERT_LE(t.log.size(), static_cast<std::size_t>(LOGGER_LOG_MAX));
  }
  EXPECT_EQ(t.log.substr(t.log.size() - line.size()), line);
  EXPECT_EQ(t.log.size() % line.size(), 0u);
  EXPECT_EQ(t.log.rfind("1000 ", 0), std::string::npos);
}

TEST(LoggerEngine, AppendBoundedDropsWholeOldestLines) {
  struct Case {
    const char* before;
    const char* add;
    std::size_t max;
    const char* after;
  } cases[] = {{"1 2\r\n3 4\r\n", "5 6\r\n", 12, "3 4\r\n5 6\r\n"},
               {"", "1 2\r\n", 12, "1 2\r\n"},
               {"", "123456789", 4, "6789"}};
  for (const Case& c : cases) {
    std::string text = c.before;
    AppendBounded(text, c.add, std::string(c.add).size(), c.max);
    EXPECT_EQ(text, c.after);
  }
}
