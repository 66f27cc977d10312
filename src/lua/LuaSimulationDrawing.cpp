// sim: drawing into the world as the user's tools do (particles, walls, decoration, any
// tool of the tool list) and the iterator over the cells of a brush.
#include "lua/LuaBindings.h"
#include "lua/LuaSimulation.h"
#include "common/RGB.h"
#include "graphics/renderer/Renderer.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameViewObserver.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/Brush.h"
#include "simulation/tools/Tool.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
	using LuaSimulation::Model;
	using LuaSimulation::World;

	// Coordinates that lie this far outside the world reach no cell with any brush, and
	// keep every sum of a coordinate and a brush offset, and every line length, far inside
	// the int range. Lines and points beyond it are pulled in to it, which leaves what they
	// draw in the world as it was and bounds the engine's loops.
	constexpr int farCoordinate = 1 << 20;

	int Bound(int coordinate)
	{
		return std::clamp(coordinate, -farCoordinate, farCoordinate);
	}

	// The default particle type: the element of the tool on the left mouse button.
	int DefaultType()
	{
		Tool *tool = Model().GetActiveTool(0);
		return tool ? tool->id : 0;
	}

	// The listed brush of the index, or a script error when there is none.
	const Brush &ListedBrush(lua_State *L, int index)
	{
		const auto &brushes = Model().GetBrushList().Brushes();
		if (index < 0 || index >= int(brushes.size()) || !brushes[index])
		{
			luaL_error(L, "Invalid brush id '%d'", index);
		}
		return *brushes[index];
	}

	// A copy of the listed brush with its own radius (each clamped to 0..200), so that the
	// user's brush keeps its own.
	std::unique_ptr<Brush> BrushCopy(lua_State *L, int index, int rx, int ry)
	{
		auto copy = ListedBrush(L, index).Clone();
		copy->SetRadius({ rx, ry });
		return copy;
	}

	Tool &ListedTool(lua_State *L, int index)
	{
		const auto &tools = Model().GetTools();
		if (index < 0 || index >= int(tools.size()) || !tools[index])
		{
			luaL_error(L, "Invalid tool id '%d'", index);
		}
		return *tools[index];
	}

	void CheckPoint(lua_State *L, int x, int y)
	{
		if (!InGrid(x, y))
		{
			luaL_error(L, "coordinates out of range (%d,%d)", x, y);
		}
	}

	// The two ends of a line or corners of a box: arguments 1 to 4, -1 each by default.
	struct Segment
	{
		int x1;
		int y1;
		int x2;
		int y2;
	};

	Segment SegmentArguments(lua_State *L)
	{
		return { OptInt(L, 1, -1), OptInt(L, 2, -1), OptInt(L, 3, -1), OptInt(L, 4, -1) };
	}

	// The same, both ends inside the world.
	Segment CheckedSegment(lua_State *L)
	{
		Segment s = SegmentArguments(L);
		if (!InGrid(s.x1, s.y1) || !InGrid(s.x2, s.y2))
		{
			luaL_error(L, "coordinates out of range (%d,%d),(%d,%d)", s.x1, s.y1, s.x2, s.y2);
		}
		return s;
	}

	int CheckWall(lua_State *L, int wall)
	{
		if (wall < 0 || wall >= UI_WALLCOUNT)
		{
			luaL_error(L, "Unrecognised wall id '%d'", wall);
		}
		return wall;
	}

	bool HasArgument(lua_State *L, int index)
	{
		return !lua_isnoneornil(L, index);
	}

	// The context of the drawing functions that have a form for simulation events: that
	// form needs only a mutable world; the full form is for interface events.
	void CheckDrawingContext(lua_State *L, bool simulationForm)
	{
		if (!simulationForm)
		{
			CheckInterfaceEvent(L);
		}
		LuaSimulation::CheckParticleChange(L);
	}

	void CreateCell(Simulation &sim, std::int64_t x, std::int64_t y, int type)
	{
		sim.CreatePartsRect(SLOT_FREE_CELL, int(x), int(y), 0, 0, type, 0);
	}

	// The filled ellipse of the simulation-event form of createParts: half-axes a and b,
	// the half-width of row offset i the largest n up to a with n²b² + i²a² <= a²b² in
	// single precision. Only rows and spans inside the world are walked, in the order of
	// the row offsets (row y + i, then y - i), so any radius costs at most the world.
	void CreateEllipse(Simulation &sim, int x, int y, std::int64_t a, std::int64_t b, int type)
	{
		float aa = float(a) * float(a);
		float bb = float(b) * float(b);
		float limit = aa * bb;
		auto fits = [&](std::int64_t n, std::int64_t i) {
			return float(n) * float(n) * bb + float(i) * float(i) * aa <= limit;
		};
		auto halfWidth = [&](std::int64_t i) -> std::int64_t {
			if (i == 0)
			{
				return a;
			}
			double estimate = double(a) * std::sqrt(std::max(0.0, 1.0 - double(i) * double(i) / (double(b) * double(b))));
			std::int64_t n = std::min<std::int64_t>(a, std::int64_t(estimate));
			while (n < a && fits(n + 1, i))
			{
				n++;
			}
			while (n >= 0 && !fits(n, i))
			{
				n--;
			}
			return n;
		};
		auto drawRow = [&](std::int64_t row, std::int64_t w) {
			if (row < 0 || row >= YRES)
			{
				return;
			}
			std::int64_t first = std::max<std::int64_t>(std::int64_t(x) - w, 0);
			std::int64_t last = std::min<std::int64_t>(std::int64_t(x) + w, XRES - 1);
			for (std::int64_t column = first; column <= last; column++)
			{
				CreateCell(sim, column, row, type);
			}
		};
		// Offsets i whose row y + i or y - i lies in the world: two ranges, which both hold
		// offsets only when y itself lies in the world, and then both start at 0.
		std::int64_t downFirst = std::max<std::int64_t>(0, -std::int64_t(y));
		std::int64_t downLast = std::int64_t(YRES - 1) - y;
		std::int64_t upFirst = std::max<std::int64_t>(0, std::int64_t(y) - (YRES - 1));
		std::int64_t upLast = y;
		std::int64_t first = downFirst <= downLast ? downFirst : upFirst;
		std::int64_t last = std::min<std::int64_t>(b, std::max(downLast, upLast));
		for (std::int64_t i = first; i <= last; i++)
		{
			std::int64_t w = halfWidth(i);
			if (w < 0)
			{
				break;
			}
			drawRow(std::int64_t(y) + i, w);
			if (i)
			{
				drawRow(std::int64_t(y) - i, w);
			}
		}
	}

	// -- createParts(x, y, rx, ry, type, brush, flags) -> engine result
	int CreateParts(lua_State *L)
	{
		int x = OptInt(L, 1, -1);
		int y = OptInt(L, 2, -1);
		int rx = OptInt(L, 3, 5);
		int ry = OptInt(L, 4, 5);
		int brush = OptInt(L, 6, 0);
		bool simulationForm = !(LuaSimulation::ContextFlags() & ScriptContext::interfaceEvent) && HasArgument(L, 5) && brush == 0 &&
			OptInt(L, 7, 0) == 0;
		CheckDrawingContext(L, simulationForm);
		auto &sim = World();
		if (simulationForm)
		{
			int type = CheckInt(L, 5);
			CreateEllipse(sim, x, y, std::abs(std::int64_t(rx)), std::abs(std::int64_t(ry)), type);
			lua_pushinteger(L, 0);
			return 1;
		}
		int flags = OptInt(L, 7, sim.replaceModeFlags);
		auto copy = BrushCopy(L, brush, rx, ry);
		int type = OptInt(L, 5, DefaultType());
		lua_pushinteger(L, sim.CreateParts(Bound(x), Bound(y), type, copy->GetBrushBitmap(), flags));
		return 1;
	}

	// -- createLine(x1, y1, x2, y2, rx, ry, type, brush, flags)
	int CreateLine(lua_State *L)
	{
		Segment line = SegmentArguments(L);
		int x1 = Bound(line.x1), y1 = Bound(line.y1), x2 = Bound(line.x2), y2 = Bound(line.y2);
		int rx = OptInt(L, 5, 5);
		int ry = OptInt(L, 6, 5);
		int brush = OptInt(L, 8, 0);
		bool simulationForm = !(LuaSimulation::ContextFlags() & ScriptContext::interfaceEvent) && rx == 0 && ry == 0 &&
			HasArgument(L, 7) && brush == 0 && OptInt(L, 9, 0) == 0;
		CheckDrawingContext(L, simulationForm);
		auto &sim = World();
		if (simulationForm)
		{
			sim.CreateParticleLine(x1, y1, x2, y2, CheckInt(L, 7));
			return 0;
		}
		int type = OptInt(L, 7, DefaultType());
		int flags = OptInt(L, 9, sim.replaceModeFlags);
		auto copy = BrushCopy(L, brush, rx, ry);
		sim.CreateLine(x1, y1, x2, y2, type, copy->GetBrushBitmap(), flags);
		return 0;
	}

	// A box corner pulled in to one cell outside the world: the box keeps every cell it
	// has in the world and its order, and stays small.
	int BoxCoordinate(int coordinate, int size)
	{
		return std::clamp(coordinate, -1, size);
	}

	// -- createBox(x1, y1, x2, y2, type, flags)
	int CreateBox(lua_State *L)
	{
		Segment box = SegmentArguments(L);
		int x1 = BoxCoordinate(box.x1, XRES), y1 = BoxCoordinate(box.y1, YRES);
		int x2 = BoxCoordinate(box.x2, XRES), y2 = BoxCoordinate(box.y2, YRES);
		bool simulationForm =
			!(LuaSimulation::ContextFlags() & ScriptContext::interfaceEvent) && HasArgument(L, 5) && OptInt(L, 6, 0) == 0;
		CheckDrawingContext(L, simulationForm);
		auto &sim = World();
		if (simulationForm)
		{
			int type = CheckInt(L, 5);
			for (int row = std::max(y1, y2); row >= std::min(y1, y2); row--)
			{
				for (int column = std::min(x1, x2); column <= std::max(x1, x2); column++)
				{
					CreateCell(sim, column, row, type);
				}
			}
			return 0;
		}
		int type = OptInt(L, 5, DefaultType());
		int flags = OptInt(L, 6, sim.replaceModeFlags);
		sim.CreateBox(SLOT_USER_DRAWN, x1, y1, x2, y2, type, flags);
		return 0;
	}

	// -- floodParts(x, y, type, cm, flags) -> engine result
	int FloodParts(lua_State *L)
	{
		CheckDrawingContext(L, false);
		int x = OptInt(L, 1, -1);
		int y = OptInt(L, 2, -1);
		auto &sim = World();
		int type = OptInt(L, 3, DefaultType());
		int cm = OptInt(L, 4, TYPE_AT_START);
		int flags = OptInt(L, 5, sim.replaceModeFlags);
		CheckPoint(L, x, y);
		lua_pushinteger(L, sim.FloodParts(x, y, type, cm, flags));
		return 1;
	}

	// Wall radii beyond the world's width already cover every block from any cell.
	int WallRadius(int radius)
	{
		return std::min(radius, 2 * XRES);
	}

	// -- createWalls(x, y, rx, ry, wall) -> engine result
	int CreateWalls(lua_State *L)
	{
		CheckDrawingContext(L, false);
		int x = OptInt(L, 1, -1);
		int y = OptInt(L, 2, -1);
		int rx = WallRadius(OptInt(L, 3, 0));
		int ry = WallRadius(OptInt(L, 4, 0));
		int wall = OptInt(L, 5, WL_WALL);
		CheckPoint(L, x, y);
		CheckWall(L, wall);
		lua_pushinteger(L, World().CreateWalls(x, y, rx, ry, wall, nullptr));
		return 1;
	}

	// -- createWallLine(x1, y1, x2, y2, rx, ry, wall)
	int CreateWallLine(lua_State *L)
	{
		CheckDrawingContext(L, false);
		Segment line = CheckedSegment(L);
		int rx = WallRadius(OptInt(L, 5, 0));
		int ry = WallRadius(OptInt(L, 6, 0));
		int wall = CheckWall(L, OptInt(L, 7, WL_WALL));
		World().CreateWallLine(line.x1, line.y1, line.x2, line.y2, rx, ry, wall, nullptr);
		return 0;
	}

	// -- createWallBox(x1, y1, x2, y2, wall)
	int CreateWallBox(lua_State *L)
	{
		CheckDrawingContext(L, false);
		Segment box = CheckedSegment(L);
		int wall = CheckWall(L, OptInt(L, 5, WL_WALL));
		World().CreateWallBox(box.x1, box.y1, box.x2, box.y2, wall);
		return 0;
	}

	// -- floodWalls(x, y, wall, bm) -> engine result
	int FloodWalls(lua_State *L)
	{
		CheckDrawingContext(L, false);
		int x = OptInt(L, 1, -1);
		int y = OptInt(L, 2, -1);
		int wall = OptInt(L, 3, WL_WALL);
		int bm = OptInt(L, 4, -1);
		CheckPoint(L, x, y);
		CheckWall(L, wall);
		if (wall == WL_STREAM)
		{
			lua_pushinteger(L, 0);
			return 1;
		}
		lua_pushinteger(L, World().FloodWalls(x, y, wall, bm));
		return 1;
	}

	void SetStrength(Tool &tool, lua_State *L, int index)
	{
		tool.strength = float(OptNumber(L, index, 1.0));
	}

	// -- toolBrush(x, y, rx, ry, tool, brush, strength)
	int ToolBrush(lua_State *L)
	{
		CheckDrawingContext(L, false);
		int x = Bound(OptInt(L, 1, -1));
		int y = Bound(OptInt(L, 2, -1));
		int rx = OptInt(L, 3, 5);
		int ry = OptInt(L, 4, 5);
		Tool &tool = ListedTool(L, OptInt(L, 5, 0));
		auto copy = BrushCopy(L, OptInt(L, 6, 0), rx, ry);
		SetStrength(tool, L, 7);
		tool.Draw(World(), *copy, { x, y });
		return 0;
	}

	// -- toolLine(x1, y1, x2, y2, rx, ry, tool, brush, strength)
	int ToolLine(lua_State *L)
	{
		CheckDrawingContext(L, false);
		Segment line = CheckedSegment(L);
		int rx = OptInt(L, 5, 5);
		int ry = OptInt(L, 6, 5);
		Tool &tool = ListedTool(L, OptInt(L, 7, 0));
		auto copy = BrushCopy(L, OptInt(L, 8, 0), rx, ry);
		SetStrength(tool, L, 9);
		tool.DrawLine(World(), *copy, { line.x1, line.y1 }, { line.x2, line.y2 }, false);
		return 0;
	}

	// -- toolBox(x1, y1, x2, y2, tool, strength, brush, rx, ry)
	int ToolBox(lua_State *L)
	{
		CheckDrawingContext(L, false);
		Segment box = CheckedSegment(L);
		int toolIndex = OptInt(L, 5, 0);
		auto copy = BrushCopy(L, OptInt(L, 7, 0), OptInt(L, 8, 0), OptInt(L, 9, 0));
		Tool &tool = ListedTool(L, toolIndex);
		SetStrength(tool, L, 6);
		tool.DrawRect(World(), *copy, { box.x1, box.y1 }, { box.x2, box.y2 });
		return 0;
	}

	struct DecoColour
	{
		int r;
		int g;
		int b;
		int a;
		int mode;
	};

	// The colour channels and the mode from argument first on, unclamped.
	DecoColour DecoArguments(lua_State *L, int first)
	{
		return { OptInt(L, first, 255), OptInt(L, first + 1, 255), OptInt(L, first + 2, 255), OptInt(L, first + 3, 255),
			OptInt(L, first + 4, DECO_DRAW) };
	}

	// -- decoBrush(x, y, rx, ry, r, g, b, a, mode, brush)
	int DecoBrush(lua_State *L)
	{
		CheckDrawingContext(L, false);
		int x = Bound(OptInt(L, 1, -1));
		int y = Bound(OptInt(L, 2, -1));
		int rx = OptInt(L, 3, 5);
		int ry = OptInt(L, 4, 5);
		DecoColour colour = DecoArguments(L, 5);
		auto copy = BrushCopy(L, OptInt(L, 10, 0), rx, ry);
		World().ApplyDecorationPoint(x, y, colour.r, colour.g, colour.b, colour.a, colour.mode, copy->GetBrushBitmap());
		return 0;
	}

	// -- decoLine(x1, y1, x2, y2, rx, ry, r, g, b, a, mode, brush)
	int DecoLine(lua_State *L)
	{
		CheckDrawingContext(L, false);
		Segment line = CheckedSegment(L);
		int rx = OptInt(L, 5, 5);
		int ry = OptInt(L, 6, 5);
		DecoColour colour = DecoArguments(L, 7);
		auto copy = BrushCopy(L, OptInt(L, 12, 0), rx, ry);
		World().ApplyDecorationLine(line.x1, line.y1, line.x2, line.y2, colour.r, colour.g, colour.b, colour.a, colour.mode,
			copy->GetBrushBitmap());
		return 0;
	}

	// -- decoBox(x1, y1, x2, y2, r, g, b, a, mode)
	int DecoBox(lua_State *L)
	{
		CheckDrawingContext(L, false);
		Segment box = CheckedSegment(L);
		DecoColour colour = DecoArguments(L, 5);
		World().ApplyDecorationBox(box.x1, box.y1, box.x2, box.y2, colour.r, colour.g, colour.b, colour.a, colour.mode);
		return 0;
	}

	// -- decoColor() -> 0xAARRGGBB; decoColor(colour); decoColor(r, g, b [, a])
	int DecoColor(lua_State *L)
	{
		CheckInterfaceEvent(L);
		int argc = lua_gettop(L);
		auto &model = Model();
		if (argc == 0)
		{
			lua_pushnumber(L, model.GetDecoColour().Pack());
			return 1;
		}
		RGBA colour;
		if (argc == 1)
		{
			// Any number: its low four bytes, as the colour's 64-bit integer.
			double number = OptNumber(L, 1, 4294901760.0);
			std::uint32_t packed = std::isfinite(number) && std::fabs(number) < 9.2e18 ?
				std::uint32_t(std::uint64_t(std::int64_t(number))) :
				0;
			colour = RGBA::Unpack(packed);
		}
		else
		{
			auto channel = [L](int index) { return std::clamp(OptInt(L, index, 255), 0, 255); };
			colour = RGBA(channel(1), channel(2), channel(3), channel(4));
		}
		model.SetDecoColour(colour);
		return 0;
	}

	// -- floodDeco(x, y, r, g, b, a)
	int FloodDeco(lua_State *L)
	{
		CheckDrawingContext(L, false);
		int x = CheckInt(L, 1);
		int y = CheckInt(L, 2);
		int r = CheckInt(L, 3);
		int g = CheckInt(L, 4);
		int b = CheckInt(L, 5);
		int a = CheckInt(L, 6);
		CheckPoint(L, x, y);
		auto &model = Model();
		const std::uint32_t *frame =
			model.GetView() ? model.GetView()->GetLastFrame() : model.GetRenderer().frame.Data();
		RGB under = RGB::Unpack(frame[y * RendererFrame::Width + x]);
		World().ApplyDecorationFill(frame, x, y, r, g, b, a, under.red, under.green, under.blue);
		return 0;
	}

	// Upvalues: 1 x, 2 y, 3 the next offset, 4 the number of offsets, 5 the offsets (a
	// userdata of pairs of ints).
	int BrushStep(lua_State *L)
	{
		int next = int(lua_tointeger(L, lua_upvalueindex(3)));
		int count = int(lua_tointeger(L, lua_upvalueindex(4)));
		if (next >= count)
		{
			return 0;
		}
		auto *offsets = static_cast<const int *>(lua_touserdata(L, lua_upvalueindex(5)));
		lua_pushinteger(L, next + 1);
		lua_replace(L, lua_upvalueindex(3));
		lua_pushinteger(L, lua_tointeger(L, lua_upvalueindex(1)) + offsets[2 * next]);
		lua_pushinteger(L, lua_tointeger(L, lua_upvalueindex(2)) + offsets[2 * next + 1]);
		return 2;
	}

	// -- brush(x, y [, rx, ry [, brush]]) -> iterator of x, y over the brush's cells
	int BrushCells(lua_State *L)
	{
		CheckInterfaceEvent(L);
		int x = CheckInt(L, 1);
		int y = CheckInt(L, 2);
		auto &model = Model();
		Vec2<int> radius = model.GetBrush().GetRadius();
		if (lua_gettop(L) >= 4)
		{
			radius = { CheckInt(L, 3), CheckInt(L, 4) };
		}
		auto copy = BrushCopy(L, OptInt(L, 5, model.GetBrushID()), radius.x, radius.y);
		BrushBitmap bitmap = copy->GetBrushBitmap();
		std::vector<int> offsets;
		for (int dy = bitmap.ry; dy >= -bitmap.ry; dy--)
		{
			for (int dx = -bitmap.rx; dx <= bitmap.rx; dx++)
			{
				if (bitmap.Contains(dx, dy))
				{
					offsets.push_back(dx);
					offsets.push_back(dy);
				}
			}
		}
		copy.reset();
		lua_pushinteger(L, x);
		lua_pushinteger(L, y);
		lua_pushinteger(L, 0);
		lua_pushinteger(L, lua_Integer(offsets.size() / 2));
		void *block = lua_newuserdata(L, std::max<std::size_t>(offsets.size(), 1) * sizeof(int));
		std::copy(offsets.begin(), offsets.end(), static_cast<int *>(block));
		lua_pushcclosure(L, BrushStep, 5);
		return 1;
	}

	const luaL_Reg drawingFunctions[] = {
		{ "createParts", CreateParts },
		{ "createLine", CreateLine },
		{ "createBox", CreateBox },
		{ "floodParts", FloodParts },
		{ "createWalls", CreateWalls },
		{ "createWallLine", CreateWallLine },
		{ "createWallBox", CreateWallBox },
		{ "floodWalls", FloodWalls },
		{ "toolBrush", ToolBrush },
		{ "toolLine", ToolLine },
		{ "toolBox", ToolBox },
		{ "decoBrush", DecoBrush },
		{ "decoLine", DecoLine },
		{ "decoBox", DecoBox },
		{ "decoColor", DecoColor },
		{ "floodDeco", FloodDeco },
		{ "brush", BrushCells },
		{ nullptr, nullptr },
	};
}

