// sim: the world's settings, stepping particle by particle, the random state and hash, the
// undo history, the can-move overrides and the Game-of-Life types.
#include "lua/LuaBindings.h"
#include "lua/LuaSimulation.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "simulation/AirField.h"
#include "simulation/LifeRules.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/Snapshot.h"

namespace
{
	using LuaSimulation::Controller;
	using LuaSimulation::Model;
	using LuaSimulation::World;

	// Counts the arguments and ignores their values, so an explicit nil still selects the writing
	// branch: paused(nil) is a write, paused() a read.
	bool Setting(lua_State *L)
	{
		return lua_gettop(L) > 0;
	}

	// -- paused() -> boolean; paused(boolean)
	int Paused(lua_State *L)
	{
		CheckInterfaceEvent(L);
		if (!Setting(L))
		{
			lua_pushboolean(L, Model().GetPaused());
			return 1;
		}
		Model().SetPaused(ToBool(L, 1));
		return 0;
	}

	// -- heatSim() -> boolean; heatSim(boolean)
	int HeatSim(lua_State *L)
	{
		auto &sim = World();
		if (!Setting(L))
		{
			// The world stores the opposite sense: heatSim(true) writes false to legacyEnable, and
			// a stored false reads back as true.
			lua_pushboolean(L, !sim.legacyEnable);
			return 1;
		}
		// Reading has already returned above, so only a write has to pass this check. Moving the
		// check to the top would restrict plain reads as well.
		CheckInterfaceEvent(L);
		sim.legacyEnable = !ToBool(L, 1);
		return 0;
	}

	// -- ambientHeatSim() -> boolean; ambientHeatSim(boolean)
	int AmbientHeatSim(lua_State *L)
	{
		auto &sim = World();
		if (!Setting(L))
		{
			lua_pushboolean(L, sim.aheat_enable);
			return 1;
		}
		CheckInterfaceEvent(L);
		sim.aheat_enable = ToBool(L, 1);
		// The field was written straight into the world, past the model, so the model has to be
		// told to bring its quick options up to date.
		Model().UpdateQuickOptions();
		return 0;
	}

	// -- newtonianGravity() -> boolean; newtonianGravity(boolean)
	int NewtonianGravity(lua_State *L)
	{
		auto &sim = World();
		if (!Setting(L))
		{
			// There is no separate flag here: whether a solver exists is the answer, which is why
			// the write goes through EnableNewtonianGravity and not through an assignment.
			lua_pushboolean(L, sim.gravitySolver != nullptr);
			return 1;
		}
		CheckInterfaceEvent(L);
		sim.EnableNewtonianGravity(ToBool(L, 1));
		Model().UpdateQuickOptions();
		return 0;
	}

	// -- prettyPowders() -> number; prettyPowders(number)
	int PrettyPowders(lua_State *L)
	{
		auto &sim = World();
		if (!Setting(L))
		{
			lua_pushinteger(L, sim.prettyPowders);
			return 1;
		}
		CheckInterfaceEvent(L);
		sim.prettyPowders = OptInt(L, 1, 0);
		Model().UpdateQuickOptions();
		return 0;
	}

	// -- gravityGrid() -> 0 or 1; gravityGrid(number)
	int GravityGrid(lua_State *L)
	{
		CheckInterfaceEvent(L);
		auto &model = Model();
		// A reference into the render settings, so the assignment further down changes the setting
		// itself and needs no setter call.
		bool &shown = model.GetRenderSettings().gravityFieldEnabled;
		if (!Setting(L))
		{
			lua_pushinteger(L, shown ? 1 : 0);
			return 1;
		}
		// Every number but 0 turns the grid on, so gravityGrid(2) later reads back as 1.
		shown = OptInt(L, 1, 0) != 0;
		model.SetInfoTip(shown ? String("Gravity Grid: On") : String("Gravity Grid: Off"));
		model.UpdateQuickOptions();
		return 0;
	}

