// What the explosives share: what lights them, the flare of the bombs, and the launch and
// burst of the fireworks.
#pragma once
#include "common/Vec2.h"
#include "simulation/ElementDefs.h"
#include "simulation/ElementNumbers.h"

class Simulation;

// What lights the explosives BANG and IGNT beside it.
inline bool IgnitesExplosive(int type)
{
	return type == PT_FIRE || type == PT_SPRK || type == PT_PLSM || type == PT_LIGH;
}

// The flare of BOMB, cached; also the look of DMG.
int Element_BOMB_Graphics(GRAPHICS_FUNC_ARGS);

// The gravity a firework of type t at (x, y) launches against: the field there for the
// record's Gravity, pushed half that strength in a random direction where it is nearly zero.
Vec2<float> FireworkLaunchGravity(Simulation *sim, int t, int x, int y);
// Bursts firework i at (x, y) into up to 40 embers of the colour (0xRRGGBB) that keep the
// firework's decoration and half its velocity, then removes it. Always 1.
int FireworkBurst(Simulation *sim, int i, int x, int y, int colour);
