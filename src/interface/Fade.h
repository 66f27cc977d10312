// A float that moves toward a target over the engine's millisecond tick, linearly or
// exponentially.
#pragma once
#include <cstdint>

class Fade
{
public:
	struct Linear
	{
		// Units per second while rising, and while falling when useRateDown is set.
		float rateUp;
		float rateDown;
		bool useRateDown;
	};
	struct Exponential
	{
		// The factor by which the remaining distance shrinks per second.
		float base;
		// Closer to the target than this, the value is the target.
		float margin;
	};

	Fade(Linear profile, float value);
	Fade(Exponential profile, float value);

	// Continues smoothly from the current value; nothing when value is already the
	// target or either is not a number.
	void SetTarget(float value);
	float GetValue() const;
	// Restarts the animation now from value toward the same target.
	void Restart(float value);

	float target;
	// Milliseconds of the engine's tickMs.
	std::uint64_t startTime;
	float startValue;
	bool exponential;
	Linear linear{};
	Exponential exponentialProfile{};
};
