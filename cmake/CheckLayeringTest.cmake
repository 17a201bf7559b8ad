cmake_minimum_required(VERSION 3.25)
# The layering check's own test: it writes a small source tree of good and
# bad includes into a scratch folder and runs CheckLayering.cmake on it with
# good and bad links of engine libraries. The check must name every bad
# include and link and no good one, and pass the tree and links that hold
# only the good ones. Run as a test:
#   cmake -DWORK=<scratch parent> -P CheckLayeringTest.cmake
set(_check ${CMAKE_CURRENT_LIST_DIR}/CheckLayering.cmake)
set(_tools calculators reactions)
set(_engines calculators/gaslaws.cpp calculators/unitconv.cpp reactions/yield.cpp plots/plotdata.cpp)
set(_engine_libs valdro_calculators_engine valdro_reactions_engine valdro_plot_engine)

# verdict | file | include line (a file may take several rows). A row whose
# file is a folder ("periodic/") makes that folder a tool of the run, with no
# engine files, and names what the check says of it. A row whose line is
# "links <library>" is a link of the engine library it names.
set(_cases
  "ok|calculators/convert.cpp|#include \"calculators/convert.h\""
  "ok|calculators/convert.cpp|#include \"shell/service.h\""
  "ok|calculators/convert.cpp|#include \"plots/plotpictures.h\""
  "ok|calculators/convert.cpp|#include \"calculators/unitconv.h\""
  "ok|calculators/convert.cpp|#include <string>"
  "ok|calculators/convert.h|#include \"platform/window.h\""
  "ok|calculators/beside.cpp|#include \"convert.h\""
  "ok|calculators/gaslaws.cpp|#include \"calculators/gaslaws.h\""
  "ok|calculators/gaslaws.cpp|#include \"calculators/unitconv.h\""
  "ok|calculators/gaslaws.cpp|#include \"core/numscan.h\""
  "ok|calculators/gaslaws.h|#include \"plots/plotdata.h\""
  "ok|calculators/unitconv.cpp|#include \"unitconv.h\""
  "ok|calculators/unitconv.h|#include <vector>"
  "ok|plots/plotdata.cpp|#include \"core/elements.h\""
  "ok|plots/plotpictures.cpp|#include \"shell/looks.h\""
  "ok|shell/service.cpp|#include \"platform/window.h\""
  "ok|platform/window.cpp|#include \"core/datafile.h\""
  "ok|tests/calculators/convert_test.cpp|#include \"tooltest.h\""
  "ok|tests/calculators/convert_test.cpp|#include \"calculators/convert.h\""
  "ok|tests/tooltest.h|#include \"shell/service.h\""
  "ok|tests/fuzz/convert_fuzz.cpp|#include \"reactions/balanser.h\""
  "ok|bench/convert_bench.cpp|#include \"calculators/convert.h\""
  "ok|bench/convert_bench.cpp|#include \"bench/running.h\""
  "ok|calculators/beside.cpp|#include \"./convert.h\""
  "ok|calculators/convert.cpp|#include \"./shell/service.h\""
  "ok|calculators/gaslaws.cpp|#include \"./calculators/unitconv.h\""
  "ok|calculators/convert.cpp|// #include \"reactions/balanser.h\""
  "ok|reactions/yield.cpp|#include \"core/elements.h\""
  # across into another tool, in any spelling
  "bad|calculators/across.cpp|#include \"reactions/balanser.h\""
  "bad|calculators/across.cpp|#include <reactions/balanser.h>"
  "bad|calculators/across.cpp|  #  include \"reactions/balanser.h\""
  "bad|tests/calculators/across_test.cpp|#include \"reactions/balanser.h\""
  # "./", a comment or a line split with a backslash hides nothing
  "bad|calculators/dot.cpp|#include \"./reactions/balanser.h\""
  "bad|calculators/dot.cpp|#include \"calculators/./../reactions/balanser.h\""
  "bad|calculators/dot.cpp|#include \".//reactions//balanser.h\""
  "bad|calculators/comment.cpp|/* why */ #include \"reactions/balanser.h\""
  "bad|calculators/comment.cpp|# /* why */ include /* */ \"reactions/balanser.h\""
  "bad|calculators/split.cpp|#include \\\n\"reactions/balanser.h\""
  "bad|calculators/split_hash.cpp|#\\\ninclude \"reactions/balanser.h\""
  # climbing with ".." hides where an include leads
  "bad|calculators/climb.cpp|#include \"../reactions/balanser.h\""
  "bad|calculators/climb.cpp|#include \"../core/elements.h\""
  "bad|calculators/climb.cpp|#include \"core/../reactions/balanser.h\""
  "bad|bench/climb_bench.cpp|#include \"../calculators/convert.h\""
  # up a layer
  "bad|core/up.cpp|#include \"platform/window.h\""
  "bad|platform/up.cpp|#include \"shell/service.h\""
  "bad|shell/up.cpp|#include \"plots/plotdata.h\""
  "bad|plots/up.cpp|#include \"calculators/convert.h\""
  "bad|calculators/up.cpp|#include \"tests/tooltest.h\""
  "bad|calculators/up.cpp|#include \"bench/running.h\""
  # an engine reaches past core/ and the engines
  "bad|calculators/gaslaws.cpp|#include \"shell/service.h\""
  "bad|calculators/gaslaws.h|#include \"platform/window.h\""
  "bad|calculators/unitconv.cpp|#include \"calculators/convert.h\""
  "bad|calculators/unitconv.cpp|#include \"convert.h\""
  "bad|plots/plotdata.cpp|#include \"plots/plotpictures.h\""
  "bad|plots/plotdata.cpp|#include \"shell/looks.h\""
  "bad|plots/plotdata.cpp|#include \"./shell/looks.h\""
  "bad|plots/plotdata.cpp|#include \"./plots/plotpictures.h\""
  # a tool folder without engine files, whose computing nothing holds to core/
  "bad|periodic/|no engine files"
  # an engine library links the core and engines, however the link was added
  "ok|valdro_calculators_engine|links valdro_core"
  "ok|valdro_calculators_engine|links valdro_plot_engine"
  "ok|valdro_reactions_engine|links valdro_calculators_engine"
  "bad|valdro_calculators_engine|links valdro_shell"
  "bad|valdro_reactions_engine|links valdro_reactions"
  "bad|valdro_plot_engine|links valdro_plots"
  "bad|valdro_plot_engine|links Qt6::Core")

