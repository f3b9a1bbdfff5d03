# The build bakes every puzzle picture and packs the bundles, so a fresh build has its content with no step
# by hand. Outputs go under ${PROJECT_BINARY_DIR}/content/ and are never committed.
set(VANTORA_CONTENT_DIR ${PROJECT_BINARY_DIR}/content)
set(VANTORA_BAKED_DIR ${VANTORA_CONTENT_DIR}/baked)
set(VANTORA_PICTURES ${PROJECT_SOURCE_DIR}/content/art/pictures.json)
set(VANTORA_CATALOGUE_DIR ${PROJECT_SOURCE_DIR}/content/catalogue)
set(VANTORA_UI_DIR ${PROJECT_SOURCE_DIR}/content/ui)
set(VANTORA_BAKED_STAMP ${CMAKE_CURRENT_BINARY_DIR}/baked_pictures.stamp)
set(VANTORA_CATALOGUE_SHEET ${VANTORA_CONTENT_DIR}/catalogue_sheet.png)
file(GLOB VANTORA_SCENES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/art/scenes/*.scene.json)
set(VANTORA_BUNDLES_STAMP ${CMAKE_CURRENT_BINARY_DIR}/bundles.stamp)

add_custom_command(
  OUTPUT ${VANTORA_BAKED_STAMP}
  COMMAND vantora-bake --pictures ${VANTORA_PICTURES} --out ${VANTORA_BAKED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${VANTORA_BAKED_STAMP}
  DEPENDS vantora-bake ${VANTORA_PICTURES} ${VANTORA_SCENES}
  COMMENT "Baking puzzle pictures into ${VANTORA_BAKED_DIR}"
  VERBATIM)

# The whole catalogue at gallery-tile size, for judging the art at a glance (docs/CONTENT.md).
add_custom_command(
  OUTPUT ${VANTORA_CATALOGUE_SHEET}
  COMMAND vantora-bake --contact-sheet --catalogue ${VANTORA_CATALOGUE_DIR}/catalogue.json --baked ${VANTORA_BAKED_DIR}
          --cell 110 --out ${VANTORA_CATALOGUE_SHEET}
  DEPENDS vantora-bake ${VANTORA_BAKED_STAMP} ${VANTORA_CATALOGUE_DIR}/catalogue.json
  COMMENT "Drawing the catalogue's contact sheet ${VANTORA_CATALOGUE_SHEET}"
  VERBATIM)

# The interface's sprites are SVGs drawn by librsvg's command-line renderer; the fonts come from Debian's
# font packages (scripts/setup.sh installs all three).
find_program(VANTORA_SVG_RENDERER rsvg-convert)
if(NOT VANTORA_SVG_RENDERER)
  message(FATAL_ERROR "rsvg-convert not found: the interface sprites need it (apt-get install librsvg2-bin)")
endif()
find_file(VANTORA_FONT_MAIN Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_DEFAULT_PATH)
if(NOT VANTORA_FONT_MAIN)
  message(FATAL_ERROR "Comfortaa-Bold.ttf not found in /usr/share/fonts/truetype/comfortaa: general_ui needs it "
                      "as font_main (apt-get install fonts-comfortaa)")
endif()
find_file(VANTORA_FONT_EMOJI NotoColorEmoji.ttf PATHS /usr/share/fonts/truetype/noto NO_DEFAULT_PATH)
if(NOT VANTORA_FONT_EMOJI)
  message(FATAL_ERROR "NotoColorEmoji.ttf not found in /usr/share/fonts/truetype/noto: the bundle font_emoji "
                      "needs it (apt-get install fonts-noto-color-emoji)")
endif()

# Chinese, Japanese and Korean come from Noto Sans CJK, cut down to the characters of the locale files (the
# whole collection is 20 MB) by fonttools' subsetter.
find_file(VANTORA_FONT_CJK_COLLECTION NotoSansCJK-Bold.ttc PATHS /usr/share/fonts/opentype/noto NO_DEFAULT_PATH)
if(NOT VANTORA_FONT_CJK_COLLECTION)
  message(FATAL_ERROR "NotoSansCJK-Bold.ttc not found in /usr/share/fonts/opentype/noto: general_ui needs it "
                      "as font_cjk (apt-get install fonts-noto-cjk)")
endif()
find_program(VANTORA_FONT_SUBSETTER pyftsubset)
if(NOT VANTORA_FONT_SUBSETTER)
  message(FATAL_ERROR "pyftsubset not found: font_cjk needs it (apt-get install fonttools)")
endif()
find_program(VANTORA_PYTHON python3 REQUIRED)
file(GLOB VANTORA_LOCALE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/Resources/Locale_*.json)
set(VANTORA_FONT_CJK ${VANTORA_CONTENT_DIR}/fonts/font_cjk.otf)
add_custom_command(
  OUTPUT ${VANTORA_FONT_CJK}
  COMMAND ${VANTORA_PYTHON} ${PROJECT_SOURCE_DIR}/tools/bundler/cjk_subset.py --font ${VANTORA_FONT_CJK_COLLECTION}
          --face 0 --out ${VANTORA_FONT_CJK} --subsetter ${VANTORA_FONT_SUBSETTER} ${VANTORA_LOCALE_FILES}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/bundler/cjk_subset.py ${VANTORA_LOCALE_FILES} ${VANTORA_FONT_CJK_COLLECTION}
  COMMENT "Cutting the CJK font down to the locale files' characters"
  VERBATIM)

# The sound clips are read from their folder (game/audio/SoundClipLoader), not from general_ui: a copy there was
# 1.9 MB more for a browser's first visit. The emoji face is a bundle of its own, fetched after the first screen.
file(GLOB_RECURSE VANTORA_UI_FILES CONFIGURE_DEPENDS ${VANTORA_UI_DIR}/*)
add_custom_command(
  OUTPUT ${VANTORA_BUNDLES_STAMP}
  COMMAND vantora-bundle --catalogue ${VANTORA_CATALOGUE_DIR}/catalogue.json
          --packaging ${VANTORA_CATALOGUE_DIR}/packaging.json --puzzle-config ${VANTORA_CATALOGUE_DIR}/puzzle_config.json
          --baked ${VANTORA_BAKED_DIR} --ui ${VANTORA_UI_DIR} --out ${VANTORA_CONTENT_DIR}
          --svg-renderer ${VANTORA_SVG_RENDERER} --font font_main=${VANTORA_FONT_MAIN}
          --own-bundle-font font_emoji=${VANTORA_FONT_EMOJI} --font font_cjk=${VANTORA_FONT_CJK}
  # The game reads its packaged bundles from "PackagedAssets" next to the executable.
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/app/PackagedAssets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VANTORA_CONTENT_DIR}/packaged ${PROJECT_BINARY_DIR}/app/PackagedAssets
  COMMAND ${CMAKE_COMMAND} -E touch ${VANTORA_BUNDLES_STAMP}
  DEPENDS vantora-bundle ${VANTORA_BAKED_STAMP} ${VANTORA_AUDIO_STAMP} ${VANTORA_CATALOGUE_DIR}/catalogue.json
          ${VANTORA_CATALOGUE_DIR}/packaging.json ${VANTORA_CATALOGUE_DIR}/puzzle_config.json ${VANTORA_UI_FILES}
          ${VANTORA_FONT_MAIN} ${VANTORA_FONT_EMOJI} ${VANTORA_FONT_CJK}
  COMMENT "Building bundles into ${VANTORA_CONTENT_DIR}/packaged and ${VANTORA_CONTENT_DIR}/server"
  VERBATIM)
add_custom_target(content ALL DEPENDS ${VANTORA_BUNDLES_STAMP} ${VANTORA_CATALOGUE_SHEET})
