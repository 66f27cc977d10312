// Helpers of the first half's element tests beyond ElementTest: looks drawn with a real
// renderer (some callbacks read its decoration setting), photons placed as the frame would
// leave them, and frames from a fixed generator state.
#pragma once
#include "../fire/ElementTestSupport.h"
#include "graphics/renderer/RenderSettings.h"

class FirstHalfTest : public ElementTest
{
protected:
	// The look of particle i under a renderer whose decoration level is the given one.
	Look LookOf(int i, int decorationLevel = 1)
	{
		Renderer::BuildColourTables();
		auto renderer = std::make_unique<Renderer>();
		RenderSettings settings;
		settings.decorationLevel = decorationLevel;
		renderer->ApplySettings(settings);
		return Graphics(i, renderer.get());
	}

	// A photon at (x, y) with the given mask and velocity, placed as the frame would leave it.
	int Photon(float x, float y, float vx, float vy, int ctype = 0x3FFFFFFF)
	{
		int i = Add(PT_PHOT, int(x), int(y));
		sim->parts[i].x = x;
		sim->parts[i].y = y;
		sim->parts[i].vx = vx;
		sim->parts[i].vy = vy;
		sim->parts[i].ctype = ctype;
		return i;
	}

	// Whole frames with the generator at a fixed state first.
	void SeededFrames(int count, std::uint64_t seed = 0x5EEDULL)
	{
		sim->rng.SetState({ seed, 614 });
		Frames(count);
	}
};
