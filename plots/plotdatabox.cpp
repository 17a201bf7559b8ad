#include "plots/plotdatabox.h"

#include "core/elements.h"
#include "core/numscan.h"
#include "shell/service.h"

std::string PlotDataPlace(int set, const std::string& text, std::size_t offset) {
  const bool english = IsEnglish();
  return (english ? "Data set " : "Datasett ") + std::to_string(set + 1) + ", " +
         TablePlaceAt(text, offset, english);
}

bool CheckPlotDataSets(VDialog* dialog, ControlId dataId, int rangeCheckMode, int logMode,
                       PlotPointTable& table, const std::string& caption) {
  PlotDataFault fault;
  ParsePlotTable(rangeCheckMode, logMode, table, &fault);
  if (fault.set < 0) return true;
  if (fault.halfPair) {
    const bool english = IsEnglish();
    // "Line 3: 3 NaN" ("Linje") follows the set's name as "line 3: 3 NaN".
    std::string line = TableLineAt(g_PlotDataText[fault.set], fault.offset, english);
    line[0] = 'l';
    std::string why = english ? "Half a pair: each line holds whole pairs, and a pair never takes its "
                                "second number from the next line."
                              : "Et halvt par: hver linje har hele par, og et par tar aldri sitt andre "
                                "tall fra neste linje.";
    if (!fault.label.empty()) {
      // A whole pair and a label that ends in a number ("1 2 Sample 1"
      // above "3 4"): the number is the first of a pair (X, or the
      // ternary plot's A), and the label can hold it only in brackets.
      // Where the number already stands inside a bracket the label
      // opened ("[1 2 x]" holds more than a number), brackets around it
      // would make a form nobody typed, so the box advises none.
      const std::size_t open = fault.label.rfind('[');
      const bool inBrackets = open != std::string::npos && fault.label.find(']', open) == std::string::npos;
      std::string label = fault.label;
      if (label.size() > 30) label = "..." + label.substr(label.size() - 27);
      const std::string written = label + " [" + fault.token + "]";
      const std::string first = rangeCheckMode == 0 ? "A" : "X", second = rangeCheckMode == 0 ? "B" : "Y";
      why = english ? "Half a pair: the " + fault.token + " after \"" + label + "\" is read as an " + first +
                          ", and its " + second + " is not on its line."
                    : "Et halvt par: " + fault.token + " etter \"" + label + "\" leses som en " + first +
                          ", og " + second + "-en st\xE5r ikke p\xE5 samme linje.";
      if (!inBrackets)
        why += english ? " A label holds a number in brackets: " + written + "."
                       : " En etikett holder et tall i hakeparentes: " + written + ".";
    }
    ShowNumberErrorBox(
        dialog,
        (english ? "Data set " : "Datasett ") + std::to_string(fault.set + 1) + ", " + line + "\n" + why,
        caption);
    return false;
  }
  RefuseTableNumber(dialog, dataId, PlotDataPlace(fault.set, g_PlotDataText[fault.set], fault.offset),
                    fault.token, caption, NUMBER_SCAN_FLOAT_VALUE);
  return false;
}
