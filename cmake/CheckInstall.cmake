# cmake -DBINARY_DIR=build -DPREFIX=dir -DAPP_ID=id -DBINDIR=bin -DDATADIR=share [-DEMULATOR="words"]
#       -P CheckInstall.cmake
# Installs the build into PREFIX and runs the installed game headless from there: it must find its resources,
# bundles and sounds under the prefix's data folder, with no error in its log.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc
                OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f ${BINDIR}/vantora
          ${DATADIR}/applications/${APP_ID}.desktop
          ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
          ${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg
          ${DATADIR}/vantora/Resources/PuzzlePacksSO.json
          ${DATADIR}/vantora/content/audio/sounds.json)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# A first start waits for the terms: accept them as a player would, then see the tutorial start.
file(WRITE ${PREFIX}/first_start.json
     "[{\"step\": \"acceptTerms\"}, {\"step\": \"waitUntil\", \"log\": \"Main: tutorial started\", \"timeout\": 20},
       {\"step\": \"quit\", \"code\": 0}]")
separate_arguments(run UNIX_COMMAND "${EMULATOR}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                        ${run} ${PREFIX}/${BINDIR}/vantora --headless --frames 3000 --data-dir ${PREFIX}/data
                        --script ${PREFIX}/first_start.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}:\n${err}")
endif()
# A pack that ships only from the server has no cached copy until it is downloaded: that error is expected.
string(REGEX REPLACE "\\[E\\] No cached version: [^\n]*" "" errFiltered "${err}")
if(errFiltered MATCHES "\\[E\\]" OR err MATCHES "no content/audio folder")
  message(FATAL_ERROR "the installed game did not find all it needs:\n${err}")
endif()
if(NOT err MATCHES "Main: tutorial started")
  message(FATAL_ERROR "the installed game never started the tutorial:\n${err}")
endif()
