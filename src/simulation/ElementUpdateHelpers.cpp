/*
 * Retypes, creates and looks up particles through Simulation; a negative index from CreateParticle
 * goes back without touching parts, and photons counts only where pmap is zero.
 */
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"

bool RetypeKeeps(Simulation *sim, int i, int x, int y, int t)
{
	return !sim->ChangeParticleType(i, x, y, t);
}

int CreateWithTemperature(Simulation *sim, int x, int y, int t, float temp)
{
	int j = sim->CreateParticle(-3, x, y, t, -1);
	if (j >= 0)
	{
		sim->parts[j].temp = temp;
	}
	return j;
}

int MatterOrEnergyAt(const Simulation *sim, int x, int y)
{
	int r = sim->pmap[y][x];
	return r ? r : sim->photons[y][x];
}
