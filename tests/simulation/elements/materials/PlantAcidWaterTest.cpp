/*
 * Checks acid, the kinds of water, steam, plants, corroding metal and void by placing a few
 * particles, updating one of them and reading back type, life, temperature and tmp. Chance is
 * controlled through SeedWhere, whose predicate repeats the draws of the update in their order, so
 * a changed order of draws in an element breaks these tests. Replay gives a copy of the generator,
 * used either to work out a drawn value beforehand or, by comparing states, to show that nothing
 * was drawn. The last test runs whole frames instead, where heat, movement and type changes act
 * together.
 */
#include "../ElementTestSupport.h"

namespace
{
	using PlantAcidWaterTest = ElementTest;

	// Both exchange draws of an acid land on no neighbour.
	bool ExchangesMiss(RNG &r)
	{
		// Each exchange draws x and then y, and an offset of (0, 0) is the acid itself. Returning
		// early on another offset is harmless, since that generator state is rejected anyway.
		for (int k = 0; k < 2; k++)
		{
			int ox = r.Between(-2, 2);
			int oy = r.Between(-2, 2);
			if (ox || oy)
			{
				return false;
			}
		}
		return true;
	}
}

TEST_F(PlantAcidWaterTest, AcidDissolvesDustAndSpendsItself)
{
	int acid = Add(PT_ACID, 100, 100);
	// The later values 74 and 75 are counted from this starting strength, so the test stops if it
	// differs.
	ASSERT_EQ(sim->parts[acid].life, 75);
	int dust = Add(PT_DUST, 101, 100);
	// The dissolving draw comes first and the two exchange draws follow. Forcing the exchanges to
	// miss leaves the loss of one life to the dust alone.
	SeedWhere([](RNG &r) { return r.Chance(30, 1000) && ExchangesMiss(r); });
	EXPECT_EQ(Update(acid), 0);
	EXPECT_EQ(sim->parts[dust].type, 0);
	EXPECT_EQ(sim->parts[acid].life, 74);
	EXPECT_FLOAT_EQ(sim->parts[acid].temp, 295.15f + 210.0f);
}

TEST_F(PlantAcidWaterTest, AcidIsStoppedByGlassMidwayAndSparesClones)
{
	int acid = Add(PT_ACID, 100, 100);
	Add(PT_GLAS, 101, 100);
	int dust = Add(PT_DUST, 102, 100);
	int clone = Add(PT_CLNE, 99, 100);
	// The glass itself (hardness 0) is drawn for and never dissolves.
	SeedWhere([](RNG &r) { return !r.Chance(0, 1000) && r.Chance(30, 1000); });
	// The hit on the second draw would dissolve the dust if the acid reached it. That it survives
	// is due to the glass between them and not to luck.
	Update(acid);
	EXPECT_EQ(sim->parts[dust].type, PT_DUST);
	EXPECT_EQ(sim->parts[clone].type, PT_CLNE);
	EXPECT_EQ(sim->parts[acid].life, 75);

	// At 75 the acid outlived this same arrangement. At 50 it is removed, which Update reports by
	// returning 1.
	sim->parts[acid].life = 50;
	EXPECT_EQ(Update(acid), 1) << "weak acid dies at the first soluble neighbour";
	EXPECT_EQ(sim->parts[acid].type, 0);
}

