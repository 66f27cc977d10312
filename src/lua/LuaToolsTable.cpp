// The script table tools: the game's tools by identifier (index) and custom tools whose
// drawing operations run script functions.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "screens/game/GameModel.h"
#include "simulation/Simulation.h"
#include "simulation/tools/Brush.h"
#include "simulation/tools/SimulationTool.h"
#include <algorithm>
#include <memory>

namespace
{
	LuaScriptInterface &Host()
	{
		return LuaScriptInterface::Ref();
	}

	GameModel &Model()
	{
		return *Host().gameModel;
	}

	enum class ToolSlot
	{
		perform,
		click,
		drag,
		draw,
		drawLine,
		drawRect,
		drawFill,
		select,
	};

	LuaRegistryRef &SlotRef(CustomToolRecord &record, ToolSlot slot)
	{
		switch (slot)
		{
		case ToolSlot::perform:
			return record.perform;
		case ToolSlot::click:
			return record.click;
		case ToolSlot::drag:
			return record.drag;
		case ToolSlot::draw:
			return record.draw;
		case ToolSlot::drawLine:
			return record.drawLine;
		case ToolSlot::drawRect:
			return record.drawRect;
		case ToolSlot::drawFill:
			return record.drawFill;
		case ToolSlot::select:
			break;
		}
		return record.select;
	}

	// Pushes the function of the tool's slot; false (nothing pushed) when the tool is not
	// custom or the slot is empty.
	bool PushToolCallback(lua_State *L, const Tool *tool, ToolSlot slot)
	{
		auto &tools = Model().GetTools();
		auto found = std::find_if(tools.begin(), tools.end(), [tool](const auto &entry) {
			return entry.get() == tool;
		});
		auto index = std::size_t(found - tools.begin());
		auto &records = Host().customTools;
		if (found == tools.end() || index >= records.size() || !records[index].valid)
		{
			return false;
		}
		LuaRegistryRef &ref = SlotRef(records[index], slot);
		if (!ref)
		{
			return false;
		}
		ref.Push(L);
		return true;
	}

	// Calls the pushed function protected; a failure is logged behind the prefix and goes
	// no further. True when the call succeeded (its results are then on the stack).
	bool CallTool(int argumentCount, int resultCount, int flags, const char *prefix)
	{
		auto &host = Host();
		if (host.CallProtected(argumentCount, resultCount, flags) != 0)
		{
			String text = ErrorText(host.luaState);
			lua_pop(host.luaState, 1);
			host.Log(0, StringFromUtf8(prefix) + text);
			return false;
		}
		return true;
	}

	void PushBrushIndex(lua_State *L, const Brush &brush)
	{
		auto &brushes = Model().GetBrushList().Brushes();
		auto found = std::find_if(brushes.begin(), brushes.end(), [&brush](const auto &entry) {
			return entry.get() == &brush;
		});
		lua_pushinteger(L, lua_Integer(found - brushes.begin()));
	}

	void PushModifiers(lua_State *L, const Tool &tool)
	{
		lua_pushnumber(L, tool.strength);
		lua_pushboolean(L, tool.shift);
		lua_pushboolean(L, tool.ctrl);
		lua_pushboolean(L, tool.alt);
	}

	constexpr int clickFlags = ScriptContext::interfaceEvent | ScriptContext::immutableTools;

	int PerformTrampoline(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float)
	{
		lua_State *L = Host().luaState;
		if (!PushToolCallback(L, tool, ToolSlot::perform))
		{
			return 0;
		}
		if (particle)
		{
			lua_pushinteger(L, lua_Integer(particle - sim->parts));
		}
		else
		{
			lua_pushnil(L);
		}
		lua_pushinteger(L, x);
		lua_pushinteger(L, y);
		PushModifiers(L, *tool);
		lua_pushinteger(L, toolX);
		lua_pushinteger(L, toolY);
		if (!CallTool(9, 1, 0, "In perform func: "))
		{
			return 0;
		}
		bool acted = lua_isboolean(L, -1) && lua_toboolean(L, -1);
		lua_pop(L, 1);
		return acted;
	}

	// Click, Draw and DrawFill: brush index, x, y and the modifiers.
	template<ToolSlot slot>
	void PointTrampoline(SimulationTool *tool, Simulation *, const Brush &brush, Vec2<int> position)
	{
		lua_State *L = Host().luaState;
		if (!PushToolCallback(L, tool, slot))
		{
			return;
		}
		PushBrushIndex(L, brush);
		lua_pushinteger(L, position.x);
		lua_pushinteger(L, position.y);
		PushModifiers(L, *tool);
		static constexpr const char *prefix = slot == ToolSlot::click ? "In click func: " : slot == ToolSlot::draw ? "In draw func: " : "In drawFill func: ";
		CallTool(7, 0, slot == ToolSlot::click ? clickFlags : 0, prefix);
	}

