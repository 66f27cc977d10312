// Entry points of element and photon code that the engine calls at fixed points of a
// frame. Each is null until the code that defines the behaviour installs it (an element's
// definition function, which runs when the element table is built); while one is null
// the engine leaves that behaviour out.
#pragma once

class Simulation;
struct Particle;

// The surface an energy particle meets: the unit normal and the two cells where the
// boundary walkers ended. All zero when no surface was found.
struct SurfaceNormal
{
	bool found;
	float nx;
	float ny;
	int x1;
	int y1;
	int x2;
	int y2;
};

// The EMP pulse after a frame in which sparks set off EMP particles; triggerCount >= 1.
extern void (*Element_EMP_Trigger)(Simulation *sim, int triggerCount);
// Copies source into the empty pipe particle; the source stays where it is.
extern void (*Element_PIPE_StoreParticle)(Simulation *sim, Particle &source, Particle &pipe);
// The ctype of a photon (or BIZR) with ctype `ctype` after passing the filter particle.
extern int (*Element_FILT_ApplyFilter)(Simulation *sim, const Particle &filter, int ctype);
// Refraction of photon i crossing a glass border on its way to (targetX, targetY): may
// change its velocity and its target; false when it removed the photon.
extern bool (*PhotonRefraction)(Simulation *sim, int i, float &targetX, float &targetY);
// The surface that a particle of type t at (x, y) moving along (vx, vy) runs into.
extern SurfaceNormal (*PhotonSurfaceTrace)(Simulation *sim, int t, float x, float y, float vx, float vy);

