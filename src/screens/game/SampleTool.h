// The tool that picks up what lies under the cursor: the element (or life type) of a
// particle into the left slot, or, in the decoration menu, the colour of the shown frame.
#pragma once
#include "simulation/tools/Tool.h"

class GameModel;

class SampleTool : public Tool
{
public:
	explicit SampleTool(GameModel &model);

	// Samples when the button goes down; the rest of the stroke does nothing.
	void Draw(Simulation &sim, const Brush &brush, Vec2<int> position) override;

	GameModel &model;

private:
	void SampleColour();
};