// Four separate scenes, cleared in between: gunpowder, gunpowder followed by dust, steam, and
// lithium.
TEST_F(PlantAcidWaterTest, AcidReactions)
{
	int acid = Add(PT_ACID, 100, 100);
	int gunpowder = Add(PT_GUNP, 99, 100);
	Update(acid);
	EXPECT_EQ(sim->parts[gunpowder].type, PT_FIRE);
	EXPECT_EQ(sim->parts[gunpowder].life, 4);
	EXPECT_EQ(sim->parts[acid].type, PT_FIRE);
	EXPECT_EQ(sim->parts[acid].life, 4);

	sim->ClearAll();
	acid = Add(PT_ACID, 100, 100);
	gunpowder = Add(PT_GUNP, 99, 100);
	// The update goes on to further neighbours after the acid has become fire. The gunpowder at x
	// = 99 comes before the dust at x = 101, so by then its life is 4, weak enough to be used up.
	Add(PT_DUST, 101, 100);
	EXPECT_EQ(Update(acid), 1) << "the new flame dies at the next soluble neighbour";
	EXPECT_EQ(sim->parts[acid].type, 0);

	sim->ClearAll();
	acid = Add(PT_ACID, 100, 100);
	int steam = Add(PT_WTRV, 101, 100);
	SeedWhere([](RNG &r) { return r.Chance(1, 250); });
	// The copy is taken before the update and the 1 in 250 draw is thrown away, so that the next
	// draw gives the same life as the caustic gas receives.
	RNG expected = Replay();
	expected.Chance(1, 250);
	int life = expected.Between(25, 74);
	Update(acid);
	EXPECT_EQ(sim->parts[acid].type, PT_CAUS);
	EXPECT_EQ(sim->parts[acid].life, life);
	EXPECT_EQ(sim->parts[steam].type, 0);

	sim->ClearAll();
	acid = Add(PT_ACID, 100, 100);
	int lithium = Add(PT_LITH, 101, 100);
	// Read from the catalog so that the predicate uses the same odds as the update, even if the
	// hardness is tuned.
	int lithiumHardness = catalog.elements[PT_LITH].Hardness;
	SeedWhere([lithiumHardness](RNG &r) { return r.Chance(lithiumHardness, 1000) && ExchangesMiss(r); });
	Update(acid);
	// Lithium is turned into hydrogen where dust would simply disappear.
	EXPECT_EQ(sim->parts[lithium].type, PT_H2);
}

// The stronger acid gives half the difference, rounded down, but at least 1. With 75 and 60 the
// difference is 15, so 7 moves and leaves 68 and 67. With 61 and 60 the single unit moves. A
// weaker acid gives nothing to a stronger one.
TEST_F(PlantAcidWaterTest, AcidSharesItsStrengthWithWeakerAcid)
{
	struct Case
	{
		int own;
		int other;
		int ownAfter;
		int otherAfter;
	};
	for (Case c : { Case{ 75, 60, 68, 67 }, Case{ 61, 60, 60, 61 }, Case{ 60, 70, 60, 70 } })
	{
		SCOPED_TRACE(c.other);
		sim->ClearAll();
		int acid = Add(PT_ACID, 100, 100);
		int other = Add(PT_ACID, 101, 100);
		sim->parts[acid].life = c.own;
		sim->parts[other].life = c.other;
		// The first pair (1, 0) lands on the neighbour at (101, 100). The second pair (0, 0)
		// misses, so only one exchange is seen.
		SeedWhere([](RNG &r) { return r.Between(-2, 2) == 1 && r.Between(-2, 2) == 0 && r.Between(-2, 2) == 0 && r.Between(-2, 2) == 0; });
		Update(acid);
		EXPECT_EQ(sim->parts[acid].life, c.ownAfter);
		EXPECT_EQ(sim->parts[other].life, c.otherAfter);
	}
}

TEST_F(PlantAcidWaterTest, AcidLookFollowsItsStrength)
{
	struct Case
	{
		int life;
		int s;
	};
	// s is three times the life above 49, with life capped at 75 and s never below 1. Life 60
	// gives 3 * 11 = 33, and both 75 and 100 give 3 * 26 = 78.
	for (Case c : { Case{ 75, 78 }, Case{ 100, 78 }, Case{ 49, 1 }, Case{ 0, 1 }, Case{ 60, 33 } })
	{
		SCOPED_TRACE(c.life);
		int acid = Add(PT_ACID, 100, 100);
		sim->parts[acid].life = c.life;
		Look look = Graphics(acid);
		EXPECT_EQ(look.result, 0);
		// At s = 78 the red is 237 + 312 = 549. Values over 255 are expected at this stage and are
		// not cut off.
		EXPECT_EQ(look.red, 0xED + 4 * c.s);
		EXPECT_EQ(look.green, 0x55 + c.s);
		EXPECT_EQ(look.blue, 0xFF + 2 * c.s);
		EXPECT_EQ(look.pixelMode, PMODE_FLAT | PMODE_BLUR);
		// The next case adds its acid at the same cell, which must be free again.
		sim->RemoveParticle(acid);
	}
}

