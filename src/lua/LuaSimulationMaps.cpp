// sim: the block maps under the particles (air, heat, walls, fans, gravity), the resets of
// temperature, air and sparks, and clearing the world or a rectangle of it.
#include "lua/LuaBindings.h"
#include "lua/LuaSimulation.h"
#include "screens/game/GameController.h"
#include "simulation/AirField.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cstdlib>

namespace
{
	using LuaSimulation::World;

	constexpr float minPressure = -256.0f;
	constexpr float maxPressure = 256.0f;

	// One side of a rectangle that a script gives as start and length: the part of
	// [start, start + length) inside [0, limit), in 64 bits so that the sum of two script
	// integers cannot overflow. Empty (first == end) when the length is 0 or less or the
	// side misses the area.
	struct CellSpan
	{
		int first;
		int end;
	};

	CellSpan ClipSpan(std::int64_t start, std::int64_t length, int limit)
	{
		std::int64_t first = std::clamp<std::int64_t>(start, 0, limit);
		std::int64_t end = std::clamp<std::int64_t>(start + length, first, limit);
		return { int(first), int(end) };
	}

	// Reads the block coordinates of arguments 1 and 2, which must lie on the map.
	void CheckBlock(lua_State *L, int &x, int &y)
	{
		x = CheckInt(L, 1);
		y = CheckInt(L, 2);
		if (x < 0 || x >= XCELLS || y < 0 || y >= YCELLS)
		{
			luaL_error(L, "Coordinates (%d, %d) out of range", x, y);
		}
	}

	// One accessor per map: Cell gives the map's cell of the world, Convert turns the
	// script's value into what the map stores.
	template<class Value, Value *(*Cell)(Simulation &, int, int), Value (*Convert)(lua_State *, int)>
	int MapAccessor(lua_State *L)
	{
		int x, y;
		CheckBlock(L, x, y);
		auto &sim = World();
		int argc = lua_gettop(L);
		if (argc == 2)
		{
			lua_pushnumber(L, lua_Number(*Cell(sim, x, y)));
			return 1;
		}
		CheckMutableSimulation(L);
		int width = 1, height = 1, valueIndex = 3;
		if (argc >= 4)
		{
			width = CheckInt(L, 3);
			height = CheckInt(L, 4);
			valueIndex = 5;
		}
		Value value = Convert(L, valueIndex);
		auto columns = ClipSpan(x, width, XCELLS);
		auto rows = ClipSpan(y, height, YCELLS);
		for (int row = rows.first; row < rows.end; row++)
		{
			for (int column = columns.first; column < columns.end; column++)
			{
				*Cell(sim, column, row) = value;
			}
		}
		return 0;
	}

	template<float (SimulationState::*Map)[YCELLS][XCELLS]>
	float *StateCell(Simulation &sim, int x, int y)
	{
		return &(sim.*Map)[y][x];
	}

	template<float (Simulation::*Map)[YCELLS][XCELLS]>
	float *FanCell(Simulation &sim, int x, int y)
	{
		return &(sim.*Map)[y][x];
	}

	template<std::uint8_t (SimulationState::*Map)[YCELLS][XCELLS]>
	std::uint8_t *ByteCell(Simulation &sim, int x, int y)
	{
		return &(sim.*Map)[y][x];
	}

	float *MassCell(Simulation &sim, int x, int y)
	{
		return &sim.gravityInput.mass[y][x];
	}

	std::uint32_t *MaskCell(Simulation &sim, int x, int y)
	{
		return &sim.gravityInput.mask[y][x];
	}

	float AirValue(lua_State *L, int index)
	{
		return std::clamp(float(CheckNumber(L, index)), minPressure, maxPressure);
	}

	float HeatValue(lua_State *L, int index)
	{
		return std::clamp(float(CheckNumber(L, index)), MIN_TEMP, MAX_TEMP);
	}

	float PlainValue(lua_State *L, int index)
	{
		return float(CheckNumber(L, index));
	}

	std::uint32_t MaskValue(lua_State *L, int index)
	{
		return std::uint32_t(CheckInt(L, index));
	}

	std::uint8_t ChargeValue(lua_State *L, int index)
	{
		return std::uint8_t(CheckInt(L, index));
	}

	std::uint8_t WallValue(lua_State *L, int index)
	{
		return std::uint8_t(std::clamp(CheckInt(L, index), 0, UI_WALLCOUNT - 1));
	}

	// -- gravityField(x, y) -> force x, force y
	int GravityField(lua_State *L)
	{
		int x, y;
		CheckBlock(L, x, y);
		auto &sim = World();
		lua_pushnumber(L, sim.gravityOutput.forceX[y][x]);
		lua_pushnumber(L, sim.gravityOutput.forceY[y][x]);
		return 2;
	}

	// -- resetTemp([onlyConductors])
	int ResetTemp(lua_State *L)
	{
		CheckInterfaceEvent(L);
		CheckMutableSimulation(L);
		bool onlyConductors = OptInt(L, 1, 0);
		auto &sim = World();
		const auto &elements = SimulationCatalog::Ref().elements;
		for (int i = 0; i <= sim.lastActiveIndex; i++)
		{
			Particle &part = sim.parts[i];
			if (!part.type || (onlyConductors && IsHeatInsulatorIn(elements, part)))
			{
				continue;
			}
			part.temp = elements[part.type].DefaultProperties.temp;
		}
		return 0;
	}

	// The rectangle the air resets take: absolute values (in 64 bits, so -2^31 has one),
	// the corner kept on the map and the size cut to it.
	struct AirRect
	{
		int x;
		int y;
		int width;
		int height;
	};

