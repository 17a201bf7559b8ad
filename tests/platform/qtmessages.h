// Qt's messages collected instead of printed, for the tests that hold what
// the platform says (or keeps quiet) under the headless platform. While a
// QtMessages lives, every message Qt sends goes into it; Take() ends the
// collection and gives what was said. The handler it replaced comes back
// either way, also when an assertion ends the test early.
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <utility>
#include <vector>

class QtMessages {
 public:
  QtMessages() {
    Said().clear();
    previous_ = qInstallMessageHandler(Collect);
  }
  ~QtMessages() { Stop(); }
  QtMessages(const QtMessages&) = delete;
  QtMessages& operator=(const QtMessages&) = delete;

  std::vector<std::string> Take() {
    Stop();
    return std::move(Said());
  }

 private:
  static std::vector<std::string>& Said() {
    static std::vector<std::string> said;
    return said;
  }
  static void Collect(QtMsgType, const QMessageLogContext&, const QString& text) {
    Said().push_back(text.toStdString());
  }
  void Stop() {
    if (collecting_) qInstallMessageHandler(previous_);
    collecting_ = false;
  }

  QtMessageHandler previous_ = nullptr;
  bool collecting_ = true;
};
