# A control id is a ControlId (core/controlid.h), which no number and no int
# becomes without saying so. This holds the places where an id goes
# (cmake/ControlIdCases.cmake), one case each, and passes only when each
# case's snippet is refused for the number's type, with each of its bad
# tokens (10807 and 10807L, an int and a long, unless the case names its
# own). Each snippet names the place, @ID@, exactly once (else it is refused
# uncompiled: a second place that refuses the number would hide a first that
# takes it), and:
#   - it compiles with a control id's name, and with each bad token made an
#     id (ControlIdFromNumber(<bad>)), so the snippet itself is sound and
#     the token stands for a number (a typo in it is refused here);
#   - it does not compile with the bad token as it is, and the compiler does
#     not call the failing call ambiguous (an overload that takes the number
#     as well as an id would fail for that, not for the id's type).
# The number and its id differ only in their type, so the failure is the
# type's. (The compilers' texts alone cannot say so: gcc names no ControlId
# when an id is refused inside a list in braces.)
#
# The cases are compiled together, in two compiles: every snippet with the
# name and the ids, then every snippet with each bad token, each in a
# function of its own. A bad token stands where the first compile had a
# call (ControlIdFromNumber(<bad>)), both expressions of the same grammar,
# so the second file parses as the first did and each error lies in the
# function of the token that caused it: a variant is refused when an error
# lies in its own lines. Where that cannot be told (the first compile
# fails, a variant's only error lies in a header, or the word "ambiguous"
# in a line no variant's), the variant is compiled alone, as the only code
# of its file.
#
#   cmake -DCXX=<compiler> -DROOT=<source dir> -DWORK=<scratch dir>
#         [-DCASES=<file of cases>] [-DCASE=<one case>] -P CheckControlIdType.cmake
if(DEFINED CASES)
  include(${CASES})
else()
  include(${CMAKE_CURRENT_LIST_DIR}/ControlIdCases.cmake)
endif()
if(DEFINED CASE)
  set(CONTROL_ID_CASES ${CASE})
endif()
foreach(_case ${CONTROL_ID_CASES})
  if(NOT DEFINED CONTROL_ID_CASE_${_case})
    message(FATAL_ERROR "no control id case '${_case}'")
  endif()
endforeach()

set(_failures "")

# A case holds one place where an id goes: with @ID@ in two places, the one
# that refuses the number would hide the other that takes it. A snippet
# that names @ID@ other than once is refused and not compiled.
set(_cases "")
foreach(_case ${CONTROL_ID_CASES})
  string(REGEX MATCHALL "@ID@" _found "${CONTROL_ID_CASE_${_case}}")
  list(LENGTH _found _places)
  if(_places EQUAL 1)
    list(APPEND _cases ${_case})
  else()
    string(APPEND _failures "\n${_case}: the snippet names @ID@ ${_places} times, not once")
  endif()
endforeach()
set(CONTROL_ID_CASES ${_cases})

# The snippet's parameters are references: a case needs no header for a
# kind of dialog it does not use.
set(_head "class VDialog;\nclass CSimDialog;\nclass DialogDriver;\n")
foreach(_header ${CONTROL_ID_HEADERS})
  string(APPEND _head "#include \"${_header}\"\n")
endforeach()
set(_dir ${WORK}/control_id_type)
file(MAKE_DIRECTORY ${_dir})

# clang stops after 20 errors unless told otherwise; gcc does not stop.
execute_process(COMMAND ${CXX} --version OUTPUT_VARIABLE _version ERROR_QUIET)
set(_limit "")
if(_version MATCHES "clang")
  set(_limit -ferror-limit=0)
endif()

# The case's bad tokens.
function(_bad_tokens case)
  if(DEFINED CONTROL_ID_BAD_${case})
    set(_tokens ${CONTROL_ID_BAD_${case}} PARENT_SCOPE)
  else()
    set(_tokens 10807 10807L PARENT_SCOPE)
  endif()
endfunction()

# The case's snippet as a function named `function` with `id` in place of @ID@.
function(_snippet case function id)
  string(REPLACE "@ID@" "${id}" _body "${CONTROL_ID_CASE_${case}}")
  set(_code "void ${function}(VDialog& d, CSimDialog& s, DialogDriver& dr) {\n"
            "  (void)d;\n  (void)s;\n  (void)dr;\n${_body}\n}\n" PARENT_SCOPE)
endfunction()

# The case's snippet with the name and with each bad token made an id.
function(_good_code case)
  _bad_tokens(${case})
  _snippet(${case} WithName_${case} IDC_RDD_POTENTIAL)
  set(_all "${_code}")
  set(_n 0)
  foreach(_token ${_tokens})
    _snippet(${case} WithId${_n}_${case} "ControlIdFromNumber(${_token})")
    string(APPEND _all "${_code}")
    math(EXPR _n "${_n} + 1")
  endforeach()
  set(_code "${_all}" PARENT_SCOPE)
endfunction()

