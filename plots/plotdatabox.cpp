#include "plots/plotdatabox.h"

#include "core/elements.h"
#include "core/numscan.h"
#include "shell/service.h"

bool CheckPlotDataSets(VDialog* dialog, int dataId, int rangeCheckMode, int logMode, PlotPointTable& table,
                       const std::string& caption) {
  PlotDataFault fault;
  ParsePlotTable(rangeCheckMode, logMode, table, &fault);
  if (fault.set < 0) return true;
  const bool english = IsEnglish();
  const std::string place = (english ? "Data set " : "Datasett ") + std::to_string(fault.set + 1) + ", " +
                            TablePlaceAt(g_PlotDataText[fault.set], fault.offset, english);
  RefuseTableNumber(dialog, dataId, place, fault.token, caption, fault.precision);
  return false;
}
