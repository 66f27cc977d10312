/*
 * Reports a fatal signal or an uncaught exception and then ends the process. OnFatalSignal,
 * OnTerminate and ShowSentFault all lead to ShowFaultScreen, which lets one caller through, writes
 * the report and, on the drawing thread, shows it. InstallFaultHandlers has to run on the thread
 * that owns the window, because it records its caller as the drawing thread. While faults are
 * deferred, the main loop has to call ShowSentFault, or a signal sent from outside stays
 * unreported.
 */
#include "platform/FaultScreen.h"
#include "common/Format.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/TextWrapper.h"
#include "platform/system/BuildInfo.h"
#include "platform/system/Platform.h"
#include "platform/SdlFrontEnd.h"
#include "platform/StartUp.h"
#include <SDL.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <pthread.h>
#include <unistd.h>

const std::array<FatalSignal, 4> fatalSignals = { {
	{ SIGSEGV, "Memory read/write error" },
	{ SIGFPE, "Floating point exception" },
	{ SIGILL, "Program execution exception" },
	{ SIGABRT, "Unexpected program abort" },
} };

namespace
{
	constexpr const char *crashLog = "crash.log";
	constexpr const char *previousCrashLog = "crash.prev.log";
	constexpr unsigned drawingTimeLimitSeconds = 5;

	// Made before any fault, so that the handler only joins texts.
	ByteString reportMiddle;
	ByteString stackTraceHeading;
	pthread_t drawingThread;
	bool drawingThreadKnown = false;
	std::atomic<bool> faultSeen = false;
	std::atomic<bool> deferSentFaults = false;
	// The signal number of a sent fault, 0 for none.
	volatile std::sig_atomic_t sentFault = 0;
	// Signal handlers use both flags. A lock held by the interrupted code could never be released
	// while the handler waits for it.
	static_assert(std::atomic<bool>::is_always_lock_free);

