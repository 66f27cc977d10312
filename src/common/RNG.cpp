/*
 * Forwards each shared call to the plain generator under a lock held until the result is ready.
 */
#include "common/RNG.h"
#include <ctime>

// The non-zero second word rules out an all-zero state, from which Next would return 0 forever.
RNG::RNG() : s0(std::uint64_t(std::time(nullptr))), s1(614)
{
}

std::uint64_t SharedRNG::Next()
{
	std::lock_guard lock(mutex);
	return rng.Next();
}

std::uint32_t SharedRNG::operator()()
{
	std::lock_guard lock(mutex);
	return rng();
}

int SharedRNG::Between(int low, int high)
{
	std::lock_guard lock(mutex);
	return rng.Between(low, high);
}

bool SharedRNG::Chance(int numerator, int denominator)
{
	std::lock_guard lock(mutex);
	return rng.Chance(numerator, denominator);
}

float SharedRNG::Uniform01()
{
	std::lock_guard lock(mutex);
	return rng.Uniform01();
}

RNG::State SharedRNG::GetState() const
{
	// Both words are copied under one lock, so they belong to the same step.
	std::lock_guard lock(mutex);
	return rng.GetState();
}

void SharedRNG::SetState(RNG::State state)
{
	std::lock_guard lock(mutex);
	rng.SetState(state);
}

void SharedRNG::Seed(std::uint32_t seed)
{
	std::lock_guard lock(mutex);
	rng.Seed(seed);
}

SharedRNG GlobalRNG;
