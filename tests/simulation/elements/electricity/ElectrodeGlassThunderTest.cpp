/*
 * Checks thermistors, glass, thunder and the electrode search by building tiny worlds by hand and
 * comparing particle fields after an update. One random outcome is pinned by choosing a seed with
 * the wanted draws and replaying them beside the update, so the order of draws is part of what is
 * tested. The electrode tests share one layout and a cached count of idle electrodes in the
 * simulation, which the search fills or relies on. The final test runs whole frames instead of
 * single updates.
 */
#include "../ElementTestSupport.h"
#include "simulation/elements/Electricity.h"

namespace
{
	using ElectrodeGlassThunderTest = ElementTest;
}

TEST_F(ElectrodeGlassThunderTest, ThermistorsCoolTowardsRoomTemperature)
{
	for (int type : { PT_NTCT, PT_PTCT })
	{
		// The row depends on the type because the world is not cleared between rounds; the two
		// pairs must not land on the same cells.
		int warm = Add(type, 100, 100 + type);
		sim->parts[warm].temp = 300.0f;
		int room = Add(type, 110, 100 + type);
		sim->parts[room].temp = 295.0f;
		EXPECT_EQ(Update(warm), 0);
		Update(room);
		EXPECT_FLOAT_EQ(sim->parts[warm].temp, 297.5f);
		EXPECT_FLOAT_EQ(sim->parts[room].temp, 295.0f);
	}
}

// Glass keeps the last pressure it saw in tmp3, in units of 1/64, and breaks when the next reading
// differs by more than its tolerance: 16 units with no life, 26 with a life of 1200. A step of
// 0.27 gives int(17.28) = 17 units on the first frame, which is already too much.
TEST_F(ElectrodeGlassThunderTest, GlassShattersWhenThePressureChangesTooFast)
{
	struct Case
	{
		const char *name;
		int life;
		float stepPerFrame;
		bool shatters;
	};
	const Case cases[] = {
		{ "16 units a frame", 0, 16.0f / 64.0f, false },
		{ "17 units a frame", 0, 0.27f, true },
		{ "17 units of falling pressure", 0, -0.27f, true },
		{ "tough glass takes 26 units", 1200, 26.0f / 64.0f, false },
		{ "tough glass breaks at 27 units", 1200, 27.0f / 64.0f, true },
		{ "negative life keeps the plain tolerance", -2400, 17.0f / 64.0f, true },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// The pressure must be back at zero here. The 26 unit case follows one that ends at -0.27,
		// or -17 units, and would otherwise start with a jump of 43.
		sim->ClearAll();
		int glass = Add(PT_GLAS, 100, 100);
		sim->parts[glass].life = c.life;
		bool shattered = false;
		for (int frame = 1; frame <= 8 && !shattered; frame++)
		{
			// Multiplying by the frame number raises the total while the change per update stays
			// the same. Steps of 16 units reach 128 after eight frames without breaking the glass,
			// so the change counts and not the level.
			Pressure(100, 100) = c.stepPerFrame * float(frame);
			EXPECT_EQ(Update(glass), 0);
			shattered = sim->parts[glass].type == PT_BGLA;
			EXPECT_EQ(sim->parts[glass].tmp3, int(Pressure(100, 100) * 64.0f)) << "the pressure is remembered every update";
		}
		EXPECT_EQ(shattered, c.shatters);
	}
}

// Creation has to store the pressure at once: 50 * 64 = 3200. Starting from zero, the first update
// would see a jump of 3200 units against a tolerance of 16.
TEST_F(ElectrodeGlassThunderTest, GlassDrawnIntoPressureKeepsIt)
{
	Pressure(100, 100) = 50.0f;
	int glass = Add(PT_GLAS, 100, 100);
	EXPECT_EQ(sim->parts[glass].tmp3, 3200);
	Update(glass);
	EXPECT_EQ(sim->parts[glass].type, PT_GLAS);
}

TEST_F(ElectrodeGlassThunderTest, ThunderSparksRestingMetalsAndBlastsTheRest)
{
	struct Case
	{
		const char *name;
		int neighbour;
		int neighbourLife;
		bool legacy;
		bool survives;
		float pressure;
		int neighbourBecomes;
	};
	const Case cases[] = {
		{ "resting metal is sparked", PT_METL, 0, false, false, 0.0f, PT_SPRK },
		{ "resting metal in its rest time is blasted", PT_METL, 2, false, false, 100.0f, PT_METL },
		{ "water is blasted, not sparked", PT_WATR, 0, false, false, 100.0f, PT_WATR },
		{ "sparks are left alone", PT_SPRK, 3, false, true, 0.0f, PT_SPRK },
		{ "diamond is left alone", PT_DMND, 0, false, true, 0.0f, PT_DMND },
		{ "stone is blasted", PT_STNE, 0, false, false, 100.0f, PT_STNE },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		sim->legacyEnable = c.legacy;
		int thunder = Add(PT_THDR, 101, 100);
		int n = Add(c.neighbour, 102, 100);
		sim->parts[n].life = c.neighbourLife;
		// A result of 1 goes with the thunder having been spent and removed, 0 with it still being
		// there.
		EXPECT_EQ(Update(thunder), c.survives ? 0 : 1);
		EXPECT_EQ(sim->parts[thunder].type, c.survives ? PT_THDR : 0);
		EXPECT_FLOAT_EQ(Pressure(101, 100), c.pressure);
		EXPECT_EQ(sim->parts[n].type, c.neighbourBecomes);
		// The row that starts with a spark is left out, since its life is 3 and nothing converted
		// it; only a freshly sparked metal must remember its old type and start at 4.
		if (c.neighbourBecomes == PT_SPRK && c.neighbour != PT_SPRK)
		{
			EXPECT_EQ(sim->parts[n].ctype, c.neighbour);
			EXPECT_EQ(sim->parts[n].life, 4);
		}
	}
}

