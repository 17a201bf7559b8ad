/*
 * Each run function passes its fixed template name to RunModalDialog and returns its result. That
 * lookup upper-cases the name, so registration and lookup match regardless of letter case. A name
 * registered only as modeless is shown modelessly and gives 1 or -1 instead of a modal result. Any
 * -1 from a missing entry, a missing template or a failed DoModal has already been reported to the
 * user by RunModalDialog.
 */
#include "shell/runfuncs.h"

#include "shell/service.h"

// Whether a tool appears here or not, it is reachable only through a registration for the same
// name.
int RunCalculatorDialog(VWindow* parent) { return RunModalDialog("CALCULATOR", parent); }
int RunMolecularCalculatorDialog(VWindow* parent) { return RunModalDialog("MOLEKYLKALKULATOR", parent); }
int RunConcCalcDialog(VWindow* parent) { return RunModalDialog("CONSCALC", parent); }
int RunConvertDialog(VWindow* parent) { return RunModalDialog("CONVERT", parent); }
int RunGasEquationsDialog(VWindow* parent) { return RunModalDialog("GASEQ1", parent); }
int RunBalanceDialog(VWindow* parent) { return RunModalDialog("BALANSERE", parent); }
int RunThermochemistryDialog(VWindow* parent) { return RunModalDialog("TERMODYNAMIKK", parent); }
int RunElectrochemistryDialog(VWindow* parent) { return RunModalDialog("REDOKS", parent); }
int RunPeriodicTableDialog(VWindow* parent) { return RunModalDialog("PERIODESYSTEMET", parent); }
int RunSolubilityCurvesDialog(VWindow* parent) { return RunModalDialog("AQSOLU1", parent); }
int RunIndicatorsDialog(VWindow* parent) { return RunModalDialog("INDIKATORER", parent); }
int RunSolubilityChartDialog(VWindow* parent) { return RunModalDialog("SOLCHART", parent); }
int RunSolubilityProductDialog(VWindow* parent) { return RunModalDialog("SOLUPROD", parent); }
int RunWeakAcidBaseDialog(VWindow* parent) { return RunModalDialog("SYREBASE", parent); }
int RunFuncPlotDialog(VWindow* parent) { return RunModalDialog("FUNCPLOT", parent); }
int RunSpectroscopyDialog(VWindow* parent) { return RunModalDialog("MASSSP", parent); }
int RunMolecularViewerDialog(VWindow* parent) { return RunModalDialog("MOLVIEW", parent); }
int RunFtNmrDialog(VWindow* parent) { return RunModalDialog("FTNMRDLG", parent); }
int RunChemicalDatabaseDialog(VWindow* parent) { return RunModalDialog("KJEMIKALIEDATABASE", parent); }
int RunDictionaryDialog(VWindow* parent) { return RunModalDialog("ORDLISTE", parent); }
int RunInorganicSearchDialog(VWindow* parent) { return RunModalDialog("SEARCHINORG1", parent); }
int RunBinaryPlotDialog(VWindow* parent) { return RunModalDialog("BINARY", parent); }
int RunTernaryPlotDialog(VWindow* parent) { return RunModalDialog("TRIPLOT", parent); }
