// The pseudo-random generator (xoroshiro128+, rotations 55 and 36, shift 14) and the
// process-wide generator shared by threads outside the simulation.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>

// A plain value without a lock: the simulation owns one and its sequence of draws is
// behaviour, so every draw is exactly one step except Chance with a negative numerator.
class RNG
{
public:
	using State = std::array<std::uint64_t, 2>;

	// Seeded with the current time in seconds since 1970 and 614.
	RNG();
	explicit RNG(State state) : s0(state[0]), s1(state[1]) {}

	// The output is taken from the state before the step.
	std::uint64_t Next()
	{
		std::uint64_t result = s0 + s1;
		std::uint64_t t = s1 ^ s0;
		s0 = Rotl(s0, 55) ^ t ^ (t << 14);
		s1 = Rotl(t, 36);
		return result;
	}

	// The low 32 bits of Next.
	std::uint32_t operator()()
	{
		return std::uint32_t(Next());
	}

	// low + low32(Next) mod (high - low + 1), in unsigned 32-bit arithmetic; callers pass
	// low <= high. The whole int range has 2^32 values, which wraps the span to 0: the
	// draw is then taken whole instead of dividing by zero.
	int Between(int low, int high)
	{
		std::uint32_t span = std::uint32_t(high) - std::uint32_t(low) + 1U;
		std::uint32_t draw = (*this)();
		return int(std::uint32_t(low) + (span ? draw % span : draw));
	}

	// False without a step when the numerator is negative; otherwise one step and
	// Next mod denominator (the whole 64-bit output) < numerator. Callers pass a positive
	// denominator.
	bool Chance(int numerator, int denominator)
	{
		if (numerator < 0)
		{
			return false;
		}
		return Next() % std::uint64_t(std::uint32_t(denominator)) < std::uint64_t(numerator);
	}

	// low32(Next) as a float times 2^-32; rounding makes the top end reachable: [0, 1].
	float Uniform01()
	{
		return float((*this)()) * 2.3283064e-10f;
	}

	State GetState() const
	{
		return { s0, s1 };
	}

	void SetState(State state)
	{
		s0 = state[0];
		s1 = state[1];
	}

	// A script seed: both words take the number, zero-extended.
	void Seed(std::uint32_t seed)
	{
		s0 = seed;
		s1 = seed;
	}

private:
	std::uint64_t s0;
	std::uint64_t s1;

	static std::uint64_t Rotl(std::uint64_t x, int k)
	{
		return (x << k) | (x >> (64 - k));
	}
};

// An RNG behind a mutex, so that threads that draw at the same time (file writes on task
// threads) neither corrupt the state nor lose steps. One draw is one locked step.
class SharedRNG
{
public:
	SharedRNG() = default;
	SharedRNG(const SharedRNG &) = delete;
	SharedRNG &operator=(const SharedRNG &) = delete;

	std::uint64_t Next();
	std::uint32_t operator()();
	int Between(int low, int high);
	bool Chance(int numerator, int denominator);
	float Uniform01();

	RNG::State GetState() const;
	void SetState(RNG::State state);
	void Seed(std::uint32_t seed);

private:
	mutable std::mutex mutex;
	RNG rng;
};

// The generator for everything outside the simulation: temporary file names, colours of
// new custom life types, script draws outside simulation events.
extern SharedRNG GlobalRNG;