	// -- edgeMode() -> number; edgeMode(number)
	int EdgeMode(lua_State *L)
	{
		if (!Setting(L))
		{
			lua_pushinteger(L, Model().GetEdgeMode());
			return 1;
		}
		CheckInterfaceEvent(L);
		Model().SetEdgeMode(OptInt(L, 1, 0));
		return 0;
	}

	// The integer settings of the world that scripts store unchanged.
	template<int Simulation::*Field>
	int PlainIntSetting(lua_State *L)
	{
		auto &sim = World();
		if (!Setting(L))
		{
			// Field is a member pointer fixed at compile time. Each field therefore gets its own
			// function with the plain Lua signature, which can stand directly in settingFunctions.
			lua_pushinteger(L, sim.*Field);
			return 1;
		}
		CheckInterfaceEvent(L);
		// No range check happens here; a setting that needs a lower bound goes through
		// BoundedIntSetting instead.
		sim.*Field = OptInt(L, 1, 0);
		return 0;
	}

	// -- customGravity() -> x, y; customGravity(y); customGravity(x, y)
	int CustomGravity(lua_State *L)
	{
		auto &sim = World();
		int argc = lua_gettop(L);
		// The count is kept because it decides more than read or write: a single argument means y,
		// not x.
		if (argc == 0)
		{
			lua_pushnumber(L, sim.customGravityX);
			lua_pushnumber(L, sim.customGravityY);
			return 2;
		}
		CheckInterfaceEvent(L);
		if (argc == 1)
		{
			// The one-argument form also resets x: after customGravity(0.5, 1), customGravity(2)
			// leaves x at 0 and y at 2.
			sim.customGravityX = 0.0f;
			sim.customGravityY = float(OptNumber(L, 1, 0.0));
		}
		else
		{
			sim.customGravityX = float(OptNumber(L, 1, 0.0));
			sim.customGravityY = float(OptNumber(L, 2, 0.0));
		}
		return 0;
	}

	// -- airMode() -> number; airMode(number)
	int AirMode(lua_State *L)
	{
		auto &air = *World().airField;
		if (!Setting(L))
		{
			lua_pushinteger(L, air.airMode);
			return 1;
		}
		CheckInterfaceEvent(L);
		air.airMode = OptInt(L, 1, 0);
		return 0;
	}

	// -- ambientAirTemp() -> kelvin; ambientAirTemp(kelvin)
	int AmbientAirTemp(lua_State *L)
	{
		if (!Setting(L))
		{
			lua_pushnumber(L, World().airField->ambientAirTemp);
			return 1;
		}
		CheckInterfaceEvent(L);
		// The default of 295.15 K is 22 degrees Celsius. The value is clamped before the model
		// gets it, so an extreme number is pulled into range and raises no error.
		Model().SetAmbientAirTemp(ClampTemperature(float(OptNumber(L, 1, 295.15))));
		return 0;
	}

	// -- decoSpace() -> number; decoSpace(0..3)
	int DecoSpace(lua_State *L)
	{
		CheckInterfaceEvent(L);
		if (!Setting(L))
		{
			lua_pushinteger(L, Model().GetDecoSpace());
			return 1;
		}
		int space = CheckInt(L, 1);
		// luaL_error does not return, so the setter below runs only with 0 to 3. The range has to
		// stay in step with the DECOSPACE_ constants in AddSettingFunctions.
		if (space < 0 || space > 3)
		{
			luaL_error(L, "Invalid deco space index %d", space);
		}
		Model().SetDecoSpace(space);
		return 0;
	}

	// -- temperatureScale() -> 0 kelvin, 1 Celsius, 2 Fahrenheit; temperatureScale(scale)
	int TemperatureScale(lua_State *L)
	{
		CheckInterfaceEvent(L);
		if (!Setting(L))
		{
			lua_pushinteger(L, Model().GetTemperatureScale());
			return 1;
		}
		int scale = CheckInt(L, 1);
		if (scale < 0 || scale > 2)
		{
			luaL_error(L, "Invalid temperature scale");
		}
		Model().SetTemperatureScale(scale);
		return 0;
	}

