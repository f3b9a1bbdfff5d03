# Checks of what a packager and a desktop see: the command lines and the desktop files.
list(JOIN VANTORA_RUN_BUILT " " VANTORA_RUN_BUILT_LINE)
foreach(program vantora vantora-bake vantora-bundle vantora-synth vantora-contact-sheet)
  add_test(NAME command_line.${program}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program}
                   "-DEMULATOR=${VANTORA_RUN_BUILT_LINE}"
                   -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/CheckCommandLine.cmake)
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop.entry_validates
           COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/content/desktop/${VANTORA_APP_ID}.desktop)
  # The validator is quiet when all is well; any hint or warning counts as a failure too.
  set_tests_properties(desktop.entry_validates PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning|hint")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  add_test(NAME desktop.metainfo_validates
           COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${VANTORA_DESKTOP_OUT}/${VANTORA_APP_ID}.metainfo.xml)
endif()

add_test(NAME install.game_runs_from_the_prefix
         COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${PROJECT_BINARY_DIR} -DPREFIX=${PROJECT_BINARY_DIR}/install-test
                 -DAPP_ID=${VANTORA_APP_ID} "-DEMULATOR=${VANTORA_RUN_BUILT_LINE}" -DBINDIR=${CMAKE_INSTALL_BINDIR} -DDATADIR=${CMAKE_INSTALL_DATADIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstall.cmake)
