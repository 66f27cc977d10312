/*
 * Paints a band with a title and a fixed notice below it into the engine's shared graphics buffer,
 * and turns Escape into the engine's exit request.
 */
#include "platform/NoGameScreenWindow.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"

NoGameScreenWindow::NoGameScreenWindow() : ui::Window(Vec2<int>(0, 0), Vec2<int>(Graphics::Width, Graphics::Height))
{
}

void NoGameScreenWindow::OnDraw()
{
	auto &graphics = *ui::Engine::Ref().graphics;
	// The colour constant has no top byte, so it is filled in here: 0x283C78 becomes 0xFF283C78.
	graphics.DrawFilledRect(Rect(0, 0, Graphics::Width, bandHeight), 0xFF000000 | bandColour);
	graphics.BlendText(Vec2<int>(16, 20), "The Vorlix", 0xFFFFFFFF);
	const String lines[] = {
		"The game screen is not there yet.",
		"",
		"This build opens its window, keeps its preferences, paces its frames",
		"and writes a crash report when it fails; the world, the menus and the",
		"tools come with the game screen.",
		"",
		"Close the window, or press Ctrl+Q or Escape, to quit.",
	};
	int y = 80;
	for (auto &line : lines)
	{
		graphics.BlendText(Vec2<int>(16, y), line, 0xFFC8C8C8);
		y += 14;
	}
}

void NoGameScreenWindow::OnTryExit(ui::TryExitReason reason)
{
	// Other reasons to leave are ignored, so the window stays open.
	if (reason == ui::TryExitReason::escapeKey)
	{
		ui::Engine::Ref().ConfirmExit();
	}
}
