# Runs `roadrules autoplay --require-clean` from a fresh data directory, as on a player's first
# start of the game, and passes its report through. Fails unless the autopilot completed every
# level cleanly: no life lost, no obstacle hit, every rule point passed, a fifth of the time left
# and no error line logged.
#
#   cmake -DROADRULES=<executable> -DCONTENT=<content dir> -DDATA_DIR=<scratch dir> -P CheckAutoplay.cmake

foreach(variable ROADRULES CONTENT DATA_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckAutoplay.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
execute_process(
  COMMAND "${ROADRULES}" autoplay --require-clean --content "${CONTENT}" --data-dir "${DATA_DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "roadrules autoplay --require-clean exited with ${result}: "
                      "a level above was not driven cleanly (see its line and the error lines)")
endif()
