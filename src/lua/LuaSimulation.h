// The script table simulation (also sim). Its functions are spread over a few files by
// concern (particles, maps, drawing, settings, signs with stamps and saves); each file adds
// its functions and constants to the one table, which LuaSimulationTable.cpp builds and
// publishes.
#pragma once
#include <cstdint>
#include <initializer_list>

struct lua_State;
class GameController;
class GameModel;
class Simulation;

namespace LuaSimulation
{
	// The game screen's world, model and controller: what every function of the table acts
	// on. Valid while the script host lives.
	Simulation &World();
	GameModel &Model();
	GameController &Controller();
	// The call-context flags of the script call in progress.
	int ContextFlags();

	// A write of one property of particle index: the world must be mutable, and while
	// particle management is restricted only the current particle may be written.
	void CheckParticleAccess(lua_State *L, int index);
	// For functions that make, remove, move or retype particles in bulk (drawing, pasting,
	// clearing): the world must be mutable and particle management unrestricted.
	void CheckParticleChange(lua_State *L);
	// Marks the pair's can-move value as set by a script, so that it survives rebuilds of
	// the catalog's table.
	void SetCanMoveOverride(int mover, int target, int value);

	struct IntConstant
	{
		const char *name;
		std::int64_t value;
	};
	// Sets each constant into the table on top of the stack.
	void SetConstants(lua_State *L, std::initializer_list<IntConstant> constants);

	// Each adds its part of the table to the table on top of the stack.
	void AddParticleFunctions(lua_State *L);
	void AddMapFunctions(lua_State *L);
	void AddDrawingFunctions(lua_State *L);
	void AddSettingFunctions(lua_State *L);
	void AddSignAndStampFunctions(lua_State *L);
}
