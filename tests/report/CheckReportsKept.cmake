# The best driving report of a level survives a restart of the process: a clean and then a
# careless drive of level 1 in one process, then in a new one the level-select grid shows the
# clean drive's stars, and `roadrules report` prints its line.
#
#   cmake -DROADRULES=<executable> -DCONTENT=<content dir> -DPLAYS=<tests/play/report>
#         -DHERE=<tests/report> -DDATA_DIR=<scratch dir> -P CheckReportsKept.cmake

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
foreach(step "${PLAYS}/clean_drive.play;${PLAYS}/careless_drive.play" "${HERE}/stars_on_grid.play")
  execute_process(COMMAND "${ROADRULES}" --content "${CONTENT}" --data-dir "${DATA_DIR}" run ${step}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "roadrules run ${step} exited with ${result}:\n${output}${errors}")
  endif()
endforeach()

execute_process(COMMAND "${ROADRULES}" --data-dir "${DATA_DIR}" report
                RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE errors)
message(NOTICE "${report}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "roadrules report exited with ${result}")
endif()
set(wanted "level  1  ★★★ 3/3  completed  7 s of 60 s  lives 5: ✓ Indicated right in time; ✓ Reached the finish\n")
if(NOT report STREQUAL wanted)
  message(FATAL_ERROR "roadrules report printed\n${report}instead of\n${wanted}")
endif()
