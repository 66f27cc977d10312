/*
 * Tests the two emitters that write particles along a line: one makes particles of a chosen type,
 * the other copies the cells in front of it. Both stand at (100, 100) and are fired by a spark on
 * their left, so the results are read to the right along row 100. The conductor under the spark
 * decides whether the line stops at, erases or passes what is in the way. The length and the gap
 * come from tmp and tmp2, which are also tried with extreme values.
 */
#include "../ElementTestSupport.h"
#include <climits>

namespace
{
	class ParticleRayTest : public ElementTest
	{
	protected:
		// A particle ray emitter at (100, 100) making type, fired from the left by a spark
		// of the conductor source.
		int Emitter(int type, int source)
		{
			// The emitter is returned before any update, so a test can still set its length, gap,
			// temperature and life.
			int emitter = Add(PT_CRAY, 100, 100);
			sim->parts[emitter].ctype = type;
			Spark(source, 99, 100, 3);
			return emitter;
		}

		// Lists the types from x1 to x2, both ends included, with 0 for an empty cell, so a whole
		// line can be compared at once.
		std::vector<int> Row(int x1, int x2, int y = 100) const
		{
			std::vector<int> types;
			for (int x = x1; x <= x2; x++)
			{
				types.push_back(TypeAt(x, y));
			}
			return types;
		}
	};
}

TEST_F(ParticleRayTest, EmitterWithoutATypeLearnsOneAndFiresNothing)
{
	int emitter = Emitter(0, PT_PSCN);
	int water = Add(PT_WATR, 101, 101);
	sim->parts[water].temp = 350.0f;
	Update(emitter);
	EXPECT_EQ(sim->parts[emitter].ctype, PT_WATR);
	EXPECT_FLOAT_EQ(sim->parts[emitter].temp, 350.0f);
	// The update that learns the type must not fire as well, although the spark is already there.
	EXPECT_EQ(Count(PT_WATR), 1);

	Add(PT_METL, 101, 99);
	// Forgetting the type starts a second search, now with metal, a spark and water all around the
	// emitter.
	sim->parts[emitter].ctype = 0;
	Update(emitter);
	EXPECT_EQ(sim->parts[emitter].ctype, PT_WATR) << "metal, sparks and its own kind are not learnt";

	Update(emitter);
	EXPECT_EQ(TypeAt(101, 100), PT_WATR) << "fires once it has a type";
}

