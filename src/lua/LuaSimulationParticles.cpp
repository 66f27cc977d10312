// sim: creating, removing and retyping particles, their properties, the cell maps and the
// iterators over particles and neighbourhoods.
#include "lua/LuaBindings.h"
#include "lua/LuaSimulation.h"
#include "simulation/Particle.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cstring>

namespace
{
	using LuaSimulation::World;

	// The range test must come first, since it keeps a script's index from reading outside parts.
	// A slot whose type is 0 is free, so it counts as not live even though its index is valid.
	bool IsLive(const Simulation &sim, int index)
	{
		return index >= 0 && index < MAX_PARTS && sim.parts[index].type;
	}

	// -- partCreate(index, x, y, type [, value]) -> index or -1
	int PartCreate(lua_State *L)
	{
		CheckMutableSimulation(L);
		CheckParticleManagement(L);
		int index = LooseInt(L, 1);
		// The values -3 to -1 are not slots and go on to CreateParticle as they are. Anything
		// outside -3..MAX_PARTS-1 gives the script -1 instead of an error.
		if (index < -3 || index >= MAX_PARTS)
		{
			lua_pushinteger(L, -1);
			return 1;
		}
		if (index == -2)
		{
			CheckInterfaceEvent(L);
		}
		auto &sim = World();
		// An explicit index must name a live particle. A free slot is refused with -1 before the
		// other arguments are read.
		if (index >= 0 && !sim.parts[index].type)
		{
			lua_pushinteger(L, -1);
			return 1;
		}
		int type = LooseInt(L, 4);
		int value;
		if (lua_gettop(L) < 5)
		{
			// The type may carry the creation value above its low 9 bits.
			value = type >> PMAPBITS;
			// With 9 bits, 1541 is 3 * 512 + 5 and so means type 5 with value 3. A plain 5 leaves
			// 0 above the type, which becomes -1 below, so a script that wants the value 0 has to
			// pass it as the fifth argument.
			if (value)
			{
				type &= PMAPMASK;
			}
			else
			{
				value = -1;
			}
		}
		else
		{
			value = LooseInt(L, 5);
		}
		lua_pushinteger(L, sim.CreateParticle(index, LooseInt(L, 2), LooseInt(L, 3), type, value));
		return 1;
	}

	// -- partKill(index) or partKill(x, y)
	int PartKill(lua_State *L)
	{
		CheckMutableSimulation(L);
		CheckParticleManagement(L);
		auto &sim = World();
		// Exactly two arguments mean a position; any other count takes the first argument as an
		// index. An index outside the array is ignored without an error.
		if (lua_gettop(L) == 2)
		{
			sim.DeleteParticleAt(LooseInt(L, 1), LooseInt(L, 2));
			return 0;
		}
		int index = LooseInt(L, 1);
		if (index >= 0 && index < MAX_PARTS)
		{
			sim.RemoveParticle(index);
		}
		return 0;
	}

	// Hands the simulation the cell the particle stands in now, worked out from its float
	// position. The caller must have checked that the index is live.
	void ChangeType(Simulation &sim, int index, int type)
	{
		const Particle &part = sim.parts[index];
		sim.ChangeParticleType(index, CellCoordinate(part.x), CellCoordinate(part.y), type);
	}

	// -- partChangeType(index, type)
	int PartChangeType(lua_State *L)
	{
		CheckMutableSimulation(L);
		CheckParticleManagement(L);
		auto &sim = World();
		int index = LooseInt(L, 1);
		if (IsLive(sim, index))
		{
			ChangeType(sim, index, LooseInt(L, 2));
		}
		return 0;
	}

