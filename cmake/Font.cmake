# The built-in font: fontpacker (a host tool) packs and compresses the glyph source in
# data/font into a C++ source in the build tree, which the pixel-buffer library
# (vorlix_pixels) compiles. Editing a glyph file regenerates it.
file(GLOB VORLIX_FONT_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/font/*.glyphs")
list(SORT VORLIX_FONT_SOURCES)

file(GLOB fontpacker_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/fontpacker/*.cpp")
add_executable(fontpacker ${fontpacker_sources})
target_link_libraries(fontpacker PRIVATE BZip2::BZip2 PNG::PNG)

set(VORLIX_FONT_DATA_SOURCE "${PROJECT_BINARY_DIR}/generated/graphics/FontData.cpp")
add_custom_command(
  OUTPUT "${VORLIX_FONT_DATA_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/generated/graphics"
  COMMAND fontpacker pack "${VORLIX_FONT_DATA_SOURCE}" ${VORLIX_FONT_SOURCES}
  DEPENDS fontpacker ${VORLIX_FONT_SOURCES}
  COMMENT "Packing the built-in font"
  VERBATIM)

# Draws every glyph into build/font-sheet.png for looking at the font.
add_custom_target(font-sheet
  COMMAND fontpacker sheet "${PROJECT_BINARY_DIR}/font-sheet.png" --scale 2 ${VORLIX_FONT_SOURCES}
  DEPENDS fontpacker ${VORLIX_FONT_SOURCES}
  VERBATIM)