	// Drag, DrawLine and DrawRect: brush index, both points and the modifiers.
	template<ToolSlot slot>
	void SpanTrampoline(SimulationTool *tool, Simulation *, const Brush &brush, Vec2<int> position1, Vec2<int> position2)
	{
		lua_State *L = Host().luaState;
		if (!PushToolCallback(L, tool, slot))
		{
			return;
		}
		PushBrushIndex(L, brush);
		lua_pushinteger(L, position1.x);
		lua_pushinteger(L, position1.y);
		lua_pushinteger(L, position2.x);
		lua_pushinteger(L, position2.y);
		PushModifiers(L, *tool);
		static constexpr const char *prefix = slot == ToolSlot::drag ? "In drag func: " : slot == ToolSlot::drawLine ? "In drawLine func: " : "In drawRect func: ";
		CallTool(9, 0, 0, prefix);
	}

	// The game screen's dragging flag is not handed on.
	void DrawLineTrampoline(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool)
	{
		SpanTrampoline<ToolSlot::drawLine>(tool, sim, brush, position1, position2);
	}

	void SelectTrampoline(SimulationTool *tool, int toolSelection)
	{
		lua_State *L = Host().luaState;
		if (!PushToolCallback(L, tool, ToolSlot::select))
		{
			return;
		}
		lua_pushinteger(L, toolSelection);
		CallTool(1, 0, clickFlags, "In select func: ");
	}

	// Points the tool's slot at its trampoline, or back at what a new tool has there.
	void PointToolSlot(SimulationTool &tool, ToolSlot slot, bool script)
	{
		static const SimulationTool fresh;
		switch (slot)
		{
		case ToolSlot::perform:
			tool.perform = script ? PerformTrampoline : fresh.perform;
			break;
		case ToolSlot::click:
			tool.click = script ? PointTrampoline<ToolSlot::click> : fresh.click;
			break;
		case ToolSlot::drag:
			tool.drag = script ? SpanTrampoline<ToolSlot::drag> : fresh.drag;
			break;
		case ToolSlot::draw:
			tool.draw = script ? PointTrampoline<ToolSlot::draw> : fresh.draw;
			break;
		case ToolSlot::drawLine:
			tool.drawLine = script ? DrawLineTrampoline : fresh.drawLine;
			break;
		case ToolSlot::drawRect:
			tool.drawRect = script ? SpanTrampoline<ToolSlot::drawRect> : fresh.drawRect;
			break;
		case ToolSlot::drawFill:
			tool.drawFill = script ? PointTrampoline<ToolSlot::drawFill> : fresh.drawFill;
			break;
		case ToolSlot::select:
			tool.select = script ? SelectTrampoline : fresh.select;
			break;
		}
	}

	void CheckToolChange(lua_State *L)
	{
		CheckInterfaceEvent(L);
		CheckMutableTools(L);
	}

	// The tool at the index argument, null for an index that holds none.
	Tool *ToolAt(lua_State *L, int argument, int &index)
	{
		index = CheckInt(L, argument);
		auto &tools = Model().GetTools();
		return index >= 0 && index < int(tools.size()) ? tools[index].get() : nullptr;
	}

	Tool *CheckTool(lua_State *L, int argument, int &index)
	{
		Tool *tool = ToolAt(L, argument, index);
		if (!tool)
		{
			luaL_error(L, "Invalid tool");
		}
		return tool;
	}

	bool IsCustom(int index)
	{
		auto &records = Host().customTools;
		return index >= 0 && index < int(records.size()) && records[index].valid;
	}

	// -- allocate(group, name) -> the new tool's index
	int Allocate(lua_State *L)
	{
		CheckToolChange(L);
		luaL_checktype(L, 1, LUA_TSTRING);
		luaL_checktype(L, 2, LUA_TSTRING);
		ByteString group = LooseByteString(L, 1).ToUpper();
		ByteString name = LooseByteString(L, 2).ToUpper();
		if (name.find('_') != ByteString::npos)
		{
			luaL_error(L, "The tool name may not contain '_'.");
		}
		if (group.find('_') != ByteString::npos)
		{
			luaL_error(L, "The group name may not contain '_'.");
		}
		if (group == "DEFAULT")
		{
			luaL_error(L, "You cannot create tools in the 'DEFAULT' group.");
		}
		ByteString identifier = group + "_TOOL_" + name;
		auto &model = Model();
		if (model.FindToolByIdentifier(identifier))
		{
			luaL_error(L, "Tool identifier already in use.");
		}
		auto tool = std::make_unique<SimulationTool>();
		tool->identifier = identifier;
		model.AllocTool(std::move(tool));
		model.BuildMenus();
		Tool *placed = model.FindToolByIdentifier(identifier);
		auto &tools = model.GetTools();
		int index = int(std::find_if(tools.begin(), tools.end(), [placed](const auto &entry) {
			return entry.get() == placed;
		}) - tools.begin());
		auto &records = Host().customTools;
		if (int(records.size()) <= index)
		{
			records.resize(std::size_t(index) + 1);
		}
		records[index] = CustomToolRecord();
		records[index].valid = true;
		lua_pushinteger(L, index);
		return 1;
	}

