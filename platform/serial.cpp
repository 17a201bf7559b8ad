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
  port_->clear(QSerialPort::AllDirections);
  WaitMilliseconds(2000);
  return true;
}

int SerialPort::Read(char* buffer, int maxCount) {
  if (!open_ || !buffer || maxCount <= 0) return 0;
  // A zero wait takes what the system holds into the port's own buffer,
  // without an event loop.
  port_->waitForReadyRead(0);
  const qint64 queued = port_->bytesAvailable();
  if (queued <= 0) return 0;
  const qint64 got = port_->read(buffer, std::min<qint64>(queued, maxCount));
  return got > 0 ? static_cast<int>(got) : 0;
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

void SetSerialPortListHook(std::function<std::vector<std::string>()> hook) { g_portListHook = std::move(hook); }
