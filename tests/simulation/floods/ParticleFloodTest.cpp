/*
 * Exercises the cell searches of the simulation on small hand-built scenes: the property flood,
 * the liquid flood, the drawing of particle lines and the lookup halfway between two particles.
 * Place and Block build a scene, one call runs on it, and the outcome is read back through the
 * particle maps or from the particles' positions.
 */
#include "simulation/ElementNumbers.h"
#include "simulation/StructProperty.h"
#include "../SimulationTestSupport.h"
#include <set>
#include <utility>

namespace
{
class ParticleFloodTest : public WorldTest
{
protected:
	const AccessProperty hot{ FIELD_TEMP, 1000.0f };

	// The check is non-fatal because the fatal ASSERT forms of the test library need a function
	// that returns void.
	int Place(int x, int y, int type)
	{
		int i = sim->CreateParticle(-1, x, y, type, -1);
		EXPECT_GE(i, 0) << x << "," << y;
		return i;
	}

	// Both corners are included, so a block from (58, 50) to (58, 60) is a column of 11 particles.
	void Block(int x1, int y1, int x2, int y2, int type)
	{
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				Place(x, y, type);
			}
		}
	}

	float TempAt(int x, int y) const
	{
		// The photons map is read when pmap has no entry. Callers pass occupied cells, since an
		// entry of 0 in both maps names no particle.
		int r = sim->pmap[y][x] ? sim->pmap[y][x] : sim->photons[y][x];
		return sim->parts[ID(r)].temp;
	}

	std::set<std::pair<int, int>> Cells() const
	{
		std::set<std::pair<int, int>> cells;
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			if (sim->parts[i].type)
			{
				// Adding 0.5 before truncating rounds to the nearest cell, for example 10.6 to 11.
				// The set merges particles that share a cell.
				cells.insert({ int(sim->parts[i].x + 0.5f), int(sim->parts[i].y + 0.5f) });
			}
		}
		return cells;
	}
};

TEST_F(ParticleFloodTest, PropertyFloodOnNothingChangesNothing)
{
	EXPECT_EQ(sim->FloodProperty(100, 100, hot), 0);
	EXPECT_EQ(sim->FloodProperty(-5, 100, hot), 0);
	EXPECT_EQ(sim->FloodProperty(100, YRES, hot), 0);
}

TEST_F(ParticleFloodTest, PropertyFloodSetsOneBodyOfOneElement)
{
	// Dust cut by a stone bar, and a dust block touching the far part only at a corner.
	Block(50, 50, 57, 60, PT_DUST);
	// The bar has the full height of the dust, y 50 to 60, so no path leads around its ends.
	Block(58, 50, 58, 60, PT_STNE);
	Block(59, 50, 60, 60, PT_DUST);
	Block(61, 61, 65, 65, PT_DUST);
	Place(100, 100, PT_DUST);
	Place(102, 100, PT_DUST);

	EXPECT_EQ(sim->FloodProperty(52, 52, hot), 1);
	EXPECT_EQ(TempAt(50, 50), 1000.0f);
	EXPECT_EQ(TempAt(57, 60), 1000.0f);
	EXPECT_NE(TempAt(58, 55), 1000.0f);
	EXPECT_NE(TempAt(59, 55), 1000.0f);
	EXPECT_NE(TempAt(61, 61), 1000.0f);
	EXPECT_NE(TempAt(100, 100), 1000.0f);

	// The empty cell (101, 100) separates the two particles, so the flood stays on the first.
	EXPECT_EQ(sim->FloodProperty(100, 100, hot), 1);
	EXPECT_EQ(TempAt(100, 100), 1000.0f);
	EXPECT_NE(TempAt(102, 100), 1000.0f);
}

TEST_F(ParticleFloodTest, PropertyFloodReachesTheEdgesOfTheLiveArea)
{
	Block(4, 4, 30, 10, PT_DUST);
	Block(590, 370, 607, 379, PT_DUST);
	EXPECT_EQ(sim->FloodProperty(10, 7, hot), 1);
	EXPECT_EQ(TempAt(4, 4), 1000.0f);
	EXPECT_EQ(TempAt(30, 10), 1000.0f);
	EXPECT_EQ(sim->FloodProperty(600, 375, hot), 1);
	EXPECT_EQ(TempAt(607, 379), 1000.0f);
	EXPECT_EQ(TempAt(590, 370), 1000.0f);
}

TEST_F(ParticleFloodTest, PropertyFloodFollowsEnergyParticlesInTheirOwnMap)
{
	Place(80, 80, PT_PHOT);
	Place(81, 80, PT_PHOT);
	// Makes sure the photon is listed in the photons map, so the flood below really depends on
	// that map.
	ASSERT_NE(sim->photons[80][80], 0);
	EXPECT_EQ(sim->FloodProperty(80, 80, hot), 1);
	EXPECT_EQ(TempAt(80, 80), 1000.0f);
	EXPECT_EQ(TempAt(81, 80), 1000.0f);
}

