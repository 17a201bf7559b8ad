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
    ShowNumberErrorBox(dialog,
                       (english ? "Data set " : "Datasett ") + std::to_string(fault.set + 1) + ", " + line +
                           "\n" +
                           (english ? "Half a pair: each line holds whole pairs, and a pair never takes its "
                                      "second number from the next line."
                                    : "Et halvt par: hver linje har hele par, og et par tar aldri sitt andre "
                                      "tall fra neste linje."),
                       caption);
    return false;
  }
  RefuseTableNumber(dialog, dataId, PlotDataPlace(fault.set, g_PlotDataText[fault.set], fault.offset),
                    fault.token, caption, NUMBER_SCAN_FLOAT_VALUE);
  return false;
}