TEST_F(ParticleRayTest, BeamMakesTmpParticlesAfterTmp2CellsAtTheEmitterTemperatureAndLife)
{
	struct Case
	{
		int tmp;
		int tmp2;
		int first;
		int made;
	};
	// A tmp of 0 stands for a length of 255. With tmp2 5 the cells 101 to 105 are skipped and the
	// first particle lands at 106.
	const Case cases[] = {
		{ 3, 0, 101, 3 },
		{ 3, 5, 106, 3 },
		{ 0, 0, 101, 255 },
		// Offsets far beyond the world make nothing and overflow nothing.
		{ 3, INT_MAX, 0, 0 },
		{ 3, INT_MIN, 0, 0 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int emitter = Emitter(PT_DUST, PT_METL);
		sim->parts[emitter].tmp = c.tmp;
		sim->parts[emitter].tmp2 = c.tmp2;
		sim->parts[emitter].temp = 400.0f;
		sim->parts[emitter].life = 7;
		Update(emitter);
		SCOPED_TRACE(testing::Message() << "tmp " << c.tmp << ", tmp2 " << c.tmp2);
		EXPECT_EQ(Count(PT_DUST), c.made);
		// The rows that make nothing have first 0, and looking up first - 1 would then leave the
		// map.
		if (c.made)
		{
			EXPECT_EQ(TypeAt(c.first - 1, 100), c.first == 101 ? PT_CRAY : 0);
			EXPECT_EQ(TypeAt(c.first, 100), PT_DUST);
			EXPECT_EQ(TypeAt(c.first + c.made - 1, 100), PT_DUST);
			const Particle &made = sim->parts[ID(sim->pmap[100][c.first])];
			EXPECT_FLOAT_EQ(made.temp, 400.0f);
			EXPECT_EQ(made.life, 7);
		}
	}
}

TEST_F(ParticleRayTest, FiltersColourTheParticlesMadeAfterThem)
{
	struct Case
	{
		int ctype;
		float temp;
		int tmp;
		std::uint32_t dcolour;
		std::uint32_t colour;
	};
	// A colour set on the filter itself wins over the one from its mask, as the black row shows.
	// In the last row tmp is 1, and such a filter leaves the dust uncoloured.
	const Case cases[] = {
		{ 0x3FFFFFFF, 273.15f, 0, 0, 0xFFC0C0C0U },
		// The band 0x1F of a filter without a mask at 273 K: 104 per bit, clamped to 255.
		{ 0, 273.15f, 0, 0, 0xFF0000FFU },
		{ 0x3FFFFFFF, 273.15f, 0, 0xFF000000U, 0xFF000000U },
		{ 0x3FFFFFFF, 273.15f, 1, 0, 0 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int emitter = Emitter(PT_DUST, PT_METL);
		// Two particles are made, at 101 and 103: the filter between them is crossed without using
		// up the length.
		sim->parts[emitter].tmp = 2;
		int filter = Add(PT_FILT, 102, 100);
		sim->parts[filter].ctype = c.ctype;
		sim->parts[filter].temp = c.temp;
		sim->parts[filter].tmp = c.tmp;
		sim->parts[filter].dcolour = c.dcolour;
		Update(emitter);
		EXPECT_EQ(Row(101, 104), (std::vector<int>{ PT_DUST, PT_FILT, PT_DUST, 0 }));
		EXPECT_EQ(sim->parts[ID(sim->pmap[100][101])].dcolour, 0u);
		EXPECT_EQ(sim->parts[ID(sim->pmap[100][103])].dcolour, c.colour) << std::hex << c.ctype;
		EXPECT_EQ(sim->parts[filter].life, 4);
	}
}

TEST_F(ParticleRayTest, SparkSourceDecidesWhatTheBeamDoesToParticlesInTheWay)
{
	struct Case
	{
		int source;
		int tmp;
		std::vector<int> line;
		std::vector<int> after;
	};
	// Metal stops at the first brick. PSCN erases instead of making, and each erased cell counts
	// against tmp, so length 2 leaves the third brick; diamond stops it. INST passes brick and
	// diamond without counting them, so its one dust lands at 103. In the last row a metal-fired
	// beam passes another emitter.
	const Case cases[] = {
		{ PT_METL, 5, { PT_BRCK, 0 }, { PT_BRCK, 0, 0 } },
		{ PT_PSCN, 2, { PT_BRCK, PT_BRCK, PT_BRCK }, { 0, 0, PT_BRCK } },
		{ PT_PSCN, 5, { PT_BRCK, PT_DMND, PT_BRCK }, { 0, PT_DMND, PT_BRCK } },
		{ PT_INST, 1, { PT_BRCK, PT_DMND, 0 }, { PT_BRCK, PT_DMND, PT_DUST } },
		{ PT_METL, 1, { PT_CRAY, 0, 0 }, { PT_CRAY, PT_DUST, 0 } },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int emitter = Emitter(PT_DUST, c.source);
		sim->parts[emitter].tmp = c.tmp;
		for (std::size_t k = 0; k < c.line.size(); k++)
		{
			if (c.line[k])
			{
				Add(c.line[k], 101 + int(k), 100);
			}
		}
		Update(emitter);
		EXPECT_EQ(Row(101, 103), c.after) << "source " << c.source;
	}
}

TEST_F(ParticleRayTest, DrawnTypeCarriesItsCreationValueAndDefaultTemperature)
{
	int emitter = Add(PT_CRAY, 100, 100);
	CtypeDrawFunc draw = catalog.elements[PT_CRAY].CtypeDraw;
	ASSERT_NE(draw, nullptr);
	// An emitter refuses its own type.
	EXPECT_FALSE(draw(sim.get(), emitter, PT_CRAY, 0));
	EXPECT_TRUE(draw(sim.get(), emitter, PT_LIFE, 5));
	// The creation value is stored above the nine bits of the type. For PT_LIGH the value 5 is
	// ignored and 30 is stored.
	EXPECT_EQ(sim->parts[emitter].ctype, 5 << 9 | PT_LIFE);
	EXPECT_FLOAT_EQ(sim->parts[emitter].temp, catalog.elements[PT_LIFE].DefaultProperties.temp);
	EXPECT_TRUE(draw(sim.get(), emitter, PT_LIGH, 5));
	EXPECT_EQ(sim->parts[emitter].ctype, 30 << 9 | PT_LIGH);
	EXPECT_TRUE(draw(sim.get(), emitter, PT_LAVA, 0));
	EXPECT_EQ(sim->parts[emitter].ctype, PT_LAVA);
	EXPECT_FLOAT_EQ(sim->parts[emitter].temp, catalog.elements[PT_LAVA].DefaultProperties.temp);
}

TEST_F(ParticleRayTest, DuplicatorCopiesTmpCellsTmp2BeyondTheEnd)
{
	int duplicator = Add(PT_DRAY, 100, 100);
	// Three cells are copied and two are left free, so cell 101 goes to 106 and 103 to 108. The
	// empty cell in the middle stays empty in the copy.
	sim->parts[duplicator].tmp = 3;
	sim->parts[duplicator].tmp2 = 2;
	Spark(PT_METL, 99, 100, 3);
	int dust = Add(PT_DUST, 101, 100);
	sim->parts[dust].temp = 500.0f;
	sim->parts[dust].life = 9;
	Add(PT_WATR, 103, 100);
	Update(duplicator);
	EXPECT_EQ(Row(101, 109), (std::vector<int>{ PT_DUST, 0, PT_WATR, 0, 0, PT_DUST, 0, PT_WATR, 0 }));
	const Particle &copy = sim->parts[ID(sim->pmap[100][106])];
	EXPECT_FLOAT_EQ(copy.temp, 500.0f);
	EXPECT_EQ(copy.life, 9);
	// The record is copied from the source, but its position must be that of the target cell.
	EXPECT_EQ(copy.x, 106.0f);
	EXPECT_EQ(copy.y, 100.0f);
}

TEST_F(ParticleRayTest, DuplicatorWithoutLengthCopiesUpToItsMarker)
{
	struct Case
	{
		int source;
		int gap;
		std::vector<int> after;
	};
	// DUST, BRCK, then the METL marker at cell 3; something already at cell 5.
	const Case cases[] = {
		{ PT_METL, 0, { PT_DUST, PT_BRCK, PT_METL, PT_BRCK, PT_STNE, 0 } },
		{ PT_PSCN, 0, { PT_DUST, PT_BRCK, PT_DUST, PT_BRCK, PT_STNE, 0 } },
		{ PT_METL, 1, { PT_DUST, PT_BRCK, PT_METL, PT_DUST, PT_STNE, 0 } },
		{ PT_PSCN, 1, { PT_DUST, PT_BRCK, PT_METL, PT_DUST, PT_BRCK, 0 } },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int duplicator = Add(PT_DRAY, 100, 100);
		sim->parts[duplicator].ctype = PT_METL;
		sim->parts[duplicator].tmp2 = c.gap;
		Spark(c.source, 99, 100, 3);
		Add(PT_DUST, 101, 100);
		Add(PT_BRCK, 102, 100);
		Add(PT_METL, 103, 100);
		Add(PT_STNE, 105, 100);
		Update(duplicator);
		EXPECT_EQ(Row(101, 106), c.after) << "source " << c.source << ", gap " << c.gap;
	}
}

TEST_F(ParticleRayTest, DuplicatorCopiesSparksAsSparksAndIgnoresDiagonalWireSparks)
{
	int duplicator = Add(PT_DRAY, 100, 100);
	sim->parts[duplicator].tmp = 1;
	Spark(PT_METL, 101, 100, 2);
	Spark(PT_INWR, 99, 99, 3);
	Update(duplicator);
	EXPECT_EQ(TypeAt(102, 100), 0) << "a diagonal INWR spark does nothing";

	Spark(PT_INWR, 99, 100, 3);
	Update(duplicator);
	ASSERT_EQ(TypeAt(102, 100), PT_SPRK);
	const Particle &copy = sim->parts[ID(sim->pmap[100][102])];
	EXPECT_EQ(copy.ctype, PT_METL);
	EXPECT_EQ(copy.life, 2);
	// The source, the diagonal spark, the one on the left and the single copy.
	EXPECT_EQ(Count(PT_SPRK), 4);
}

TEST_F(ParticleRayTest, DuplicatorFieldsOutOfRangeAreStoredAsZero)
{
	// With no length the copy runs up to the brick at 102, so only cell 101 is copied, and with a
	// gap of 0 it lands on 102.
	int duplicator = Add(PT_DRAY, 100, 100);
	sim->parts[duplicator].tmp = -3;
	sim->parts[duplicator].tmp2 = INT_MIN;
	sim->parts[duplicator].ctype = PT_BRCK;
	Spark(PT_METL, 99, 100, 3);
	Add(PT_DUST, 101, 100);
	Add(PT_BRCK, 102, 100);
	Update(duplicator);
	EXPECT_EQ(sim->parts[duplicator].tmp, 0);
	EXPECT_EQ(sim->parts[duplicator].tmp2, 0);
	EXPECT_EQ(TypeAt(103, 100), 0) << "the copy of cell 1 lands on the marker, which is taken";

	sim->parts[duplicator].tmp = 1;
	sim->parts[duplicator].tmp2 = INT_MAX;
	Update(duplicator);
	EXPECT_EQ(Count(PT_DUST), 1) << "a gap beyond the world copies nothing";
}

TEST_F(ParticleRayTest, DuplicatedFighterNeverSharesTheSlotOfItsSource)
{
	int duplicator = Add(PT_DRAY, 100, 100);
	sim->parts[duplicator].tmp = 1;
	Spark(PT_METL, 99, 100, 3);
	int fighter = Add(PT_FIGH, 101, 100);
	// A marked slot number, so that a copy that took over the source's tmp would be caught.
	sim->parts[fighter].tmp = 7;
	sim->parts[fighter].life = 55;
	// Figures enter the particle map when the maps are rebuilt.
	sim->RebuildFreeList(false);
	Update(duplicator);
	const Particle *copy = nullptr;
	// The copy is searched for in the particle array because a new figure is not in the map until
	// the next rebuild.
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (i != fighter && sim->parts[i].type == PT_FIGH)
		{
			copy = &sim->parts[i];
		}
	}
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->x, 102.0f);
	EXPECT_EQ(copy->life, 55) << "the rest of the record is copied";
	EXPECT_NE(copy->tmp, 7) << "the copy keeps the slot its creation gave it";
}
