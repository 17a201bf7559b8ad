// The data logger tests' set-up: the window fixture, every logger option
// and run-time value at a known start and given back afterwards, the port
// list answered by the test, waits recorded instead of slept, and timers
// that only the test fires.
#pragma once

#include <string>
#include <vector>

#include "core/settings.h"
#include "funcplot/loggerengine.h"
#include "funcplot/plotstate.h"
#include "funcplotfixture.h"
#include "platform/app.h"
#include "platform/serial.h"
#include "platform/window.h"

class LoggerFixture : public FuncPlotFixture {
 protected:
  LoggerFixture() {
    funcplot::g_Logger = funcplot::LoggerState();
    funcplot::g_LoggerRunning = 0;
    SetSerialPortListHook([this] { return ports_; });
    SetWaitHook([this](int ms) { waits_.push_back(ms); });
    SetManualTimersForTests(true);
  }
  ~LoggerFixture() override {
    SetSerialPortListHook(nullptr);
    SetWaitHook(nullptr);
    SetManualTimersForTests(false);
    funcplot::g_Logger = funcplot::LoggerState();
    funcplot::g_LoggerRunning = 0;
  }

  std::vector<std::string> ports_;
  std::vector<int> waits_;
  GlobalGuard<int> advanced_{g_LoggerAdvanced, 0};
  GlobalGuard<int> parameter_{g_LoggerParameter, 2};
  GlobalGuard<int> baud_{g_LoggerBaudRate, 9600};
  GlobalGuard<int> maxPoints_{g_LoggerMaxPoints, 100};
  GlobalGuard<int> replace_{g_LoggerReplaceOld, 1};
  GlobalGuard<int> interval_{g_LoggerIntervalMs, 1000};
  GlobalGuard<int> condition_{g_LoggerCondition, 0};
  GlobalGuard<int> alertInterval_{g_AlertIntervalSeconds, 1};
  GlobalGuard<int> alertRepeat_{g_AlertRepeatCount, 0};
  GlobalGuard<int> autoClear_{g_AlertAutoClear, 0};
  GlobalGuard<int> comPort_{funcplot::g_LoggerComPort, 254};
  GlobalGuard<int> switchedOn_{funcplot::g_LoggerSwitchedOn, 0};
  GlobalGuard<float> fixedYmin_{funcplot::g_LoggerFixedLimits[2], FLT_MAX};
  GlobalGuard<float> fixedYmax_{funcplot::g_LoggerFixedLimits[3], FLT_MAX};
};
