// The data logger's tick on whatever bytes a serial device might send,
// split into ticks, in standard and advanced logging with every condition:
// the texts stay within their capacities and the counters stay sane.
#include <cstddef>
#include <cstdint>

#include "core/settings.h"
#include "funcplot/loggerengine.h"
#include "funcplot/plotstate.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace funcplot;
  if (size < 3) return 0;
  g_LoggerAdvanced = data[0] & 1;
  g_LoggerReplaceOld = (data[0] >> 1) & 1;
  g_LoggerCondition = (data[0] >> 2) % 7;
  g_AlertAutoClear = (data[0] >> 5) & 1;
  g_LoggerParameter = 1 + data[1] % 9;
  g_LoggerMaxPoints = 3 + data[1] % 20;
  g_AlertIntervalSeconds = data[2] % 12;  // 0 and 11 too: the engine must hold them
  g_AlertRepeatCount = data[2] % 40;
  const int chunk = 1 + data[2] % 64;
  LoggerState s;
  s.conditionValue = (data[0] & 0x80) ? 20.0f : 3.4028235e38f;
  s.runIntervalMs = 1000 * (1 + data[1] % 3);
  g_LoggerAlertOn = 0;
  const char* bytes = reinterpret_cast<const char*>(data + 3);
  size_t left = size - 3;
  while (left > 0) {
    const int n = static_cast<int>(left < static_cast<size_t>(chunk) ? left : chunk);
    LoggerTick(s, bytes, n);
    bytes += n;
    left -= static_cast<size_t>(n);
    FuzzCheck(s.log.size() <= static_cast<size_t>(LOGGER_LOG_MAX), "log within the data field");
    FuzzCheck(s.accum.size() <= static_cast<size_t>(LOGGER_ACCUM_MAX), "received text within its buffer");
    FuzzCheck(s.pointCount <= LOGGER_LOG_MAX, "point count bounded");
    if (s.status == LOGGER_BAD_DATA || s.status == LOGGER_STOP) break;
  }
  g_LoggerAlertOn = 0;
  return 0;
}