	// The row of Particle::GetProperties that argument 2 names, by number or by name.
	int PropertyArgument(lua_State *L)
	{
		const auto &properties = Particle::GetProperties();
		// The actual Lua type decides here, not whether the value converts: the string "3" is
		// looked up as a name, while the number 3 is a row.
		if (lua_type(L, 2) == LUA_TNUMBER)
		{
			int field = LooseInt(L, 2);
			if (field < 0 || field >= int(properties.size()))
			{
				luaL_error(L, "Invalid field ID (%d)", field);
			}
			return field;
		}
		if (lua_type(L, 2) == LUA_TSTRING)
		{
			ByteString name = LooseByteString(L, 2);
			// An alias is replaced once, before the search, so the loop below only has to know the
			// names in the property table. The break keeps the new name from being translated
			// again by a later alias.
			for (const auto &alias : Particle::GetPropertyAliases())
			{
				if (name == alias.from)
				{
					name = alias.to;
					break;
				}
			}
			for (std::size_t row = 0; row < properties.size(); row++)
			{
				if (properties[row].Name == name)
				{
					return int(row);
				}
			}
			luaL_error(L, "Unknown field (%s)", name.c_str());
		}
		luaL_error(L, "Field ID must be an name (string) or identifier (integer)");
		// Not reached, because luaL_error does not return; it only gives the function a value on
		// each path.
		return -1;
	}

	// Offset counts bytes, hence the cast to char before the addition.
	void *FieldAddress(Particle &part, const StructProperty &property)
	{
		return reinterpret_cast<char *>(&part) + property.Offset;
	}

	// Pushes one value read from the field's bytes. The property's Type picks the C type, and
	// memcpy reads it without treating the particle's memory as another type through a pointer.
	void PushProperty(lua_State *L, Particle &part, const StructProperty &property)
	{
		void *field = FieldAddress(part, property);
		switch (property.Type)
		{
		case StructProperty::Float:
		{
			float value;
			std::memcpy(&value, field, sizeof(value));
			lua_pushnumber(L, value);
			break;
		}
		case StructProperty::Unsigned:
		case StructProperty::Colour:
		{
			// Pushed as a number because lua_Integer may be signed and 32 bits wide. 0xFF000000
			// arrives as 4278190080 rather than as a negative value, and a double holds each
			// 32-bit value exactly.
			std::uint32_t value;
			std::memcpy(&value, field, sizeof(value));
			lua_pushnumber(L, value);
			break;
		}
		default:
		{
			int value;
			std::memcpy(&value, field, sizeof(value));
			lua_pushinteger(L, value);
			break;
		}
		}
	}

	// Writes argument 3 into a live particle. Type and position go through the simulation, because
	// an entry in the cell maps holds the particle's index and type at its cell; writing the bare
	// field would leave the old entry behind. The remaining fields are stored directly.
	void WriteProperty(lua_State *L, Simulation &sim, int index, int row)
	{
		Particle &part = sim.parts[index];
		// Comparing a row with the FIELD_ constants works only while they follow the order of
		// Particle::GetProperties.
		if (row == FIELD_TYPE)
		{
			CheckMutableSimulation(L);
			CheckParticleManagement(L);
			ChangeType(sim, index, CheckInt(L, 3));
			return;
		}
		if (row == FIELD_X || row == FIELD_Y)
		{
			CheckMutableSimulation(L);
			CheckParticleManagement(L);
			float value = float(CheckNumber(L, 3));
			// Only one coordinate changes per write; the other is passed on as it is. The old cell
			// goes along so that the particle can be found where it was.
			sim.RelocateParticle(index, CellCoordinate(part.x), CellCoordinate(part.y), row == FIELD_X ? value : part.x,
				row == FIELD_Y ? value : part.y);
			return;
		}
		LuaSimulation::CheckParticleAccess(L, index);
		const StructProperty &property = Particle::GetProperties()[row];
		double value = CheckNumber(L, 3);
		void *field = FieldAddress(part, property);
		if (property.Type == StructProperty::Float)
		{
			float stored = float(value);
			std::memcpy(field, &stored, sizeof(stored));
		}
		else
		{
			// Non-float fields are written as one 4-byte int, the same width PushProperty reads
			// back for signed, unsigned and colour fields.
			int stored = NumberToInt(value);
			std::memcpy(field, &stored, sizeof(stored));
		}
	}

	// -- partProperty(index, field [, value]) -> value when reading
	int PartProperty(lua_State *L)
	{
		int index = CheckInt(L, 1);
		int argc = lua_gettop(L);
		auto &sim = World();
		// This comes before the field is looked up, so a wrong field name raises no error for a
		// dead particle. Reading gives nil, while writing still runs the access check and then
		// changes nothing.
		if (!IsLive(sim, index))
		{
			if (argc == 3)
			{
				LuaSimulation::CheckParticleAccess(L, index);
				return 0;
			}
			lua_pushnil(L);
			return 1;
		}
		int row = PropertyArgument(L);
		if (argc == 3)
		{
			WriteProperty(L, sim, index, row);
			return 0;
		}
		PushProperty(L, sim.parts[index], Particle::GetProperties()[row]);
		return 1;
	}

