cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header it must not reach, or an engine
# library links a library it must not. Run as a test:
#   cmake -DROOT=<source dir> -DTOOLS="reactions;..." -DENGINES="calculators/gaslaws.cpp;..."
#         -DENGINE_LIBS="valdro_reactions_engine;..."
#         -DENGINE_LINKS="valdro_reactions_engine valdro_core;..." -P CheckLayering.cmake
# The rules, for every #include "..." and #include <...> of every .cpp and .h
# under the layer and tool folders, tests/ and bench/:
# - The layers go core < platform < shell < plots < tools: a folder (and its
#   tests in tests/<folder>/) includes from itself and the layers below it,
#   and from no other tool folder. The rest of tests/ and bench/ are above
#   every layer; nothing else includes from them.
# - No include climbs with "..": includes are written from the root
#   ("reactions/balanser.h"), so the rules above see where they lead.
# - An engine file (one of ENGINES, the sources of valdro_add_engine_library,
#   and the header of the same name beside it) includes only core/ and other
#   engine files, so the engines build and run without the platform.
# - Every tool folder has engine files: its computing is held to the rule
#   above only there, so a folder without them is refused.
# - An engine library (one of ENGINE_LIBS) links only valdro_core and other
#   engine libraries. ENGINE_LINKS holds each "<engine> <library>" it links,
#   read from the targets once every folder was added, so a link added after
#   the declaration is judged too.
# Directives are read as the compiler reads them: a line ending in a backslash
# joined to the next, a comment as a space, and the path normalised ("./"
# and doubled slashes dropped) before the rules.
set(_layers core platform shell plots)
set(_top tests bench)
set(_folders ${_layers} ${TOOLS} ${_top})

set(_engine_files "")
foreach(_engine ${ENGINES})
  list(APPEND _engine_files ${_engine})
  string(REGEX REPLACE "\\.cpp$" ".h" _header "${_engine}")
  if(EXISTS ${ROOT}/${_header})
    list(APPEND _engine_files ${_header})
  endif()
endforeach()

# A comment on one line, and what may stand between the parts of a directive.
set(_comment "/\\*([^*\n]|\\*+[^*/\n])*\\*+/")
set(_space "[ \t]|${_comment}")

set(_bad "")
foreach(_tool ${TOOLS})
  set(_own ${ENGINES})
  list(FILTER _own INCLUDE REGEX "^${_tool}/")
  if(NOT _own)
    list(APPEND _bad "${_tool}/: no engine files  (a tool's computing is an engine library: valdro_add_engine_library)")
  endif()
endforeach()
foreach(_link ${ENGINE_LINKS})
  string(REGEX REPLACE " .*$" "" _engine "${_link}")
  string(REGEX REPLACE "^[^ ]* " "" _lib "${_link}")
  if(NOT _lib STREQUAL "valdro_core" AND NOT _lib IN_LIST ENGINE_LIBS)
    list(APPEND _bad "${_engine}: links ${_lib}  (an engine library links only valdro_core and engine libraries)")
  endif()
endforeach()
# Checks the files in the list _files, which may include from _allowed.
macro(_check_files)
  foreach(_file ${_files})
    file(RELATIVE_PATH _rel ${ROOT} ${_file})
    get_filename_component(_reldir ${_rel} DIRECTORY)
    list(FIND _engine_files ${_rel} _engine)
    # The compiler joins a line that ends in a backslash to the next one and
    # reads a comment as a space, so the directive is found as it reads it.
    file(READ ${_file} _text)
    string(REGEX REPLACE "\\\\\r?\n" "" _text "${_text}")
    string(REGEX MATCHALL "(^|\n)(${_space})*#(${_space})*include(${_space})*[\"<][^\"<>\n]*[\">]?" _includes
           "${_text}")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^\n" "" _line "${_line}")
      string(REGEX REPLACE "${_comment}" " " _bare "${_line}")
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*).*$" "\\1" _path "${_bare}")
      if(_path MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND _bad "${_rel}: ${_line}  (climbs with \"..\": write the path from the root)")
        continue()
      endif()
      # "./reactions/balanser.h" and "reactions//balanser.h" lead where
      # "reactions/balanser.h" does.
      cmake_path(SET _path NORMALIZE "${_path}")
      if(_path MATCHES "/")
        string(REGEX REPLACE "/.*$" "" _target "${_path}")
        set(_resolved "${_path}")
      elseif(_bare MATCHES "\"" AND EXISTS ${ROOT}/${_reldir}/${_path})
        # A bare name beside the including file.
        set(_target "")
        set(_resolved "${_reldir}/${_path}")
      else()
        continue()
      endif()
      if(_target IN_LIST _folders AND NOT _target IN_LIST _allowed)
        list(APPEND _bad "${_rel}: ${_line}  (up a layer or into another tool)")
      elseif(NOT _engine EQUAL -1 AND NOT _target STREQUAL "core"
             AND (_target IN_LIST _folders OR _target STREQUAL "")
             AND NOT _resolved IN_LIST _engine_files)
        list(APPEND _bad "${_rel}: ${_line}  (an engine includes only core/ and engines)")
      endif()
    endforeach()
  endforeach()
endmacro()

set(_checked "")
foreach(_dir ${_layers} ${TOOLS})
  list(FIND _layers ${_dir} _rank)
  if(_rank EQUAL -1)
    set(_allowed ${_layers} ${_dir})
  else()
    list(SUBLIST _layers 0 ${_rank} _allowed)
    list(APPEND _allowed ${_dir})
  endif()
  file(GLOB_RECURSE _files ${ROOT}/${_dir}/*.cpp ${ROOT}/${_dir}/*.h
                           ${ROOT}/tests/${_dir}/*.cpp ${ROOT}/tests/${_dir}/*.h)
  _check_files()
  list(APPEND _checked ${_files})
endforeach()

# The rest of tests/ (the shared helpers, fuzz targets, layout checks) and the
# benchmarks.
file(GLOB_RECURSE _files ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h)
if(_checked)
  list(REMOVE_ITEM _files ${_checked})
endif()
set(_allowed ${_folders})
_check_files()

if(_bad)
  list(JOIN _bad "\n  " _text)
  message(FATAL_ERROR "includes and links against the layers (docs/ARCHITECTURE.md):\n  ${_text}")
endif()
