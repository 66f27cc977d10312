// The heating table of the EMP pulse, which the pulse builds once per pulse for each kind
// of particle it heats.
#pragma once
#include <array>
#include <cstdint>

class Simulation;
struct Particle;

// The heating of a particle that n trials of probability p each heat by step degrees: the
// table holds the cumulative binomial probabilities of 0, 1, ... hits, as far as the hits
// stay within the temperature range (at most maxCount), so that one uniform draw picks the
// number of hits. A fixed array: a pulse allocates nothing.
class Element_EMP_DeltaTempGenerator
{
public:
	static constexpr std::uint32_t maxCount = 10;

	Element_EMP_DeltaTempGenerator(int n, float p, float step);

	// One uniform draw from the world's generator; the particle's temperature rises by
	// step for each hit, within 0..9999.
	void Apply(Simulation *sim, Particle &part) const;

	std::uint32_t Count() const
	{
		return count;
	}

private:
	float step;
	std::uint32_t count;
	std::array<float, maxCount> table{};
};
