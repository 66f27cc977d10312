/*
 * Builds a text box from script arguments for the component base to hold, and links its change
 * action to a script function kept in a registry reference.
 */
#include "lua/LuaTextbox.h"
#include "interface/Textbox.h"

namespace
{
	std::unique_ptr<ui::Textbox> MakeTextbox(lua_State *L)
	{
		auto placement = ReadPlacement(L);
		// The placement takes the first four arguments, so the texts start at the fifth.
		String text = OptString(L, 5, String());
		String placeholder = OptString(L, 6, String());
		auto textbox = std::make_unique<ui::Textbox>(placement.position, placement.size, text, placeholder);
		textbox->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
		return textbox;
	}
}

const std::vector<LuaClassMethod<LuaTextbox>> LuaTextbox::methods = {
	{ "text", &LuaTextbox::Text },
	{ "readonly", &LuaTextbox::Readonly },
	{ "onTextChanged", &LuaTextbox::OnTextChanged },
	{ "position", &LuaTextbox::Position },
	{ "size", &LuaTextbox::Size },
	{ "visible", &LuaTextbox::Visible },
};

LuaTextbox::LuaTextbox(lua_State *L) : LuaComponent(MakeTextbox(L)), textbox(static_cast<ui::Textbox *>(GetComponent()))
{
	// The reference is read when the action fires, not here, so a function set later through
	// OnTextChanged takes effect without installing the action again.
	textbox->SetActionCallback([this] {
		RunCallback(onTextChangedRef, [](lua_State *) { return 0; });
	});
}

int LuaTextbox::Text(lua_State *L)
{
	return TextProperty(L, textbox->GetText(), [this](const String &text) { textbox->SetText(text); });
}

int LuaTextbox::Readonly(lua_State *L)
{
	return BoolProperty(L, textbox->readOnly);
}

int LuaTextbox::OnTextChanged(lua_State *L)
{
	return SetScriptCallback(L, onTextChangedRef);
}
