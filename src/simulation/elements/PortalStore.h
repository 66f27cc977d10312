// The channel rule and the free places of the portal store, shared by the portals, the
// pipe and the stick figures.
#pragma once

class Simulation;
struct Particle;

// The channel of a portal at temperature temp: one per 100 K from 73.15 K, 0 to 100.
int PortalChannel(float temp);
// The first free place of the store row (channel, slot), or null when all 80 are taken.
Particle *FreePortalPlace(Simulation *sim, int channel, int slot);
// Types that portals and pipes take in: powders, liquids, gases and energy particles.
bool IsCarriedType(int t);
// The eight portal directions, clockwise from the upper left; a particle taken in from
// direction d is stored in slot d, and d and d + 4 (mod 8) are opposite.
inline constexpr int PortalDirectionX[8] = { -1, 0, 1, 1, 1, 0, -1, -1 };
inline constexpr int PortalDirectionY[8] = { -1, -1, -1, 0, 1, 1, 1, 0 };
// Advances the orbit animation of an active portal: life and ctype hold the distance and
// angle of four dots, one byte each, seeded from the generator while 0. step moves one
// dot (distance, angle).
void AnimatePortalOrbits(Simulation *sim, Particle &portal, void (*step)(Simulation *sim, int &dist, int &ang));
// The look of both portals: a faint fire of the given colour and the effect bits.
void PortalGraphics(int &pixel_mode, int &firea, int &firer, int &fireg, int &fireb, int red, int blue, int effects);
