cmake_minimum_required(VERSION 3.25)
# The control id check's own test: it runs CheckControlIdType.cmake on a few
# sample cases over a small header, each of which it must pass or refuse
# for the reason given. Run as a test:
#   cmake -DCXX=<compiler> -DROOT=<source dir> -DWORK=<scratch parent> -P CheckControlIdTypeTest.cmake
set(_check ${CMAKE_CURRENT_LIST_DIR}/CheckControlIdType.cmake)

string(RANDOM LENGTH 12 _tag)
set(_scratch ${WORK}/control_id_type_check_${_tag})
file(REMOVE_RECURSE ${_scratch})
file(WRITE ${_scratch}/sample.h [=[#pragma once
#include "core/controlid.h"
inline constexpr ControlId IDC_RDD_POTENTIAL{10807};
void Set(ControlId id, const char* text);
void Take(ControlId id);
void Take(long number);
void Take(short number);
]=])

# case | verdict | what the check must say when it refuses it
set(_cases
  "Plain|ok|"
  "IntVariable|ok|"
  "Typo|bad|does not compile with a control id's name or with ControlIdFromNumber(numbr)"
  "Ambiguous|bad|is refused as ambiguous, not for its type"
  "Compiles|bad|10807 compiles where a control id goes"
  "Broken|bad|does not compile with a control id's name")
file(WRITE ${_scratch}/cases.cmake [=[
set(CONTROL_ID_HEADERS ${CMAKE_CURRENT_LIST_DIR}/sample.h)
set(CONTROL_ID_CASE_Plain [[Set(@ID@, "1");]])
set(CONTROL_ID_CASE_IntVariable [[const int number = 10807;
(void)number;
Set(@ID@, "1");]])
set(CONTROL_ID_BAD_IntVariable number)
set(CONTROL_ID_CASE_Typo "${CONTROL_ID_CASE_IntVariable}")
set(CONTROL_ID_BAD_Typo numbr)
set(CONTROL_ID_CASE_Ambiguous [[Take(@ID@);]])
set(CONTROL_ID_CASE_Compiles [[(void)static_cast<long>(@ID@);]])
set(CONTROL_ID_CASE_Broken [[Set(@ID@, "1")]])
]=])

set(_failures "")
foreach(_row ${_cases})
  string(REPLACE "|" ";" _fields "${_row}")
  list(GET _fields 0 _case)
  list(GET _fields 1 _verdict)
  list(GET _fields 2 _says)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCXX=${CXX} -DROOT=${ROOT} -DWORK=${_scratch} -DCASE=${_case}
                          -DCASES=${_scratch}/cases.cmake -P ${_check}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  # The check's message is wrapped for the terminal: compare it unwrapped.
  string(REGEX REPLACE "[ \n]+" " " _flat "${_out}")
  if(_verdict STREQUAL "ok" AND NOT _rc EQUAL 0)
    list(APPEND _failures "refused ${_case}:\n${_out}")
  elseif(_verdict STREQUAL "bad" AND _rc EQUAL 0)
    list(APPEND _failures "passed ${_case}")
  elseif(_verdict STREQUAL "bad")
    string(FIND "${_flat}" "${_case}: " _named)
    string(FIND "${_flat}" "${_says}" _said)
    if(_named EQUAL -1 OR _said EQUAL -1)
      list(APPEND _failures "refused ${_case} without saying '${_says}':\n${_out}")
    endif()
  endif()
endforeach()

file(REMOVE_RECURSE ${_scratch})
if(_failures)
  list(JOIN _failures "\n  " _text)
  message(FATAL_ERROR "the control id check judged wrongly:\n  ${_text}")
endif()
