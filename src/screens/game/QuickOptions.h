// The six quick options of the game screen's right edge: sand effect, gravity field
// display, decorations, Newtonian gravity, ambient heat and the console.
#pragma once
#include "screens/game/QuickOption.h"

class GameController;

class SandEffectOption : public QuickOption
{
public:
	explicit SandEffectOption(GameModel *model);
	bool GetToggle() override;

protected:
	void DoPerform() override;
};

class GravityFieldOption : public QuickOption
{
public:
	explicit GravityFieldOption(GameModel *model);
	bool GetToggle() override;

protected:
	void DoPerform() override;
};

class DecorationsOption : public QuickOption
{
public:
	explicit DecorationsOption(GameModel *model);
	bool GetToggle() override;

protected:
	void DoPerform() override;
};

class NewtonianGravityOption : public QuickOption
{
public:
	explicit NewtonianGravityOption(GameModel *model);
	bool GetToggle() override;

protected:
	void DoPerform() override;
};

class AmbientHeatOption : public QuickOption
{
public:
	explicit AmbientHeatOption(GameModel *model);
	bool GetToggle() override;

protected:
	void DoPerform() override;
};

// Opens the console; never shows as on.
class ConsoleOption : public QuickOption
{
public:
	ConsoleOption(GameModel *model, GameController *controller);
	bool GetToggle() override;

protected:
	void DoPerform() override;

private:
	GameController *controller;
};
