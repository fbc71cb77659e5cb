# Runs `roadrules autoplay --require-clean` from a fresh data directory, as on a player's first
# start of the game, and passes its report through. Fails unless the tour went all the way: every
# level completed cleanly (no life lost, no obstacle hit, every rule point passed, a fifth of the
# time left) with the one level given up skipped by a rewarded ad, the garage vehicle bought, ads
# shown and closed with their revenue in the analytics store, and no error line logged.
#
#   cmake -DROADRULES=<executable> -DCONTENT=<content dir> -DDATA_DIR=<scratch dir>
#         [-DSKIP_LEVEL=<level, 0 for none>] [-DVEHICLE=<garage vehicle>] -P CheckAutoplay.cmake

foreach(variable ROADRULES CONTENT DATA_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckAutoplay.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT DEFINED SKIP_LEVEL)
  set(SKIP_LEVEL 4)
endif()
set(options --skip-level ${SKIP_LEVEL})
if(DEFINED VEHICLE)
  list(APPEND options --vehicle ${VEHICLE})
endif()

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
execute_process(
  COMMAND "${ROADRULES}" autoplay --require-clean ${options} --content "${CONTENT}" --data-dir "${DATA_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE errors)
message(NOTICE "${report}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "roadrules autoplay --require-clean exited with ${result}: "
                      "a level above was not driven cleanly, or the tour stopped (see the lines above)")
endif()

# The report's shape: the skip shows as such, once; the garage sold a vehicle; ads were shown,
# closed and paid.
string(REGEX MATCHALL "\nlevel +[0-9]+ +skipped " skips "\n${report}")
list(LENGTH skips skipCount)
if(SKIP_LEVEL EQUAL 0)
  set(wantedSkips 0)
else()
  set(wantedSkips 1)
  if(NOT "\n${report}" MATCHES "\nlevel +${SKIP_LEVEL} +skipped ")
    message(FATAL_ERROR "level ${SKIP_LEVEL} is not reported as skipped")
  endif()
endif()
if(NOT skipCount EQUAL wantedSkips)
  message(FATAL_ERROR "${skipCount} levels reported as skipped; expected ${wantedSkips}")
endif()
if(NOT report MATCHES "\ngarage: bought [^\n]+ for [0-9]+, cash [0-9]+ -> [0-9]+\n")
  message(FATAL_ERROR "the report has no garage purchase")
endif()
if(NOT report MATCHES "\nads: [1-9][0-9]* full-screen ads on screen[^\n]*interstitial [1-9]")
  message(FATAL_ERROR "the report shows no interstitial closed by the player")
endif()
if(NOT SKIP_LEVEL EQUAL 0 AND NOT report MATCHES "\nads: [^\n]*; 1 reward earned")
  message(FATAL_ERROR "the report shows no reward earned for the skip")
endif()
if(NOT report MATCHES "\nrevenue USD [^\n]*\"InterStitial ad id\" [1-9][0-9]* from [1-9]")
  message(FATAL_ERROR "the analytics store holds no interstitial revenue")
endif()

# Each drive's own driving report follows its line: a clean completion has every rule point ticked
# and three stars, and the level given up reports why it failed. (The report's rows are separated
# by "; ", which a CMake list would split on.)
string(REPLACE ";" "," report "${report}")
string(REGEX MATCHALL "\nlevel +[0-9]+ +[a-z]+ " driven "\n${report}")
string(REGEX MATCHALL "\n  report: level +[0-9]+ " reports "\n${report}")
list(LENGTH driven drivenCount)
list(LENGTH reports reportCount)
if(NOT drivenCount EQUAL reportCount)
  message(FATAL_ERROR "${drivenCount} drives but ${reportCount} report lines")
endif()
string(REGEX MATCHALL "\nlevel +[0-9]+ +completed [^\n]*\n  report: [^\n]*" completions "\n${report}")
foreach(completion IN LISTS completions)
  if(NOT completion MATCHES "\n  report: level +[0-9]+  ★★★ 3/3  completed " OR completion MATCHES "✗")
    message(FATAL_ERROR "a clean completion's report is not three stars with every point ticked:${completion}")
  endif()
endforeach()
if(NOT SKIP_LEVEL EQUAL 0 AND NOT "\n${report}" MATCHES "\n  report: level +${SKIP_LEVEL}  ☆☆☆ 0/3  failed [^\n]*✗ ")
  message(FATAL_ERROR "the skipped level ${SKIP_LEVEL} has no failed report saying why")
endif()
