# A control id is a ControlId (core/controlid.h), which no number and no int
# becomes without saying so. This holds one place where an id goes
# (cmake/ControlIdCases.cmake), and passes only when the snippet there is
# refused for the number's type:
#   - it compiles with a control id's name, and with the bad token made an
#     id (ControlIdFromNumber(<bad>)), so the snippet itself is sound and
#     the token stands for a number (a typo in it is refused here);
#   - it does not compile with the bad token as it is, and the compiler does
#     not call the failing call ambiguous (an overload that takes the number
#     as well as an id would fail for that, not for the id's type).
# The number and its id differ only in their type, so the failure is the
# type's. (The compilers' texts alone cannot say so: gcc names no ControlId
# when an id is refused inside a list in braces.)
#
#   cmake -DCXX=<compiler> -DROOT=<source dir> -DWORK=<scratch dir> -DCASE=<case>
#         [-DCASES=<file of cases>] -P CheckControlIdType.cmake
if(DEFINED CASES)
  include(${CASES})
else()
  include(${CMAKE_CURRENT_LIST_DIR}/ControlIdCases.cmake)
endif()

if(NOT DEFINED CONTROL_ID_CASE_${CASE})
  message(FATAL_ERROR "no control id case '${CASE}'")
endif()
set(_bad 10807)
if(DEFINED CONTROL_ID_BAD_${CASE})
  set(_bad ${CONTROL_ID_BAD_${CASE}})
endif()

# The snippet's parameters are references: a case needs no header for a
# kind of dialog it does not use.
set(_head "class VDialog;\nclass CSimDialog;\nclass DialogDriver;\n")
foreach(_header ${CONTROL_ID_HEADERS})
  string(APPEND _head "#include \"${_header}\"\n")
endforeach()
file(MAKE_DIRECTORY ${WORK}/control_id_type)

# The snippet as a function named `function` with `id` in place of @ID@.
function(_snippet function id)
  string(REPLACE "@ID@" "${id}" _body "${CONTROL_ID_CASE_${CASE}}")
  set(_code "void ${function}(VDialog& d, CSimDialog& s, DialogDriver& dr) {\n"
            "  (void)d;\n  (void)s;\n  (void)dr;\n${_body}\n}\n" PARENT_SCOPE)
endfunction()

# Compiles the code (functions made by _snippet); _ok tells whether it
# compiled, _out what the compiler said (in the C locale: plain quotes).
function(_compile variant code)
  set(_file ${WORK}/control_id_type/${CASE}_${variant}.cpp)
  file(WRITE ${_file} "${_head}\n${code}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CXX} -std=c++17 -fsyntax-only -I${ROOT}
                          -I${ROOT}/tests ${_file}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  if(_result EQUAL 0)
    set(_ok TRUE PARENT_SCOPE)
  else()
    set(_ok FALSE PARENT_SCOPE)
  endif()
  set(_out "${_output}" PARENT_SCOPE)
endfunction()

_snippet(WithName IDC_RDD_POTENTIAL)
set(_with_name "${_code}")
_snippet(WithId "ControlIdFromNumber(${_bad})")
_compile(ids "${_with_name}${_code}")
if(NOT _ok)
  message(FATAL_ERROR "${CASE}: the snippet does not compile with a control id's name "
                      "or with ControlIdFromNumber(${_bad}):\n${_out}")
endif()
_snippet(WithNumber ${_bad})
_compile(number "${_code}")
if(_ok)
  message(FATAL_ERROR "${CASE}: ${_bad} compiles where a control id goes")
endif()
if(_out MATCHES "ambiguous")
  message(FATAL_ERROR "${CASE}: ${_bad} is refused as ambiguous, not for its type:\n${_out}")
endif()