	// An integer setting of the world with a lower bound and its error text.
	template<int Simulation::*Field, int Minimum>
	int BoundedIntSetting(lua_State *L, const char *error)
	{
		// The extra error parameter keeps this from being a Lua function itself; FrameRender and
		// GolSpeedRatio wrap it and supply field, minimum and text. The check stands before the
		// read branch, so reads pass through it too.
		CheckInterfaceEvent(L);
		auto &sim = World();
		if (!Setting(L))
		{
			lua_pushinteger(L, sim.*Field);
			return 1;
		}
		int value = CheckInt(L, 1);
		// The minimum itself is allowed: frameRender(0) is stored and frameRender(-1) raises,
		// while golSpeedRatio(0) already raises.
		if (value < Minimum)
		{
			// The text goes in as an argument and not as the format, so a percent sign in it would
			// be printed as it stands.
			luaL_error(L, "%s", error);
		}
		sim.*Field = value;
		return 0;
	}

	// -- frameRender() -> frames; frameRender(frames)
	int FrameRender(lua_State *L)
	{
		return BoundedIntSetting<&Simulation::frameRender, 0>(L, "Can't simulate a negative number of frames");
	}

	// -- golSpeedRatio() -> ratio; golSpeedRatio(ratio)
	int GolSpeedRatio(lua_State *L)
	{
		return BoundedIntSetting<&Simulation::golSpeedRatio, 1>(L, "GSPEED must be at least 1");
	}

	// -- replaceModeFlags() -> flags; replaceModeFlags(flags)
	int ReplaceModeFlags(lua_State *L)
	{
		CheckInterfaceEvent(L);
		auto &sim = World();
		if (!Setting(L))
		{
			lua_pushinteger(L, sim.replaceModeFlags);
			return 1;
		}
		int flags = CheckInt(L, 1);
		if (flags < 0 || flags > 3)
		{
			luaL_error(L, "Invalid flags");
		}
		// The two modes exclude each other, so their combination is refused on its own after the
		// range check. Zero clears both.
		if (flags == (REPLACE_MODE | SPECIFIC_DELETE))
		{
			luaL_error(L, "Cannot set replace mode and specific delete at the same time");
		}
		sim.replaceModeFlags = flags;
		return 0;
	}

	// -- ensureDeterminism() -> boolean; ensureDeterminism(boolean)
	int EnsureDeterminism(lua_State *L)
	{
		CheckInterfaceEvent(L);
		auto &sim = World();
		if (!Setting(L))
		{
			lua_pushboolean(L, sim.ensureDeterminism);
			return 1;
		}
		sim.ensureDeterminism = ToBool(L, 1);
		return 0;
	}

	// -- updateUpTo([last]) : steps the particles up to and including last
	int UpdateUpTo(lua_State *L)
	{
		CheckInterfaceEvent(L);
		LuaSimulation::CheckParticleChange(L);
		// Without an argument the run covers every index, as the highest one is MAX_PARTS - 1.
		int last = MAX_PARTS - 1;
		if (Setting(L))
		{
			last = CheckInt(L, 1);
			// -1 is allowed on purpose: it becomes an end of 0 below, which is a run that covers
			// no particle.
			if (last < -1 || last >= MAX_PARTS)
			{
				luaL_error(L, "ID not in valid range");
			}
		}
		// Replaces whatever count frameRender() had stored before.
		World().frameRender = 1;
		// Scripts name the last index to include, the model takes the end after it: updateUpTo(4)
		// passes 5, and the default passes MAX_PARTS.
		Model().UpdateUpTo(last + 1);
		return 0;
	}

