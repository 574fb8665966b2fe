# Runs scale-sim with a script to a weighing file and checks the file.
#   -DPROGRAM=... -DSCRIPT=file -DOUTPUT=file -DEXPECTED=text
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${PROGRAM} --format file --file ${OUTPUT} --script ${SCRIPT} --once --interval 20
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 20)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "exit code ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT out MATCHES "serving file ")
  message(FATAL_ERROR "no serving line:\n${out}")
endif()
file(READ ${OUTPUT} got)
if(NOT got STREQUAL EXPECTED)
  message(FATAL_ERROR "weighing file holds '${got}', expected '${EXPECTED}'")
endif()
