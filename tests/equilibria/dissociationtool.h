// The fixture base of the dissociation windows' tests: English texts, the
// balancing bounds the windows are meant to run with, and the text of a
// message box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/numscan.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "shell/recordeditor.h"
#include "tooltest.h"

// A number field typed so that the window refuses it: the field, its text,
// its name in the window's two languages, and whether the text reads as a
// number (refused for its value: not above 0) or not.
struct RefusedNumberCase {
  ControlId id;
  const char* typed;
  const char *english, *norwegian;
  bool readsWhole;

  // The number box it gives: the field's name and text, and why.
  std::string Box(bool english) const {
    const std::string name = english ? this->english : norwegian;
    std::string token = typed;
    token.erase(std::remove(token.begin(), token.end(), ' '), token.end());
    const std::string why = !readsWhole ? RefusedNumberText(token, english, NUMBER_SCAN_DOUBLE)
                            : english   ? name + " must be above 0."
                                        : name + " m\xE5 v\xE6re over 0.";
    return IllegalNumberText(english) + "\n\n" + name + ": " + typed + "\n" + why;
  }
  // The fields of others, this field typed in place of its own there.
  std::vector<std::pair<ControlId, std::string>> TypedAmong(
      std::vector<std::pair<ControlId, std::string>> others) const {
    others.erase(
        std::remove_if(others.begin(), others.end(), [this](const auto& f) { return f.first == id; }),
        others.end());
    others.emplace_back(id, typed);
    return others;
  }
};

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