	// -- lastUpdatedID() -> index or nil
	int LastUpdatedID(lua_State *L)
	{
		CheckInterfaceEvent(L);
		int last = World().lastUpdatedID;
		// -1 marks that there is no such particle; scripts get nil so that they cannot mistake it
		// for an index.
		if (last == -1)
		{
			lua_pushnil(L);
		}
		else
		{
			lua_pushinteger(L, last);
		}
		return 1;
	}

	// -- randomSeed() -> low0, high0, low1, high1; randomSeed(low0, high0, low1, high1)
	int RandomSeed(lua_State *L)
	{
		CheckInterfaceEvent(L);
		auto &sim = World();
		if (!Setting(L))
		{
			RNG::State state = sim.rng.GetState();
			// Each 64-bit word yields its low half first, then its high half: 0x0000000200000001
			// is pushed as 1, 2. The fixed result count of 4 relies on the state having two words.
			for (std::uint64_t word : state)
			{
				// Pushed as a number because an unsigned 32-bit half can exceed the range of a
				// signed 32-bit integer; a double holds each half exactly.
				lua_pushnumber(L, lua_Number(std::uint32_t(word)));
				lua_pushnumber(L, lua_Number(std::uint32_t(word >> 32)));
			}
			return 4;
		}
		// The parameters are argument positions, not values. Going through uint32 keeps the bit
		// pattern of a negative argument: -1 gives 0xFFFFFFFF. Widened directly, a negative low
		// half would fill the high half with ones.
		auto word = [L](int low, int high) {
			return std::uint64_t(std::uint32_t(CheckInt(L, high))) << 32 | std::uint32_t(CheckInt(L, low));
		};
		sim.rng.SetState({ word(1, 2), word(3, 4) });
		return 0;
	}

	// -- hash() -> the world's state hash
	int Hash(lua_State *L)
	{
		CheckInterfaceEvent(L);
		// Each call builds a new snapshot just to hash it, so the cost is that of capturing the
		// world and not of reading a stored value.
		lua_pushnumber(L, World().CreateSnapshot()->Hash());
		return 1;
	}

	// -- takeSnapshot()
	int TakeSnapshot(lua_State *L)
	{
		CheckInterfaceEvent(L);
		Controller().HistorySnapshot();
		return 0;
	}

	// -- historyRestore() -> whether a step was undone
	int HistoryRestore(lua_State *L)
	{
		CheckInterfaceEvent(L);
		// Restoring replaces the particles, so it needs the same permission as any particle
		// change. TakeSnapshot only records and does without this check.
		LuaSimulation::CheckParticleChange(L);
		lua_pushboolean(L, Controller().HistoryRestore());
		return 1;
	}

	// -- historyForward() -> whether a step was redone
	int HistoryForward(lua_State *L)
	{
		CheckInterfaceEvent(L);
		LuaSimulation::CheckParticleChange(L);
		lua_pushboolean(L, Controller().HistoryForward());
		return 1;
	}

	// Guards the array indexing in CanMove, which uses the result unchecked. Only the range 0 to
	// PT_NUM - 1 is tested, not whether an element is defined at that number.
	int CheckElementID(lua_State *L, int index)
	{
		int type = CheckInt(L, index);
		if (type < 0 || type >= PT_NUM)
		{
			luaL_error(L, "Invalid element ID (%d)", type);
		}
		return type;
	}

	// -- canMove(mover, target) -> CANMOVE_ value; canMove(mover, target, value)
	int CanMove(lua_State *L)
	{
		int mover = CheckElementID(L, 1);
		int target = CheckElementID(L, 2);
		auto &catalog = SimulationCatalog::Ref();
		// Only exactly two arguments read; a third one, even nil, leads to the writing path.
		if (lua_gettop(L) == 2)
		{
			lua_pushinteger(L, catalog.canMove[mover][target]);
			return 1;
		}
		CheckInterfaceEvent(L);
		// Keeps the low seven bits, because SetCanMoveOverride uses the eighth as its mark: 0x82
		// is stored as 2.
		int value = CheckInt(L, 3) & 0x7F;
		// The value goes to two places: the override table remembers the script's choice, and the
		// catalogue entry written next is the one that reading returns.
		LuaSimulation::SetCanMoveOverride(mover, target, value);
		catalog.canMove[mover][target] = std::uint8_t(value);
		return 0;
	}

