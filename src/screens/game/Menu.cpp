/*
 * Fills in a menu section, whose tool list starts empty.
 */
#include "screens/game/Menu.h"
#include <utility>

Menu::Menu(char32_t icon, String description, bool visible) :
	icon(icon), description(std::move(description)), visible(visible)
{
}
