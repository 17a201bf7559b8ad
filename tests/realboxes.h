// Real message boxes, for a test that needs the window system's own (a box
// that takes the keyboard from a dialog and hands it back): while it lives,
// boxes are shown for real and each is answered with OK once it is up and
// active, its text kept.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/app.h"

class RealBoxAnswerer {
 public:
  RealBoxAnswerer() {
    SetRealMessageBoxesForTests(true);
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->isActiveWindow()) {
          texts_.push_back(box->text().toStdString());
          box->accept();
        }
    });
    poll_.start();
  }
  ~RealBoxAnswerer() {
    poll_.stop();
    SetRealMessageBoxesForTests(false);
  }
  RealBoxAnswerer(const RealBoxAnswerer&) = delete;
  RealBoxAnswerer& operator=(const RealBoxAnswerer&) = delete;

  // The texts of the boxes answered, in order.
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  QTimer poll_;
  std::vector<std::string> texts_;
};
