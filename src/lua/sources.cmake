# The events the game screen raises into the script host, the part of the host it calls, and the console's interpreter that the console window runs lines through (its script half is the host's), build with the screens; the host itself lies above them.
file(GLOB vorlix_script_event_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ScriptEvents.h" "${CMAKE_CURRENT_LIST_DIR}/ScopeGuard.h"
  "${CMAKE_CURRENT_LIST_DIR}/CommandInterface*" "${CMAKE_CURRENT_LIST_DIR}/ConsoleValue.*")
