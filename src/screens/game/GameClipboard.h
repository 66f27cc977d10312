// The clipboard save as the game screen uses it. The program gives the game controller one
// that keeps the process-wide save and offers it on the system clipboard; without one, copy
// and paste do nothing.
#pragma once
#include <memory>

class GameSave;

class GameClipboard
{
public:
	virtual ~GameClipboard() = default;
	// The save replaces the one held and is offered to other programs.
	virtual void Push(std::unique_ptr<GameSave> save) = 0;
	// Takes a save from the system clipboard when it offers one; returns the save now held,
	// null when there is none. The clipboard keeps it for further pastes.
	virtual const GameSave *Pull() = 0;
};
