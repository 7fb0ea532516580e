# Included by CTest before it runs the tests (see mendora_test_area): lists a test executable's
# tests and writes one CTest test per test suite into CTEST_FILE, each running `SUITE.*` in one
# process; each is named EXECUTABLE:SUITE.* and labelled with its executable's name, so that
# `ctest -L '^x_tests$'` runs one executable's tests. Suites named in ISOLATED_SUITES get one CTest
# test (and one process) per test instead.
# Each test ends within a timeout, so that a hang fails the run instead of holding it until CI's own
# end: TEST_TIMEOUT seconds, or for a suite named in SUITE_TIMEOUTS its own.
# Input variables: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE, ISOLATED_SUITES (a list),
# TEST_ENVIRONMENT (a list of NAME=VALUE), TEST_TIMEOUT (seconds), SUITE_TIMEOUTS (a list of
# SUITE=SECONDS).
cmake_policy(VERSION 3.25)

# One line of the written file, every argument in brackets so that no character needs escaping and
# a list (the environment) stays one argument.
function(mendora_suite_tests_line out command)
  set(line "${command}(")
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE 2 ${last})
    string(APPEND line " [==[${ARGV${index}}]==]")
  endforeach()
  set(${out} "${${out}}${line})\n" PARENT_SCOPE)
endfunction()

function(mendora_write_suite_tests)
  execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}" TIMEOUT 30
    OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
  endif()

  get_filename_component(executable_name "${TEST_EXECUTABLE}" NAME)
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
      # A suite's line: "Suite." or "Prefix/Suite/0.  # TypeParam = int".
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite IN_LIST ISOLATED_SUITES)
        list(APPEND filters "${suite}.*")
      endif()
    elseif(line MATCHES "^  ([^ ]+)" AND suite IN_LIST ISOLATED_SUITES)
      list(APPEND filters "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()

  foreach(entry IN LISTS SUITE_TIMEOUTS)
    if(NOT entry MATCHES "^([^=]+)=([0-9]+)$")
      message(FATAL_ERROR "SUITE_TIMEOUTS of ${TEST_EXECUTABLE}: \"${entry}\" is not SUITE=SECONDS")
    endif()
    set(suite_timeout_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endforeach()

  foreach(filter IN LISTS filters)
    # Disabled suites and tests are listed but not run, as with gtest's own defaults.
    if(filter MATCHES "^DISABLED_|\\.DISABLED_")
      continue()
    endif()
    # Named after the executable too: two executables may hold suites of the same name.
    set(name "${executable_name}:${filter}")
    # A suite is named in SUITE_TIMEOUTS as gtest lists it or by its own name alone, without the
    # instantiation's prefix and the type's number ("Segments/SavingChoices" or "SavingChoices").
    string(REGEX REPLACE "\\..*$" "" suite "${filter}")
    string(REGEX REPLACE "^([^/]+/)?([^/]+)(/[0-9]+)?$" "\\2" bare_suite "${suite}")
    set(timeout ${TEST_TIMEOUT})
    if(DEFINED suite_timeout_${suite})
      set(timeout ${suite_timeout_${suite}})
    elseif(DEFINED suite_timeout_${bare_suite})
      set(timeout ${suite_timeout_${bare_suite}})
    endif()
    mendora_suite_tests_line(script add_test "${name}" "${TEST_EXECUTABLE}" "--gtest_filter=${filter}")
    # A suite whose every test was skipped (a tool or sample not installed) shows as skipped; one
    # that passed some or failed any does not match, since its summary then reads otherwise.
    mendora_suite_tests_line(script set_tests_properties "${name}" PROPERTIES
      LABELS "${executable_name}"
      WORKING_DIRECTORY "${TEST_WORKING_DIR}"
      ENVIRONMENT "${TEST_ENVIRONMENT}"
      TIMEOUT "${timeout}"
      SKIP_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [^\n]*\n(\\[  SKIPPED \\] [^\n]*\n)*$")
  endforeach()
  file(WRITE "${CTEST_FILE}" "${script}")
endfunction()

mendora_write_suite_tests()