TEST_F(ElectrodeGlassThunderTest, LegacyThunderSometimesTurnsIntoFire)
{
	sim->legacyEnable = 1;
	int thunder = Add(PT_THDR, 101, 100);
	Add(PT_STNE, 102, 100);
	// The first draw must hit the 1 in 200 chance, otherwise the thunder would be spent as usual.
	SeedWhere([](RNG &r) { return r.Chance(1, 200); });
	// The copy repeats the draws of the update in the same order, the chance first and then the
	// life, so the expected life comes from the same random numbers.
	RNG expected = Replay();
	expected.Chance(1, 200);
	int life = expected.Between(120, 169);
	EXPECT_EQ(Update(thunder), 0);
	EXPECT_EQ(sim->parts[thunder].type, PT_FIRE);
	EXPECT_EQ(sim->parts[thunder].life, life);
	EXPECT_FLOAT_EQ(Pressure(101, 100), 100.0f);

	// A second neighbour in the same update still spends it.
	sim->ClearAll();
	thunder = Add(PT_THDR, 101, 100);
	Add(PT_STNE, 102, 99);
	Add(PT_STNE, 102, 100);
	// The comma operator throws away the life draw of the first neighbour, so the last Chance is
	// the one made for the second neighbour. The first must hit and the second must miss.
	SeedWhere([](RNG &r) { return r.Chance(1, 200) && (r.Between(120, 169), !r.Chance(1, 200)); });
	EXPECT_EQ(Update(thunder), 1);
	EXPECT_EQ(sim->parts[thunder].type, 0);
}

TEST_F(ElectrodeGlassThunderTest, ThunderLooksTheSameForEveryParticle)
{
	int thunder = Add(PT_THDR, 100, 100);
	Look look = Graphics(thunder);
	EXPECT_EQ(look.result, 1);
	EXPECT_EQ(look.pixelMode, PMODE_FLAT | FIRE_ADD);
	EXPECT_EQ(look.fireAlpha, 160);
	EXPECT_EQ(look.fireRed, 144);
	EXPECT_EQ(look.fireGreen, 192);
	EXPECT_EQ(look.fireBlue, 255);
}

TEST_F(ElectrodeGlassThunderTest, OffsetListIsStablySortedByLength)
{
	const auto &list = Element_ETRD_nearbyOffsets;
	// The offsets fill a diamond with |dx| + |dy| <= 12, which holds 2 * 12 * 13 + 1 = 313 cells,
	// the centre included.
	ASSERT_EQ(list.size(), 313u);
	EXPECT_EQ(list[0].dx, 0);
	EXPECT_EQ(list[0].dy, 0);
	// Diagonal neighbours are 1.41 away, which truncates to 1 as well.
	const int firstRing[8][2] = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 }, { 1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } };
	for (int k = 0; k < 8; k++)
	{
		EXPECT_EQ(list[k + 1].dx, firstRing[k][0]);
		EXPECT_EQ(list[k + 1].dy, firstRing[k][1]);
		EXPECT_EQ(list[k + 1].d, 1);
	}
	// Comparing adjacent entries is enough, because an order that holds for each adjacent pair
	// holds for the whole list.
	for (std::size_t k = 1; k < list.size(); k++)
	{
		ASSERT_LE(list[k - 1].d, list[k].d);
		if (list[k - 1].d == list[k].d)
		{
			// Ties stay in generation order: rows from the top, columns from the left.
			ASSERT_TRUE(list[k - 1].dy < list[k].dy || (list[k - 1].dy == list[k].dy && list[k - 1].dx < list[k].dx));
		}
		EXPECT_LE(std::abs(list[k].dx) + std::abs(list[k].dy), 12);
	}
	// Only the four tips, such as (12, 0), are this long; (11, 1) is 11.05 away and truncates to
	// 11.
	EXPECT_EQ(list.back().d, 12);
}

namespace
{
	class ElectrodeSearchTest : public ElementTest
	{
	protected:
		int spark = -1;
		int diagonal = -1;
		int above = -1;
		int right = -1;

