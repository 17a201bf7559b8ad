// The fixture base of the dissociation windows' tests: English texts, the
// balancing bounds the windows are meant to run with, and the text of a
// message box.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "dialogdriver.h"
#include "tooltest.h"

class DissociationToolTest : public ::testing::Test {
 protected:
  // The text of box i, "(none)" when fewer boxes were shown.
  static std::string Box(DialogDriver& d, std::size_t i = 0) {
    return d.MessageBoxes().size() > i ? d.MessageBoxes()[i].text : std::string("(none)");
  }
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> min_{g_BalMin, 1};
  GlobalGuard<int> mid_{g_BalMid, 10};
  GlobalGuard<int> max_{g_BalMax, 20};
};