	// -- partPosition(index [, x, y]) -> x, y when reading
	int PartPosition(lua_State *L)
	{
		int index = LooseInt(L, 1);
		int argc = lua_gettop(L);
		auto &sim = World();
		if (!IsLive(sim, index))
		{
			// Two nils match the two values of a successful read. A call with more arguments on a
			// dead particle returns nothing.
			if (argc == 1)
			{
				lua_pushnil(L);
				lua_pushnil(L);
				return 2;
			}
			return 0;
		}
		Particle &part = sim.parts[index];
		if (argc == 3)
		{
			CheckMutableSimulation(L);
			CheckParticleManagement(L);
			// lua_tonumber gives 0 for a value that is not a number, so such an argument moves the
			// particle to 0 on that axis instead of raising an error.
			float y = float(lua_tonumber(L, 3));
			float x = float(lua_tonumber(L, 2));
			sim.RelocateParticle(index, CellCoordinate(part.x), CellCoordinate(part.y), x, y);
			return 0;
		}
		lua_pushnumber(L, part.x);
		lua_pushnumber(L, part.y);
		return 2;
	}

	// -- partID(x, y) -> index or nil
	int PartID(lua_State *L)
	{
		int x = LooseInt(L, 1);
		int y = LooseInt(L, 2);
		auto &sim = World();
		// The particle map wins over the energy map, and a position off the grid counts as empty.
		// An entry holds the index above PMAPBITS and the type below: with 9 bits, particle 7 of
		// type 5 is 7 * 512 + 5 = 3589, and shifting gives 7 again. Particle 0 still has a nonzero
		// entry because of its type.
		int entry = InGrid(x, y) ? (sim.pmap[y][x] ? sim.pmap[y][x] : sim.photons[y][x]) : 0;
		if (!entry)
		{
			lua_pushnil(L);
			return 1;
		}
		lua_pushinteger(L, entry >> PMAPBITS);
		return 1;
	}

	// -- partExists(index) -> boolean
	int PartExists(lua_State *L)
	{
		lua_pushboolean(L, IsLive(World(), CheckInt(L, 1)));
		return 1;
	}

	// -- partCount() -> number of particles
	int PartCount(lua_State *L)
	{
		lua_pushinteger(L, World().partCount);
		return 1;
	}

	// Upvalue 1 holds the next index to examine. lastActiveIndex is read anew on each call, so a
	// loop body may create or remove particles; one created in a slot already passed is not
	// visited.
	int PartsStep(lua_State *L)
	{
		auto &sim = World();
		int index = int(lua_tointeger(L, lua_upvalueindex(1)));
		for (; index <= sim.lastActiveIndex; index++)
		{
			if (sim.parts[index].type)
			{
				lua_pushinteger(L, index + 1);
				lua_replace(L, lua_upvalueindex(1));
				lua_pushinteger(L, index);
				return 1;
			}
		}
		lua_pushinteger(L, index);
		lua_replace(L, lua_upvalueindex(1));
		// Returning no values gives the for loop a nil, which ends it.
		return 0;
	}

	// -- parts() -> iterator over the indexes of the particles
	int Parts(lua_State *L)
	{
		// The position lives in the closure, so nested or parallel loops over parts() do not
		// disturb each other.
		lua_pushinteger(L, 0);
		lua_pushcclosure(L, PartsStep, 1);
		return 1;
	}

	// Unlike partID, this raises an error for a position off the grid and returns no value, rather
	// than nil, for an empty cell. Only the type bits decide whether the cell is empty.
	int PushMapEntry(lua_State *L, const int (&map)[YRES][XRES])
	{
		int x = CheckInt(L, 1);
		int y = CheckInt(L, 2);
		if (!InGrid(x, y))
		{
			luaL_error(L, "coordinates out of range (%d,%d)", x, y);
		}
		int entry = map[y][x];
		if (!(entry & PMAPMASK))
		{
			return 0;
		}
		lua_pushinteger(L, entry >> PMAPBITS);
		return 1;
	}