		// A sparked electrode at (100, 100) and three idle ones at distance 5: two cells up
		// and left of it by (-3, -4) made first, straight above at (0, -5), and to the right
		// at (5, 0).
		void SetUp() override
		{
			ElementTest::SetUp();
			spark = Add(PT_SPRK, 100, 100);
			sim->parts[spark].ctype = PT_ETRD;
			// The three distances tie, as 3 * 3 + 4 * 4 = 25 = 5 * 5, so the order of creation
			// matters: this one comes first by slot, while the one straight above comes first by
			// row. The two ways of searching therefore give different answers.
			diagonal = Add(PT_ETRD, 97, 96);
			above = Add(PT_ETRD, 100, 95);
			right = Add(PT_ETRD, 105, 100);
		}
	};
}

TEST_F(ElectrodeSearchTest, FullScanTakesTheFirstSlotAndCountsTheIdle)
{
	EXPECT_EQ(Element_ETRD_FindNearest(sim.get(), spark), diagonal);
	EXPECT_TRUE(sim->etrdCountValid);
	EXPECT_EQ(sim->etrdLife0Count, 3);

	sim->RemoveParticle(diagonal);
	EXPECT_EQ(sim->etrdLife0Count, 2) << "the cache follows removals";
	Add(PT_ETRD, 110, 110);
	EXPECT_EQ(sim->etrdLife0Count, 3) << "and new electrodes";
}

TEST_F(ElectrodeSearchTest, OffsetWalkTakesTheFirstOffsetOfATie)
{
	// The walk is used only when the world holds many more particles than the list.
	Fill(PT_DMND, 300, 300, 339, 319);
	// Guards the premise of the test: the block adds 40 * 20 = 800 particles, and with too few the
	// search would take the other path.
	ASSERT_GT(sim->lastActiveIndex, 2 * ETRDOffsetCount);
	// No full scan has run to fill the cache, so it is set by hand to match the three idle
	// electrodes of the fixture.
	sim->etrdCountValid = true;
	sim->etrdLife0Count = 3;
	EXPECT_EQ(Element_ETRD_FindNearest(sim.get(), spark), above);
}

// Both limits are exclusive, so a target needs tmp < distance < tmp2, and a tmp2 of 0 sets no
// upper limit. With tmp 5 and no tmp2 the electrode at distance 8 is found; with tmp2 at 8 it is
// not.
TEST_F(ElectrodeSearchTest, RangeLimitsAndBusyElectrodes)
{
	int far = Add(PT_ETRD, 108, 100);
	sim->parts[spark].tmp = 5;
	EXPECT_EQ(Element_ETRD_FindNearest(sim.get(), spark), far) << "tmp excludes distance 5";
	sim->parts[spark].tmp2 = 8;
	EXPECT_EQ(Element_ETRD_FindNearest(sim.get(), spark), -1) << "tmp2 excludes distance 8";
	sim->parts[spark].tmp = 9;
	sim->parts[spark].tmp2 = 20;
	EXPECT_EQ(Element_ETRD_FindNearest(sim.get(), spark), -1) << "a range that holds nobody";
	sim->parts[spark].tmp = 21;
	// Cleared so that the check below can tell whether the search returned before counting.
	sim->etrdCountValid = false;
	EXPECT_EQ(Element_ETRD_FindNearest(sim.get(), spark), -1) << "tmp above a non-zero tmp2 never arcs";
	EXPECT_FALSE(sim->etrdCountValid) << "and does not even count";

	sim->parts[spark].tmp = 0;
	sim->parts[spark].tmp2 = 0;
	sim->parts[diagonal].life = 3;
	sim->parts[above].life = 3;
	EXPECT_EQ(Element_ETRD_FindNearest(sim.get(), spark), right) << "busy electrodes are passed over";
	// Idle electrodes are still within range, so a result of -1 shows that the search trusts a
	// cached count of zero and does not look.
	sim->etrdCountValid = true;
	sim->etrdLife0Count = 0;
	EXPECT_EQ(Element_ETRD_FindNearest(sim.get(), spark), -1) << "no idle electrode in the cache";
}

TEST_F(ElectrodeGlassThunderTest, PressureShockBreaksAShelfOfGlassThatFallsAsShards)
{
	Box(200, 100, 240, 140);
	Fill(PT_GLAS, 200, 120, 240, 120);
	Frames(5);
	EXPECT_EQ(Count(PT_GLAS), 41) << "still air leaves the shelf alone";
	// Pressure is stored per block of CELL cells and indexed row first. The jump is 20 * 64 = 1280
	// units in one frame, far above the tolerance.
	for (int by = 100 / CELL; by <= 140 / CELL; by++)
	{
		for (int bx = 200 / CELL; bx <= 240 / CELL; bx++)
		{
			sim->pressure[by][bx] = 20.0f;
		}
	}
	Frames(1);
	EXPECT_EQ(Count(PT_GLAS), 0);
	EXPECT_EQ(Count(PT_BGLA), 41);
	Frames(150);
	int onFloor = 0;
	// The shelf was at y = 120, so a shard found in these rows has fallen at least ten cells.
	for (int y = 130; y <= 140; y++)
	{
		for (int x = 200; x <= 240; x++)
		{
			onFloor += TypeAt(x, y) == PT_BGLA;
		}
	}
	EXPECT_EQ(onFloor, 41) << "the shards fell to the floor";
}
