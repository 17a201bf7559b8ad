// Data logger acquisition end to end: a pseudo-terminal pair's master side
// plays the measuring board, the window reads the slave side, and the test
// fires the timer ticks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "capturedoutput.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "funcplot/funcplot.h"
#include "funcplot/loggerengine.h"
#include "funcplot/plotstate.h"
#include "loggerfixture.h"
#include "platform/serial.h"

using namespace funcplot;

namespace {

class AcquisitionTest : public LoggerFixture {
 protected:
  void SetUp() override {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo-terminal";
    device_ = ttyname(slave_);
    ports_ = {device_.substr(5)};  // "pts/N" under /dev
    g_LoggerOn = 1;
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  // The board sends; the bytes are waiting on the port when this returns.
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    pollfd p{slave_, POLLIN, 0};
    poll(&p, 1, 2000);
  }
  // More than the terminal holds: what fits, a tick, and again until all
  // is sent (the board does not wait for the program).
  void SendAcrossTicks(DialogDriver& d, const std::string& bytes) {
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    for (std::size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      pollfd p{slave_, POLLIN, 0};
      poll(&p, 1, 2000);
      d.Timer(LOGGER_TIMER_ID);
    }
  }
  // The board is unplugged: its end of the line closes.
  void Unplug() {
    close(master_);
    master_ = -1;
  }
  // One line per tick.
  void Feed(DialogDriver& d, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      Send(line);
      d.Timer(LOGGER_TIMER_ID);
    }
  }
  std::string Log(DialogDriver& d) { return d.Text(IDC_FP_DATA); }
  // Advanced logging with a conditional statement and its value c.
  void StartWith(DialogDriver& d, int condition, const char* c) {
    d.Select(IDC_FP_CONDITION, condition);
    d.SetText(IDC_FP_CONDITION_VALUE, c);
    d.Click(IDC_FP_START);
  }

  int master_ = -1, slave_ = -1;
  std::string device_;
  CapturedOutput printed;  // what opening the port notes on standard output
};

}  // namespace

TEST_F(AcquisitionTest, StandardLoggingKeepsOrStopsAfterNLines) {
  for (int replace : {1, 0}) {
    SCOPED_TRACE(replace);
    g_LoggerReplaceOld = replace;
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_MAX_POINTS, "3");
    d.Click(IDC_FP_START);
    ASSERT_EQ(g_LoggerRunning, 1);
    EXPECT_EQ(d.Text(IDC_FP_START), "Stop / Waiting for serial data...");
    EXPECT_EQ(d.Dialog().TimerPeriod(LOGGER_TIMER_ID), 100);
    Feed(d, {"1 20\r\n"});
    EXPECT_EQ(d.Dialog().TimerPeriod(LOGGER_TIMER_ID), 1000);
    Feed(d, {"2 21\r\n", "3 22\r\n"});
    if (replace) {
      Feed(d, {"4 23\r\n", "5 24\r\n"});
      EXPECT_EQ(Log(d), "\r\n3 22\r\n4 23\r\n5 24\r\n");
      EXPECT_EQ(d.Text(IDC_FP_START), "Stop / Data Points: 3");
      EXPECT_EQ(g_LoggerRunning, 1);
      d.Click(IDC_FP_START);
    } else {
      EXPECT_EQ(Log(d), "1 20\r\n2 21\r\n3 22\r\n");
    }
    EXPECT_EQ(g_LoggerRunning, 0);
    EXPECT_EQ(d.Text(IDC_FP_START), "Start Data Acquisition");
    EXPECT_FALSE(d.Dialog().HasTimer(LOGGER_TIMER_ID));
    EXPECT_EQ(waits_.back(), 200);
  }
}

// Each tick shows the log with the caret after its last line, nothing
// selected, so that the newest line is in view.
TEST_F(AcquisitionTest, TheCaretFollowsTheEndOfTheLog) {
  DialogDriver d("FUNCPLOT");
  d.Click(IDC_FP_START);
  for (const char* line : {"1 20\r\n", "2 21\r\n"}) {
    Feed(d, {line});
    std::string shown;  // the field's own text, one character per line end
    for (char c : Log(d))
      if (c != '\r') shown += c;
    int start = -1, end = -1;
    d.Control(IDC_FP_DATA)->GetSel(&start, &end);
    EXPECT_EQ(start, static_cast<int>(shown.size()));
    EXPECT_EQ(end, start);
  }
  d.Click(IDC_FP_START);
}

