# cmake -DPROGRAM=path -DNAME=vantora -DVERSION=x.y.z [-DEMULATOR="words"] -P CheckCommandLine.cmake
# --help: exit 0, a usage text on stdout, nothing on stderr. --version: exactly "NAME VERSION" on stdout.
# An unknown option: exit 2 and a message on stderr. EMULATOR: what runs a cross-built program here.
separate_arguments(run UNIX_COMMAND "${EMULATOR}")
execute_process(COMMAND ${run} ${PROGRAM} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME} --help exited with ${rc}")
endif()
if(NOT out MATCHES "[Uu]sage:")
  message(FATAL_ERROR "${NAME} --help printed no usage on stdout:\n${out}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "${NAME} --help wrote to stderr:\n${err}")
endif()
execute_process(COMMAND ${run} ${PROGRAM} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "${NAME} ${VERSION}\n")
  message(FATAL_ERROR "${NAME} --version gave exit ${rc} and \"${out}\", expected \"${NAME} ${VERSION}\"")
endif()
# A usage error: exit 2, said on stderr only.
execute_process(COMMAND ${run} ${PROGRAM} --no-such-option RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR err STREQUAL "")
  message(FATAL_ERROR "${NAME} --no-such-option gave exit ${rc}, stdout \"${out}\", stderr \"${err}\"")
endif()
