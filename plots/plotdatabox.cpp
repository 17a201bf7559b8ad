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
  RefuseTableNumber(dialog, dataId, PlotDataPlace(fault.set, g_PlotDataText[fault.set], fault.offset),
                    fault.token, caption, NUMBER_SCAN_FLOAT_VALUE);
  return false;
}