TEST_F(AcquisitionTest, FirstLineMustHoldTheParameterFieldsAndEndInCrLf) {
  struct Case {
    const char* line;
    int parameter;
    bool accepted;
  } cases[] = {{"12 34\r\n", 2, true}, {"12 34\r\n", 3, false},  {"-5 34\r\n", 2, false},
               {"12 34\n", 2, false},  {"12\t34\r\n", 2, false}, {"12 +34\r\n", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    g_LoggerParameter = c.parameter;
    DialogDriver d("FUNCPLOT");
    d.Click(IDC_FP_START);
    EXPECT_EQ(waits_.front(), 2000);  // the board's start-up wait
    Feed(d, {c.line});
    EXPECT_EQ(g_LoggerRunning, c.accepted ? 1 : 0);
    EXPECT_EQ(d.Text(IDC_FP_START), c.accepted ? "Stop / Data Points: 1" : "NO DATA FROM SELECTED PORT");
    if (c.accepted) d.Click(IDC_FP_START);
  }
}

TEST_F(AcquisitionTest, PortThatDoesNotOpenStopsAtOnce) {
  ports_ = {"ttyVALDRO7"};
  DialogDriver d("FUNCPLOT");
  printed.Take();
  d.Click(IDC_FP_START);
  EXPECT_EQ(printed.Take(), "ERROR: Handle was not attached. Reason: /dev/ttyVALDRO7 not available.\n");
  EXPECT_EQ(g_LoggerRunning, 0);
  EXPECT_EQ(d.Text(IDC_FP_START), "NO DATA FROM SELECTED PORT");
  EXPECT_FALSE(d.Dialog().HasTimer(LOGGER_TIMER_ID));
}

TEST_F(AcquisitionTest, AdvancedLoggingSamplesTheFieldAtTheInterval) {
  g_LoggerAdvanced = 1;
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_INTERVAL, "3");
  d.Click(IDC_FP_START);
  Feed(d, std::vector<std::string>(8, "5 21.5\r\n"));
  EXPECT_EQ(Log(d), "0 21.5\r\n3 21.5\r\n6 21.5\r\n");
  EXPECT_EQ(d.Text(IDC_FP_START), "Stop/DataPts:3 Time:6");
  // A later line without the second field gives no sample; logging goes on.
  Feed(d, {"5\r\n", "5\r\n", "5\r\n"});
  EXPECT_EQ(Log(d), "0 21.5\r\n3 21.5\r\n6 21.5\r\n");
  EXPECT_EQ(g_LoggerRunning, 1);
  Feed(d, {"5 22\r\n", "5 22\r\n", "5 22\r\n"});
  EXPECT_EQ(Log(d), "0 21.5\r\n3 21.5\r\n6 21.5\r\n12 22\r\n");
}

TEST_F(AcquisitionTest, ConditionsLogOnChangeAndStopAtALimit) {
  g_LoggerAdvanced = 1;
  {
    DialogDriver d("FUNCPLOT");
    StartWith(d, CONDITION_LOG_IF_STEP, "0.5");
    Feed(d, {"0 0\r\n", "1 20.0\r\n", "1 20.2\r\n", "1 20.6\r\n", "1 20.7\r\n", "1 20.0\r\n", "1 20.0\r\n"});
    EXPECT_EQ(Log(d), "0 20.0\r\n2 20.6\r\n4 20.0\r\n");
  }
  g_Logger = LoggerState();
  DialogDriver d("FUNCPLOT");
  StartWith(d, CONDITION_STOP_ABOVE, "25");
  Feed(d, {"0 0\r\n", "1 24.0\r\n", "1 25.0\r\n"});
  EXPECT_EQ(Log(d), "0 24.0\r\n1 25.0\r\n");
  EXPECT_EQ(g_LoggerRunning, 0);
  EXPECT_EQ(d.Text(IDC_FP_START), "Start Data Acquisition");
}

