/*
 * Turns per-frame hover reports into a linear fade: Report sets a flag, Tick consumes it to choose
 * the target, and Draw maps the presence to alpha.
 */
#include "interface/FadingToolTip.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"

FadingToolTip::FadingToolTip(float rateUp, float rateDown) : presence(Fade::Linear{ rateUp, rateDown, true }, 0)
{
}

void FadingToolTip::Report(const String &newText)
{
	text = newText;
	reported = true;
}

void FadingToolTip::Tick()
{
	presence.SetTarget(reported ? 120.0f : 0.0f);
	reported = false;
}

void FadingToolTip::Draw(Vec2<int> position) const
{
	int value = int(presence.GetValue());
	if (value != 0 && !text.empty())
	{
		// Presence 20 gives alpha 100; a fade-out from 120 stays opaque down to 51, as 51 * 5 =
		// 255.
		ui::Engine::Ref().graphics->BlendText(position, text, RGBA(255, 255, 255, value > 51 ? 255 : value * 5).Pack());
	}
}
