// The serial device against a pseudo-terminal pair: the test writes on the
// master side as a measuring board would, the port reads the slave side.
#include "platform/serial.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capturedoutput.h"
#include "platform/app.h"

namespace {

class SerialPortTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
      GTEST_SKIP() << "no pseudo-terminal on this machine";
    }
    path_ = ttyname(slave_);
    SetWaitHook([this](int ms) { waits_.push_back(ms); });
  }
  void TearDown() override {
    SetWaitHook(nullptr);
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    tcdrain(master_);
    usleep(20000);  // the terminal layer passes the bytes on
  }

  int master_ = -1, slave_ = -1;
  std::string path_;
  std::vector<int> waits_;
  CapturedOutput printed;  // what opening a port notes on standard output
};

}  // namespace

TEST_F(SerialPortTest, OpensAt9600AndReadsWhatIsQueuedWithoutWaiting) {
  SerialPort port;
  ASSERT_TRUE(port.Open(path_, 9600));
  EXPECT_EQ(printed.Take(), "DTR could not be set on " + path_ +
                                " (no modem lines); reading anyway\n");  // refused: noted, still open
  EXPECT_EQ(waits_, std::vector<int>{2000});
  char buf[2000] = {};
  EXPECT_EQ(port.Read(buf, sizeof buf), 0);  // empty queue: 0 at once
  Send("12 34\r\n");
  ASSERT_EQ(port.Read(buf, sizeof buf), 7);
  EXPECT_EQ(std::string(buf, 7), "12 34\r\n");
  Send(std::string(1000, 'x'));
  int total = 0, first = port.Read(buf, 100);
  EXPECT_EQ(first, 100);
  total += first;
  for (int n; (n = port.Read(buf, 100)) > 0;) {
    EXPECT_LE(n, 100);
    total += n;
  }
  EXPECT_EQ(total, 1000);
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  port.Close();  // twice closes once
  EXPECT_EQ(port.Read(buf, 100), 0);
  SerialPort again;  // the device is free again
  EXPECT_TRUE(again.Open(path_, 19200));
}

TEST_F(SerialPortTest, MissingDeviceIsNamedAndReadsNothing) {
  SerialPort port;
  EXPECT_FALSE(port.Open("/dev/ttyVALDRO9", 9600));
  EXPECT_EQ(printed.Take(), "ERROR: Handle was not attached. Reason: /dev/ttyVALDRO9 not available.\n");
  char buf[10];
  EXPECT_EQ(port.Read(buf, 10), 0);
  EXPECT_TRUE(waits_.empty());
}

TEST_F(SerialPortTest, OneReadDrainsTheQueueUpToTheBound) {
  SerialPort port;
  ASSERT_TRUE(port.Open(path_, 115200));
  // As much as the terminal will hold, several of its 4 kB buffers: one
  // read takes it all when the bound allows, else exactly the bound.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  std::vector<char> buf(29960);
  for (int bound : {29960, 3000}) {
    SCOPED_TRACE(bound);
    std::string sent;
    for (ssize_t n = 1; n > 0;) {
      std::string more(1000, static_cast<char>('a' + sent.size() / 1000 % 26));
      n = write(master_, more.data(), more.size());
      if (n > 0) sent += more.substr(0, static_cast<std::size_t>(n));
    }
    ASSERT_GT(sent.size(), 8192u);
    usleep(20000);
    const int got = port.Read(buf.data(), bound);
    EXPECT_EQ(got, std::min<int>(bound, static_cast<int>(sent.size())));
    EXPECT_EQ(std::string(buf.data(), static_cast<std::size_t>(got)), sent.substr(0, got));
    while (port.Read(buf.data(), bound) > 0) {
    }
  }
  EXPECT_FALSE(port.Lost());
}

TEST_F(SerialPortTest, FarEndClosingIsAPortLost) {
  SerialPort port;
  ASSERT_TRUE(port.Open(path_, 9600));
  Send("12 34\r\n");
  char buf[100];
  ASSERT_EQ(port.Read(buf, sizeof buf), 7);  // what came before the end is read
  EXPECT_FALSE(port.Lost());
  close(master_);
  master_ = -1;
  EXPECT_EQ(port.Read(buf, sizeof buf), 0);
  EXPECT_TRUE(port.Lost());
}

TEST(SerialPortList, HookAnswersSortedNames) {
  SetSerialPortListHook([] { return std::vector<std::string>{"ttyUSB3", "ttyS1", "pts/4"}; });
  EXPECT_EQ(ListSerialPortNames(), (std::vector<std::string>{"pts/4", "ttyS1", "ttyUSB3"}));
  SetSerialPortListHook(nullptr);
}