	// -- pmap(x, y) -> index or nothing
	int Pmap(lua_State *L)
	{
		return PushMapEntry(L, World().pmap);
	}

	// -- photons(x, y) -> index or nothing
	int Photons(lua_State *L)
	{
		return PushMapEntry(L, World().photons);
	}

	// The rows or columns of a neighbourhood around centre with the radius that lie inside
	// 0..limit-1, as a closed range; empty (first > last) for a negative radius.
	struct Range
	{
		std::int64_t first;
		std::int64_t last;
	};

	// The sums are made in 64 bits, so a huge script radius cannot overflow. With limit 10, centre
	// 1 and radius 3 give 0..4, centre 8 gives 5..9, and centre -5 with radius 2 gives 0..-3,
	// which is empty.
	Range NeighbourRange(std::int64_t centre, std::int64_t radius, int limit)
	{
		return { std::max<std::int64_t>(centre - radius, 0), std::min<std::int64_t>(centre + radius, limit - 1) };
	}

	// The entry a cell contributes: the particle map's when it passes the filter, else the
	// energy map's, else 0. Filter 0 takes any particle.
	int FilteredEntry(const Simulation &sim, int x, int y, int filter)
	{
		int entry = sim.pmap[y][x];
		if (entry && (!filter || (entry & PMAPMASK) == filter))
		{
			return entry;
		}
		// Also reached when the particle map holds a particle of another type, so an energy
		// particle sharing that cell can still match.
		entry = sim.photons[y][x];
		if (entry && (!filter || (entry & PMAPMASK) == filter))
		{
			return entry;
		}
		return 0;
	}

	// -- partNeighbors(x, y, radius [, type]) -> table of indexes
	int PartNeighbors(lua_State *L)
	{
		lua_newtable(L);
		int x = LooseInt(L, 1);
		int y = LooseInt(L, 2);
		int radius = LooseInt(L, 3);
		bool filtered = lua_gettop(L) >= 4;
		int filter = LooseInt(L, 4);
		auto &sim = World();
		Range columns = NeighbourRange(x, radius, XRES);
		Range rows = NeighbourRange(y, radius, YRES);
		int position = 1;
		for (std::int64_t cx = columns.first; cx <= columns.last; cx++)
		{
			for (std::int64_t cy = rows.first; cy <= rows.last; cy++)
			{
				// The centre cell is left out whole, whichever particles are in it.
				if (cx == x && cy == y)
				{
					continue;
				}
				int entry;
				if (filtered)
				{
					entry = FilteredEntry(sim, int(cx), int(cy), filter);
				}
				else
				{
					entry = sim.pmap[cy][cx] ? sim.pmap[cy][cx] : sim.photons[cy][cx];
				}
				if (entry)
				{
					lua_pushinteger(L, entry >> PMAPBITS);
					// The position advances only on a hit, so the table is a sequence from 1
					// without holes. Cells are taken column by column.
					lua_rawseti(L, -2, position++);
				}
			}
		}
		return 1;
	}

	// Upvalues: 1 x, 2 y, 3 rx, 4 ry, 5 type, 6 and 7 the next cell to examine.
	int NeighborsStep(lua_State *L)
	{
		auto up = [L](int index) { return std::int64_t(lua_tonumber(L, lua_upvalueindex(index))); };
		std::int64_t x = up(1);
		std::int64_t y = up(2);
		int filter = int(up(5));
		Range columns = NeighbourRange(x, up(3), XRES);
		Range rows = NeighbourRange(y, up(4), YRES);
		// The saved start may lie off the map: x 1 with rx 2 starts at -1 and is raised to 0 here.
		std::int64_t cx = std::max(up(6), columns.first);
		std::int64_t cy = std::max(up(7), rows.first);
		auto &sim = World();
		// cx goes back to the first column only when a row is finished, not on entry, so a resumed
		// call goes on in the middle of its row.
		for (; cy <= rows.last; cy++, cx = columns.first)
		{
			for (; cx <= columns.last; cx++)
			{
				if (cx == x && cy == y)
				{
					continue;
				}
				int entry = FilteredEntry(sim, int(cx), int(cy), filter);
				if (entry)
				{
					// Saves the cell after the hit. If that is past the last column, the next call
					// skips the inner loop and moves on to the next row.
					lua_pushnumber(L, double(cx + 1));
					lua_replace(L, lua_upvalueindex(6));
					lua_pushnumber(L, double(cy));
					lua_replace(L, lua_upvalueindex(7));
					lua_pushinteger(L, entry >> PMAPBITS);
					lua_pushinteger(L, lua_Integer(cx));
					lua_pushinteger(L, lua_Integer(cy));
					return 3;
				}
			}
		}
		// Leaves the saved row past the last one, so a further call ends at once.
		lua_pushnumber(L, double(cy));
		lua_replace(L, lua_upvalueindex(7));
		return 0;
	}

