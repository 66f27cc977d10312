/*
 * Schedules ticks, frames and sleep from the times the caller passes in. In each round the loop
 * asks Decide what is due, reports what it did through TickDone and FrameDone, and then calls
 * Wait. The two reports set a due time to the present, and Wait moves it on to the next slot, so
 * leaving out a step upsets the schedule.
 */
#include "platform/FramePacer.h"
#include <algorithm>
#include <cmath>

namespace
{
	// The first multiple of period after previous, or now when that is later.
	std::uint64_t NextOnGrid(std::uint64_t now, std::uint64_t previous, std::uint64_t period)
	{
		// With period 100 and previous 250 the next slot is 300: now 270 gives 300, while now 420
		// gives 420. Missed slots are dropped, not made up for.
		return std::max(now, (previous / period + 1) * period);
	}

	// True when due has come; due then moves on along its grid.
	bool DueOnGrid(std::uint64_t now, std::uint64_t &due, std::uint64_t &previous, std::uint64_t period)
	{
		if (now < due)
		{
			return false;
		}
		previous = due;
		due = NextOnGrid(now, previous, period);
		return true;
	}
}

std::uint64_t FramePacer::Period(float rate)
{
	// Rate 60 gives 16,666,667 ns. Rate 0 gives infinity, which the clamp turns into one second.
	float period = 1e9f / rate;
	// A rate that is not a number gets the slowest schedule rather than an undefined one.
	period = std::isnan(period) ? 1e9f : std::clamp(period, 1.0f, 1e9f);
	return std::uint64_t(period);
}

bool FramePacer::ClientTickDue(std::uint64_t now)
{
	return DueOnGrid(now, clientDue, previousClientDue, clientPeriod);
}

bool FramePacer::RateDisplayDue(std::uint64_t now)
{
	return DueOnGrid(now, rateDisplayDue, previousRateDisplayDue, rateDisplayPeriod);
}

FramePacer::Decision FramePacer::Decide(std::uint64_t now, std::optional<int> drawCap, std::optional<ui::TickCap> tickCap) const
{
	Decision decision;
	decision.frame = !drawCap || now >= drawDue;
	decision.tick = true;
	if (tickCap)
	{
		switch (tickCap->kind)
		{
		case ui::TickCap::Kind::explicitRate:
			decision.tick = now >= tickDue;
			break;
		case ui::TickCap::Kind::withEachFrame:
			decision.tick = decision.frame;
			break;
		case ui::TickCap::Kind::everyIteration:
			break;
		}
	}
	return decision;
}

void FramePacer::TickDone(std::uint64_t now, bool measured)
{
	if (measured && previousTickMeasured)
	{
		// Moves the average 5% towards the newest interval: 20 ms and an interval of 40 ms give 21
		// ms. Both this tick and the one before must be measured.
		averageTickInterval += (double(tickDue - previousTickDue) - averageTickInterval) * 0.05;
	}
	previousTickMeasured = measured;
	previousTickDue = tickDue;
	tickDue = now;
}

void FramePacer::FrameDone(std::uint64_t now)
{
	previousDrawDue = drawDue;
	drawDue = now;
}

std::optional<std::uint64_t> FramePacer::Wait(std::optional<int> drawCap, std::optional<ui::TickCap> tickCap)
{
	std::optional<std::uint64_t> wait;
	if (drawCap)
	{
		auto period = Period(float(*drawCap));
		auto old = drawDue;
		drawDue = NextOnGrid(drawDue, previousDrawDue, period);
		// Rounds down to whole milliseconds, so 16,666,667 ns becomes 16 and the sleep does not
		// overshoot the slot.
		wait = (drawDue - old) / 1'000'000;
	}
	// The draw schedule has already moved on by now, although the loop does not sleep.
	if (!tickCap || tickCap->kind == ui::TickCap::Kind::everyIteration)
	{
		return std::nullopt;
	}
	if (tickCap->kind == ui::TickCap::Kind::explicitRate)
	{
		auto period = Period(tickCap->rate);
		auto old = tickDue;
		tickDue = NextOnGrid(tickDue, previousTickDue, period);
		auto tickWait = (tickDue - old) / 1'000'000;
		if (wait && tickWait < *wait)
		{
			wait = tickWait;
		}
	}
	return wait;
}

float FramePacer::MeasuredRate() const
{
	return float(1e9 / averageTickInterval);
}
