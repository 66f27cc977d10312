// What the window shows while this build has no game screen: a plain notice, so that the
// window, its input and its pacing can be used and checked.
#pragma once
#include "interface/Window.h"

class NoGameScreenWindow : public ui::Window
{
public:
	// The colour of the band along the top, 0xRRGGBB.
	static constexpr std::uint32_t bandColour = 0x283C78;
	static constexpr int bandHeight = 48;

	NoGameScreenWindow();

	void OnDraw() override;
	// Escape asks to leave the program, as the game screen will.
	void OnTryExit(ui::TryExitReason reason) override;
};