TEST_F(ParticleFloodTest, LiquidRisesAboveTheSurfaceOfItsBody)
{
	// A U of stone holding water; the water particle at the bottom jumps to a free cell
	// just above the surface.
	Block(100, 100, 100, 130, PT_STNE);
	Block(120, 100, 120, 130, PT_STNE);
	Block(100, 131, 120, 131, PT_STNE);
	Block(101, 110, 119, 130, PT_WATR);
	int bottom = ID(sim->pmap[130][110]);
	ASSERT_TRUE(sim->FloodLiquid(110, 130, bottom));
	// The surface row is y 110, so the first free row is 109. The column is left open within the
	// inner width, x 101 to 119.
	EXPECT_EQ(int(sim->parts[bottom].y + 0.5f), 109);
	int x = int(sim->parts[bottom].x + 0.5f);
	EXPECT_GE(x, 101);
	EXPECT_LE(x, 119);
	// The map entry has to move together with the particle, or a lookup of the new cell would not
	// find it.
	EXPECT_EQ(ID(sim->pmap[109][x]), bottom);
}

TEST_F(ParticleFloodTest, LiquidWithoutFreeCellsAboveStays)
{
	// A closed stone box full of water.
	Block(100, 109, 120, 109, PT_STNE);
	Block(100, 110, 100, 130, PT_STNE);
	Block(120, 110, 120, 130, PT_STNE);
	Block(100, 131, 120, 131, PT_STNE);
	Block(101, 110, 119, 130, PT_WATR);
	int bottom = ID(sim->pmap[130][110]);
	EXPECT_FALSE(sim->FloodLiquid(110, 130, bottom));
	EXPECT_EQ(sim->parts[bottom].y, 130.0f);
	EXPECT_EQ(ID(sim->pmap[130][110]), bottom);
	// Cell (200, 200) is empty, so there is no body to search whatever particle index is passed.
	EXPECT_FALSE(sim->FloodLiquid(200, 200, bottom));
	// A map entry outside the live area starts nothing.
	sim->pmap[0][110] = PMAP(bottom, PT_WATR);
	EXPECT_FALSE(sim->FloodLiquid(110, 0, bottom));
	// The entry was written by hand and disagrees with the particle's position, so it is taken out
	// again.
	sim->pmap[0][110] = 0;
}

TEST_F(ParticleFloodTest, ParticleLinesShareSides)
{
	using Cell = std::pair<int, int>;
	struct Case
	{
		int x1, y1, x2, y2;
		std::set<Cell> cells;
	};
	for (const Case &c : {
	         // Between (11, 10) and (12, 11) the line also fills (11, 11), so consecutive cells
	         // meet at a side and not just at a corner. The second case swaps the ends and must
	         // give the same cells.
	         Case{ 10, 10, 13, 11, { { 10, 10 }, { 11, 10 }, { 11, 11 }, { 12, 11 }, { 13, 11 } } },
	         Case{ 13, 11, 10, 10, { { 10, 10 }, { 11, 10 }, { 11, 11 }, { 12, 11 }, { 13, 11 } } },
	         Case{ 20, 20, 20, 20, { { 20, 20 } } },
	         Case{ 30, 30, 30, 33, { { 30, 30 }, { 30, 31 }, { 30, 32 }, { 30, 33 } } },
	         Case{ 40, 40, 42, 38, { { 40, 40 }, { 40, 39 }, { 41, 39 }, { 41, 38 }, { 42, 38 } } },
	     })
	{
		// Cells returns all particles in the world, so one case must not leave any for the next.
		sim->ClearAll();
		sim->CreateParticleLine(c.x1, c.y1, c.x2, c.y2, PT_DUST);
		EXPECT_EQ(Cells(), c.cells) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
	}
}

TEST_F(ParticleFloodTest, MidpointType)
{
	int a = Place(100, 100, PT_METL);
	int b = Place(104, 100, PT_METL);
	// The midpoint of (100, 100) and (104, 100) is (102, 100), which is still empty.
	EXPECT_EQ(sim->MidpointType(a, b, PT_METL), 0);
	Place(102, 100, PT_INSL);
	EXPECT_EQ(sim->MidpointType(a, b, PT_INSL), PT_INSL);
	EXPECT_EQ(sim->MidpointType(a, b, PT_METL), 0);
	int c = Place(100, 104, PT_METL);
	Place(100, 102, PT_METL);
	EXPECT_EQ(sim->MidpointType(a, c, PT_METL), PT_METL);
	// Metal at the midpoint is reported even when the insulator is asked for, whereas the
	// insulator above was reported only on request.
	EXPECT_EQ(sim->MidpointType(a, c, PT_INSL), PT_METL);
	// The offsets between a and c become 1 and 4, which is neither a row, a column nor a diagonal,
	// so the result is 0 although metal still lies between them.
	sim->parts[c].x = 101.0f;
	EXPECT_EQ(sim->MidpointType(a, c, PT_METL), 0);
}
}
