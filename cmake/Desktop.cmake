# The game as a desktop citizen: the desktop entry, icons rasterised from our own art, the AppStream metainfo
# with a screenshot from a headless run, the man page, the install rules and the Debian package.
set(VANTORA_APP_ID com.tallowbrook.vantora)
set(VANTORA_WEB_BASE "https://vantora.example" CACHE STRING "Web address the metainfo's homepage and screenshot live under")
set(VANTORA_DESKTOP_SRC ${PROJECT_SOURCE_DIR}/content/desktop)
set(VANTORA_DESKTOP_OUT ${PROJECT_BINARY_DIR}/desktop)
set(VANTORA_ICON_SIZES 16 24 32 48 64 128 256 512)

# The interface's own icon art when it is there, else the desktop folder's.
if(EXISTS ${PROJECT_SOURCE_DIR}/content/ui/app_icon.svg)
  set(VANTORA_ICON_SVG ${PROJECT_SOURCE_DIR}/content/ui/app_icon.svg)
else()
  set(VANTORA_ICON_SVG ${VANTORA_DESKTOP_SRC}/vantora.svg)
endif()

# What runs a program of this build here: nothing in a native build, the emulator in a cross build.
set(VANTORA_RUN_BUILT)
if(CMAKE_CROSSCOMPILING)
  set(VANTORA_RUN_BUILT ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()

find_program(VANTORA_RSVG_CONVERT rsvg-convert)
find_program(VANTORA_HELP2MAN help2man)
find_program(GZIP_PROGRAM gzip)
set(VANTORA_DESKTOP_OUTPUTS)

if(VANTORA_RSVG_CONVERT)
  foreach(size IN LISTS VANTORA_ICON_SIZES)
    set(png ${VANTORA_DESKTOP_OUT}/icons/hicolor/${size}x${size}/apps/${VANTORA_APP_ID}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTORA_DESKTOP_OUT}/icons/hicolor/${size}x${size}/apps
      COMMAND ${VANTORA_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${VANTORA_ICON_SVG}
      DEPENDS ${VANTORA_ICON_SVG}
      COMMENT "Rasterising the application icon at ${size}x${size}"
      VERBATIM)
    list(APPEND VANTORA_DESKTOP_OUTPUTS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  # The window's own icon, among the packaged resources the game reads.
  set(VANTORA_WINDOW_ICON ${PROJECT_BINARY_DIR}/app/Resources/window_icon.png)
  add_custom_command(
    OUTPUT ${VANTORA_WINDOW_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/app/Resources
    COMMAND ${VANTORA_RSVG_CONVERT} --width 64 --height 64 --output ${VANTORA_WINDOW_ICON} ${VANTORA_ICON_SVG}
    DEPENDS ${VANTORA_ICON_SVG}
    COMMENT "Rasterising the window icon"
    VERBATIM)
  add_custom_target(window_icon ALL DEPENDS ${VANTORA_WINDOW_ICON})
  add_dependencies(vantora window_icon)
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

# The screenshot the metainfo shows: a new player's first puzzle solved, at the headless size. It is published
# beside the metainfo, not installed, and the same picture on every architecture: a cross build, whose game
# would play it through the emulator for many minutes, leaves it to the native build.
set(VANTORA_SHOT_NAME solved.png)
set(VANTORA_SHOT_WIDTH 540)
set(VANTORA_SHOT_HEIGHT 960)
set(VANTORA_SHOT ${VANTORA_DESKTOP_OUT}/screenshots/${VANTORA_SHOT_NAME})
if(NOT CMAKE_CROSSCOMPILING)
  add_custom_command(
    OUTPUT ${VANTORA_SHOT}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VANTORA_DESKTOP_OUT}/demo
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:vantora> --headless --data-dir ${VANTORA_DESKTOP_OUT}/demo
            --screenshot-dir ${VANTORA_DESKTOP_OUT}/demo/shots
            --script ${PROJECT_SOURCE_DIR}/content/scripts/store_screenshot.json
    COMMAND ${CMAKE_COMMAND} -E copy ${VANTORA_DESKTOP_OUT}/demo/shots/solved.png ${VANTORA_SHOT}
    DEPENDS vantora packaged_resources content audio_clips ${PROJECT_SOURCE_DIR}/content/scripts/store_screenshot.json
    COMMENT "Taking the metainfo's screenshot"
    VERBATIM)
  list(APPEND VANTORA_DESKTOP_OUTPUTS ${VANTORA_SHOT})
endif()

configure_file(${VANTORA_DESKTOP_SRC}/${VANTORA_APP_ID}.metainfo.xml.in
               ${VANTORA_DESKTOP_OUT}/${VANTORA_APP_ID}.metainfo.xml @ONLY)

# The man page from the game's own --help and --version, so it never disagrees with them.
if(VANTORA_HELP2MAN AND GZIP_PROGRAM)
  set(VANTORA_MAN ${VANTORA_DESKTOP_OUT}/vantora.6)
  # help2man runs the program by itself; in a cross build it runs a script of the same name that starts the
  # game through the emulator.
  set(VANTORA_MAN_PROGRAM $<TARGET_FILE:vantora>)
  if(CMAKE_CROSSCOMPILING)
    list(JOIN VANTORA_RUN_BUILT " " VANTORA_RUN_BUILT_LINE)
    set(VANTORA_MAN_PROGRAM ${VANTORA_DESKTOP_OUT}/emulated/vantora)
    file(GENERATE OUTPUT ${VANTORA_MAN_PROGRAM}
         CONTENT "#!/bin/sh\nexec ${VANTORA_RUN_BUILT_LINE} '$<TARGET_FILE:vantora>' \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
  add_custom_command(
    OUTPUT ${VANTORA_MAN}.gz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${VANTORA_HELP2MAN} --no-info --section=6 --name=${PROJECT_DESCRIPTION}
            --include=${VANTORA_DESKTOP_SRC}/vantora.h2m --output=${VANTORA_MAN} ${VANTORA_MAN_PROGRAM}
    COMMAND ${GZIP_PROGRAM} -9nf ${VANTORA_MAN}
    DEPENDS vantora ${VANTORA_DESKTOP_SRC}/vantora.h2m
    COMMENT "Writing the man page"
    VERBATIM)
  list(APPEND VANTORA_DESKTOP_OUTPUTS ${VANTORA_MAN}.gz)
  install(FILES ${VANTORA_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man or gzip not found: no man page")
endif()

# The package's change log, compressed as Debian keeps it.
set(VANTORA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantora)
configure_file(${VANTORA_DESKTOP_SRC}/changelog.in ${VANTORA_DESKTOP_OUT}/changelog @ONLY)
if(GZIP_PROGRAM)
  add_custom_command(
    OUTPUT ${VANTORA_DESKTOP_OUT}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${VANTORA_DESKTOP_OUT}/changelog
    DEPENDS ${VANTORA_DESKTOP_OUT}/changelog
    COMMENT "Compressing the change log"
    VERBATIM)
  list(APPEND VANTORA_DESKTOP_OUTPUTS ${VANTORA_DESKTOP_OUT}/changelog.gz)
  install(FILES ${VANTORA_DESKTOP_OUT}/changelog.gz DESTINATION ${VANTORA_DOCDIR})
endif()

add_custom_target(desktop_files ALL DEPENDS ${VANTORA_DESKTOP_OUTPUTS})

install(TARGETS vantora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/app/Resources ${PROJECT_BINARY_DIR}/app/PackagedAssets
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantora)
install(DIRECTORY ${PROJECT_BINARY_DIR}/content/audio DESTINATION ${CMAKE_INSTALL_DATADIR}/vantora/content)
install(FILES ${VANTORA_DESKTOP_SRC}/${VANTORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VANTORA_DESKTOP_OUT}/${VANTORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VANTORA_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${VANTORA_APP_ID}.svg)
install(FILES ${VANTORA_DESKTOP_SRC}/copyright DESTINATION ${VANTORA_DOCDIR})
# The package tools' reasons for what lintian notes but does not hold for this package.
install(FILES ${VANTORA_DESKTOP_SRC}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME vantora)
# The compiler's version notes are of no use in the shipped program (Debian's own packages drop them too).
if(CMAKE_OBJCOPY)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vantora\")")
endif()

# cmake --workflow --preset package (see README.md).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantora)
set(CPACK_PACKAGE_VENDOR Tallowbrook)
set(CPACK_PACKAGE_CONTACT "Tallowbrook <games@tallowbrook.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calm 3D puzzle game of low-poly pictures")
# Below the summary line, wrapped for the package tools' 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Each puzzle is a low-poly picture whose pieces are pushed apart in depth.\nDrag to turn the cloud of pieces; from the one right angle they line up into\nthe picture, then fly together into the finished model. Puzzles come in\npacks with progress, unlocks and star difficulties, in English and Russian.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the game opens at run time and so shlibdeps cannot see: the GL ES and EGL libraries (through libepoxy);
# the Mesa drivers for rendering, xdg-open for links; notify-send shows the reminders.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VANTORA_WEB_BASE})
include(CPack)
