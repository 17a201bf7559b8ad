cmake_minimum_required(VERSION 3.25)
# The control id check's own test: it runs CheckControlIdType.cmake on
# sample cases over a small header, all in one run as the real cases go,
# and the check must refuse each bad one for its own reason, naming it,
# and pass the good ones among them; on the good ones alone it must pass.
# Run as a test:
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
template <class T>
void TakeLater(T value) {
  ControlId id = value;
  (void)id;
}
template <class T>
void OnlyLong(T) = delete;
void OnlyLong(ControlId id);
void OnlyLong(long number);
]=])

# case | verdict | what the check must say when it refuses it
# (InHeader is refused only inside the header's template: the shared
# compile cannot tell whose the error is, and the case is compiled alone.)
set(_cases
  "Plain|ok|"
  "IntVariable|ok|"
  "InHeader|ok|"
  "Typo|bad|the snippet does not compile with a control id's name or with ControlIdFromNumber(numbr)"
  "Ambiguous|bad|10807 is refused as ambiguous, not for its type"
  "Compiles|bad|10807 compiles where a control id goes"
  "LongOnly|bad|10807L compiles where a control id goes"
  "Broken|bad|the snippet does not compile with a control id's name"
  "Twice|bad|the snippet names @ID@ 2 times, not once")
file(WRITE ${_scratch}/cases.cmake [=[
set(CONTROL_ID_HEADERS ${CMAKE_CURRENT_LIST_DIR}/sample.h)
set(CONTROL_ID_CASES Plain IntVariable InHeader Typo Ambiguous Compiles LongOnly Broken Twice)
set(CONTROL_ID_CASE_Plain [[Set(@ID@, "1");]])
set(CONTROL_ID_CASE_IntVariable [[const int number = 10807;
(void)number;
Set(@ID@, "1");]])
set(CONTROL_ID_BAD_IntVariable number 10807L)
set(CONTROL_ID_CASE_InHeader [[TakeLater(@ID@);]])
set(CONTROL_ID_CASE_Typo "${CONTROL_ID_CASE_IntVariable}")
set(CONTROL_ID_BAD_Typo numbr)
set(CONTROL_ID_CASE_Ambiguous [[Take(@ID@);]])
set(CONTROL_ID_CASE_Compiles [[(void)static_cast<long>(@ID@);]])
set(CONTROL_ID_CASE_LongOnly [[OnlyLong(@ID@);]])
set(CONTROL_ID_CASE_Broken [[Set(@ID@, "1")]])
set(CONTROL_ID_CASE_Twice [[Set(@ID@, "1");
(void)static_cast<long>(@ID@);]])
]=])

set(_failures "")
execute_process(COMMAND ${CMAKE_COMMAND} -DCXX=${CXX} -DROOT=${ROOT} -DWORK=${_scratch}
                        -DCASES=${_scratch}/cases.cmake -P ${_check}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
# The check's message is wrapped for the terminal: compare it unwrapped.
string(REGEX REPLACE "[ \n]+" " " _flat "${_out}")
if(_rc EQUAL 0)
  list(APPEND _failures "passed the sample cases, bad ones among them")
endif()
set(_good "")
foreach(_row ${_cases})
  string(REPLACE "|" ";" _fields "${_row}")
  list(GET _fields 0 _case)
  list(GET _fields 1 _verdict)
  list(GET _fields 2 _says)
  if(_verdict STREQUAL "ok")
    list(APPEND _good ${_case})
    string(FIND "${_flat}" " ${_case}: " _named)
    if(NOT _named EQUAL -1)
      list(APPEND _failures "refused ${_case}:\n${_out}")
    endif()
  else()
    string(FIND "${_flat}" " ${_case}: ${_says}" _said)
    if(_said EQUAL -1)
      list(APPEND _failures "did not refuse ${_case} saying '${_says}':\n${_out}")
    endif()
  endif()
endforeach()

# The good cases alone pass.
file(APPEND ${_scratch}/cases.cmake "set(CONTROL_ID_CASES ${_good})\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DCXX=${CXX} -DROOT=${ROOT} -DWORK=${_scratch}
                        -DCASES=${_scratch}/cases.cmake -P ${_check}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(NOT _rc EQUAL 0)
  list(APPEND _failures "refused the good sample cases alone:\n${_out}")
endif()

file(REMOVE_RECURSE ${_scratch})
if(_failures)
  list(JOIN _failures "\n  " _text)
  message(FATAL_ERROR "the control id check judged wrongly:\n  ${_text}")
endif()
