#include "platform/serial.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <cstdio>

#include "platform/app.h"

namespace {
std::function<std::vector<std::string>()> g_portListHook;
}

SerialPort::SerialPort() = default;

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& devicePath, int baudRate) {
  Close();
  port_ = std::make_unique<QSerialPort>();
  port_->setPortName(QString::fromStdString(devicePath));
  if (!port_->open(QIODevice::ReadWrite)) {
    if (port_->error() == QSerialPort::DeviceNotFoundError)
      std::printf("ERROR: Handle was not attached. Reason: %s not available.\n", devicePath.c_str());
    else
      std::printf("ERROR!!!\n");
    std::fflush(stdout);
    port_.reset();
    return false;
  }
  const bool set = port_->setBaudRate(baudRate) && port_->setDataBits(QSerialPort::Data8) &&
                   port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop) &&
                   port_->setFlowControl(QSerialPort::NoFlowControl);
  if (!set) {
    // Released at once, so that the device is free for the next start.
    std::printf("ALERT: Could not set Serial Port parameters\n");
    std::fflush(stdout);
    port_->close();
    port_.reset();
    return false;
  }
  if (!port_->setDataTerminalReady(true)) {
    std::printf("DTR could not be set on %s (no modem lines); reading anyway\n", devicePath.c_str());
    std::fflush(stdout);
  }
  open_ = true;
  lost_ = false;
  port_->clear(QSerialPort::AllDirections);
  WaitMilliseconds(2000);
  return true;
}

int SerialPort::Read(char* buffer, int maxCount) {
  if (!open_ || !buffer || maxCount <= 0) return 0;
  // Each zero wait moves what the system holds (one terminal buffer at
  // most) into the port's own buffer without an event loop; repeated until
  // the queue is drained or the bound is reached.
  int total = 0;
  while (total < maxCount) {
    if (port_->bytesAvailable() <= 0) {
      port_->waitForReadyRead(0);
      if (port_->bytesAvailable() <= 0) break;
    }
    const qint64 got = port_->read(buffer + total, maxCount - total);
    if (got <= 0) break;
    total += static_cast<int>(got);
  }
  if (total == 0 && DeviceGone()) lost_ = true;
  return total;
}

bool SerialPort::DeviceGone() const {
  // A device unplugged, or a far end that closed, fails its reads: the
  // port reports a resource or read error from then on.
  const QSerialPort::SerialPortError e = port_->error();
  return e == QSerialPort::ResourceError || e == QSerialPort::ReadError;
}

void SerialPort::Close() {
  if (!open_) return;
  open_ = false;
  port_->close();
  port_.reset();
}

std::vector<std::string> ListSerialPortNames() {
  std::vector<std::string> names;
  if (g_portListHook) {
    names = g_portListHook();
  } else {
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
      names.push_back(info.portName().toStdString());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void SetSerialPortListHook(std::function<std::vector<std::string>()> hook) {
  g_portListHook = std::move(hook);
}