TEST_F(PlantAcidWaterTest, DistilledWaterPutsOutEveryFlame)
{
	int water = Add(PT_DSTW, 100, 100);
	int flame = Add(PT_FIRE, 101, 100);
	// This mark makes salt water spare a flame, as the brine test shows. Distilled water must
	// ignore it.
	sim->parts[flame].ctype = PT_WATR;
	// A miss at 1 in 30 lets the water survive. A hit would use it up along with the flame.
	SeedWhere([](RNG &r) { return !r.Chance(1, 30); });
	Update(water);
	EXPECT_EQ(sim->parts[flame].type, 0);
	EXPECT_EQ(sim->parts[water].type, PT_DSTW);

	Add(PT_WATR, 99, 100);
	SeedWhere([](RNG &r) { return r.Chance(1, 100); });
	Update(water);
	EXPECT_EQ(sim->parts[water].type, PT_WATR) << "distilled water slowly mixes";

	sim->ClearAll();
	water = Add(PT_DSTW, 100, 100);
	sim->parts[water].temp = 11.0f;
	Add(PT_RBDM, 101, 100);
	// Comparing generator states is stricter than comparing types: at 11 K not even a draw may be
	// made. At 13 K the reaction is open again.
	RNG expected = Replay();
	Update(water);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState()) << "too cold to react with rubidium";
	sim->parts[water].temp = 13.0f;
	SeedWhere([](RNG &r) { return r.Chance(1, 100); });
	Update(water);
	EXPECT_EQ(sim->parts[water].type, PT_FIRE);
	EXPECT_EQ(sim->parts[water].life, 4);
	EXPECT_EQ(sim->parts[water].ctype, 0);
}

TEST_F(PlantAcidWaterTest, SaltWaterSparesItsOwnFlamesAndEatsPlants)
{
	int brine = Add(PT_SLTW, 100, 100);
	int ownFlame = Add(PT_FIRE, 101, 100);
	sim->parts[ownFlame].ctype = PT_WATR;
	int plant = Add(PT_PLNT, 99, 100);
	// The only hit provided is the 1 in 40 for the plant. The marked flame has to be passed over
	// entirely.
	SeedWhere([](RNG &r) { return r.Chance(1, 40); });
	Update(brine);
	EXPECT_EQ(sim->parts[ownFlame].type, PT_FIRE);
	EXPECT_EQ(sim->parts[plant].type, 0);

	// Without the mark the same flame is an ordinary one and is put out.
	sim->parts[ownFlame].ctype = 0;
	SeedWhere([](RNG &r) { return r.Chance(1, 30); });
	EXPECT_EQ(Update(brine), 1);
	EXPECT_EQ(sim->parts[ownFlame].type, 0);
	EXPECT_EQ(sim->parts[brine].type, 0) << "used up putting it out";
}

TEST_F(PlantAcidWaterTest, SteamNextToRubidiumBurnsUnlessLegacy)
{
	int steam = Add(PT_WTRV, 100, 100);
	Add(PT_RBDM, 101, 100);
	// With legacy mode on the rubidium must be ignored without a draw, so the generator state
	// stays the same.
	sim->legacyEnable = 1;
	RNG expected = Replay();
	Update(steam);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState());
	sim->legacyEnable = 0;
	SeedWhere([](RNG &r) { return r.Chance(1, 100); });
	Update(steam);
	EXPECT_EQ(sim->parts[steam].type, PT_FIRE);
	EXPECT_EQ(sim->parts[steam].life, 4);
	// The flame carries PT_WATR, the mark by which salt water leaves it alone.
	EXPECT_EQ(sim->parts[steam].ctype, PT_WATR);

	sim->ClearAll();
	steam = Add(PT_WTRV, 100, 100);
	sim->parts[steam].ctype = PT_FIRE;
	sim->parts[steam].temp = 2000.0f;
	Update(steam);
	// Steam with PT_FIRE in ctype loses 2 K in one update at 2000 K.
	EXPECT_FLOAT_EQ(sim->parts[steam].temp, 2000.0f - 2.0f);
}

