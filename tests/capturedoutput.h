// What the code under test prints by design (the FT-NMR command line's
// replies, a serial port's note, a headless message box), taken from the
// program's standard output or standard error while a test drives it, so
// that a passing test prints nothing needless. A test reads what was printed
// with Take() and checks it where it is what the user sees.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

class CapturedOutput {
 public:
  enum Stream { kStdout, kStderr };
  // Only one capture of each stream may run at a time.
  explicit CapturedOutput(Stream stream = kStdout) : stream_(stream) { Begin(); }
  // A test that failed or was skipped shows everything captured, its own
  // failure or skip lines among it: nothing is lost where it is needed.
  ~CapturedOutput() {
    End();
    if (::testing::Test::HasFailure() || ::testing::Test::IsSkipped())
      std::fputs(all_.c_str(), stream_ == kStdout ? stdout : stderr);
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // What was printed since the capture began or since the last Take; the
  // capture goes on.
  std::string Take() {
    std::string text = End();
    Begin();
    return text;
  }

 private:
  void Begin() {
    if (stream_ == kStdout)
      ::testing::internal::CaptureStdout();
    else
      ::testing::internal::CaptureStderr();
  }
  std::string End() {
    std::string text = stream_ == kStdout ? ::testing::internal::GetCapturedStdout()
                                          : ::testing::internal::GetCapturedStderr();
    all_ += text;
    return text;
  }

  Stream stream_;
  std::string all_;
};
