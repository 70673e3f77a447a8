# Run as a script by forms_web_page: runs COMMAND (a list: the markup writer
# under node) and writes what it prints to OUT, or fails with what it said,
# leaving no OUT behind for the next build to take as made.
execute_process(COMMAND ${COMMAND} OUTPUT_FILE ${OUT}.part ERROR_VARIABLE said RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "the markup writer ${COMMAND} failed (${failed}): ${said}")
endif()
file(RENAME ${OUT}.part ${OUT})