	AirRect ResetRect(lua_State *L, bool singleCell)
	{
		int argc = lua_gettop(L);
		std::int64_t x = OptInt(L, 1, 0);
		std::int64_t y = OptInt(L, 2, 0);
		std::int64_t width = XCELLS, height = YCELLS;
		if (argc >= 3)
		{
			width = OptInt(L, 3, XCELLS);
			height = OptInt(L, 4, YCELLS);
		}
		else if (argc >= 1 && singleCell)
		{
			width = 1;
			height = 1;
		}
		AirRect rect;
		rect.x = int(std::min<std::int64_t>(std::abs(x), XCELLS - 1));
		rect.y = int(std::min<std::int64_t>(std::abs(y), YCELLS - 1));
		rect.width = int(std::min<std::int64_t>(std::abs(width), XCELLS - rect.x));
		rect.height = int(std::min<std::int64_t>(std::abs(height), YCELLS - rect.y));
		return rect;
	}

	template<class Action>
	void ForEachBlock(const AirRect &rect, Action action)
	{
		for (int y = rect.y; y < rect.y + rect.height; y++)
		{
			for (int x = rect.x; x < rect.x + rect.width; x++)
			{
				action(x, y);
			}
		}
	}

	// -- resetPressure([x, y, width, height])
	int ResetPressure(lua_State *L)
	{
		CheckInterfaceEvent(L);
		CheckMutableSimulation(L);
		auto &sim = World();
		ForEachBlock(ResetRect(L, true), [&sim](int x, int y) { sim.pressure[y][x] = 0.0f; });
		return 0;
	}

	// -- resetVelocity([x, y, width, height])
	int ResetVelocity(lua_State *L)
	{
		CheckInterfaceEvent(L);
		CheckMutableSimulation(L);
		auto &sim = World();
		ForEachBlock(ResetRect(L, false), [&sim](int x, int y) {
			sim.velocityX[y][x] = 0.0f;
			sim.velocityY[y][x] = 0.0f;
		});
		return 0;
	}

	// -- resetSpark()
	int ResetSpark(lua_State *L)
	{
		CheckInterfaceEvent(L);
		LuaSimulation::CheckParticleChange(L);
		LuaSimulation::Controller().ResetSpark();
		return 0;
	}

	// -- clearSim()
	int ClearSim(lua_State *L)
	{
		CheckInterfaceEvent(L);
		LuaSimulation::CheckParticleChange(L);
		LuaSimulation::Controller().ClearSim();
		return 0;
	}

	// -- clearRect(x, y, width, height)
	int ClearRect(lua_State *L)
	{
		CheckInterfaceEvent(L);
		LuaSimulation::CheckParticleChange(L);
		int x = CheckInt(L, 1);
		int y = CheckInt(L, 2);
		int width = CheckInt(L, 3);
		int height = CheckInt(L, 4);
		auto columns = ClipSpan(x, width, XRES);
		auto rows = ClipSpan(y, height, YRES);
		if (columns.first == columns.end || rows.first == rows.end)
		{
			return 0;
		}
		World().ClearArea(columns.first, rows.first, columns.end - 1 - columns.first, rows.end - 1 - rows.first);
		return 0;
	}

	const luaL_Reg mapFunctions[] = {
		{ "velocityX", MapAccessor<float, StateCell<&SimulationState::velocityX>, AirValue> },
		{ "velocityY", MapAccessor<float, StateCell<&SimulationState::velocityY>, AirValue> },
		{ "pressure", MapAccessor<float, StateCell<&SimulationState::pressure>, AirValue> },
		{ "ambientHeat", MapAccessor<float, StateCell<&SimulationState::ambientHeat>, HeatValue> },
		{ "gravityMass", MapAccessor<float, MassCell, PlainValue> },
		{ "gravityMask", MapAccessor<std::uint32_t, MaskCell, MaskValue> },
		{ "elecMap", MapAccessor<std::uint8_t, ByteCell<&SimulationState::elecMap>, ChargeValue> },
		{ "wallMap", MapAccessor<std::uint8_t, ByteCell<&SimulationState::wallMap>, WallValue> },
		{ "fanVelocityX", MapAccessor<float, FanCell<&Simulation::fanVelocityX>, PlainValue> },
		{ "fanVelocityY", MapAccessor<float, FanCell<&Simulation::fanVelocityY>, PlainValue> },
		{ "gravityField", GravityField },
		{ "resetTemp", ResetTemp },
		{ "resetPressure", ResetPressure },
		{ "resetVelocity", ResetVelocity },
		{ "resetSpark", ResetSpark },
		{ "clearSim", ClearSim },
		{ "clearRect", ClearRect },
		{ nullptr, nullptr },
	};
}

void LuaSimulation::AddMapFunctions(lua_State *L)
{
	SetFunctions(L, mapFunctions);
	SetConstants(L, {
		{ "CELL", CELL },
		{ "XCELLS", XCELLS },
		{ "YCELLS", YCELLS },
		{ "NCELL", NCELL },
		{ "XRES", XRES },
		{ "YRES", YRES },
		{ "XCNTR", XRES / 2 },
		{ "YCNTR", YRES / 2 },
		{ "MAX_TEMP", lua_Integer(MAX_TEMP) },
		{ "MIN_TEMP", lua_Integer(MIN_TEMP) },
		{ "MAX_PRESSURE", lua_Integer(maxPressure) },
		{ "MIN_PRESSURE", lua_Integer(minPressure) },
		{ "MAX_VELOCITY", lua_Integer(MAX_VELOCITY) },
		{ "R_TEMP", 22 },
		{ "ITH", 10000 },
		{ "ITL", -1 },
		{ "IPH", 257 },
		{ "IPL", -257 },
		{ "ISTP", ISTP },
		{ "CFDS", 1 },
	});
}
