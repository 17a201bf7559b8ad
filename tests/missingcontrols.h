// Every test program with windows (valdro_add_test adds missingcontrols.cpp
// to each that links the platform) fails the running test when a window's
// code looks for a control by an id its template does not hold (a number
// drifted from the template's): any window, however a test opens it (a
// driver's dialog, a nested or modeless window such as the quick edit or
// the data sheet, a tour's), naming the template, the language and the id.
// The check is in for the whole run of the program.
//
// A test's own look-up of a control that may not be there (the driver's
// Text, Visible, ...) is made inside a TestControlLookup and not counted.
#pragma once

class TestControlLookup {
 public:
  TestControlLookup() { ++depth_; }
  ~TestControlLookup() { --depth_; }
  TestControlLookup(const TestControlLookup&) = delete;
  TestControlLookup& operator=(const TestControlLookup&) = delete;
  static bool Active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};
