/*
 * Drives the Lua sim table's particle functions and checks each result twice over where it
 * matters: as the script sees it through Eval or Run, and as the engine holds it in parts, pmap,
 * elementCount and partCount. Each test starts from an empty world, so Make hands out indexes from
 * 0 upward and the literal indexes in the expected strings rely on that order. Eval yields
 * returned values joined by commas or the error text, while Run yields the error text, which is
 * empty on success.
 */
#include "SimulationTableTestSupport.h"
#include "simulation/ElementNumbers.h"

using namespace script_test;
using ::testing::HasSubstr;

namespace
{
	using SimulationParticlesTest = SimulationTableTest;

	// Without a fifth argument the number splits at 512: 1 + 5 * 512 = 2561 gives type 1 and
	// creation value 5.
	TEST_F(SimulationParticlesTest, PartCreateTakesTheCreationValueFromTheTypesHighBits)
	{
		EXPECT_EQ(Eval("sim.partProperty(sim.partCreate(-1, 100, 100, 1 + 5 * 512), 'type')"), "1");
		// LIFE keeps its creation value as its ctype.
		EXPECT_EQ(Eval("sim.partProperty(sim.partCreate(-1, 101, 100, sim.PT_NUM * 5 + " + std::to_string(PT_LIFE) +
		              "), 'ctype')"),
		    "5");
		// With an explicit value the type stays whole, and 2561 is no type.
		EXPECT_EQ(Eval("sim.partCreate(-1, 102, 100, 1 + 5 * 512, 7)"), "-1");
		// The result is 2 because two particles exist by now and the refused call before this one
		// took no slot.
		EXPECT_EQ(Eval("sim.partCreate(-1, 103, 100, " + std::to_string(PT_LIFE) + ", 7)"), "2");
		EXPECT_EQ(sim->parts[2].ctype, 7);
	}

	TEST_F(SimulationParticlesTest, PartCreateRefusesIndexesQuietly)
	{
		// Three kinds of refused index: a negative one with no meaning, the first one past the
		// end, and 10, which names a slot that holds no particle. All give -1 rather than an
		// error.
		EXPECT_EQ(Eval("sim.partCreate(-4, 100, 100, 1)"), "-1");
		EXPECT_EQ(Eval("sim.partCreate(235008, 100, 100, 1)"), "-1");
		EXPECT_EQ(Eval("sim.partCreate(10, 100, 100, 1)"), "-1");
		EXPECT_EQ(sim->partCount, 0);
		// Index -2 is the exception: outside an interface event it raises an error instead of
		// returning -1.
		EXPECT_THAT(Run("sim.partCreate(-2, 100, 100, 1)", ScriptContext::simulationEvent),
		    HasSubstr("this functionality is restricted to interface events"));
		// The same call in an interface event succeeds, and gets slot 0 because the refusals above
		// used none up.
		EXPECT_EQ(Eval("sim.partCreate(-2, 100, 100, 1)"), "0");
	}

	TEST_F(SimulationParticlesTest, ARestrictedContextChangesOnlyItsOwnParticle)
	{
		// Indexes 0 to 8, so that 7 is the permitted particle and 8 and 3 are existing ones it
		// must not reach.
		for (int i = 0; i < 9; i++)
		{
			Make(PT_DUST, 100 + i, 100);
		}
		EXPECT_EQ(RunRestricted("sim.partProperty(7, 'tmp', 1)", 7), "");
		EXPECT_EQ(sim->parts[7].tmp, 1);
		// Even for particle 7 itself, writes to type and position are refused, as are creating,
		// killing and retyping; a plain field such as tmp is open.
		const char *refused[] = {
			"sim.partProperty(8, 'tmp', 1)",
			"sim.partProperty(7, 'type', 2)",
			"sim.partProperty(7, 'x', 10)",
			"sim.partCreate(-1, 50, 50, 1)",
			"sim.partKill(3)",
			"sim.partChangeType(7, 2)",
		};
		for (const char *code : refused)
		{
			EXPECT_THAT(RunRestricted(code, 7), HasSubstr("particle management is restricted to ID 7")) << code;
		}
		// An error message alone would not show that nothing happened, so the count, the type and
		// the neighbour's field are checked too.
		EXPECT_EQ(sim->partCount, 9);
		EXPECT_EQ(sim->parts[7].type, PT_DUST);
		EXPECT_EQ(sim->parts[8].tmp, 0);
	}

