# The built-in credits document, data/credits/credits.json, embedded as a C++ source that
# the screens library compiles; editing the file regenerates it.
set(VORLIX_CREDITS_SOURCE "${PROJECT_BINARY_DIR}/generated/screens/CreditsData.cpp")
add_custom_command(
  OUTPUT "${VORLIX_CREDITS_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/generated/screens"
  COMMAND "${CMAKE_COMMAND}" -DINPUT=${PROJECT_SOURCE_DIR}/data/credits/credits.json
          -DOUTPUT=${VORLIX_CREDITS_SOURCE} -DNAME=creditsDocument -P "${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake"
  DEPENDS "${PROJECT_SOURCE_DIR}/data/credits/credits.json" "${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake"
  COMMENT "Embedding the credits"
  VERBATIM)

# The address of the project's source repository that the credits link to.
set(VORLIX_SOURCE_REPOSITORY "https://source.vorlix.invalid" CACHE STRING "Address of the project's source repository, shown in the credits")
