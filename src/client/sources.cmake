# The bzip2 codec lies with the pixel buffers (the font is packed with it); the save format carries the world's particles, so it builds with the simulation; the rest of this folder is the online client, above the HTTP transport (src/client/http/sources.cmake).
file(GLOB vorlix_codec_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/Bzip2*")
file(GLOB vorlix_save_format_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/GameSave*" "${CMAKE_CURRENT_LIST_DIR}/Save*" "${CMAKE_CURRENT_LIST_DIR}/Bson*" "${CMAKE_CURRENT_LIST_DIR}/Plane.h")
