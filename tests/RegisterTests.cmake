# Registers a test program's cases with CTest after each build of it (cmake -P, run by
# mm_add_test_program). Starting a test program costs much more than most of its cases: its
# libraries load, its statics initialise and, in the sanitizer build, the sanitizers map their
# shadow memory. So every suite of a program runs as one CTest test named "Suite.*", which
# runs that suite's cases in one process; CTest still runs the suites side by side, a failing
# case fails its suite's test and the output shows the case's name and message. The suites
# matched by ALONE (a regular expression over suite names; every suite when it is "ALL") keep
# one process per case, named "Suite.Case": their cases change the process (its environment,
# what the libraries they load keep) or are each long enough for a process of their own.
#
# Variables: TEST_EXECUTABLE, CTEST_FILE (written), ALONE, DISCOVERY_TIMEOUT (seconds).
cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status
                TIMEOUT ${DISCOVERY_TIMEOUT})
if(NOT status EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} could not list its tests (${status}):\n${listing}${errors}")
endif()

# The listing: a line "Suite." (then, for typed suites, "  # TypeParam = ...") before the lines
# "  Case" (then, for parameterised cases, "  # GetParam() = ..."). Other lines (the test
# framework's greeting) are not part of it.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(count 0)
macro(flush_suite)
  if(NOT suite STREQUAL "" AND NOT alone)
    string(APPEND script
           "add_test([==[${suite}.*]==] \"${TEST_EXECUTABLE}\" [==[--gtest_filter=${suite}.*]==])\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( +#.*)?$")
    flush_suite()
    set(suite "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    set(alone FALSE)
    if(ALONE STREQUAL "ALL" OR (NOT ALONE STREQUAL "" AND suite MATCHES "^(${ALONE})$"))
      set(alone TRUE)
    endif()
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)( +#.*)?$" AND NOT suite STREQUAL "")
    if(alone)
      set(name "${suite}.${CMAKE_MATCH_1}")
      string(APPEND script
             "add_test([==[${name}]==] \"${TEST_EXECUTABLE}\" [==[--gtest_filter=${name}]==])\n"
             "set_tests_properties([==[${name}]==] PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
  elseif(line MATCHES "^ ")
    # A case whose name could not be written out would silently not run.
    file(REMOVE "${CTEST_FILE}")
    message(FATAL_ERROR "${TEST_EXECUTABLE} listed a case that cannot be named: '${line}'")
  endif()
endforeach()
flush_suite()
if(count EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} listed no tests:\n${listing}")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
