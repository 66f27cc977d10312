# The renderer draws the world and the element looks read its tables, so it builds with the simulation; the rest of this folder (pixel buffers, drawing, font, icons, image files) lies below it.
file(GLOB vorlix_renderer_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/Render*" "${CMAKE_CURRENT_LIST_DIR}/ElementGraphicsContext.h" "${CMAKE_CURRENT_LIST_DIR}/WallIcon.cpp")
