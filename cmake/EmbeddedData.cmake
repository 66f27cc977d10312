# Data files of data/ built into the program as byte arrays. vorlix_embed(SYMBOL file)
# generates build/generated/embedded/SYMBOL.cpp (see EmbedFile.cmake) and appends it to
# VORLIX_EMBEDDED_SOURCES; the library that uses the bytes lists them among its FILES and
# declares the two symbols in a header of its own.
set(VORLIX_EMBEDDED_SOURCES "")
function(vorlix_embed symbol input)
  set(output "${PROJECT_BINARY_DIR}/generated/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/generated/embedded"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol} -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake"
    DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake"
    COMMENT "Embedding ${input}"
    VERBATIM)
  set(VORLIX_EMBEDDED_SOURCES ${VORLIX_EMBEDDED_SOURCES} "${output}" PARENT_SCOPE)
endfunction()

vorlix_embed(saveToComputerPicture "${PROJECT_SOURCE_DIR}/data/pictures/save-to-computer.png")
vorlix_embed(creditsDocument "${PROJECT_SOURCE_DIR}/data/credits/credits.json")
