/*
 * Wraps a ui::Slider as a script object. Changes travel from the widget through its action
 * callback to the script's function, while value() and steps() work on the widget's fields
 * directly and clamp what they write.
 */
#include "lua/LuaSlider.h"
#include "interface/Slider.h"
#include <algorithm>

namespace
{
	std::unique_ptr<ui::Slider> MakeSlider(lua_State *L)
	{
		auto placement = ReadPlacement(L);
		int steps = OptInt(L, 5, 10);
		return std::make_unique<ui::Slider>(placement.position, placement.size, steps);
	}
}

const std::vector<LuaClassMethod<LuaSlider>> LuaSlider::methods = {
	{ "onValueChanged", &LuaSlider::OnValueChanged },
	{ "position", &LuaSlider::Position },
	{ "size", &LuaSlider::Size },
	{ "visible", &LuaSlider::Visible },
	{ "value", &LuaSlider::Value },
	{ "steps", &LuaSlider::Steps },
};

LuaSlider::LuaSlider(lua_State *L) : LuaComponent(MakeSlider(L)), slider(static_cast<ui::Slider *>(GetComponent()))
{
	slider->actionCallback = [this] {
		// Read once here, so the pushed number is the one at the time of the change.
		int value = slider->value;
		RunCallback(onValueChangedRef, [value](lua_State *L) {
			lua_pushinteger(L, value);
			return 1;
		});
	};
}

int LuaSlider::OnValueChanged(lua_State *L)
{
	return SetScriptCallback(L, onValueChangedRef);
}

int LuaSlider::Value(lua_State *L)
{
	return LooseIntProperty(L, slider->value, [this](int value) {
		slider->value = std::min(std::max(value, 0), slider->steps);
	});
}

int LuaSlider::Steps(lua_State *L)
{
	return LooseIntProperty(L, slider->steps, [this](int steps) {
		steps = std::max(steps, 0);
		// Lowered along with the limit: at value 8 of 10, steps(5) leaves 5 of 5.
		slider->value = std::min(slider->value, steps);
		slider->steps = steps;
	});
}
