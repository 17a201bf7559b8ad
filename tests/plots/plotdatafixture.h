// The plots' data-set tests: six empty texts, English, and a table whose
// cells hold a mark that shows which the parser left alone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/elements.h"
#include "plots/plotdata.h"

class PlotDataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_LanguageCode;
    g_LanguageCode = kLanguageEnglish;
    for (std::string& s : g_PlotDataText) s.clear();
    table_ = std::make_unique<PlotPointTable>();
    for (int s = 0; s < PLOT_SET_COUNT; ++s)
      for (int i = 0; i < PLOT_POINT_SLOTS; ++i) {
        table_->X[s][i] = table_->Y[s][i] = -777.0f;
        std::strcpy(table_->Label[s][i], "untouched");
      }
  }
  void TearDown() override {
    g_LanguageCode = saved_;
    for (std::string& s : g_PlotDataText) s.clear();
  }
  // The first set parsed alone.
  int Parse(const std::string& text, int rangeCheck = 1, int log = 0) {
    g_PlotDataText[0] = text;
    return ParsePlotTable(rangeCheck, log, *table_);
  }
  std::int32_t saved_ = 0;
  std::unique_ptr<PlotPointTable> table_;
};