	TEST_F(SimulationParticlesTest, PartPropertyFieldsByNameAliasAndNumber)
	{
		int i = Make(PT_DUST, 100, 100);
		// pavg0 is an alias of tmp3, so a value set in the engine's field must come back under
		// both the name and the constant.
		sim->parts[i].tmp3 = 42;
		std::string id = std::to_string(i);
		EXPECT_EQ(Eval("sim.partProperty(" + id + ", 'pavg0')"), "42");
		EXPECT_EQ(Eval("sim.partProperty(" + id + ", sim.FIELD_PAVG0)"), "42");
		// Names are case sensitive: 'TMP' is unknown although 'tmp' works above.
		EXPECT_THAT(Eval("sim.partProperty(" + id + ", 'TMP')"), HasSubstr("Unknown field (TMP)"));
		EXPECT_THAT(Eval("sim.partProperty(" + id + ", 14)"), HasSubstr("Invalid field ID (14)"));
		EXPECT_THAT(Eval("sim.partProperty(" + id + ")"),
		    HasSubstr("Field ID must be an name (string) or identifier (integer)"));
		// 4278190335 is 0xFF0000FF, which is more than a signed 32-bit integer holds; it must go
		// in and come back unsigned.
		EXPECT_EQ(Run("sim.partProperty(" + id + ", 'dcolour', 4278190335)"), "");
		EXPECT_EQ(sim->parts[i].dcolour, 0xFF0000FFu);
		EXPECT_EQ(Eval("sim.partProperty(" + id + ", 'dcolour')"), "4278190335");
		// Four arguments read.
		EXPECT_EQ(Eval("sim.partProperty(" + id + ", 'life', 5, 6)"), "0");
		// A write returns no values, so Eval gives an empty string; the infinity itself is stored
		// unchanged.
		EXPECT_EQ(Eval("sim.partProperty(" + id + ", 'temp', 1/0)"), "");
		EXPECT_TRUE(std::isinf(sim->parts[i].temp));
		// An empty slot reads nil in every context and takes no write.
		EXPECT_EQ(Eval("sim.partProperty(9, 'life')", 0), "nil");
		// The context flags are 0 here, and the position still reads as two nils, one for each
		// coordinate.
		EXPECT_EQ(Eval("sim.partPosition(9)", 0), "nil,nil");
		EXPECT_EQ(Eval("sim.partPosition(9, 3)"), "");
		EXPECT_EQ(Run("sim.partProperty(9, 'life', 3)"), "");
		EXPECT_EQ(sim->parts[9].type, 0);
	}

	TEST_F(SimulationParticlesTest, TypeAndPositionWritesKeepTheMapsRight)
	{
		int i = Make(PT_DUST, 100, 100);
		std::string id = std::to_string(i);
		// Writing x alone keeps y at 100, and the particle's map entry has to follow it from
		// column 100 to column 120.
		EXPECT_EQ(Run("sim.partProperty(" + id + ", 'x', 120)"), "");
		// The map is indexed row first, and an entry carries the particle's index above PMAPBITS
		// and its type below.
		EXPECT_EQ(sim->pmap[100][120] >> PMAPBITS, i);
		EXPECT_EQ(sim->pmap[100][100], 0);
		EXPECT_EQ(Run("sim.partPosition(" + id + ", 130, 140)"), "");
		// The script's lookup takes x before y, the reverse of the array's order.
		EXPECT_EQ(Eval("sim.pmap(130, 140)"), id);
		EXPECT_EQ(Run("sim.partProperty(" + id + ", 'type', " + std::to_string(PT_WATR) + ")"), "");
		// A type write has to take the particle out of one element's count and add it to the
		// other's, or the totals drift.
		EXPECT_EQ(sim->elementCount[PT_DUST], 0);
		EXPECT_EQ(sim->elementCount[PT_WATR], 1);
		// Out of the live area the particle goes.
		EXPECT_EQ(Run("sim.partProperty(" + id + ", 'y', 2)"), "");
		EXPECT_EQ(Eval("sim.partExists(" + id + ")"), "false");
	}

	TEST_F(SimulationParticlesTest, ARetypedParticleMovesToTheEnergyMapAfterARebuild)
	{
		int i = Make(PT_DUST, 100, 100);
		// The first rebuild happens while the particle is still dust; the second, after the
		// retype, is the one that has to enter it in the photon map.
		sim->RebuildFreeList(false);
		EXPECT_EQ(Run("sim.partChangeType(" + std::to_string(i) + ", " + std::to_string(PT_PHOT) + ")"), "");
		sim->RebuildFreeList(false);
		EXPECT_EQ(Eval("sim.photons(100, 100)"), std::to_string(i));
		// An empty string means no value came back, so the cell's ordinary map entry is gone.
		EXPECT_EQ(Eval("sim.pmap(100, 100)"), "");
	}

