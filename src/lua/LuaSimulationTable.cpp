// The script table simulation (also sim): built from its parts (particles, maps, drawing,
// settings, signs with stamps and saves), with the accessors they share.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "lua/LuaSimulation.h"

// The accessors look the interface up on each call and dereference its pointers unchecked, so the
// interface and these members must be set before a script function runs.
Simulation &LuaSimulation::World()
{
	return *LuaScriptInterface::Ref().modelSimulation;
}

GameModel &LuaSimulation::Model()
{
	return *LuaScriptInterface::Ref().gameModel;
}

GameController &LuaSimulation::Controller()
{
	return *LuaScriptInterface::Ref().gameController;
}

int LuaSimulation::ContextFlags()
{
	return LuaScriptInterface::Ref().contextFlags;
}

void LuaSimulation::CheckParticleAccess(lua_State *L, int index)
{
	LuaScriptInterface::Ref().CheckParticleAccess(L, index);
}

void LuaSimulation::CheckParticleChange(lua_State *L)
{
	CheckMutableSimulation(L);
	CheckParticleManagement(L);
}

void LuaSimulation::SetCanMoveOverride(int mover, int target, int value)
{
	// One flat table holds all pairs, a row of PT_NUM targets per mover. The 0x80 bit marks an
	// entry as set, so an override of 0 is stored as 0x80 and differs from an empty entry.
	LuaScriptInterface::Ref().canMoveOverrides[mover * PT_NUM + target] = std::uint8_t(0x80 | value);
}

void LuaSimulation::SetConstants(lua_State *L, std::initializer_list<IntConstant> constants)
{
	for (const IntConstant &constant : constants)
	{
		SetIntField(L, constant.name, lua_Integer(constant.value));
	}
}

void LuaScriptInterface::InitSimulationTable()
{
	lua_State *L = luaState;
	// Each call below adds to the table on top of the stack and must leave it there for the next.
	lua_newtable(L);
	LuaSimulation::AddParticleFunctions(L);
	LuaSimulation::AddMapFunctions(L);
	LuaSimulation::AddDrawingFunctions(L);
	LuaSimulation::AddSettingFunctions(L);
	LuaSimulation::AddSignAndStampFunctions(L);
	PublishTable(L, { "simulation", "sim" });
}
