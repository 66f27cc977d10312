// The script class "slider": an integer from 0 to a step count picked by dragging; the
// user's changes call a script function.
#pragma once
#include "lua/LuaComponent.h"
#include "lua/LuaComponentClass.h"

namespace ui
{
	class Slider;
}

class LuaSlider : public LuaComponent
{
public:
	static constexpr const char *className = "slider";
	static const std::vector<LuaClassMethod<LuaSlider>> methods;

	// slider(x 0, y 0, w 10, h 10, steps 10), at value 0
	explicit LuaSlider(lua_State *L);

	// onValueChanged(function or nil)
	int OnValueChanged(lua_State *L);
	// value() -> n; value(n): negative as 0, then at most the step count; calls nothing
	int Value(lua_State *L);
	// steps() -> n; steps(n): negative as 0; a larger value comes down to it
	int Steps(lua_State *L);

	ui::Slider *slider;
	// Called with the slider and its new value when the user drags it to another step.
	LuaRegistryRef onValueChangedRef;
};
