// The pulls that the singularity and Boyle gas exert on the air pressure, and the mass with
// which the gravity holes pull.
#pragma once

class Simulation;

// The pressure pull of SING and BOYL towards target at the air cell (cx, cy): the cell,
// the one above and the one below only rise towards it; the right, lower right, left and
// upper left cells move towards it either way, by rate times the difference.
void PullPressureToward(Simulation *sim, int cx, int cy, float target, float rate);

// The mass of a gravity hole (NBHL, NWHL) from its tmp in thousandths: 0.1 when unset,
// else within 0.1..51.2.
inline float HoleMass(int tmp)
{
	if (!tmp)
	{
		return 0.1f;
	}
	float mass = float(tmp) * 0.001f;
	return mass < 0.1f ? 0.1f : (mass > 51.2f ? 51.2f : mass);
}
