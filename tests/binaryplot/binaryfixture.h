// The binary plot dialog tests' set-up: a temporary data folder whose
// settings file holds the shipped values with chosen lines changed, the
// language of the test, and the plot's state and options given back after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "binaryplot/binary.h"
#include "core/elements.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "tooltest.h"

class BinaryPlotFixture : public ::testing::Test {
 protected:
  BinaryPlotFixture() {
    data_.CopyShippedAtomdata();
    WriteSettings({});
  }

  // The shipped settings file with these lines (1-based) changed; line 3,
  // the language, is the test's.
  void WriteSettings(const std::map<int, int>& lines) {
    std::ifstream in(std::string(VALDRO_DATS_DIR) + "/chempar.dat", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string all = ss.str();
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start <= all.size()) {
      std::size_t end = all.find("\r\n", start);
      if (end == std::string::npos) {
        rows.push_back(all.substr(start));
        break;
      }
      rows.push_back(all.substr(start, end - start));
      start = end + 2;
    }
    std::map<int, int> changed = lines;
    changed[3] = g_LanguageCode;
    for (auto& [line, value] : changed) rows.at(line - 1) = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) out += rows[i] + (i + 1 < rows.size() ? "\r\n" : "");
    std::ofstream(data_.Path() / "dats" / "chempar.dat", std::ios::binary) << out;
  }
  // A plot with data in the current set, calculated and painted.
  void Plot(DialogDriver& d, const std::string& data) {
    d.SetText(IDC_BP_DATA, data);
    d.Click(IDC_BP_CALCULATE);
    d.Paint();
  }

  TempDataFolder data_{"binaryplot"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
};

// The plot's whole area, 930 x 691 pixels from the dialog's corner.
inline constexpr VRect kPlotRect{0, 0, 930, 691};

// Whether the dialog asked for the whole plot to be painted again.
inline bool AskedPlotRepaint(DialogDriver& d) {
  for (const VRect& r : d.Invalidated())
    if (r.left == kPlotRect.left && r.top == kPlotRect.top && r.right == kPlotRect.right &&
        r.bottom == kPlotRect.bottom)
      return true;
  return false;
}

// Calls of one kind, as text ("LineTo(10,20)").
inline std::vector<std::string> CallTexts(const VRecordingDC& dc, const std::string& op) {
  std::vector<std::string> out;
  for (const DrawCall& c : dc.CallsNamed(op)) out.push_back(c.ToString());
  return out;
}

inline bool HasCall(const VRecordingDC& dc, const std::string& text) {
  for (const DrawCall& c : dc.Calls())
    if (c.ToString() == text) return true;
  return false;
}
