cmake_minimum_required(VERSION 3.25)
# A switch over an enum with no default that leaves a value out must fail
# to compile in every build of the project, also in one where the other
# warnings stay warnings (scripts/run.sh's): so a code of a set taken in
# such a switch (the chemicals database's steps, ChemDbStep) cannot be left
# out. Compiles a switch that names every value, which must compile, and
# one that leaves a value out, which must not, with the project's compile
# options less -Werror.
# Run as a test:
#   cmake -DCXX=<compiler> -DFLAGS=<options> -DWORK=<scratch parent> -P CheckEnumSwitch.cmake
set(_dir ${WORK}/enum_switch)
file(MAKE_DIRECTORY ${_dir})
separate_arguments(FLAGS UNIX_COMMAND "${FLAGS}")
list(REMOVE_ITEM FLAGS -Werror)
foreach(_case every left_out)
  set(_cases "case Code::A: return 1;\n    case Code::B: return 2;")
  if(_case STREQUAL left_out)
    set(_cases "case Code::A: return 1;")
  endif()
  file(WRITE ${_dir}/${_case}.cpp "enum class Code { A, B };\nint Take(Code code) {\n  switch (code) {\n    ${_cases}\n  }\n  return 0;\n}\n")
  execute_process(COMMAND ${CXX} ${FLAGS} -std=c++17 -fsyntax-only ${_dir}/${_case}.cpp
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(_case STREQUAL every AND NOT _result EQUAL 0)
    message(FATAL_ERROR "a switch that names every value does not compile:\n${_out}")
  endif()
  if(_case STREQUAL left_out AND (_result EQUAL 0 OR NOT _out MATCHES "not handled in switch"))
    message(FATAL_ERROR "a switch that leaves a value out compiles (-Werror=switch is not on):\n${_out}")
  endif()
endforeach()
