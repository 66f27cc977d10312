# Data files of data/ built into the program as byte arrays. vorlix_embed(LIST SYMBOL file)
# generates build/generated/embedded/SYMBOL.cpp (see EmbedFile.cmake) and appends it to the
# list variable LIST of the library that uses the bytes, which passes them as GENERATED
# and declares the two symbols in a header of its own.
set(VORLIX_EMBEDDED_SOURCES "")
set(VORLIX_LUA_EMBEDDED_SOURCES "")
function(vorlix_embed list symbol input)
  set(output "${PROJECT_BINARY_DIR}/generated/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/generated/embedded"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol} -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake"
    DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake"
    COMMENT "Embedding ${input}"
    VERBATIM)
  set(${list} ${${list}} "${output}" PARENT_SCOPE)
endfunction()

vorlix_embed(VORLIX_EMBEDDED_SOURCES saveToComputerPicture "${PROJECT_SOURCE_DIR}/data/pictures/save-to-computer.png")
vorlix_embed(VORLIX_EMBEDDED_SOURCES creditsDocument "${PROJECT_SOURCE_DIR}/data/credits/credits.json")
vorlix_embed(VORLIX_EMBEDDED_SOURCES saveToServerPicture "${PROJECT_SOURCE_DIR}/data/pictures/save-to-server.png")
vorlix_embed(VORLIX_LUA_EMBEDDED_SOURCES compatChunkText "${PROJECT_SOURCE_DIR}/data/lua/compat.lua")