	TEST_F(SimulationParticlesTest, CellLookupsAndKills)
	{
		int dust = Make(PT_DUST, 100, 100);
		// The photon shares the dust's cell, which works because photons are held in a map of
		// their own.
		int photon = sim->CreateParticle(-3, 100, 100, PT_PHOT, -1);
		EXPECT_EQ(Eval("sim.partID(100, 100)"), std::to_string(dust));
		// Outside the world partID answers nil, whereas pmap and photons raise an error; an empty
		// cell inside it gives no value at all.
		EXPECT_EQ(Eval("sim.partID(612, 0)"), "nil");
		EXPECT_EQ(Eval("sim.pmap(101, 100)"), "");
		EXPECT_THAT(Eval("sim.pmap(612, 0)"), HasSubstr("coordinates out of range (612,0)"));
		EXPECT_THAT(Eval("sim.photons(0, -1)"), HasSubstr("coordinates out of range (0,-1)"));
		// Two arguments are a cell, one is an index. With both particles in the cell the photon
		// goes and the dust stays.
		EXPECT_EQ(Run("sim.partKill(100, 100)"), "");
		EXPECT_EQ(sim->parts[photon].type, 0);
		EXPECT_EQ(sim->parts[dust].type, PT_DUST);
		// Cells and indexes out of range are ignored without an error, even at the ends of the
		// integer range.
		EXPECT_EQ(Run("sim.partKill(-2147483648, 2147483647) sim.partKill(235008)"), "");
		EXPECT_EQ(sim->partCount, 1);
	}

	TEST_F(SimulationParticlesTest, PartsVisitsEveryParticleIncludingTheHighest)
	{
		Make(PT_DUST, 100, 100);
		Make(PT_DUST, 101, 100);
		Make(PT_DUST, 102, 100);
		// Leaves a hole at index 1, which the iteration has to skip without stopping.
		sim->RemoveParticle(1);
		EXPECT_EQ(Eval("(function() local s = {} for i in sim.parts() do s[#s + 1] = i end return table.concat(s, ' ') end)()"),
		    "0 2");
		// Particles made during the loop above the scan are visited.
		EXPECT_EQ(Eval("(function() local n = 0 for i in sim.parts() do n = n + 1 if i == 0 then "
		               "sim.partCreate(-3, 200, 200, 1) end end return n end)()"),
		    "3");
		// Two survivors and the one made inside the loop, all of type 1.
		EXPECT_EQ(Eval("sim.partCount(), sim.elementCount(1)"), "3,3");
		EXPECT_THAT(Eval("sim.elementCount(512)"), HasSubstr("Invalid element ID (512)"));
	}

	TEST_F(SimulationParticlesTest, NeighbourhoodsStayInsideTheWorldInOrder)
	{
		// Filled row by row, so the index is y * 3 + x: cell (1, 0) holds 1 and cell (0, 1) holds
		// 3. The lists below are read with that.
		for (int y = 0; y < 3; y++)
		{
			for (int x = 0; x < 3; x++)
			{
				sim->CreateParticle(-3, x, y, PT_DUST, -1);
			}
		}
		// Joins the cells in visiting order, so the comparison fixes the order as well as the set.
		auto cells = [this](const std::string &iterator) {
			return Eval("(function() local s = {} for i, x, y in " + iterator +
			    " do s[#s + 1] = x .. ':' .. y end return table.concat(s, ' ') end)()");
		};
		// The centre is left out and the part of the square at negative coordinates is cut off,
		// leaving three cells.
		EXPECT_EQ(cells("sim.neighbors(0, 0, 1, 1)"), "1:0 0:1 1:1");
		EXPECT_EQ(cells("sim.neighbors(1, 1, 1, 1, " + std::to_string(PT_WATR) + ")"), "");
		EXPECT_EQ(cells("sim.neighbors(0, 0, 2147483647, 2147483647)"), "1:0 2:0 0:1 1:1 2:1 0:2 1:2 2:2");
		// The centre plus the radius is -2147483648 + 2147483647 = -1, one short of the world, so
		// nothing is visited.
		EXPECT_EQ(cells("sim.neighbors(-2147483648, -2147483648, 2147483647, 2147483647)"), "");
		EXPECT_THAT(Eval("sim.neighbors(1, 1, -1)"), HasSubstr("Invalid radius"));
		// partNeighbors goes column by column.
		auto list = [this](const std::string &call) {
			return Eval("table.concat(" + call + ", ' ')");
		};
		// Column 0 gives 0 3 6, column 1 gives 1 7 without the centre 4, and column 2 gives 2 5 8.
		EXPECT_EQ(list("sim.partNeighbors(1, 1, 1)"), "0 3 6 1 7 2 5 8");
		EXPECT_EQ(list("sim.partNeighbors(0, 0, 2147483647)"), "3 6 1 4 7 2 5 8");
		// A negative radius gives an empty table here, while sim.neighbors raises an error for it.
		EXPECT_EQ(list("sim.partNeighbors(0, 0, -1)"), "");
		EXPECT_EQ(list("sim.partNeighbors(1, 1, 1, " + std::to_string(PT_WATR) + ")"), "");
	}
}
