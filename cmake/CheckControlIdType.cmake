# A control id is a ControlId (core/controlid.h), which no number and no int
# becomes without saying so. This holds one place where an id goes
# (cmake/ControlIdCases.cmake): its snippet must compile with a control id's
# name and fail to compile with a bare number there, so that the failure is
# known to come from the number and not from a broken snippet.
#
#   cmake -DCXX=<compiler> -DROOT=<source dir> -DWORK=<scratch dir> -DCASE=<case>
#         -P CheckControlIdType.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ControlIdCases.cmake)

if(NOT DEFINED CONTROL_ID_CASE_${CASE})
  message(FATAL_ERROR "no control id case '${CASE}'")
endif()
set(_bad 10807)
if(DEFINED CONTROL_ID_BAD_${CASE})
  set(_bad ${CONTROL_ID_BAD_${CASE}})
endif()

set(_head "")
foreach(_header ${CONTROL_ID_HEADERS})
  string(APPEND _head "#include \"${_header}\"\n")
endforeach()
file(MAKE_DIRECTORY ${WORK}/control_id_type)

# Compiles the snippet with `id` in place of @ID@; _ok tells whether it
# compiled, _out what the compiler said.
function(_compile variant id)
  string(REPLACE "@ID@" "${id}" _body "${CONTROL_ID_CASE_${CASE}}")
  set(_file ${WORK}/control_id_type/${CASE}_${variant}.cpp)
  file(WRITE ${_file} "${_head}\nvoid Case(VDialog& d, CSimDialog& s, DialogDriver& dr) {\n"
                      "  (void)d;\n  (void)s;\n  (void)dr;\n${_body}\n}\n")
  execute_process(COMMAND ${CXX} -std=c++17 -fsyntax-only -I${ROOT} -I${ROOT}/tests ${_file}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  if(_result EQUAL 0)
    set(_ok TRUE PARENT_SCOPE)
  else()
    set(_ok FALSE PARENT_SCOPE)
  endif()
  set(_out "${_output}" PARENT_SCOPE)
endfunction()

_compile(name IDC_RDD_POTENTIAL)
if(NOT _ok)
  message(FATAL_ERROR "${CASE}: the snippet does not compile with a control id's name:\n${_out}")
endif()
_compile(number ${_bad})
if(_ok)
  message(FATAL_ERROR "${CASE}: ${_bad} compiles where a control id goes")
endif()
