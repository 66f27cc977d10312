// HEAT and COOL.
#include "simulation/Element.h"
#include "simulation/tools/BuiltinTools.h"

namespace
{
	// sign is 1 to heat and -1 to cool; both directions share the same limits.
	int ChangeTemperature(Particle *particle, float strength, float sign)
	{
		if (!particle)
		{
			return 0;
		}
		// Pumps hold their own temperature setting, which needs a finer step.
		bool pump = particle->type == PT_PUMP || particle->type == PT_GPMP;
		// At strength 1, heating takes a particle from 295 to 297, but a pump only to 295.1.
		float amount = (pump ? 0.1f : 2.0f) * strength;
		float temp = particle->temp + sign * amount;
		if (temp > MAX_TEMP)
		{
			temp = MAX_TEMP;
		}
		else if (!(temp >= MIN_TEMP))
		{
			// The negated test also sends a result that is not a number here, so it never reaches
			// the particle.
			temp = MIN_TEMP;
		}
		particle->temp = temp;
		return 1;
	}
}

int Tool_HEAT_Perform(SimulationTool *, Simulation *, Particle *particle, int, int, int, int, float strength)
{
	return ChangeTemperature(particle, strength, 1.0f);
}

int Tool_COOL_Perform(SimulationTool *, Simulation *, Particle *particle, int, int, int, int, float strength)
{
	return ChangeTemperature(particle, strength, -1.0f);
}