TEST_F(PlantAcidWaterTest, PlantBreathesDrinksAndGivesOxygen)
{
	int plant = Add(PT_PLNT, 100, 100);
	int water = Add(PT_WATR, 101, 100);
	int smoke = Add(PT_SMKE, 99, 100);
	// The smoke at x = 99 is handled before the water at x = 101. The comma expression spends the
	// draw for the plant's life without testing it, so that the last Chance lines up with the
	// water.
	SeedWhere([](RNG &r) { return r.Chance(1, 50) && (r.Between(60, 119), r.Chance(1, 50)); });
	RNG expected = Replay();
	expected.Chance(1, 50);
	int life = expected.Between(60, 119);
	Update(plant);
	EXPECT_EQ(sim->parts[smoke].type, 0);
	EXPECT_EQ(sim->parts[plant].life, life);
	EXPECT_EQ(sim->parts[water].type, PT_PLNT);
	EXPECT_EQ(sim->parts[water].life, 0);

	sim->parts[plant].life = 2;
	sim->parts[plant].temp = 400.5f;
	Update(plant);
	EXPECT_EQ(sim->parts[plant].life, 0);
	EXPECT_EQ(sim->parts[plant].tmp2, 400);
	// Of the eight neighbours, the one on the right became a plant and the smoke is gone, which
	// leaves seven cells for oxygen.
	EXPECT_EQ(Count(PT_O2), 7) << "every empty neighbour cell";
	EXPECT_EQ(TypeAt(101, 100), PT_PLNT);

	Look look = Graphics(plant);
	EXPECT_EQ(look.result, 0);
	// The look follows the 400 remembered in tmp2: more red and blue and less green than the plain
	// plant colour.
	EXPECT_EQ(look.red, 0x0C + 20);
	EXPECT_EQ(look.green, 0xAC - 50);
	EXPECT_EQ(look.blue, 0x00 + 20);
}

TEST_F(PlantAcidWaterTest, PlantGrowsVinesOnWood)
{
	int plant = Add(PT_PLNT, 100, 100);
	sim->parts[plant].tmp = 1;
	sim->parts[plant].temp = 310.0f;
	Add(PT_WOOD, 101, 100);
	// The one draw for the wood: a multiple of 4 whose bits 3 and 5 point up and right.
	SeedWhere([](RNG &r) {
		// One number serves all three choices. A remainder of 0, 1 or 2 stands for an offset of
		// -1, 0 or +1, so 2 and 0 lead from the wood at (101, 100) to (102, 99). The vine takes
		// over the plant's 310 K.
		std::uint64_t v = r.Next() & 0x7FFFFFFFULL;
		return v % 4 == 0 && (v >> 3) % 3 == 2 && (v >> 5) % 3 == 0;
	});
	Update(plant);
	ASSERT_EQ(TypeAt(102, 99), PT_VINE);
	EXPECT_FLOAT_EQ(sim->parts[ID(sim->pmap[99][102])].temp, 310.0f);
}

