// The schedule of the main loop: when the client ticks, when the rate display updates,
// whether an interface frame and a simulation tick are due and how long to sleep. Pure
// arithmetic on a 64-bit monotonic nanosecond clock, so it never wraps in practice.
#pragma once
#include "interface/Window.h"
#include <cstdint>
#include <optional>

class FramePacer
{
public:
	static constexpr std::uint64_t clientPeriod = 100'000'000;
	static constexpr std::uint64_t rateDisplayPeriod = 200'000'000;

	// 10^9 / rate computed in float, clamped to 1 ns .. 1 s and truncated.
	static std::uint64_t Period(float rate);

	// True when the client is due; the next due time is the next 100 ms grid slot, or now
	// when that has passed already.
	bool ClientTickDue(std::uint64_t now);
	// The same on a 200 ms grid for storing the measured rate.
	bool RateDisplayDue(std::uint64_t now);

	struct Decision
	{
		bool frame;
		bool tick;
	};
	// drawCap: frames per second, none for uncapped. tickCap: the active window's, none
	// without an active window.
	Decision Decide(std::uint64_t now, std::optional<int> drawCap, std::optional<ui::TickCap> tickCap) const;
	// A simulation tick went out at now; measured says whether the window counts it.
	void TickDone(std::uint64_t now, bool measured);
	void FrameDone(std::uint64_t now);
	// Milliseconds until the next due time, the smaller of the two schedules when both are
	// capped; none when the loop must not sleep (no draw cap, a tick on every iteration or no
	// active window). Advances the due times onto their grids.
	std::optional<std::uint64_t> Wait(std::optional<int> drawCap, std::optional<ui::TickCap> tickCap);

	// Ticks per second from the moving average of tick intervals; infinite before two
	// measured ticks.
	float MeasuredRate() const;

	std::uint64_t clientDue = 0;
	std::uint64_t previousClientDue = 0;
	std::uint64_t rateDisplayDue = 0;
	std::uint64_t previousRateDisplayDue = 0;
	std::uint64_t drawDue = 0;
	std::uint64_t previousDrawDue = 0;
	std::uint64_t tickDue = 0;
	std::uint64_t previousTickDue = 0;
	double averageTickInterval = 0;
	bool previousTickMeasured = false;
};