string(RANDOM LENGTH 12 _tag)
set(_scratch ${WORK}/layering_check_${_tag})
file(REMOVE_RECURSE ${_scratch})

# Writes the rows of the given verdicts into ${_scratch}/<name>, runs the
# check on it, and leaves its exit code and messages in _rc and _out.
function(_run_check name verdicts)
  set(_root ${_scratch}/${name})
  set(_run_tools ${_tools})
  set(_run_links "")
  foreach(_case ${_cases})
    string(REPLACE "|" ";" _fields "${_case}")
    list(GET _fields 0 _verdict)
    list(GET _fields 1 _file)
    list(GET _fields 2 _line)
    if(NOT _verdict IN_LIST verdicts)
      continue()
    endif()
    if(_line MATCHES "^links ")
      string(REGEX REPLACE "^links " "" _lib "${_line}")
      list(APPEND _run_links "${_file} ${_lib}")
    elseif(_file MATCHES "/$")
      file(MAKE_DIRECTORY ${_root}/${_file})
      string(REGEX REPLACE "/$" "" _folder "${_file}")
      list(APPEND _run_tools ${_folder})
    else()
      file(APPEND ${_root}/${_file} "${_line}\n")
    endif()
  endforeach()
  # Every header an include names exists, as in a real tree.
  foreach(_header calculators/convert.h calculators/unitconv.h calculators/gaslaws.h plots/plotdata.h
                  plots/plotpictures.h shell/looks.h shell/service.h platform/window.h core/elements.h
                  core/numscan.h core/datafile.h reactions/balanser.h tests/tooltest.h bench/running.h)
    file(APPEND ${_root}/${_header} "")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${_root} "-DTOOLS=${_run_tools}" "-DENGINES=${_engines}"
                          "-DENGINE_LIBS=${_engine_libs}" "-DENGINE_LINKS=${_run_links}" -P ${_check}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _stdout ERROR_VARIABLE _stderr)
  set(_rc ${_result} PARENT_SCOPE)
  set(_out "${_stdout}${_stderr}" PARENT_SCOPE)
endfunction()

set(_failures "")
_run_check(mixed "ok;bad")
if(_rc EQUAL 0)
  list(APPEND _failures "the tree with bad includes and links passed")
endif()
foreach(_case ${_cases})
  string(REPLACE "|" ";" _fields "${_case}")
  list(GET _fields 0 _verdict)
  list(GET _fields 1 _file)
  list(GET _fields 2 _line)
  # The check names a split directive as the compiler reads it, joined.
  string(REPLACE "\\\n" "" _line "${_line}")
  string(FIND "${_out}" "${_file}: ${_line}  (" _at)
  if(_verdict STREQUAL "bad" AND _at EQUAL -1)
    list(APPEND _failures "not refused: ${_file}: ${_line}")
  elseif(_verdict STREQUAL "ok" AND NOT _at EQUAL -1)
    list(APPEND _failures "refused: ${_file}: ${_line}")
  endif()
endforeach()

_run_check(good "ok")
if(NOT _rc EQUAL 0)
  list(APPEND _failures "the tree of good includes and links failed:\n${_out}")
endif()

file(REMOVE_RECURSE ${_scratch})
if(_failures)
  list(JOIN _failures "\n  " _text)
  message(FATAL_ERROR "the layering check judged wrongly:\n  ${_text}")
endif()
