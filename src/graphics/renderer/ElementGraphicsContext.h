// The record passed to every element Graphics callback of one particle pass.
#pragma once
#include "common/RNG.h"

class Renderer;
class SimulationState;

struct ElementGraphicsContext
{
	// The renderer that draws; callbacks read its settings.
	const Renderer *ren;
	// The world being drawn: the game's, the render thread's copy or the preview's.
	const SimulationState *sim;
	// Callbacks draw their randomness from here, never from the world's generator. Both
	// words are reseeded at the start of every pass from the renderer's own generator.
	RNG rng;
	// Not used by the renderer, which leaves them null.
	void *extra[2];
};
