# The places where a control id goes, one case each, for the control_id_type
# test (cmake/CheckControlIdType.cmake): each snippet must compile with a
# control id's name in place of @ID@ (named once: one place a case), and
# with each bad token made an id, and fail to compile, not as ambiguous,
# with each bad token there: the bare
# numbers 10807 and 10807L (an int and a long), or the tokens
# CONTROL_ID_BAD_<case> lists (an int variable).
#
# Every snippet is the body of a function that has a dialog `d` (VDialog&),
# a framework dialog `s` (CSimDialog&) and the test driver `dr`
# (DialogDriver&) at hand, with the headers named in CONTROL_ID_HEADERS.
set(CONTROL_ID_HEADERS
    dialogdriver.h shell/service.h shell/recordeditor.h plots/plotexperiments.h
    reactions/redoxdat.h equilibria/soluprod.h spectroscopy/refeditor.h calculators/unitconv.h)

set(CONTROL_ID_CASES
    GetDlgItem SetDlgItemText DialogCall IntVariable MapCommand MapHandler SubclassDlgItem Driver
    ReadNumberField ReadWholeNumberField RefuseNumberField RefuseFieldWithReason RefuseTableNumber
    ShowMessageBoxQuotingField RecordFieldSpec RecordKeyControl PlotExperimentLayout
    CheckNumberFields CheckNumbersBeforeStoring RecordLines IdTable)

set(CONTROL_ID_CASE_GetDlgItem [=[d.GetDlgItem(@ID@);]=])
set(CONTROL_ID_CASE_SetDlgItemText [=[d.SetDlgItemText(@ID@, "1");]=])
set(CONTROL_ID_CASE_DialogCall [=[d.CheckDlgButton(@ID@, 1);]=])
set(CONTROL_ID_CASE_IntVariable [=[const int number = 10807;
(void)number;
d.SetDlgItemText(@ID@, "1");]=])
set(CONTROL_ID_BAD_IntVariable number 10807L)
set(CONTROL_ID_CASE_MapCommand [=[struct Dialog : CSimModalDlg {
  Dialog() : CSimModalDlg("CONVERT", nullptr) { MapCommand(@ID@, &Dialog::Calculate); }
  void Calculate() {}
};]=])
set(CONTROL_ID_CASE_MapHandler [=[s.MapHandler(@ID@, NOTIFY_KILLFOCUS, [] {});]=])
set(CONTROL_ID_CASE_SubclassDlgItem [=[CUserEdit field;
field.SubclassDlgItem(@ID@, &s);]=])
set(CONTROL_ID_CASE_Driver [=[dr.SetText(@ID@, "1");]=])
set(CONTROL_ID_CASE_ReadNumberField [=[double value = 0;
ReadNumberField(&d, @ID@, "E (V)", value, "VALDRO");]=])
set(CONTROL_ID_CASE_ReadWholeNumberField [=[int count = 0;
ReadWholeNumberField(&d, @ID@, "n", count, 1, 9, "VALDRO");]=])
set(CONTROL_ID_CASE_RefuseNumberField [=[RefuseNumberField(&d, @ID@, "E (V)", "VALDRO");]=])
set(CONTROL_ID_CASE_RefuseFieldWithReason [=[RefuseFieldWithReason(&d, @ID@, "K", "K must be above 0.", "VALDRO");]=])
set(CONTROL_ID_CASE_RefuseTableNumber [=[RefuseTableNumber(&d, @ID@, "Data set 1, line 1, column 5", "1,5", "VALDRO");]=])
set(CONTROL_ID_CASE_ShowMessageBoxQuotingField [=[ShowMessageBoxQuotingField(&d, @ID@, "text", "VALDRO", 0);]=])
set(CONTROL_ID_CASE_RecordFieldSpec [=[RecordEditorConfig config;
config.fields = {{@ID@, 30}, {IDC_RDD_POTENTIAL, 10}};]=])
set(CONTROL_ID_CASE_RecordKeyControl [=[RecordEditorConfig config;
config.keyControl = @ID@;]=])
set(CONTROL_ID_CASE_PlotExperimentLayout [=[const PlotExperimentLayout layout = {
    @ID@, IDC_RDD_EQUATION, IDC_RDD_EQUATION, IDC_RDD_EQUATION, IDC_RDD_EQUATION, IDC_RDD_EQUATION,
    "a.dat", "b.dat", 30};
(void)layout;]=])
set(CONTROL_ID_CASE_CheckNumberFields [=[CheckNumberFields(d, {{@ID@, "E (V)"}, {IDC_RDD_TEMPERATURE, "T"}});]=])
set(CONTROL_ID_CASE_CheckNumbersBeforeStoring [=[CheckNumbersBeforeStoring(d, {{@ID@, "Ksp", false}});]=])
set(CONTROL_ID_CASE_RecordLines [=[ShowRecordLines(d, {"name", "note"}, {{1, @ID@}, {2, IDC_RDD_EQUATION}});]=])
set(CONTROL_ID_CASE_IdTable [=[const ControlId kFieldIds[] = {IDC_RDD_EQUATION, @ID@};
for (ControlId id : kFieldIds) d.SetDlgItemText(id, "");]=])
