// The console interpreter part of the script host: what a console line leaves behind and
// the game objects it acts on.
#pragma once
#include "common/String.h"

class GameController;
class GameModel;

class CommandInterface
{
public:
	CommandInterface(GameController *gameController, GameModel *gameModel) :
		gameModel(gameModel), gameController(gameController)
	{
	}
	virtual ~CommandInterface() = default;

	// Whether a console line is being run (scripts may ask who called them).
	bool RunningConsoleLine() const
	{
		return consoleLineRunning;
	}

	// The text that the last console line produced.
	String outputText;
	GameModel *gameModel;
	GameController *gameController;

protected:
	// Set by the console's line evaluation for the length of one line.
	bool consoleLineRunning = false;
};
