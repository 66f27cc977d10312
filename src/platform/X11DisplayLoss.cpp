#include "platform/X11DisplayLoss.h"
#include <X11/Xlib.h>
#include <unistd.h>

namespace
{
	// Runs on whichever thread met the broken connection, while other threads may hold
	// locks: only async-signal-safe calls.
	int EndProcess(Display *)
	{
		static constexpr char message[] = "the connection to the X display was lost\n";
		[[maybe_unused]] auto written = write(STDERR_FILENO, message, sizeof(message) - 1);
		_exit(1);
	}
}

void EndOnLostX11Display()
{
	XSetIOErrorHandler(EndProcess);
}
