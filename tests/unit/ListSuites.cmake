# Lists the test suites of a unit-test binary into a ctest file: one entry a suite, named
# unit.MODULE.SUITE, running the binary on that suite alone and shuffled.
#
#   cmake -DBINARY=<test binary> -DMODULE=<module> -DOUTPUT=<ctest file> -P ListSuites.cmake

cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${BINARY} --gtest_list_tests
  OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${status}):\n${listed}${errors}")
endif()

# Suites are the lines that do not start with a space: "Suite." or "Prefix/Suite.  # TypeParam = x".
string(REPLACE ";" "\\;" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    list(APPEND suites ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
if(NOT suites)
  message(FATAL_ERROR "${BINARY} lists no test suite")
endif()

set(text "")
foreach(suite IN LISTS suites)
  string(APPEND text "add_test([=[unit.${MODULE}.${suite}]=] [=[${BINARY}]=] [=[--gtest_filter=${suite}.*]=] --gtest_shuffle)\n")
endforeach()
file(WRITE ${OUTPUT}.new "${text}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