	// -- neighbors(x, y [, rx, ry, type]) -> iterator of index, x, y
	int Neighbors(lua_State *L)
	{
		int x = CheckInt(L, 1);
		int y = CheckInt(L, 2);
		int rx = OptInt(L, 3, 2);
		int ry = OptInt(L, 4, 2);
		int filter = OptInt(L, 5, 0);
		// A negative radius is an error here, whereas partNeighbors returns an empty table for it.
		if (rx < 0 || ry < 0)
		{
			luaL_error(L, "Invalid radius");
		}
		lua_pushinteger(L, x);
		lua_pushinteger(L, y);
		lua_pushinteger(L, rx);
		lua_pushinteger(L, ry);
		lua_pushinteger(L, filter);
		// The start can drop to about -2^32, too low for a 32-bit lua_Integer, so it is stored as
		// a number.
		lua_pushnumber(L, double(std::int64_t(x) - rx));
		lua_pushnumber(L, double(std::int64_t(y) - ry));
		// The push order above fixes the upvalue numbers that NeighborsStep reads; change both
		// together.
		lua_pushcclosure(L, NeighborsStep, 7);
		return 1;
	}

	// -- elementCount([type]) -> number of particles of the type
	int ElementCount(lua_State *L)
	{
		int type = OptInt(L, 1, 0);
		if (type < 0 || type >= PT_NUM)
		{
			luaL_error(L, "Invalid element ID (%d)", type);
		}
		lua_pushinteger(L, World().elementCount[type]);
		return 1;
	}

	const luaL_Reg particleFunctions[] = {
		{ "partCreate", PartCreate },
		{ "partKill", PartKill },
		{ "partChangeType", PartChangeType },
		{ "partProperty", PartProperty },
		{ "partPosition", PartPosition },
		{ "partID", PartID },
		{ "partExists", PartExists },
		{ "partCount", PartCount },
		{ "parts", Parts },
		{ "pmap", Pmap },
		{ "photons", Photons },
		{ "partNeighbors", PartNeighbors },
		{ "neighbors", Neighbors },
		{ "elementCount", ElementCount },
		{ nullptr, nullptr },
	};
}

void LuaSimulation::AddParticleFunctions(lua_State *L)
{
	SetFunctions(L, particleFunctions);
	SetConstants(L, {
		{ "MAX_PARTS", MAX_PARTS },
		{ "PT_NUM", PT_NUM },
		{ "ST", PT_NUM },
		{ "NT", -1 },
		{ "PMAPBITS", PMAPBITS },
		{ "PMAPMASK", PMAPMASK },
		{ "FLAG_STAGNANT", FLAG_STAGNANT },
		{ "FLAG_SKIPMOVE", FLAG_SKIPMOVE },
		{ "FLAG_MOVABLE", FLAG_MOVABLE },
		{ "FLAG_PHOTDECO", FLAG_PHOTDECO },
	});
	// Each FIELD_ constant is the row number itself, which is what PropertyArgument accepts as a
	// numeric field.
	const auto &properties = Particle::GetProperties();
	for (std::size_t row = 0; row < properties.size(); row++)
	{
		SetIntField(L, ("FIELD_" + properties[row].Name.ToUpper()).c_str(), lua_Integer(row));
	}
	// Has to follow the loop above, since each alias copies a constant set there. The getfield
	// pushes the value over the table, which is why the table is then at -2.
	for (const auto &alias : Particle::GetPropertyAliases())
	{
		lua_getfield(L, -1, ("FIELD_" + alias.to.ToUpper()).c_str());
		lua_setfield(L, -2, ("FIELD_" + alias.from.ToUpper()).c_str());
	}
}
