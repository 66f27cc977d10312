// The main loop: events, interface frames, simulation ticks and their pacing, and the
// large-screen offer of the first start.
#pragma once
#include "platform/FramePacer.h"
#include <cstdint>
#include <functional>
#include <optional>

struct DisplaySize;

class MainLoop
{
public:
	// Nanoseconds of a 64-bit monotonic clock.
	using Clock = std::function<std::uint64_t()>;
	static std::uint64_t SystemNanoseconds();

	explicit MainLoop(Clock clock = SystemNanoseconds);

	// One iteration; returns the milliseconds to sleep, none for no sleep.
	std::optional<std::uint64_t> StepFrame();
	// Steps until the engine stops running, sleeping at least 1 ms when there is a wait.
	void Run();

	// Shows LargeScreenDialog on the next iteration.
	bool largeScreenDialogArmed = false;
	// Runs every 100 ms; set once the online client exists.
	std::function<void()> clientTick;
	FramePacer pacer;

private:
	Clock clock;
};

// The largest scale from 1 to 10 whose window fits the usable display with 30 pixels to
// spare; 1 when none does.
int PickDefaultScale(const DisplaySize &usable);
// Offers the scale that PickDefaultScale chose; Cancel goes back to 1 and stores it.
void LargeScreenDialog(const DisplaySize &usable);
// Flush-to-zero and denormals-are-zero for this thread's SSE arithmetic.
void FlushDenormals();
