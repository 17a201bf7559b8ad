cmake_minimum_required(VERSION 3.25)
# The control-id check's own test: it writes each line below into a file of
# its own in a scratch tree and runs CheckControlIds.cmake on it. The check
# must name the file of every bad line and of no good one, and pass the tree
# of the good lines alone. A "@" in a line stands for ";", which a list
# item cannot hold. Run as a test:
#   cmake -DWORK=<scratch parent> -P CheckControlIdsTest.cmake
set(_check ${CMAKE_CURRENT_LIST_DIR}/CheckControlIds.cmake)

# verdict | line
set(_cases
  "ok|SetDlgItemText(IDC_CONVERT_MILE, \"1\")"
  "ok|m_Ok.SubclassDlgItem(IDOK, this)"
  "ok|MapCommand(IDC_CONVERT_CALCULATE, &Cwm_CONVERTDlg::ConvertUnits)"
  "ok|MapHandler(id, NOTIFY_SETFOCUS, [this, id] { ClearOnInputFocus(id) })"
  "ok|CheckDlgButton(IDC_PT_FRAMING_FIRST - 1 + g_FramingChoice, 1)"
  "ok|d.Click(IDC_SP_EXAMPLE_1)"
  "ok|BindControlObjects(m_Labels, {IDC_SP_EQUALS_LABEL, IDC_SP_MASS_LABEL}, this)"
  "ok|// SetDlgItemText(101, \"a comment\")"
  "ok|/* GetDlgItem(101) */ GetDlgItem(IDC_START_PERIODIC)"
  "ok|if (!codes.Has(5)) codes.Raise(3)"
  "ok|SetTimer(START_TIMER_ID, 100)"
  "ok|dc.TextOut(10, 20, \"x\")"
  "ok|SetCursorControlId(kNoControl)"
  "ok|m_Units[i].SubclassDlgItem(IDC_PG_UNIT_FIRST + i, this)"
  "ok|const int kPanelControls[] = {IDC_FP_COM_PORT_LABEL, IDC_FP_BAUD_LABEL}@\n  for (int id : kPanelControls) GetDlgItem(id)->EnableWindow(on)"
  "ok|for (int id : {IDC_PFI_COMBO, IDC_PFI_EDIT_COMBO}) d.GetDlgItem(id)->SetWindowText(\"102, 108\")"
  "ok|const int kBaudRates[] = {300, 1200}@\n  for (int rate : kBaudRates) list->AddString(IntText(rate))"
  "ok|const std::pair<int, int> lines[] = {{1, IDC_AK_FORMULA}, {2, IDC_AK_NAME_EN}}@\n  for (const auto& [line, id] : lines) SetDlgItemText(id, fields[line - 1])"
  "ok|const int kEditIds[3] = {IDC_MSP_MS, 0, 0}"
  "ok|for (int k : {5, 16, 17}) ArialBold(m_Labels[k], -9)"
  "ok|const struct { int line@ int id@ } cases[] = {{112, IDC_BP_LEGEND_FRAME}}@\n  for (const auto& c : cases) d.Click(c.id)"
  "ok|struct Step { int line@ int id@ }@\n  const Step steps[] = {{112, IDC_TP_GRID}}@\n  for (const Step& s : steps) d.Click(s.id)"
  "ok|const int kIds[] = {IDC_A, IDC_B}@  // 101 and 102"
  "ok|const int kOffsets[2][2] = {{52, 98}, {121, 236}}@\n  for (int p = 0@ p < 2@ ++p) dc.MoveTo(kOffsets[p][0], kOffsets[p][1])"
  "ok|struct RecordEditorConfig { std::vector<RecordFieldSpec> fields@ int keyControl = 0@ }"
  "ok|using F = RecordFieldSpec@\n  c.fields = {F(IDC_RDD_EQUATION, 219), F(), F(IDC_RDD_POTENTIAL, 35, F::REMOVE_BLANKS)}"
  "ok|c.fields = {{KEY, 30}, {}, {NUMBER, 10, RecordFieldSpec::REMOVE_BLANKS}}@\n  c.keyControl = KEY"
  "ok|return StoredLine(RecordFieldSpec(0, max), text)"
  "ok|using F = RecordFieldSpec@\n  for (int id : {IDC_SI2_FORMULA, IDC_SI2_NAME}) c.fields.push_back(F(id, 35))"
  "ok|using F = RecordFieldSpec@\n  Fill(F(IDC_A, 2), 7)@\n  const int k = Four(5)"
  "ok|PlotExperimentLayout layout{IDC_BP_EXPERIMENTS, IDC_BP_EXPERIMENT_NAME, IDC_BP_BEFORE, IDC_BP_AFTER,\n    IDC_BP_REPLACE, IDC_BP_DELETE_EXPERIMENT, \"en.dat\", \"no.dat\", 60}"
  "ok|bool CheckNumberFields(VDialog& dialog, const std::vector<int>& ids)"
  "ok|CheckNumberFields(*this, {std::begin(kValueIds), std::end(kValueIds)})"
  "ok|ShowResourceMessage(GetActiveWindowObject(), 4001, name, MB_ICONERROR)"
  "ok|int Sum(std::initializer_list<int> values)@\n  Sum({1, 2, 3})"
  "bad|SetDlgItemText(101, \"Name:\")"
  "bad|m_Group.SubclassDlgItem(101, this)"
  "bad|MapCommand(10559, &Cwm_CHEMPARADlg::ToggleBinaryConnect)"
  "bad|MapHandler(10972, NOTIFY_CLICKED, [] {})"
  "bad|MapNotification( 10193, NOTIFY_DROPDOWN, &Cwm_SOLUPRODDlg::FillSolubilityProductList)"
  "bad|if (VControl* button = GetDlgItem(105)) button->UserClick()"
  "bad|CheckDlgButton(698 + g_FramingChoice, 1)"
  "bad|return IsDlgButtonChecked((113))"
  "bad|GotoDlgCtrl(10404)"
  "bad|d.CheckRadioButton(120, 121, 121)"
  "bad|std::string text = GetDlgItemText(\n    101)"
  "bad|dialog.ControlObject(101)"
  "bad|d.Click(10247)"
  "bad|driver->SetText(101, \"x\")"
  "bad|EXPECT_EQ(d.Text(10405), \"3\")"
  "bad|BindControlObjects(m_Labels, {IDC_SP_EQUALS_LABEL, 108, IDC_SP_MASS_LABEL}, this)"
  "bad|BindControlObjects(m_Groups,\n    {119, 131, 149}, this)"
  "bad|const int kAdvanced[] = {IDC_FP_ADVANCED_GROUP, 10956}@\n  for (int id : kAdvanced) GetDlgItem(id)->ShowWindow(SW_SHOW)"
  "bad|const int curve[] = {\n      IDC_BP_CONNECT, 10994}@\n  for (const int control : curve) {\n    GetDlgItem(control)->ShowWindow(SW_HIDE)@\n  }"
  "bad|const int kGroupFields[2][2] = {{IDC_GAS_P, IDC_GAS_V}, {IDC_GAS_N, 104}}@\n  for (int id : kGroupFields[g]) SetDlgItemText(id, \"\")"
  "bad|const int kLabels[3] = {IDC_MIR_LABEL_NAME, 101}@\n  m_Labels[k].SubclassDlgItem(kLabels[k], this)"
  "bad|const int kKeys[] = {IDC_CALC_ONE, (120)}@\n  for (int key : kKeys) d.Click(key)"
  "bad|for (int id : {IDC_PFI_EDIT, 109}) d.GetDlgItem(id)->SetWindowText(\"\")"
  "bad|const std::pair<int, int> lines[] = {{1, IDC_AK_FORMULA}, {2, 10168}}@\n  for (const auto& [line, id] : lines) SetDlgItemText(id, fields[line - 1])"
  "bad|struct RadioText { int id@ const char* english@ }@\n  const RadioText kRadios[2] = {{IDC_PT_NAME, \"Name\"}, {604, \"Number\"}}@\n  m_Radios[i].SubclassDlgItem(kRadios[i].id, this)"
  "bad|const struct { int line@ int id@ } cases[] = {{112, 10976}}@\n  for (const auto& c : cases) d.Click(c.id)"
  "bad|const int kPropertyIds[2] = {kPropertyMass, 607}"
  "bad|const int kLockedWhileRunningControls[] = {10926}"
  "bad|using F = RecordFieldSpec@\n  c.fields = {F(10165, 219), F()}"
  "bad|c.fields[1] = RecordFieldSpec(10167, 251)"
  "bad|c.fields = {{KEY, 30},\n              {102, 40}}"
  "bad|c.fields.push_back({104, 35})"
  "bad|config.fields = std::vector<RecordFieldSpec>{{1, 251}}"
  "bad|RecordFieldSpec field{10192, 35}"
  "bad|c.keyControl = 10165"
  "bad|using Field = RecordFieldSpec@\n  for (int id : {IDC_SI2_NAME, 10401}) c.fields.push_back(Field(id, 35))"
  "bad|CheckNumberFields(*this, {IDC_RDD_POTENTIAL, 10192})"
  "bad|bool CheckNumbersBeforeStoring(VDialog& dialog, std::initializer_list<int> ids, int positiveId = 0)@\n  CheckNumbersBeforeStoring(*this, {10183, IDC_AK_TEMPERATURE}, IDC_AK_K)"
  "bad|inline void CheckListEditing(const std::filesystem::path& path, const ListControls& ids, int open)@\n  experimentlist::CheckListEditing(path,\n      {IDC_TP_EXPERIMENTS, 10301, IDC_TP_BEFORE, \"VALDRO\"}, open)"
  "bad|PlotExperimentLayout layout{IDC_BP_EXPERIMENTS, IDC_BP_EXPERIMENT_NAME, IDC_BP_BEFORE, IDC_BP_AFTER,\n    10977, IDC_BP_DELETE_EXPERIMENT, \"en.dat\", \"no.dat\", 60}")

