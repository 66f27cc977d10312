// The tools that work through windows of their own: property drawing, signs and custom
// Game-of-Life types. Here they are the records the menus and tool slots show; their
// operations open and use those windows and are added together with them.
#pragma once
#include "simulation/tools/Tool.h"

class GameModel;

// Draws nothing until its window has configured a property and a value.
class PropertyTool : public Tool
{
public:
	explicit PropertyTool(GameModel &model);

	GameModel &model;
};

class SignTool : public Tool
{
public:
	explicit SignTool(GameModel &model);

	GameModel &model;
};

class GOLTool : public Tool
{
public:
	explicit GOLTool(GameModel &model);

	GameModel &model;
};