	void PrepareReportParts()
	{
		reportMiddle = ByteString("\nAn unrecoverable fault has occurred, please report it by visiting the website below\n\n  ") +
			BuildInfo::website + "\n\n" +
			"An attempt will be made to save all of this information to " + crashLog + " in your data folder.\n" +
			"Please attach this file to your report.\n\n" +
			"Version: " + BuildInfoText() + "\n" +
			"Tag: " + BuildInfo::sourceTag + "\n" +
			"Date: ";
		char address[32];
		std::snprintf(address, sizeof(address), "%lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&RunProgram)));
		stackTraceHeading = ByteString("Stack trace; Main is at 0x") + address + ":\n";
	}

	bool OnDrawingThread()
	{
		// The thread id means nothing until InstallFaultHandlers has stored one, so the flag is
		// tested first.
		return drawingThreadKnown && pthread_equal(pthread_self(), drawingThread);
	}

	// Only the thread that owns the window may drive SDL.
	void DrawAndWait(const ByteString &report)
	{
		if (!ui::Engine::Exists() || !ui::Engine::Ref().graphics || !SdlFrontEnd::Exists() || !SdlFrontEnd::Ref().SdlWindow())
		{
			return;
		}
		auto &graphics = *ui::Engine::Ref().graphics;
		TextWrapper wrapper;
		wrapper.Update(StringFromUtf8(report), true, 440);
		graphics.BlendText(Vec2<int>((Graphics::Width - 440) / 2, 80), wrapper.wrappedText, 0xFFFFFFFF);
		// A fault inside SDL or the graphics driver can leave them unable to run again. The
		// report is written already: rather than hang, give up when the first round of
		// events and drawing does not come back.
		struct sigaction giveUp{};
		giveUp.sa_handler = [](int) {
			// Leaves at once without cleanup, which might block on the same stuck state; _exit may
			// be called from a signal handler.
			_exit(-1);
		};
		sigemptyset(&giveUp.sa_mask);
		sigaction(SIGALRM, &giveUp, nullptr);
		alarm(drawingTimeLimitSeconds);
		bool closed = false;
		while (!closed)
		{
			SDL_Event event;
			while (SDL_PollEvent(&event))
			{
				if (event.type == SDL_QUIT)
				{
					closed = true;
				}
			}
			SdlFrontEnd::Ref().PresentFrame(graphics.Data());
			// Cancels the time limit once a round has come back. Later rounds may then wait for
			// the user as long as needed.
			alarm(0);
		}
	}
}

const char *FatalSignalText(int signal)
{
	for (auto &row : fatalSignals)
	{
		if (row.number == signal)
		{
			return row.text;
		}
	}
	return "Unknown signal";
}

ByteString FaultReport(const ByteString &details, const std::optional<std::vector<String>> &stackTrace, std::int64_t unixTime)
{
	// Covers a report asked for before InstallFaultHandlers has prepared the texts.
	if (reportMiddle.empty())
	{
		PrepareReportParts();
	}
	ByteString report = "ERROR - Details: " + details + reportMiddle + FormatDate(unixTime, "%Y-%m-%dT%H:%M:%SZ", false) + "\n";
	if (stackTrace)
	{
		report += stackTraceHeading;
		for (auto &line : *stackTrace)
		{
			report += " - " + StringToUtf8(line) + "\n";
		}
	}
	else
	{
		report += "Stack trace not available\n";
	}
	return report;
}

void InstallFaultHandlers()
{
	PrepareReportParts();
	drawingThread = pthread_self();
	drawingThreadKnown = true;
	// A stack overflow leaves no room on the faulting stack for the handler.
	static std::vector<char> alternateStack(std::max<std::size_t>(SIGSTKSZ, 256 * 1024));
	stack_t stack{};
	// The buffer is static because the system goes on using this address after the function has
	// returned.
	stack.ss_sp = alternateStack.data();
	stack.ss_size = alternateStack.size();
	sigaltstack(&stack, nullptr);
	// Loads the unwinder now rather than inside a handler.
	Platform::StackTrace();
	for (auto &row : fatalSignals)
	{
		struct sigaction action{};
		action.sa_sigaction = OnFatalSignal;
		// SA_ONSTACK selects the alternate stack for the handler; SA_SIGINFO makes the system pass
		// the siginfo_t that OnFatalSignal examines.
		action.sa_flags = SA_ONSTACK | SA_SIGINFO;
		sigemptyset(&action.sa_mask);
		sigaction(row.number, &action, nullptr);
	}
	std::set_terminate(OnTerminate);
}

// The terminate handler stays installed, so an escaping exception still reaches OnTerminate.
void ResetFaultHandlers()
{
	for (auto &row : fatalSignals)
	{
		std::signal(row.number, SIG_DFL);
	}
}

void DeferSentFaults(bool defer)
{
	deferSentFaults = defer;
}

void ShowSentFault()
{
	// The number is not cleared after use, since ShowFaultScreen does not return.
	if (int signal = sentFault)
	{
		ShowFaultScreen(StringFromUtf8(FatalSignalText(signal)), Platform::StackTrace());
	}
}

void OnFatalSignal(int signal, siginfo_t *info, void *)
{
	// SI_USER marks a signal sent with kill, and the process id test leaves out those the process
	// sends itself. Returning resumes the interrupted code, which works only because no
	// instruction failed; after a real fault the same instruction would fault again. A second sent
	// signal before ShowSentFault runs overwrites the first number.
	if (deferSentFaults && info && info->si_code == SI_USER && info->si_pid != getpid())
	{
		sentFault = signal;
		return;
	}
	ShowFaultScreen(StringFromUtf8(FatalSignalText(signal)), Platform::StackTrace());
}

void OnTerminate()
{
	ByteString details = "std::terminate called without a current exception";
	if (auto current = std::current_exception())
	{
		try
		{
			// Throwing it again is the way to get at its type. It is caught right here, so it does
			// not reach std::terminate a second time.
			std::rethrow_exception(current);
		}
		catch (const std::exception &e)
		{
			details = ByteString("unhandled exception: ") + e.what();
		}
		catch (...)
		{
			details = "unhandled exception not derived from std::exception, cannot determine reason";
		}
	}
	ShowFaultScreen(StringFromUtf8(details), Platform::StackTrace());
}

void ShowFaultScreen(const String &details, const std::optional<std::vector<String>> &stackTrace)
{
	// The exchange sets the flag and returns its old value in one step, so of several threads
	// failing together exactly one sees false and goes on.
	if (faultSeen.exchange(true))
	{
		// Another thread is already reporting and will end the process.
		for (;;)
		{
			pause();
		}
	}
	bool draw = OnDrawingThread();
	if (draw && ui::Engine::Exists() && ui::Engine::Ref().graphics)
	{
		ui::Engine::Ref().graphics->BlendFilledRect(Rect(0, 0, Graphics::Width, Graphics::Height), RGBA(17, 114, 169, 210).Pack());
	}
	// Moves the older report away before the new one takes its name. The result is ignored, as
	// there may be no older report to move.
	Platform::RenameFile(crashLog, previousCrashLog, true);
	auto report = FaultReport(StringToUtf8(details), stackTrace, std::time(nullptr));
	std::fprintf(stderr, "%s\n", report.c_str());
	Platform::WriteFile(std::span<const char>(report.data(), report.size()), crashLog);
	if (draw)
	{
		// Comes after the file and standard error, because drawing may hang and be cut off by the
		// alarm.
		DrawAndWait(report);
	}
	// Skips the destructors of static objects, which could trip over the state that caused the
	// fault.
	std::quick_exit(-1);
}
