// The last state of a process that met a fatal signal or an escaping exception: the report
// in "crash.log" and on standard error, over a dimmed picture of the last frame.
#pragma once
#include "common/String.h"
#include <array>
#include <csignal>
#include <cstdint>
#include <optional>
#include <vector>

struct FatalSignal
{
	int number;
	const char *text;
};

// SIGSEGV, SIGFPE, SIGILL, SIGABRT.
extern const std::array<FatalSignal, 4> fatalSignals;
// "Unknown signal" for a signal outside the table.
const char *FatalSignalText(int signal);

// The whole report; time in seconds since 1970, shown in UTC.
ByteString FaultReport(const ByteString &details, const std::optional<std::vector<String>> &stackTrace, std::int64_t unixTime);

// Prepares the report's constant parts, records the calling thread as the one that may draw
// the fault screen, and installs the signal handlers (on an alternate stack) and the
// terminate handler.
void InstallFaultHandlers();
// Every signal of the table back to its default action.
void ResetFaultHandlers();

// A fault signal sent by another process is no fault at the interrupted instruction, which
// may lie inside SDL or the graphics driver; while the main loop takes them it is shown
// from the loop, where drawing is safe. Every other fault is handled where it happened.
void DeferSentFaults(bool defer);
// Shows the screen for a sent fault signal when one is waiting.
void ShowSentFault();

void OnFatalSignal(int signal, siginfo_t *info, void *context);
[[noreturn]] void OnTerminate();
// Writes the report ("crash.log", the older one kept as "crash.prev.log") and standard
// error; on the drawing thread it also shows the report until the window is closed. Ends
// the process with status -1 without exit callbacks.
[[noreturn]] void ShowFaultScreen(const String &details, const std::optional<std::vector<String>> &stackTrace);
