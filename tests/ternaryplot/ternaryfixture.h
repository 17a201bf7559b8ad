// The ternary plot tests' set-up: a temporary data folder whose settings
// file is the shipped one with the lines a test names changed, the language
// given back afterwards, and the dialog opened through the driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "core/elements.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "ternaryplot/triplot.h"
#include "ternaryplot/tristate.h"
#include "tooltest.h"

class TernaryFixture : public ::testing::Test {
 protected:
  TernaryFixture() {
    data_.CopyShippedAtomdata();
    WriteSettings({});
  }

  // The shipped settings with these lines (counted from 1) replaced; line 3
  // follows the language in use.
  void WriteSettings(std::map<int, std::string> lines) {
    std::ifstream in(std::string(VALDRO_DATS_DIR) + "/chempar.dat", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!lines.count(3)) lines[3] = std::to_string(g_LanguageCode);
    std::string out;
    std::size_t pos = 0;
    for (int n = 1; pos < all.size(); ++n) {
      std::size_t end = all.find("\r\n", pos);
      if (end == std::string::npos) end = all.size();
      out += lines.count(n) ? lines[n] : all.substr(pos, end - pos);
      out += "\r\n";
      pos = end + 2;
    }
    std::ofstream(data_.Path() / "dats" / "chempar.dat", std::ios::binary) << out;
  }
  void WriteExperiments(const char* name, const std::string& content) {
    std::ofstream(data_.Atomdata() / name, std::ios::binary) << content;
  }
  DialogDriver& Open() {
    driver_.reset();  // the old driver's hooks go before the new one sets its own
    driver_ = std::make_unique<DialogDriver>("TRIPLOT");
    EXPECT_TRUE(driver_->Ok());
    return *driver_;
  }
  Cwm_TRIPLOTDlg& Dlg() { return driver_->As<Cwm_TRIPLOTDlg>(); }

  TempDataFolder data_{"ternary"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  std::unique_ptr<DialogDriver> driver_;
};