# Compiles the code after the headers as `name`.cpp; _ok tells whether it
# compiled, _out what the compiler said (in the C locale: plain quotes),
# each line of it starting with `name`.cpp:<line> when it lies there.
function(_compile name code)
  file(WRITE ${_dir}/${name}.cpp "${_head}\n${code}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CXX} -std=c++17 -fsyntax-only ${_limit}
                          -I${ROOT} -I${ROOT}/tests ${name}.cpp
                  WORKING_DIRECTORY ${_dir}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  if(_result EQUAL 0)
    set(_ok TRUE PARENT_SCOPE)
  else()
    set(_ok FALSE PARENT_SCOPE)
  endif()
  set(_out "${_output}" PARENT_SCOPE)
endfunction()

# The number of lines in a text.
function(_count_lines text)
  string(REGEX REPLACE "[^\n]" "" _newlines "${text}")
  string(LENGTH "${_newlines}" _length)
  set(_lines ${_length} PARENT_SCOPE)
endfunction()

# 1. The snippets with the name and the ids, all in one compile; when that
# fails, each case alone, to name those that do not compile.
set(_good "")
set(_all_code "")
foreach(_case ${CONTROL_ID_CASES})
  _good_code(${_case})
  string(APPEND _all_code "${_code}")
endforeach()
_compile(ids "${_all_code}")
if(_ok)
  set(_good ${CONTROL_ID_CASES})
else()
  foreach(_case ${CONTROL_ID_CASES})
    _good_code(${_case})
    _compile(${_case}_ids "${_code}")
    if(_ok)
      list(APPEND _good ${_case})
    else()
      _bad_tokens(${_case})
      list(TRANSFORM _tokens PREPEND "ControlIdFromNumber(")
      list(TRANSFORM _tokens APPEND ")")
      list(JOIN _tokens " or with " _with)
      string(APPEND _failures "\n${_case}: the snippet does not compile with a control id's name or with ${_with}:\n${_out}")
    endif()
  endforeach()
endif()

# 2. Every bad variant of those cases in a function of its own, all in one
# compile; the lines of each variant's function are noted.
_count_lines("${_head}\n")
set(_line ${_lines})
set(_bad_code "")
set(_variants "")
foreach(_case ${_good})
  _bad_tokens(${_case})
  foreach(_token ${_tokens})
    list(LENGTH _variants _v)
    _snippet(${_case} Bad${_v}_${_case} ${_token})
    string(APPEND _bad_code "${_code}")
    _count_lines("${_code}")
    math(EXPR _first "${_line} + 1")
    math(EXPR _line "${_line} + ${_lines}")
    list(APPEND _variants "${_case}|${_token}|${_first}|${_line}")
  endforeach()
endforeach()

set(_alone "")
if(_variants)
  _compile(numbers "${_bad_code}")
  # Each line the compiler wrote, with the list's own characters made plain.
  string(REPLACE ";" "," _text "${_out}")
  string(REPLACE "[" "(" _text "${_text}")
  string(REPLACE "]" ")" _text "${_text}")
  string(REPLACE "\n" ";" _said "${_text}")
  set(_unclear_ambiguous FALSE)
  foreach(_variant ${_variants})
    string(REPLACE "|" ";" _fields "${_variant}")
    list(GET _fields 2 _first)
    list(GET _fields 3 _last)
    set(_errors_${_first} FALSE)
    set(_ambiguous_${_first} FALSE)
  endforeach()
  foreach(_said_line ${_said})
    set(_owner "")
    if(_said_line MATCHES "^numbers\\.cpp:([0-9]+):")
      set(_at ${CMAKE_MATCH_1})
      foreach(_variant ${_variants})
        string(REPLACE "|" ";" _fields "${_variant}")
        list(GET _fields 2 _first)
        list(GET _fields 3 _last)
        if(_at GREATER_EQUAL _first AND _at LESS_EQUAL _last)
          set(_owner ${_first})
          break()
        endif()
      endforeach()
    endif()
    if(_owner)
      if(_said_line MATCHES ": (fatal )?error: ")
        set(_errors_${_owner} TRUE)
      endif()
      if(_said_line MATCHES "ambiguous")
        set(_ambiguous_${_owner} TRUE)
      endif()
    elseif(_said_line MATCHES "ambiguous")
      set(_unclear_ambiguous TRUE)
    endif()
  endforeach()
  foreach(_variant ${_variants})
    string(REPLACE "|" ";" _fields "${_variant}")
    list(GET _fields 0 _case)
    list(GET _fields 1 _token)
    list(GET _fields 2 _first)
    if(_unclear_ambiguous OR NOT _errors_${_first})
      list(APPEND _alone "${_case}|${_token}")
    elseif(_ambiguous_${_first})
      string(APPEND _failures "\n${_case}: ${_token} is refused as ambiguous, not for its type")
    endif()
  endforeach()
endif()

# 3. A variant the shared compile could not judge, compiled alone.
foreach(_variant ${_alone})
  string(REPLACE "|" ";" _fields "${_variant}")
  list(GET _fields 0 _case)
  list(GET _fields 1 _token)
  _snippet(${_case} WithNumber ${_token})
  _compile(${_case}_number "${_code}")
  if(_ok)
    string(APPEND _failures "\n${_case}: ${_token} compiles where a control id goes")
  elseif(_out MATCHES "ambiguous")
    string(APPEND _failures "\n${_case}: ${_token} is refused as ambiguous, not for its type:\n${_out}")
  endif()
endforeach()

if(_failures)
  message(FATAL_ERROR "${_failures}")
endif()