TEST_F(AcquisitionTest, RedAlertBeepsOnItsScheduleAndEnds) {
  g_LoggerAdvanced = 1;
  g_AlertIntervalSeconds = 2;
  struct Case {
    int repeat;
    std::vector<int> beepTicks;  // ticks after the alert came on
  } cases[] = {{3, {0, 2, 4}}, {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeat);
    g_AlertRepeatCount = c.repeat;
    g_Logger = LoggerState();
    DialogDriver d("FUNCPLOT");
    StartWith(d, CONDITION_ALERT_ABOVE, "30");
    Feed(d, {"0 0\r\n", "1 25\r\n"});
    EXPECT_EQ(g_LoggerAlertOn, 0);
    std::vector<int> beeps;
    for (int t = 0; t < 8; ++t) {
      const int before = MessageBeepCount();
      Feed(d, {"1 31\r\n"});
      if (MessageBeepCount() > before) beeps.push_back(t);
    }
    EXPECT_EQ(beeps, c.beepTicks);
    EXPECT_EQ(g_LoggerAlertOn, 1);
    d.Paint();
    EXPECT_EQ(d.PaintedImage().GetPixel(135, 75), 0x0000FFu);  // the frame is red
    d.Click(IDC_FP_START);                                     // Stop ends the alert
    EXPECT_EQ(g_LoggerAlertOn, 0);
  }
  // Auto-clear: the first value below c removes the red; clearing c ends it too.
  g_AlertAutoClear = 1;
  g_Logger = LoggerState();
  DialogDriver d("FUNCPLOT");
  StartWith(d, CONDITION_ALERT_ABOVE, "30");
  Feed(d, {"0 0\r\n", "1 31\r\n", "1 32\r\n"});
  EXPECT_EQ(g_LoggerAlertOn, 1);
  Feed(d, {"1 29\r\n"});
  EXPECT_EQ(g_LoggerAlertOn, 0);
  Feed(d, {"1 33\r\n"});
  EXPECT_EQ(g_LoggerAlertOn, 1);
  d.Click(IDC_FP_CLEAR_C);
  EXPECT_EQ(g_LoggerAlertOn, 0);
}

TEST_F(AcquisitionTest, StartLocksThePanelAndEveryWayOutStopsAndFreesThePort) {
  g_LoggerAdvanced = 1;
  const ControlId usable[] = {IDC_FP_START,           IDC_FP_CLEAR_DATA,  IDC_FP_LIMITS_GROUP,
                              IDC_FP_LOGGER_YMIN,     IDC_FP_LOGGER_YMAX, IDC_FP_SET_LIMITS,
                              IDC_FP_CONDITION_VALUE, IDC_FP_CONDITION,   IDC_FP_CLEAR_C};
  const ControlId locked[] = {IDC_FP_DATA_TOOLS,
                              IDC_FP_CSV,
                              IDC_FP_COPY,
                              IDC_FP_PRINT,
                              IDC_FP_COM_PORT,
                              IDC_FP_BAUD,
                              IDC_FP_ADVANCED,
                              IDC_FP_REPLACE_OLD,
                              IDC_FP_STOP_AFTER,
                              IDC_FP_FEWER,
                              IDC_FP_MORE,
                              IDC_FP_MAX_POINTS,
                              IDC_FP_PARAM_DOWN,
                              IDC_FP_PARAM_UP,
                              IDC_FP_PARAMETER,
                              IDC_FP_INTERVAL_MINUS_60,
                              IDC_FP_INTERVAL_MINUS_1,
                              IDC_FP_INTERVAL_PLUS_1,
                              IDC_FP_INTERVAL_PLUS_60,
                              IDC_FP_INTERVAL};
  enum Way { STOP, ESCAPE, CLOSE_BOX, INITIALIZE, SWITCH_OFF };
  for (Way way : {STOP, ESCAPE, CLOSE_BOX, INITIALIZE, SWITCH_OFF}) {
    SCOPED_TRACE(way);
    g_LoggerOn = 1;
    DialogDriver d("FUNCPLOT");
    d.Click(IDC_FP_START);
    ASSERT_EQ(g_LoggerRunning, 1);
    for (ControlId id : usable) EXPECT_TRUE(d.Enabled(id)) << id;
    for (ControlId id : locked) EXPECT_FALSE(d.Enabled(id)) << id;
    switch (way) {
      case STOP: d.Click(IDC_FP_START); break;
      case ESCAPE:
        d.Escape();
        d.Dialog().DestroyWindow();
        break;
      case CLOSE_BOX: d.CloseBox(); break;
      case INITIALIZE: d.Click(IDC_FP_INITIALIZE); break;
      case SWITCH_OFF: d.Click(IDC_FP_LOGGER_ON); break;
    }
    EXPECT_EQ(g_LoggerRunning, 0);
    if (way == STOP) {
      for (ControlId id : usable) EXPECT_TRUE(d.Enabled(id)) << id;
      for (ControlId id : locked) EXPECT_TRUE(d.Enabled(id)) << id;
    }
    SerialPort again;  // the device was released
    EXPECT_TRUE(again.Open(device_, 9600));
  }
}