	// Leaves exactly one new table on the stack. Each lua_setfield pops the value just pushed, so
	// the record is at -2 every time.
	void PushGolRecord(lua_State *L, const String &name, int rule, int colour1, int colour2)
	{
		lua_newtable(L);
		PushString(L, name);
		lua_setfield(L, -2, "name");
		// Derived from the same number as the rule field below, so the two cannot disagree.
		PushString(L, SerialiseLifeRule(rule));
		lua_setfield(L, -2, "rulestr");
		lua_pushinteger(L, rule);
		lua_setfield(L, -2, "rule");
		lua_pushinteger(L, colour1 & 0xFFFFFF);
		lua_setfield(L, -2, "color1");
		lua_pushinteger(L, colour2 & 0xFFFFFF);
		lua_setfield(L, -2, "color2");
	}

	// -- listCustomGol() -> sequence of records
	int ListCustomGol(lua_State *L)
	{
		lua_newtable(L);
		int position = 1;
		for (const CustomGol &gol : SimulationCatalog::Ref().GetCustomGolList())
		{
			PushGolRecord(L, gol.name, gol.rule, gol.colour1, gol.colour2);
			// Pops the record and leaves the list on top for the next round. Positions start at 1,
			// as Lua sequences do.
			lua_rawseti(L, -2, position++);
		}
		return 1;
	}

	// -- listDefaultGol() -> sequence of the 24 built-in records
	int ListDefaultGol(lua_State *L)
	{
		lua_newtable(L);
		int position = 1;
		for (const BuiltinGol &gol : builtinGol)
		{
			// Built-in colours are colour objects and have to be packed into one integer first;
			// custom ones are already stored as integers.
			PushGolRecord(L, gol.name, gol.rule, int(gol.colour1.Pack()), int(gol.colour2.Pack()));
			lua_rawseti(L, -2, position++);
		}
		return 1;
	}

	// -- addCustomGol(rule, name, colour1, colour2)
	int AddCustomGol(lua_State *L)
	{
		CheckInterfaceEvent(L);
		// A number is turned into rule text first, so both forms go through the same parser and
		// the model always receives text. lua_isnumber also accepts a string that reads as a
		// number.
		String ruleString = lua_isnumber(L, 1) ? SerialiseLifeRule(CheckInt(L, 1)) : CheckString(L, 1);
		int rule = ParseLifeRule(ruleString);
		String name = CheckString(L, 2);
		int colour1 = CheckInt(L, 3);
		int colour2 = CheckInt(L, 4);
		if (name.empty() || !ValidateGolName(name))
		{
			luaL_error(L, "Invalid name provided");
		}
		// -1 is the parser's failure value. It is tested before the lookup so that it is never
		// searched for as a rule; the name is judged first, so a call with both wrong reports the
		// name.
		if (rule == -1)
		{
			luaL_error(L, "Invalid rule provided");
		}
		if (SimulationCatalog::Ref().GetCustomGol(rule))
		{
			luaL_error(L, "This Custom GoL rule already exists");
		}
		// A repeated rule was caught above; a false result here stands for a repeated name. The
		// masks drop everything above 24 bits, so a colour of -1 becomes 0xFFFFFF.
		if (!Model().AddCustomGol(ruleString, name, RGB::Unpack(std::uint32_t(colour1) & 0xFFFFFF),
				RGB::Unpack(std::uint32_t(colour2) & 0xFFFFFF)))
		{
			luaL_error(L, "Duplicate name, cannot add");
		}
		return 0;
	}

