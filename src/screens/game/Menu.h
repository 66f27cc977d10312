// One menu section of the game screen and the tools filed under it.
#pragma once
#include "common/String.h"
#include <vector>

class Tool;

class Menu
{
public:
	// A glyph of the built-in icon font.
	char32_t icon;
	String description;
	// Owned by the model's tool list.
	std::vector<Tool *> tools;
	bool visible;

	Menu(char32_t icon, String description, bool visible);
	virtual ~Menu() = default;
};
