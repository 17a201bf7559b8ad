// The number box of both plot windows for a data set whose token does not
// read (PlotDataFault, plots/plotdata.h): Calculate reads the six sets
// first, and a refused token draws nothing new.
#pragma once

#include <cstddef>
#include <string>

#include "core/controlid.h"
#include "plots/plotdata.h"

class VDialog;

// Where the character at offset of data set `set` (0 to 5), whose text is
// text, stands, as the number box names it: "Data set 2, line 3, column 7"
// ("Datasett 2, linje 3, kolonne 7").
std::string PlotDataPlace(int set, const std::string& text, std::size_t offset);

// Reads the six data sets as the paint will (ParsePlotTable into table with
// the plot's modes) and says the first token that does not read in the
// number box (RefuseTableNumber): "Data set 2, line 3, column 7: 1,5" and
// why, a token of the set in the data field dataId quoted as typed; a line
// left with an X waiting for its Y as "Data set 1, line 2: 3 NaN" and why;
// when that X follows a label ("1 2 Sample 1" above "3 4"), that the
// number after the label is read as an X (the ternary plot's A) and that a
// label holds a number in brackets ("Sample [1]"; no such advice when the
// number stands inside a bracket the label opened). True when every set
// reads.
bool CheckPlotDataSets(VDialog* dialog, ControlId dataId, int rangeCheckMode, int logMode,
                       PlotPointTable& table, const std::string& caption);
