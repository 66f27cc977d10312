// The base of the diagnostic overlays the game controller draws while their bit is set in
// its debug flags.
#pragma once
#include "common/Vec2.h"

class DebugOverlay
{
public:
	explicit DebugOverlay(int bit) : bit(bit)
	{
	}
	virtual ~DebugOverlay() = default;

	virtual void Draw()
	{
	}
	// False when the key was consumed. mouse is the view's pointer in window coordinates.
	virtual bool KeyPress(int /*key*/, int /*scan*/, bool /*shift*/, bool /*ctrl*/, bool /*alt*/, Vec2<int> /*mouse*/)
	{
		return true;
	}

	// The overlay's bit in the controller's debug flags.
	int bit;
};
