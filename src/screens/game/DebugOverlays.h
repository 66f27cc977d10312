// The six diagnostic overlays of the game screen, in the order the controller creates and
// draws them: particle slots, element populations, line guides, the particle stepper, the
// move trace and the air vector under the pointer.
#pragma once
#include "screens/game/DebugOverlay.h"

class GameModel;
class GameView;
class Simulation;

// Every particle slot as a pixel, 612 to a row, and the last slot in use.
class SlotMapOverlay : public DebugOverlay
{
public:
	explicit SlotMapOverlay(Simulation &sim);
	void Draw() override;

private:
	Simulation &sim;
};

// A bar per enabled element type, scaled to a maximum that settles over about a hundred
// frames.
class PopulationOverlay : public DebugOverlay
{
public:
	explicit PopulationOverlay(Simulation &sim);
	void Draw() override;

	float smoothedMaximum = 255.0f;

private:
	Simulation &sim;
};

// Guides and measurements while a line is being drawn.
class LineGuideOverlay : public DebugOverlay
{
public:
	explicit LineGuideOverlay(GameView &view);
	void Draw() override;

private:
	GameView &view;
};

// The F key steps the world particle by particle: Alt to the next particle, Shift up to
// the one under the pointer, alone the rest of the frame or one whole frame.
class ParticleStepOverlay : public DebugOverlay
{
public:
	ParticleStepOverlay(Simulation &sim, GameModel &model);
	bool KeyPress(int key, int scan, bool shift, bool ctrl, bool alt, Vec2<int> mouse) override;

private:
	Simulation &sim;
	GameModel &model;
};

// Where the particle under the pointer is about to move and the surface it would meet.
// Planning the move here never charges a detector wall.
class MoveTraceOverlay : public DebugOverlay
{
public:
	MoveTraceOverlay(Simulation &sim, GameView &view);
	void Draw() override;

private:
	Simulation &sim;
	GameView &view;
};

// The air velocity of the air cell under the pointer, as an arrow with its magnitude.
class AirVectorOverlay : public DebugOverlay
{
public:
	AirVectorOverlay(Simulation &sim, GameView &view);
	void Draw() override;

private:
	Simulation &sim;
	GameView &view;
};