void LuaSimulation::AddDrawingFunctions(lua_State *L)
{
	SetFunctions(L, drawingFunctions);
	SetConstants(L, {
		{ "BRUSH_CIRCLE", 0 },
		{ "BRUSH_SQUARE", 1 },
		{ "BRUSH_TRIANGLE", 2 },
		{ "NUM_DEFAULTBRUSHES", 3 },
		{ "NUM_BRUSHES", lua_Integer(Model().GetBrushList().Brushes().size()) },
		{ "DECO_DRAW", DECO_DRAW },
		{ "DECO_CLEAR", DECO_CLEAR },
		{ "DECO_ADD", DECO_ADD },
		{ "DECO_SUBTRACT", DECO_SUBTRACT },
		{ "DECO_MULTIPLY", DECO_MULTIPLY },
		{ "DECO_DIVIDE", DECO_DIVIDE },
		{ "DECO_SMUDGE", DECO_SMUDGE },
		{ "NUM_WALLS", UI_WALLCOUNT },
	});
	lua_newtable(L);
	const auto &walls = SimulationCatalog::Ref().wallTypes;
	for (std::size_t index = 0; index < walls.size(); index++)
	{
		PushByteString(L, walls[index].identifier);
		lua_pushinteger(L, lua_Integer(index));
		lua_settable(L, -3);
		PushByteString(L, walls[index].identifier);
		lua_rawseti(L, -2, int(index));
	}
	lua_setfield(L, -2, "walls");
}
