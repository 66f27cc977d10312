// A tool tip text that fades in while hovered components report it on every frame and
// fades out once they stop; the last text stays for the fade-out.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include "interface/Fade.h"

class FadingToolTip
{
public:
	// Units per second of the presence, which runs from 0 to 120.
	FadingToolTip(float rateUp, float rateDown);

	// From the window's tool-tip hook.
	void Report(const String &newText);
	// Once per interface frame: toward 120 when reported since the last tick, else to 0.
	void Tick();
	// In white, five times the presence as alpha, opaque above 51; nothing at presence 0.
	void Draw(Vec2<int> position) const;

	String text;
	Fade presence;
	bool reported = false;
};