TEST_F(PlantAcidWaterTest, BreakableMetalCorrodesItsNeighbours)
{
	int metal = Add(PT_BMTL, 100, 100);
	sim->parts[metal].tmp = 9;
	int victim = Add(PT_METL, 101, 100);
	SeedWhere([](RNG &r) { return r.Chance(1, 100) && r.Between(0, 4) == 3; });
	Update(metal);
	EXPECT_EQ(sim->parts[metal].tmp, 8);
	EXPECT_EQ(sim->parts[victim].type, PT_BMTL);
	// The metal drops from 9 to 8, and the victim gets that 8 less the drawn 3.
	EXPECT_EQ(sim->parts[victim].tmp, 5);

	sim->ClearAll();
	metal = Add(PT_BMTL, 100, 100);
	// One lower than before, both pieces end at 1 and there is no second draw for the victim.
	sim->parts[metal].tmp = 8;
	victim = Add(PT_IRON, 101, 100);
	SeedWhere([](RNG &r) { return r.Chance(1, 100); });
	Update(metal);
	EXPECT_EQ(sim->parts[metal].tmp, 1);
	EXPECT_EQ(sim->parts[victim].tmp, 1);

	SeedWhere([](RNG &r) { return r.Chance(1, 1000); });
	Update(metal);
	EXPECT_EQ(sim->parts[metal].type, PT_BRMT);
	EXPECT_EQ(sim->parts[metal].tmp, 0);
}

TEST_F(PlantAcidWaterTest, HotBrokenMetalMakesThermiteWithBrokenClone)
{
	int metal = Add(PT_BRMT, 100, 100);
	int clone = Add(PT_BREC, 101, 100);
	sim->parts[metal].temp = 523.15f;
	// At exactly 523.15 K the limit is not yet passed, so no draw may happen.
	RNG expected = Replay();
	Update(metal);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState()) << "no reaction at 523.15 K";

	// At 600 K the chance is 1 in 1153: a draw that 1153 divides reacts, one that only
	// 1154 divides does not.
	sim->parts[metal].temp = 600.0f;
	SeedWhere([](RNG &r) { std::uint64_t v = r.Next(); return v % 1154 == 0 && v % 1153 != 0; });
	Update(metal);
	EXPECT_EQ(sim->parts[clone].type, PT_BREC);
	EXPECT_EQ(sim->parts[metal].type, PT_BRMT);
	// A second draw follows only when the first one hits. In this state the clone becomes thermite
	// while the metal stays as it is.
	SeedWhere([](RNG &r) { std::uint64_t v = r.Next(); return v % 1153 == 0 && r.Chance(1, 2); });
	Update(metal);
	EXPECT_EQ(sim->parts[clone].type, PT_THRM);
	EXPECT_EQ(sim->parts[metal].type, PT_BRMT);
}

TEST_F(PlantAcidWaterTest, DrawingOntoVoidSetsWhatItDrains)
{
	int hole = Add(PT_VOID, 100, 100);
	// Nothing is created, hence -1, but the void particle at that cell takes the type into ctype.
	EXPECT_EQ(sim->CreateParticle(-2, 100, 100, PT_DUST, 0), -1);
	EXPECT_EQ(sim->parts[hole].ctype, PT_DUST);
}

TEST_F(PlantAcidWaterTest, HeatedPotOfWaterBoilsAway)
{
	Box(100, 170, 119, 203);
	for (int y = 204; y <= 206; y++)
	{
		for (int x = 97; x <= 122; x++)
		{
			// Heats the three rows of the floor, y = 204 to 206, across the full width including
			// the side walls.
			sim->parts[ID(sim->pmap[y][x])].temp = 9999.0f;
		}
	}
	Fill(PT_WATR, 100, 200, 119, 203);
	Frames(40);
	EXPECT_EQ(Count(PT_WATR), 0);
	// 20 columns by 4 rows are 80 particles of water, and each must still exist as steam.
	EXPECT_EQ(Count(PT_WTRV), 80);
	int high = 0;
	for (int y = 170; y <= 185; y++)
	{
		for (int x = 100; x <= 119; x++)
		{
			// Smaller y is higher. The water began at rows 200 to 203, so steam counted in rows
			// 170 to 185 has climbed at least 15 rows.
			high += TypeAt(x, y) == PT_WTRV;
		}
	}
	EXPECT_GT(high, 10) << "the steam rose";
}
