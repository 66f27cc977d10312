// What the program does when the X server it shows its window on goes away.
#pragma once

// From now on a lost connection to the X server ends the process at once with status 1 and
// one line on standard error. Xlib's own handler calls exit(), whose destructors then ask
// SDL to destroy the window over the dead connection, which never returns. Everything the
// program keeps is already written when it changes, so nothing is lost by ending there.
void EndOnLostX11Display();
