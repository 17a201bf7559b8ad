// A serial device for the data logger: opened by its device path with a
// speed and 8 data bits, no parity, 1 stop bit, DTR on; read without ever
// waiting; nothing is ever sent. Diagnostics go to the standard output.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSerialPort;

class SerialPort {
 public:
  SerialPort();
  ~SerialPort();  // closes
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device ("/dev/ttyUSB0") at that speed, clears both queues and
  // then waits 2000 ms (WaitMilliseconds), so that a board that restarts when
  // DTR rises has time to come up. A device that cannot be opened or set up
  // prints why, is released at once and gives false. A device without modem
  // lines refuses DTR: that is printed, and the port still opens.
  bool Open(const std::string& devicePath, int baudRate);
  // What the input queue holds, at most maxCount bytes, without waiting
  // (drained in as many reads as it takes); 0 when nothing is queued, the
  // port is not open or the read fails.
  int Read(char* buffer, int maxCount);
  // True once a read found the device gone (unplugged, the far end closed,
  // a read error); it stays so until the next Open.
  bool Lost() const { return lost_; }
  // Closes an open port; does nothing otherwise.
  void Close();
  bool IsOpen() const { return open_; }

 private:
  bool DeviceGone() const;
  std::unique_ptr<QSerialPort> port_;
  bool open_ = false;
  bool lost_ = false;
};

// The names of the serial devices present ("ttyS0", "ttyUSB0", "ttyACM0",
// "rfcomm0"), sorted. A hook (tests) answers instead of the system.
std::vector<std::string> ListSerialPortNames();
void SetSerialPortListHook(std::function<std::vector<std::string>()> hook);