TEST_F(AcquisitionTest, ClearDataStartsTheTimeAgain) {
  g_LoggerAdvanced = 1;
  DialogDriver d("FUNCPLOT");
  d.Click(IDC_FP_START);
  Feed(d, {"0 0\r\n", "1 7\r\n", "1 7\r\n", "1 7\r\n"});
  EXPECT_EQ(Log(d), "0 7\r\n1 7\r\n2 7\r\n");
  d.Click(IDC_FP_CLEAR_DATA);
  EXPECT_EQ(Log(d), "");
  Feed(d, {"1 8\r\n", "1 8\r\n", "1 8\r\n"});
  EXPECT_EQ(Log(d), "0 8\r\n1 8\r\n");
}

TEST_F(AcquisitionTest, OverlongAndGarbageLinesAreDroppedAndCountedAndALostPortStopsLogging) {
  std::mt19937 random(71);
  std::string garbage(3000, '\0');
  for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
  DialogDriver d("FUNCPLOT");
  d.Click(IDC_FP_START);
  Feed(d, {"1 20\r\n", "2 21\r\n", "3 22\r\n"});
  const std::string logged = "1 20\r\n2 21\r\n3 22\r\n";
  ASSERT_EQ(Log(d), logged);
  // 100 kB without a line end, over many ticks: one dropped line, the points stay.
  SendAcrossTicks(d, std::string(100000, '2'));
  Feed(d, {"\r\n4 23\r\n"});
  EXPECT_EQ(Log(d), logged + "4 23\r\n");
  EXPECT_EQ(d.Text(IDC_FP_START), "Stop / Data Points: 4 (1 bad)");
  // Words, a line of three numbers and a number the plot cannot read (it
  // would drop every point) are not X Y pairs: dropped and counted.
  Feed(d, {"12 abc\r\n", "5 24 7\r\n", "5 1e39\r\n", "5 24\r\n"});
  EXPECT_EQ(Log(d), logged + "4 23\r\n5 24\r\n");
  EXPECT_EQ(d.Text(IDC_FP_START), "Stop / Data Points: 5 (4 bad)");
  // 3000 random bytes: whatever they hold, no point is lost or changed.
  SendAcrossTicks(d, garbage);
  Feed(d, {"\r\n6 25\r\n"});
  EXPECT_EQ(Log(d), logged + "4 23\r\n5 24\r\n6 25\r\n");
  EXPECT_EQ(d.Text(IDC_FP_START).rfind("Stop / Data Points: 6 (", 0), 0u) << d.Text(IDC_FP_START);
  d.Paint();
  EXPECT_EQ(d.Text(IDC_FP_POINT_COUNT), "Points: 6");  // the plot still holds them
  // Unplugged: logging stops at the next tick and says why; the log stays.
  Unplug();
  d.Timer(LOGGER_TIMER_ID);
  EXPECT_EQ(g_LoggerRunning, 0);
  EXPECT_FALSE(d.Dialog().HasTimer(LOGGER_TIMER_ID));
  EXPECT_EQ(d.Text(IDC_FP_START), "PORT LOST - LOGGING STOPPED");
  EXPECT_EQ(Log(d), logged + "4 23\r\n5 24\r\n6 25\r\n");
  d.Paint();
  EXPECT_TRUE(d.MessageBoxes().empty());  // no box ever opened while logging
}

TEST_F(AcquisitionTest, AdvancedLoggingSamplesOnlyLinesOfNumbersAndSaysThePortWasLostInNorwegian) {
  GlobalGuard<std::int32_t> language(g_LanguageCode, kLanguageNorwegian);
  g_LoggerAdvanced = 1;
  DialogDriver d("FUNCPLOT");
  d.Click(IDC_FP_START);
  Feed(d, {"0 0\r\n", "1 20\r\n"});
  EXPECT_EQ(Log(d), "0 20\r\n");
  // A line too long, then words whose second field starts with a digit:
  // both dropped; the last line of numbers is sampled again meanwhile.
  Send(std::string(1000, '7'));
  Feed(d, {"\r\n", "x 5zz\r\n"});
  EXPECT_EQ(Log(d), "0 20\r\n1 20\r\n2 20\r\n");
  EXPECT_EQ(d.Text(IDC_FP_START), "Stop/DataPts:3 Time:2 (2 feil)");
  Unplug();
  d.Timer(LOGGER_TIMER_ID);
  EXPECT_EQ(g_LoggerRunning, 0);
  EXPECT_EQ(d.Text(IDC_FP_START), "PORTEN BORTE - STOPPET");
  EXPECT_EQ(Log(d), "0 20\r\n1 20\r\n2 20\r\n");
  EXPECT_TRUE(d.MessageBoxes().empty());
}
