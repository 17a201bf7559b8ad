# Shared helpers for the folders' CMakeLists.txt files.

find_package(GTest REQUIRED)

# Environment of every test in a sanitizer build: stop at the first report,
# with a stack, and leave out the few leaks system libraries keep. The leak
# check does not walk thread-local storage (use_tls=0): with Qt's plugins and
# pooled threads holding dynamic TLS, the walk itself crashed now and then at
# exit ("Tracer caught signal 11") after every test had passed; what system
# libraries keep only there is suppressed in tests/lsan.supp.
set(VALDRO_SANITIZER_ENV "")
if(VALDRO_SANITIZE)
  set(VALDRO_SANITIZER_ENV
      "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0:use_tls=0")
endif()

# Qt wants a private runtime folder and warns at the start of every test
# program when the environment names none (a bare root shell, CI): the tests
# get one of their own in the build folder, so a passing test prints nothing.
set(VALDRO_TEST_RUNTIME_DIR "${CMAKE_BINARY_DIR}/test-runtime")
file(MAKE_DIRECTORY "${VALDRO_TEST_RUNTIME_DIR}")
file(CHMOD "${VALDRO_TEST_RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# Reproducible floating point for the core and every engine: no fused
# multiply-add contraction (and never fast-math), so that results are the same
# on every machine.
set(VALDRO_ENGINE_FLAGS -ffp-contract=off)

# A folder's engines: the computing parts that include only core/ (and the
# plot engines), built without Qt so that tests and benchmarks use them
# without a window. Links valdro_core and the engine libraries in LIBS (no
# other library), compiles with the engine flags, and takes its files out of
# the folder's tool library (valdro_add_tool_library). The layering test
# holds these files (and their headers of the same name) to the engines'
# includes, and the library to its links however they were added.
#   valdro_add_engine_library(valdro_calculators_engine SOURCES a.cpp b.cpp
#                             LIBS valdro_plot_engine)
function(valdro_add_engine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  foreach(_lib ${ARG_LIBS})
    if(_lib STREQUAL valdro_core)
      continue()
    endif()
    set(_is_engine FALSE)
    if(TARGET ${_lib})
      get_target_property(_is_engine ${_lib} VALDRO_ENGINE)
    endif()
    if(NOT _is_engine)
      message(FATAL_ERROR "${name}: an engine library links only valdro_core and the engine libraries "
                          "declared before it, not ${_lib}")
    endif()
  endforeach()
  set(_sources "")
  foreach(_src ${ARG_SOURCES})
    cmake_path(ABSOLUTE_PATH _src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND _sources ${_src})
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_src})
    set_property(GLOBAL APPEND PROPERTY VALDRO_ENGINE_SOURCES ${_rel})
  endforeach()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC valdro_core ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${VALDRO_ENGINE_FLAGS})
  set_target_properties(${name} PROPERTIES VALDRO_ENGINE TRUE)
  set_property(GLOBAL APPEND PROPERTY VALDRO_ENGINE_LIBS ${name})
  set_property(DIRECTORY APPEND PROPERTY VALDRO_ENGINE_SOURCES ${_sources})
endfunction()

# A folder's library of every *.cpp of the folder but its engines, so a
# further file needs no edit here (the next build picks it up). Declare the
# folder's engine library first.
#   valdro_add_folder_library(valdro_plots LIBS valdro_shell ...)
function(valdro_add_folder_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${name}: takes the folder's files by itself; "
                        "unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_property(_engines DIRECTORY PROPERTY VALDRO_ENGINE_SOURCES)
  if(_engines)
    list(REMOVE_ITEM _sources ${_engines})
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# A tool folder's library: its folder library (so a further dialog needs no
# edit here). Tool libraries register their dialogs through static objects,
# so the program and the tests link them whole.
#   valdro_add_tool_library(valdro_reactions LIBS valdro_shell ...)
function(valdro_add_tool_library name)
  valdro_add_folder_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VALDRO_TOOL_LIBS ${name})
endfunction()

# One test executable per folder, run headless through CTest with one entry
# per GoogleTest suite (named <executable>.<suite>), so that a failure names
# its suite. The suites are listed when the executable is linked; a suite runs
# in a process of its own, all its tests in that one process.
#   valdro_add_test(test_core SOURCES a_test.cpp LIBS valdro_core WHOLE libs...)
# WHOLE lists libraries to link whole (tool libraries with registrations).
# SINGLE_ENTRY keeps the whole executable as one entry named after it.
function(valdro_add_test name)
  cmake_parse_arguments(ARG "SINGLE_ENTRY" "" "SOURCES;LIBS;WHOLE" ${ARGN})
  # A program with windows fails a test whose window looks for a control its
  # template does not hold (tests/missingcontrols.h), for its whole run.
  set(_sources ${ARG_SOURCES})
  if(valdro_platform IN_LIST ARG_LIBS OR valdro_shell IN_LIST ARG_LIBS)
    list(APPEND _sources ${PROJECT_SOURCE_DIR}/tests/missingcontrols.cpp)
  endif()
  add_executable(${name} ${_sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(ARG_WHOLE)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_WHOLE}>")
  endif()
  target_compile_definitions(${name} PRIVATE
    VALDRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VALDRO_DATS_DIR="${PROJECT_SOURCE_DIR}/dats")
  set(_env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;XDG_RUNTIME_DIR=${VALDRO_TEST_RUNTIME_DIR};${VALDRO_SANITIZER_ENV}")
  set(_timeout 900)
  if(ARG_SINGLE_ENTRY)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${_timeout})
    return()
  endif()

  # What the listing step needs to know, written now; the entries themselves
  # are written after each link and read by ctest through the include file,
  # which stands in a failing entry while the executable is not built.
  set(_base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  file(CONFIGURE OUTPUT "${_base}_suite_settings.cmake" CONTENT
"set(NAME [==[${name}]==])
set(ENVIRONMENT [==[${_env}]==])
set(TIMEOUT ${_timeout})
" @ONLY)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${name}>
            -DSETTINGS=${_base}_suite_settings.cmake -DOUTPUT=${_base}_suites.cmake
            -P ${PROJECT_SOURCE_DIR}/cmake/ListSuites.cmake
    BYPRODUCTS ${_base}_suites.cmake
    VERBATIM)
  file(CONFIGURE OUTPUT "${_base}_include.cmake" CONTENT
"if(EXISTS [==[${_base}_suites.cmake]==])
  include([==[${_base}_suites.cmake]==])
else()
  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
endif()
" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_base}_include.cmake")
endfunction()