	// -- removeCustomGol(name) -> whether it existed
	int RemoveCustomGol(lua_State *L)
	{
		CheckInterfaceEvent(L);
		ByteString name = CheckByteString(L, 1);
		// Scripts give the short name and the stored identifier carries the prefix: "FOO" looks
		// for "DEFAULT_PT_LIFECUST_FOO".
		lua_pushboolean(L, Model().RemoveCustomGol("DEFAULT_PT_LIFECUST_" + name));
		return 1;
	}

	// The script-side names of the functions above; the two plain integer settings are
	// instantiated right in the table. The null row ends the list and must stay last.
	const luaL_Reg settingFunctions[] = {
		{ "paused", Paused },
		{ "heatSim", HeatSim },
		{ "ambientHeatSim", AmbientHeatSim },
		{ "newtonianGravity", NewtonianGravity },
		{ "prettyPowders", PrettyPowders },
		{ "gravityGrid", GravityGrid },
		{ "edgeMode", EdgeMode },
		{ "gravityMode", PlainIntSetting<&Simulation::gravityMode> },
		{ "customGravity", CustomGravity },
		{ "airMode", AirMode },
		{ "waterEqualization", PlainIntSetting<&Simulation::waterEEnabled> },
		{ "ambientAirTemp", AmbientAirTemp },
		{ "decoSpace", DecoSpace },
		{ "temperatureScale", TemperatureScale },
		{ "frameRender", FrameRender },
		{ "golSpeedRatio", GolSpeedRatio },
		{ "replaceModeFlags", ReplaceModeFlags },
		{ "ensureDeterminism", EnsureDeterminism },
		{ "updateUpTo", UpdateUpTo },
		{ "lastUpdatedID", LastUpdatedID },
		{ "randomSeed", RandomSeed },
		{ "hash", Hash },
		{ "takeSnapshot", TakeSnapshot },
		{ "historyRestore", HistoryRestore },
		{ "historyForward", HistoryForward },
		{ "canMove", CanMove },
		{ "listCustomGol", ListCustomGol },
		{ "listDefaultGol", ListDefaultGol },
		{ "addCustomGol", AddCustomGol },
		{ "removeCustomGol", RemoveCustomGol },
		{ nullptr, nullptr },
	};
}

void LuaSimulation::AddSettingFunctions(lua_State *L)
{
	SetFunctions(L, settingFunctions);
	// The deco space and can-move values are written out as numbers here, so they must be kept in
	// step by hand with the checks and tables that use them.
	SetConstants(L, {
		{ "EDGE_VOID", EDGE_VOID },
		{ "EDGE_SOLID", EDGE_SOLID },
		{ "EDGE_LOOP", EDGE_LOOP },
		{ "NUM_EDGEMODES", NUM_EDGEMODES },
		{ "AIR_ON", AIR_ON },
		{ "AIR_PRESSUREOFF", AIR_PRESSUREOFF },
		{ "AIR_VELOCITYOFF", AIR_VELOCITYOFF },
		{ "AIR_OFF", AIR_OFF },
		{ "AIR_NOUPDATE", AIR_NOUPDATE },
		{ "NUM_AIRMODES", NUM_AIRMODES },
		{ "GRAV_VERTICAL", GRAV_VERTICAL },
		{ "GRAV_OFF", GRAV_OFF },
		{ "GRAV_RADIAL", GRAV_RADIAL },
		{ "GRAV_CUSTOM", GRAV_CUSTOM },
		{ "NUM_GRAVMODES", NUM_GRAVMODES },
		{ "DECOSPACE_SRGB", 0 },
		{ "DECOSPACE_LINEAR", 1 },
		{ "DECOSPACE_GAMMA22", 2 },
		{ "DECOSPACE_GAMMA18", 3 },
		{ "NUM_DECOSPACES", 4 },
		{ "CANMOVE_BOUNCE", 0 },
		{ "CANMOVE_SWAP", 1 },
		{ "CANMOVE_ENTER", 2 },
		{ "CANMOVE_BUILTIN", 3 },
		{ "NUM_CANMOVEMODES", 4 },
	});
}
