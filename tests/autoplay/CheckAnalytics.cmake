# Plays the whole game with `roadrules autoplay` from a fresh data directory, then reads what it
# left in the analytics store with `roadrules analytics`. Fails unless the summary shows the
# menu's and the level's screen visits and ad revenue.
#
#   cmake -DROADRULES=<executable> -DCONTENT=<content dir> -DDATA_DIR=<scratch dir> -P CheckAnalytics.cmake

foreach(variable ROADRULES CONTENT DATA_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckAnalytics.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
execute_process(
  COMMAND "${ROADRULES}" autoplay --content "${CONTENT}" --data-dir "${DATA_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "roadrules autoplay exited with ${result}:\n${report}${errors}")
endif()

execute_process(
  COMMAND "${ROADRULES}" analytics --data-dir "${DATA_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE summary ERROR_VARIABLE errors)
message(NOTICE "${summary}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "roadrules analytics exited with ${result}")
endif()

# A section: its heading's line and the indented lines under it.
function(section heading out)
  string(FIND "${summary}" "\n${heading}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the summary has no \"${heading}\" section")
  endif()
  string(SUBSTRING "${summary}" ${at} -1 rest)
  string(LENGTH "\n${heading}\n" skip)
  string(SUBSTRING "${rest}" ${skip} -1 rest)
  string(REGEX MATCH "^(  [^\n]*\n)*" lines "${rest}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

section("Screen visits" screens)
foreach(screen MAINMENU GamePlay)
  if(NOT screens MATCHES "(^|\n)  ${screen} +[1-9][0-9]*")
    message(FATAL_ERROR "the summary's screen visits have no ${screen}")
  endif()
endforeach()
section("Revenue by format and currency (amounts as sent)" revenue)
foreach(format "\"InterStitial ad id\"" "\"Rewarded\"" "\"Banner\"")
  if(NOT revenue MATCHES "(^|\n)  ${format} +USD +[1-9][0-9]* +from [1-9]")
    message(FATAL_ERROR "the summary's revenue has none from ${format}")
  endif()
endforeach()
