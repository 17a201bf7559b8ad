// The run functions of the tools: each opens its tool's dialog modally over
// the given parent, by its template name, through the framework's registry
// of dialog classes, and returns the modal result (-1 when the dialog could
// not be created; the user has then been told "Cannot create dialog box "
// and the template name). A tool makes its dialog reachable by registering
// its dialog class for the template name (VALDRO_REGISTER_DIALOG); it does
// not define these functions itself.
#pragma once

class VWindow;

// Calculators and conversions.
int RunCalculatorDialog(VWindow* parent);           // "CALCULATOR"
int RunMolecularCalculatorDialog(VWindow* parent);  // "MOLEKYLKALKULATOR"
int RunConcCalcDialog(VWindow* parent);             // "CONSCALC"
int RunConvertDialog(VWindow* parent);              // "CONVERT"
int RunGasEquationsDialog(VWindow* parent);         // "GASEQ1"
// Reactions.
int RunBalanceDialog(VWindow* parent);           // "BALANSERE"
int RunThermochemistryDialog(VWindow* parent);   // "TERMODYNAMIKK"
int RunElectrochemistryDialog(VWindow* parent);  // "REDOKS"
// Periodic table.
int RunPeriodicTableDialog(VWindow* parent);  // "PERIODESYSTEMET"
// Solution equilibria.
int RunSolubilityCurvesDialog(VWindow* parent);   // "AQSOLU1"
int RunIndicatorsDialog(VWindow* parent);         // "INDIKATORER"
int RunSolubilityChartDialog(VWindow* parent);    // "SOLCHART"
int RunSolubilityProductDialog(VWindow* parent);  // "SOLUPROD"
int RunWeakAcidBaseDialog(VWindow* parent);       // "SYREBASE"
// Function plot, curve fitting and data logger.
int RunFuncPlotDialog(VWindow* parent);  // "FUNCPLOT"
// Spectroscopy, NMR and molecule viewer.
int RunSpectroscopyDialog(VWindow* parent);     // "MASSSP"
int RunMolecularViewerDialog(VWindow* parent);  // "MOLVIEW"
int RunFtNmrDialog(VWindow* parent);            // "FTNMRDLG"
// Chemicals database, compound search and dictionary.
int RunChemicalDatabaseDialog(VWindow* parent);  // "KJEMIKALIEDATABASE"
int RunDictionaryDialog(VWindow* parent);        // "ORDLISTE"
int RunInorganicSearchDialog(VWindow* parent);   // "SEARCHINORG1"
// Plots.
int RunBinaryPlotDialog(VWindow* parent);   // "BINARY"
int RunTernaryPlotDialog(VWindow* parent);  // "TRIPLOT"
