# Run after a test executable is linked: lists its GoogleTest suites and
# writes one ctest entry per suite, <executable name>.<suite>, which runs that
# suite's tests with --gtest_filter=<suite>.* in one process.
#   cmake -DEXECUTABLE=... -DSETTINGS=... -DOUTPUT=... -P ListSuites.cmake
# SETTINGS sets NAME, ENVIRONMENT (a list) and TIMEOUT.
include(${SETTINGS})

# Listing runs the executable's static set-up, so it gets the tests'
# environment (headless platform, sanitizer options).
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}${listing}")
endif()

# A suite's line starts in the first column and ends with a dot, perhaps
# followed by a comment ("Typed/0.  # TypeParam = int"); its tests' lines are
# indented. The suite's name is all a filter needs, also for typed and
# value-parameterised suites ("Prefix/Suite/0", "Prefix/Suite"). The lines
# are matched in the whole text rather than split into a list, which any
# bracket in a test's comment would upset.
string(REGEX MATCHALL "(^|\n)[^ \n#][^ \n]*\\." suites "${listing}")
set(content "# Generated after ${NAME} was linked; do not edit.\n")
set(count 0)
foreach(suite IN LISTS suites)
  string(REGEX REPLACE "^\n?(.*)\\.$" "\\1" suite "${suite}")
  string(APPEND content
    "add_test([==[${NAME}.${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${NAME}.${suite}]==] PROPERTIES ENVIRONMENT [==[${ENVIRONMENT}]==]"
    " TIMEOUT ${TIMEOUT})\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "${content}")
