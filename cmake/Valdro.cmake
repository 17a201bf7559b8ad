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

# A tool folder's library. Tool libraries register their dialogs through
# static objects, so the program and the tests link them whole.
#   valdro_add_tool_library(valdro_reactions SOURCES a.cpp b.cpp LIBS ...)
function(valdro_add_tool_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY VALDRO_TOOL_LIBS ${name})
endfunction()

# One test executable per folder, run headless through CTest.
#   valdro_add_test(test_core SOURCES a_test.cpp LIBS valdro_core WHOLE libs...)
# WHOLE lists libraries to link whole (tool libraries with registrations).
function(valdro_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;WHOLE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(ARG_WHOLE)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_WHOLE}>")
  endif()
  target_compile_definitions(${name} PRIVATE
    VALDRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VALDRO_DATS_DIR="${PROJECT_SOURCE_DIR}/dats")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${VALDRO_SANITIZER_ENV}"
    TIMEOUT 900)
endfunction()
