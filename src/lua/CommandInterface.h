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

	// The text that the last console line produced.
	String outputText;
	GameModel *gameModel;
	GameController *gameController;
};
