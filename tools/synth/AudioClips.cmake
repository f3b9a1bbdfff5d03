# Renders the game's clips into the build tree: the synth's effects and music, then the spoken exclamations.
# In a cross build the script runs the synth through the emulator too.
set(VANTORA_SYNTH_RUNNER)
if(CMAKE_CROSSCOMPILING)
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    list(APPEND VANTORA_SYNTH_RUNNER --run-with ${word})
  endforeach()
endif()
set(VANTORA_AUDIO_DIR ${PROJECT_BINARY_DIR}/content/audio)
set(VANTORA_AUDIO_STAMP ${CMAKE_CURRENT_BINARY_DIR}/audio_clips.stamp)
add_custom_command(
  OUTPUT ${VANTORA_AUDIO_STAMP}
  COMMAND vantora-synth --out ${VANTORA_AUDIO_DIR}
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/make_voices.sh ${VANTORA_AUDIO_DIR}
          --texts ${PROJECT_SOURCE_DIR}/content/Resources/Locale_en.json --synth $<TARGET_FILE:vantora-synth>
          ${VANTORA_SYNTH_RUNNER}
  COMMAND ${CMAKE_COMMAND} -E touch ${VANTORA_AUDIO_STAMP}
  DEPENDS vantora-synth ${CMAKE_CURRENT_LIST_DIR}/make_voices.sh ${PROJECT_SOURCE_DIR}/content/Resources/Locale_en.json
  COMMENT "Rendering sound clips into ${VANTORA_AUDIO_DIR}"
  VERBATIM)
add_custom_target(audio_clips ALL DEPENDS ${VANTORA_AUDIO_STAMP})
