# The events the game screen raises into the script host, and the part of the host it calls, build with the screens; the host itself lies above them.
file(GLOB vorlix_script_event_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ScriptEvents.h")