string(RANDOM LENGTH 12 _tag)
set(_scratch ${WORK}/control_ids_check_${_tag})
file(REMOVE_RECURSE ${_scratch})

# Writes the lines of the given verdicts into ${_scratch}/<name>/tool/, one
# file each (case<n>.cpp), runs the check on it, and leaves its exit code and
# messages in _rc and _out.
function(_run_check name verdicts)
  set(_n 0)
  foreach(_case ${_cases})
    string(REGEX REPLACE "^([a-z]+)\\|.*$" "\\1" _verdict "${_case}")
    string(REGEX REPLACE "^[a-z]+\\|" "" _line "${_case}")
    string(REPLACE "@" ";" _line "${_line}")
    if(_verdict IN_LIST verdicts)
      file(WRITE ${_scratch}/${name}/tool/case${_n}.cpp "void F() {\n  ${_line};\n}\n")
    endif()
    math(EXPR _n "${_n} + 1")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${_scratch}/${name} -DFOLDERS=tool -P ${_check}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _stdout ERROR_VARIABLE _stderr)
  set(_rc ${_result} PARENT_SCOPE)
  set(_out "${_stdout}${_stderr}" PARENT_SCOPE)
endfunction()

set(_failures "")
_run_check(mixed "ok;bad")
if(_rc EQUAL 0)
  list(APPEND _failures "the tree with numbered ids passed")
endif()
set(_n 0)
foreach(_case ${_cases})
  string(REGEX REPLACE "^([a-z]+)\\|.*$" "\\1" _verdict "${_case}")
  string(REGEX REPLACE "^[a-z]+\\|" "" _line "${_case}")
  string(FIND "${_out}" "tool/case${_n}.cpp: " _at)
  if(_verdict STREQUAL "bad" AND _at EQUAL -1)
    list(APPEND _failures "not refused: ${_line}")
  elseif(_verdict STREQUAL "ok" AND NOT _at EQUAL -1)
    list(APPEND _failures "refused: ${_line}")
  endif()
  math(EXPR _n "${_n} + 1")
endforeach()

_run_check(good "ok")
if(NOT _rc EQUAL 0)
  list(APPEND _failures "the tree of named ids failed:\n${_out}")
endif()

file(REMOVE_RECURSE ${_scratch})
if(_failures)
  list(JOIN _failures "\n  " _text)
  message(FATAL_ERROR "the control-id check judged wrongly:\n  ${_text}")
endif()