	// -- free(index)
	int Free(lua_State *L)
	{
		CheckToolChange(L);
		int index;
		Tool *tool = CheckTool(L, 1, index);
		if (!IsCustom(index))
		{
			luaL_error(L, "Can only free custom tools");
		}
		Host().customTools[index] = CustomToolRecord();
		Model().FreeTool(tool);
		Model().BuildMenus();
		return 0;
	}

	struct NamedToolSlot
	{
		const char *name;
		ToolSlot slot;
	};
	constexpr NamedToolSlot toolSlots[] = {
		{ "Perform", ToolSlot::perform },
		{ "Click", ToolSlot::click },
		{ "Drag", ToolSlot::drag },
		{ "Draw", ToolSlot::draw },
		{ "DrawLine", ToolSlot::drawLine },
		{ "DrawRect", ToolSlot::drawRect },
		{ "DrawFill", ToolSlot::drawFill },
		{ "Select", ToolSlot::select },
	};

	std::uint32_t PackColour(RGB colour)
	{
		return std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue;
	}

	int ReadToolProperty(lua_State *L, Tool &tool, const ByteString &name)
	{
		if (name == "Name")
		{
			PushString(L, tool.name);
		}
		else if (name == "Description")
		{
			PushString(L, tool.description);
		}
		else if (name == "Colour" || name == "Color")
		{
			lua_pushinteger(L, PackColour(tool.colour));
		}
		else if (name == "MenuSection")
		{
			lua_pushinteger(L, tool.menuSection);
		}
		else if (name == "MenuVisible")
		{
			lua_pushboolean(L, tool.visible);
		}
		else if (name == "Identifier")
		{
			PushByteString(L, tool.identifier);
		}
		else
		{
			luaL_error(L, "Invalid tool property");
		}
		return 1;
	}

	int WriteToolProperty(lua_State *L, int index, SimulationTool &tool, const ByteString &name)
	{
		for (const auto &named : toolSlots)
		{
			if (name == named.name)
			{
				LuaRegistryRef &ref = SlotRef(Host().customTools[index], named.slot);
				if (lua_isfunction(L, 3))
				{
					ref.Take(L, 3);
					PointToolSlot(tool, named.slot, true);
				}
				else if (lua_isboolean(L, 3) && !lua_toboolean(L, 3))
				{
					ref.Release();
					PointToolSlot(tool, named.slot, false);
				}
				return 0;
			}
		}
		if (name == "Identifier")
		{
			PushByteString(L, tool.identifier);
			return 1;
		}
		if (name == "Name")
		{
			tool.name = CheckString(L, 3);
		}
		else if (name == "Description")
		{
			tool.description = CheckString(L, 3);
		}
		else if (name == "Colour" || name == "Color")
		{
			auto colour = std::uint32_t(CheckInt(L, 3));
			tool.colour = RGB(int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF));
		}
		else if (name == "MenuSection")
		{
			tool.menuSection = CheckInt(L, 3);
		}
		else if (name == "MenuVisible")
		{
			tool.visible = ToBool(L, 3);
		}
		else
		{
			luaL_error(L, "Invalid tool property");
		}
		Model().BuildMenus();
		return 0;
	}

	// -- property(index, name [, value]) -> the value when reading
	int Property(lua_State *L)
	{
		CheckToolChange(L);
		int index;
		Tool *tool = CheckTool(L, 1, index);
		ByteString name = CheckByteString(L, 2);
		if (lua_gettop(L) > 2)
		{
			if (!IsCustom(index))
			{
				luaL_error(L, "Can only change properties of custom tools");
			}
			return WriteToolProperty(L, index, static_cast<SimulationTool &>(*tool), name);
		}
		return ReadToolProperty(L, *tool, name);
	}

	// -- exists(index) -> boolean
	int ToolExists(lua_State *L)
	{
		CheckInterfaceEvent(L);
		int index;
		lua_pushboolean(L, ToolAt(L, 1, index) != nullptr);
		return 1;
	}

	// -- isCustom(index) -> boolean
	int IsCustomFunction(lua_State *L)
	{
		CheckInterfaceEvent(L);
		int index;
		CheckTool(L, 1, index);
		lua_pushboolean(L, IsCustom(index));
		return 1;
	}
}

void LuaScriptInterface::InitToolsTable()
{
	lua_State *L = luaState;
	lua_newtable(L);
	static const luaL_Reg functions[] = {
		{ "allocate", Allocate },
		{ "free", Free },
		{ "property", Property },
		{ "exists", ToolExists },
		{ "isCustom", IsCustomFunction },
		{ nullptr, nullptr },
	};
	SetFunctions(L, functions);
	// tools.index[identifier] is the tool's position in the game's tool list, kept up to
	// date through SetToolIndex.
	lua_newtable(L);
	lua_setfield(L, -2, "index");
	PublishTable(L, { "tools" });
}
