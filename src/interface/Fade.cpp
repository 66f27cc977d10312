#include "interface/Fade.h"
#include "interface/Engine.h"
#include <cmath>

static std::uint64_t Now()
{
	return ui::Engine::Ref().tickMs;
}

Fade::Fade(Linear profile, float value) :
	target(value), startTime(Now()), startValue(value), exponential(false), linear(profile)
{
}

Fade::Fade(Exponential profile, float value) :
	target(value), startTime(Now()), startValue(value), exponential(true), exponentialProfile(profile)
{
}

// Truncated milliseconds, kept in range for the conversion (a rate of 0 gives an
// endless animation that stands still).
static std::int64_t Milliseconds(float seconds)
{
	float ms = seconds * 1000.0f;
	if (std::isnan(ms))
	{
		return 0;
	}
	return std::int64_t(std::fmax(std::fmin(ms, 1e15f), -1e15f));
}

void Fade::SetTarget(float value)
{
	if (value == target || std::isnan(value) || std::isnan(target))
	{
		return;
	}
	float current = GetValue();
	target = value;
	Restart(current);
}

void Fade::Restart(float value)
{
	startTime = Now();
	startValue = value;
}

float Fade::GetValue() const
{
	// Elapsed time as the 32-bit tick counter sees it, so a wrap of the counter does
	// not freeze the animation.
	auto t = std::int64_t(std::uint32_t(Now() - startTime));
	if (!exponential)
	{
		float rate = target >= startValue ? linear.rateUp : -(linear.useRateDown ? linear.rateDown : linear.rateUp);
		if (target == startValue)
		{
			return target;
		}
		auto duration = Milliseconds((target - startValue) / rate);
		if (t < duration)
		{
			return startValue + float(t) * rate * 0.001f;
		}
		return target;
	}
	float d = startValue - target;
	if (d == 0.0f)
	{
		return target;
	}
	auto duration = Milliseconds(std::log(exponentialProfile.margin / std::fabs(d)) / std::log(exponentialProfile.base));
	if (t < duration)
	{
		return target + d * std::pow(exponentialProfile.base, float(t) * 0.001f);
	}
	return target;
}
