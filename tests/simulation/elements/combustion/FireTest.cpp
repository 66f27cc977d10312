/*
 * Exercises the shared combustion step for fire, plasma, lava, neutrons, photons and sparks, along
 * with creation lives, flame and lava colours, and two whole scenes. Most tests place a few
 * particles, set pressure or temperature, copy the world's generator, call the step once and
 * compare both the particles and the generator's end state. That last comparison makes the number
 * and order of random draws part of the tested behaviour, so an added or dropped draw fails a test
 * even when the particles come out right. The scene tests at the end run real frames instead and
 * check counts and regions.
 */
#include "../ElementTestSupport.h"
#include "simulation/elements/Combustion.h"
#include <vector>

namespace
{
	class FireTest : public ElementTest
	{
	protected:
		// The combustion step run directly for particle i, whatever its type.
		int Burn(int i, int emptyNeighbours = 1)
		{
			// The coordinates come from the particle itself, so a test has to move the particle,
			// not pass other coordinates, to burn elsewhere.
			const Particle &part = sim->parts[i];
			return Element_FIRE_Update(sim.get(), i, CellCoordinate(part.x), CellCoordinate(part.y), emptyNeighbours, 0,
				sim->parts, sim->pmap);
		}

		// Runs the expected draws on a copy of the generator after choosing a state for
		// which they go the wanted way; the world's generator must end where the copy does.
		RNG Expect(const std::function<bool(RNG &)> &draws)
		{
			// The same predicate picks the state and is then replayed, so it must make exactly the
			// draws the step will make, in the same order. Short-circuiting matters: in a && b the
			// second draw happens only if the first went the wanted way, which holds for the
			// chosen state.
			SeedWhere(draws);
			RNG expected = Replay();
			draws(expected);
			return expected;
		}
	};

	// One burner and neighbour pair with the numerator, out of 1000, that the step is expected to
	// draw with.
	struct IgnitionCase
	{
		const char *name;
		int burner;
		int neighbour;
		int neighbourLife;
		float neighbourPressure;
		bool ignites;
		int drawNumerator; // -1: no draw at all
	};
}

// The burner sits at the right edge of one block and the neighbour at the left edge of the
// next, so that the neighbour's pressure can be set alone.
TEST_F(FireTest, IgnitionFollowsFlammabilityPressureAndExclusions)
{
	// The wood rows fit a numerator of 20 plus ten times the neighbour's pressure: 98 gives 1000,
	// -2.0 gives 0 and -2.1 gives -1. A numerator of 1000 makes the draw certain, so no row
	// depends on the seed. Rows with 1000 that do not ignite show that those exclusions stop the
	// ignition but not the draw.
	const IgnitionCase cases[] = {
		{ "fire lights wood", PT_FIRE, PT_WOOD, 0, 98.0f, true, 1000 },
		{ "lava lights wood", PT_LAVA, PT_WOOD, 0, 98.0f, true, 1000 },
		{ "a neutron lights wood", PT_NEUT, PT_WOOD, 0, 98.0f, true, 1000 },
		{ "zero chance still draws", PT_FIRE, PT_WOOD, 0, -2.0f, false, 0 },
		{ "negative chance draws nothing", PT_FIRE, PT_WOOD, 0, -2.1f, false, -1 },
		{ "a spark never lights rubidium", PT_SPRK, PT_RBDM, 0, 0.0f, false, 1000 },
		{ "a spark never lights liquid rubidium", PT_SPRK, PT_LRBD, 0, 0.0f, false, 1000 },
		{ "a spark never lights insulator", PT_SPRK, PT_INSL, 0, 99.3f, false, 1000 },
		{ "a photon never lights insulator", PT_PHOT, PT_INSL, 0, 99.3f, false, 1000 },
		{ "fire lights insulator", PT_FIRE, PT_INSL, 0, 99.3f, true, 1000 },
		{ "a wet sponge does not burn", PT_FIRE, PT_SPNG, 1, 98.0f, false, 1000 },
		{ "a dry sponge burns", PT_FIRE, PT_SPNG, 0, 98.0f, true, 1000 },
		{ "diamond is not flammable", PT_FIRE, PT_DMND, 0, 98.0f, false, -1 },
	};
	for (const IgnitionCase &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		int burner = Add(c.burner, 103, 100);
		// A flame with life 100 stays clear of the end-of-life change to smoke or steam, which
		// would alter the burner and the draws.
		sim->parts[burner].life = c.burner == PT_SPRK ? 3 : 100;
		sim->parts[burner].temp = 1000.0f;
		int neighbour = Add(c.neighbour, 104, 100);
		sim->parts[neighbour].life = c.neighbourLife;
		Pressure(104, 100) = c.neighbourPressure;
		// The copy is taken after both particles exist, because creating a burner such as fire
		// already draws its life.
		RNG expected = Replay();
		int life = 0;
		if (c.drawNumerator >= 0)
		{
			expected.Chance(c.drawNumerator, 1000);
		}
		if (c.ignites)
		{
			// The new flame's life is drawn straight after the successful chance; swapping the two
			// calls would predict another number.
			life = expected.Between(180, 259);
		}

		EXPECT_EQ(Burn(burner), 0);
		EXPECT_EQ(sim->rng.GetState(), expected.GetState());
		const Particle &part = sim->parts[neighbour];
		if (c.ignites)
		{
			// The halving is done on integers before the conversion, so an odd flammability rounds
			// down: 7 would add 3 degrees, not 3.5.
			int flammable = catalog.elements[c.neighbour].Flammable;
			EXPECT_EQ(part.type, PT_FIRE);
			EXPECT_FLOAT_EQ(part.temp, catalog.elements[PT_FIRE].DefaultProperties.temp + float(flammable / 2));
			EXPECT_EQ(part.life, life);
			EXPECT_EQ(part.ctype, 0);
			EXPECT_EQ(part.tmp, 0);
		}
		else
		{
			EXPECT_EQ(part.type, c.neighbour);
		}
	}
}

TEST_F(FireTest, ExplosiveIgnitionRaisesThePressureOfTheBurnersCell)
{
	int fire = Add(PT_FIRE, 103, 100);
	sim->parts[fire].life = 100;
	int gunpowder = Add(PT_GUNP, 104, 100);
	// The 300 degrees expected below imply a flammability of about 600, and a pressure of 40 adds
	// 400, so the chance reaches 1000 in 1000 and ignition is certain.
	Pressure(104, 100) = 40.0f;
	Burn(fire);
	EXPECT_EQ(sim->parts[gunpowder].type, PT_FIRE);
	EXPECT_FLOAT_EQ(sim->parts[gunpowder].temp, 695.15f + 300.0f);
	// The two positions lie in different blocks, which is what tells the burner's cell, raised by
	// 0.25, from the neighbour's, left at 40.
	EXPECT_FLOAT_EQ(Pressure(103, 100), 0.25f);
	EXPECT_FLOAT_EQ(Pressure(104, 100), 40.0f);
}

TEST_F(FireTest, WithoutEmptyNeighboursOnlyExplosivesAreTested)
{
	int fire = Add(PT_FIRE, 100, 100);
	sim->parts[fire].life = 100;
	int wood = Add(PT_WOOD, 101, 100);
	// At this pressure wood is certain to light when there is an empty neighbour, so the unchanged
	// generator below proves that the wood was not even drawn for.
	Pressure(100, 100) = 98.0f;
	RNG expected = Replay();
	Burn(fire, 0);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState());
	EXPECT_EQ(sim->parts[wood].type, PT_WOOD);

	int gunpowder = Add(PT_GUNP, 99, 100);
	Burn(fire, 0);
	EXPECT_EQ(sim->parts[gunpowder].type, PT_FIRE);
	EXPECT_EQ(sim->parts[wood].type, PT_WOOD);
}

// The wet rows need both low tmp bits set, as 3 has; with 1 alone nothing happens. Wetness is
// decided before coolness, since the wet flame at 600 becomes steam and not smoke, and noble gas
// in ctype wins over wetness for plasma.
TEST_F(FireTest, FlamesEndAsSmokeSteamOrNobleGas)
{
	struct Case
	{
		const char *name;
		int type;
		float temp;
		int tmp;
		int ctype;
		int becomes;
	};
	const Case cases[] = {
		{ "hot flame dies out by its life", PT_FIRE, 700.0f, 0, 0, PT_FIRE },
		{ "cool flame smokes", PT_FIRE, 600.0f, 0, 0, PT_SMKE },
		{ "wet flame steams", PT_FIRE, 600.0f, 3, 0, PT_WTRV },
		{ "one tmp bit is not enough", PT_FIRE, 700.0f, 1, 0, PT_FIRE },
		{ "ionised noble gas returns", PT_PLSM, 9000.0f, 3, PT_NBLE, PT_NBLE },
		{ "wet plasma steams", PT_PLSM, 9000.0f, 3, 0, PT_WTRV },
		{ "plain plasma dies out by its life", PT_PLSM, 9000.0f, 0, 0, PT_PLSM },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		int i = Add(c.type, 100, 100);
		Particle &part = sim->parts[i];
		// One is the last step of life, where the ending is chosen. Rows that keep their type also
		// keep this 1, as the step itself does not count life down.
		part.life = 1;
		part.temp = c.temp;
		part.tmp = c.tmp;
		part.ctype = c.ctype;
		RNG expected = Replay();
		// Smoke is the one ending that draws, for its life. In the other rows the copy is left
		// alone, so the step must draw nothing.
		int smokeLife = c.becomes == PT_SMKE ? expected.Between(250, 269) : 1;
		// The return value is 0 even when the particle has changed type.
		EXPECT_EQ(Burn(i), 0);
		EXPECT_EQ(part.type, c.becomes);
		EXPECT_EQ(sim->rng.GetState(), expected.GetState());
		if (c.becomes == PT_WTRV)
		{
			// Steam made from a flame carries PT_FIRE in its ctype, and its life starts at 0.
			EXPECT_EQ(part.ctype, PT_FIRE);
			EXPECT_EQ(part.life, 0);
		}
		else if (c.becomes == PT_NBLE)
		{
			EXPECT_EQ(part.life, 0);
		}
		else
		{
			EXPECT_EQ(part.life, smokeLife);
		}
	}
}

TEST_F(FireTest, RockLavaFormsOresByPressureBand)
{
	struct Case
	{
		const char *name;
		float pressure;
		float temp;
		// Lists the draws of the row and the way each must go; a row whose lambda just returns
		// true expects no draw.
		std::function<bool(RNG &)> draws;
		int ctype;
	};
	// The rows sit on or near the band edges: 50 still belongs to the first band, and 5000 degrees
	// is enough at pressure 80 where 4999 is not. Above 100 the choices are a chain of one-in-five
	// draws, so once the second draw has passed, uranium gets 20%, plutonium 4/5 of 1/5 or 16%,
	// and tungsten the remaining 64%.
	const Case cases[] = {
		{ "deep suction gives stone", -9.0f, 3000.0f, [](RNG &) { return true; }, PT_STNE },
		{ "below the bands nothing", 24.9f, 3000.0f, [](RNG &) { return true; }, PT_ROCK },
		{ "the draw that fails", 40.0f, 3000.0f, [](RNG &r) { return !r.Chance(1, 12500); }, PT_ROCK },
		{ "50 is in the first band: BRMT", 50.0f, 3000.0f, [](RNG &r) { return r.Chance(1, 12500) && r.Chance(1, 2); }, PT_BRMT },
		{ "50 is in the first band: CNCT", 50.0f, 3000.0f, [](RNG &r) { return r.Chance(1, 12500) && !r.Chance(1, 2); }, PT_CNCT },
		{ "73 is gold without a second draw", 73.0f, 3000.0f, [](RNG &r) { return r.Chance(1, 12500); }, PT_GOLD },
		{ "60 may give gold", 60.0f, 3000.0f, [](RNG &r) { return r.Chance(1, 12500) && r.Chance(1, 8); }, PT_GOLD },
		{ "60 mostly gives quartz", 60.0f, 3000.0f, [](RNG &r) { return r.Chance(1, 12500) && !r.Chance(1, 8); }, PT_QRTZ },
		{ "80 too cold draws once", 80.0f, 4999.0f, [](RNG &r) { return r.Chance(1, 12500); }, PT_ROCK },
		{ "80 hot gives titanium", 80.0f, 5000.0f, [](RNG &r) { return r.Chance(1, 12500) && r.Chance(1, 5); }, PT_TTAN },
		{ "80 hot gives iron", 80.0f, 5000.0f, [](RNG &r) { return r.Chance(1, 12500) && !r.Chance(1, 5); }, PT_IRON },
		{ "above 100 too cold draws once", 120.0f, 4000.0f, [](RNG &r) { return r.Chance(1, 12500); }, PT_ROCK },
		{ "above 100 the second draw fails", 120.0f, 6000.0f, [](RNG &r) { return r.Chance(1, 12500) && !r.Chance(1, 5); }, PT_ROCK },
		{ "above 100 uranium", 120.0f, 6000.0f,
			[](RNG &r) { return r.Chance(1, 12500) && r.Chance(1, 5) && r.Chance(1, 5); }, PT_URAN },
		{ "above 100 plutonium", 120.0f, 6000.0f,
			[](RNG &r) { return r.Chance(1, 12500) && r.Chance(1, 5) && !r.Chance(1, 5) && r.Chance(1, 5); }, PT_PLUT },
		{ "above 100 tungsten", 120.0f, 6000.0f,
			[](RNG &r) { return r.Chance(1, 12500) && r.Chance(1, 5) && !r.Chance(1, 5) && !r.Chance(1, 5); }, PT_TUNG },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		int lava = Add(PT_LAVA, 100, 100);
		sim->parts[lava].ctype = PT_ROCK;
		sim->parts[lava].temp = c.temp;
		Pressure(100, 100) = c.pressure;
		// This has to be the last step of the setup. Adding the lava draws its life, which would
		// move the generator off the chosen state.
		RNG expected = Expect(c.draws);
		Burn(lava);
		EXPECT_EQ(sim->parts[lava].ctype, c.ctype);
		EXPECT_EQ(sim->rng.GetState(), expected.GetState());
	}
}

TEST_F(FireTest, StoneLavaUnderPressureBecomesRockLava)
{
	// Only HighPressure is changed in the loop, and the table copies HighTemperature before that,
	// so the rows stay valid throughout.
	const Element &rock = catalog.elements[PT_ROCK];
	struct Case
	{
		const char *name;
		int ctype;
		float pressure;
		float temp;
		float rockHighPressure;
		bool becomesRock;
	};
	// Pressure must first be high enough, which 35 is and 29.9 is not. After that either condition
	// suffices: the first row is above the limit of 20 but hotter than rock's melting point, the
	// second is colder but below the limit of 120, and the third meets neither. A ctype of 0
	// counts as stone just as PT_STNE does.
	const Case cases[] = {
		{ "hotter than rock melts", 0, 35.0f, rock.HighTemperature + 1.0f, 20.0f, true },
		{ "below rock's pressure limit", PT_STNE, 35.0f, 1500.0f, 120.0f, true },
		{ "cold and above the limit stays", 0, 35.0f, 1500.0f, 20.0f, false },
		{ "too little pressure", 0, 29.9f, rock.HighTemperature + 1.0f, 120.0f, false },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		catalog.elements[PT_ROCK].HighPressure = c.rockHighPressure;
		int lava = Add(PT_LAVA, 100, 100);
		sim->parts[lava].ctype = c.ctype;
		sim->parts[lava].temp = c.temp;
		Pressure(100, 100) = c.pressure;
		RNG expected = Replay();
		// A conversion draws 0 to 10 into tmp2; lava that stays as it was must draw nothing.
		int noise = c.becomesRock ? expected.Between(0, 10) : 0;
		Burn(lava);
		EXPECT_EQ(sim->parts[lava].ctype, c.becomesRock ? PT_ROCK : c.ctype);
		EXPECT_EQ(sim->parts[lava].tmp2, noise);
		EXPECT_EQ(sim->rng.GetState(), expected.GetState());
	}
}

TEST_F(FireTest, ThermiteMeltsAndSometimesBlastsItsOwnCell)
{
	for (bool blast : { true, false })
	{
		SCOPED_TRACE(blast ? "blast" : "melt");
		sim->ClearAll();
		int fire = Add(PT_FIRE, 103, 100);
		sim->parts[fire].life = 100;
		int thermite = Add(PT_THRM, 104, 100);
		// The one-in-500 draw is made in both outcomes and is the only one, so the life of 400
		// checked below is a fixed value and not drawn.
		RNG expected = Expect([blast](RNG &r) { return r.Chance(1, 500) == blast; });
		Burn(fire);
		const Particle &part = sim->parts[thermite];
		EXPECT_EQ(part.type, PT_LAVA);
		EXPECT_FLOAT_EQ(part.temp, 3500.0f);
		EXPECT_EQ(part.ctype, blast ? PT_BMTL : PT_THRM);
		// The blast acts on the thermite's own block and leaves the burner's at 0, the reverse of
		// the explosive ignition above, which raises the burner's block.
		EXPECT_FLOAT_EQ(Pressure(104, 100), blast ? 50.0f : 0.0f);
		EXPECT_FLOAT_EQ(Pressure(103, 100), 0.0f);
		if (!blast)
		{
			EXPECT_EQ(part.life, 400);
			EXPECT_EQ(part.tmp, 20);
		}
		EXPECT_EQ(sim->rng.GetState(), expected.GetState());
	}
}

// One lava particle goes through all the reactions in turn, and some steps start from the ctype
// the previous one left, so their order cannot be changed freely.
TEST_F(FireTest, LavaChemistryWithItsNeighbours)
{
	// Iron lava and coal make metal; stone lava and coal make silicon.
	int lava = Add(PT_LAVA, 100, 100);
	sim->parts[lava].ctype = PT_IRON;
	int coal = Add(PT_COAL, 101, 100);
	// The returned copy is ignored here; the call serves only to put the generator in a state
	// where the reaction happens.
	Expect([](RNG &r) { return r.Chance(1, 500); });
	Burn(lava);
	EXPECT_EQ(sim->parts[lava].ctype, PT_METL);
	EXPECT_EQ(sim->parts[coal].type, 0);

	// Zero stands for plain stone lava. The previous coal was consumed, so its place is free for
	// the next one.
	sim->parts[lava].ctype = 0;
	coal = Add(PT_BCOL, 101, 100);
	Expect([](RNG &r) { return r.Chance(1, 60); });
	Burn(lava);
	EXPECT_EQ(sim->parts[lava].ctype, PT_SLCN);
	EXPECT_EQ(sim->parts[coal].type, 0);

	// Silicon lava and oxygen: the middle choice depends on the heat.
	int oxygen = Add(PT_O2, 101, 100);
	// The lava is still silicon from the step before. A non-zero tmp is set so that the reset to 0
	// can be seen.
	sim->parts[lava].tmp = 7;
	// Three times the melting point of PT_PQRT is hot enough for the middle choice, 1 of 0 to 2,
	// to give that material.
	sim->parts[lava].temp = 3.0f * catalog.elements[PT_PQRT].HighTemperature;
	Expect([](RNG &r) { return r.Between(0, 2) == 1; });
	Burn(lava);
	EXPECT_EQ(sim->parts[lava].ctype, PT_PQRT);
	EXPECT_EQ(sim->parts[lava].tmp, 0);
	EXPECT_EQ(sim->parts[oxygen].type, 0);

	// Silicon lava beside molten metal: NSCN here, PSCN there.
	sim->parts[lava].ctype = PT_SLCN;
	int metal = Add(PT_LAVA, 100, 101);
	sim->parts[metal].ctype = PT_METL;
	// A single call changes both particles, the burner to one kind and its neighbour to the other.
	Burn(lava);
	EXPECT_EQ(sim->parts[lava].ctype, PT_NSCN);
	EXPECT_EQ(sim->parts[metal].ctype, PT_PSCN);

	// Salt lava toughens glass up to its limit.
	sim->parts[lava].ctype = PT_SALT;
	int glass = Add(PT_GLAS, 99, 100);
	// Starting one below the limit, the second call has the chance to go past 28080 and must not.
	sim->parts[glass].life = 28079;
	Burn(lava);
	Burn(lava);
	EXPECT_EQ(sim->parts[glass].life, 28080);
}

TEST_F(FireTest, RockLavaTakesGoldTwoColumnsAwayAndMarksIt)
{
	for (int dx : { 1, 2 })
	{
		SCOPED_TRACE(dx);
		sim->ClearAll();
		int lava = Add(PT_LAVA, 100, 100);
		sim->parts[lava].ctype = PT_ROCK;
		int gold = Add(PT_LAVA, 100 + dx, 100);
		sim->parts[gold].ctype = PT_GOLD;
		Pressure(100, 100) = 50.0f;
		// Pressure is set at both positions, so the test does not depend on whether they share a
		// block.
		Pressure(100 + dx, 100) = 50.0f;
		// The rock lava's own ore draw fails first, then the gold draw succeeds.
		Expect([](RNG &r) { return !r.Chance(1, 12500) && r.Chance(1, 10000); });
		Burn(lava);
		EXPECT_EQ(sim->parts[lava].ctype, PT_GOLD);
		// Only gold taken from two columns away leaves the mark in tmp; from the adjacent column
		// it stays 0.
		EXPECT_EQ(sim->parts[lava].tmp, dx == 2 ? 1 : 0);
	}
}

TEST_F(FireTest, LegacyFlamesAreQuenchedAndMeltNeighbours)
{
	// This is set once, so the later scenes rely on it outlasting ClearAll.
	sim->legacyEnable = 1;
	int fire = Add(PT_FIRE, 100, 100);
	sim->parts[fire].life = 100;
	int water = Add(PT_WATR, 101, 100);
	// The flame is removed along with the water, yet the step still returns 0.
	EXPECT_EQ(Burn(fire), 0);
	EXPECT_EQ(sim->parts[water].type, 0);
	EXPECT_EQ(sim->parts[fire].type, 0);

	sim->ClearAll();
	int lava = Add(PT_LAVA, 100, 100);
	sim->parts[lava].life = 50;
	sim->parts[lava].ctype = PT_METL;
	int ice = Add(PT_ICEI, 101, 100);
	Burn(lava);
	EXPECT_EQ(sim->parts[ice].type, PT_WATR);
	// Quenched lava turns to stone whatever it was made of, here metal, while its ctype keeps the
	// old material.
	EXPECT_EQ(sim->parts[lava].type, PT_STNE);
	EXPECT_EQ(sim->parts[lava].ctype, PT_METL);

	// Melting: stone beside lava with life left becomes lava of stone.
	sim->ClearAll();
	lava = Add(PT_LAVA, 100, 100);
	sim->parts[lava].life = 50;
	int stone = Add(PT_STNE, 101, 100);
	RNG expected = Expect([](RNG &r) { return r.Chance(5, 1000); });
	// The copy stands just after the melting chance, so its next draw is the new lava's life.
	int meltLife = expected.Between(240, 359);
	Burn(lava);
	EXPECT_EQ(sim->parts[stone].type, PT_LAVA);
	EXPECT_EQ(sim->parts[stone].ctype, PT_STNE);
	EXPECT_EQ(sim->parts[stone].life, meltLife);

	// Flames leave metals alone and draw nothing for them.
	sim->ClearAll();
	fire = Add(PT_FIRE, 100, 100);
	sim->parts[fire].life = 100;
	Add(PT_METL, 101, 100);
	// Taken after the flame and the metal are added, so any draw seen below could come only from
	// the step.
	expected = Replay();
	Burn(fire);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState());
	EXPECT_EQ(TypeAt(101, 100), PT_METL);
}

TEST_F(FireTest, CreateGivesEachBurnerItsLife)
{
	struct Case
	{
		int type;
		int low;
		int high;
	};
	for (Case c : { Case{ PT_FIRE, 120, 169 }, Case{ PT_LAVA, 240, 359 }, Case{ PT_PLSM, 50, 199 } })
	{
		SCOPED_TRACE(c.type);
		// Copied before the particle is added, because here the draw made by creation is itself
		// what is tested.
		RNG expected = Replay();
		// Each type gets its own row, as the world is not cleared between passes.
		int i = Add(c.type, 100, 100 + c.type);
		EXPECT_EQ(sim->parts[i].life, expected.Between(c.low, c.high));
	}
}

TEST_F(FireTest, FlameColoursComeFromTheRenderersTables)
{
	// The tables must be filled before the cases are built, since each case copies its colour out
	// of them.
	Renderer::BuildColourTables();
	struct Case
	{
		int type;
		int life;
		RGB colour;
		int pixelMode;
	};
	// Life serves as the index into the gradient and is held to its ends: -5 takes the first entry
	// and 1000 the last.
	const std::vector<Case> cases = {
		{ PT_FIRE, 250, Renderer::fireGradient.back(), FIRE_ADD },
		{ PT_FIRE, -5, Renderer::fireGradient.front(), FIRE_ADD },
		{ PT_FIRE, 100, Renderer::fireGradient[100], FIRE_ADD },
		{ PT_PLSM, 150, Renderer::plasmaGradient[150], FIRE_ADD | PMODE_ADD | PMODE_GLOW },
		{ PT_PLSM, 1000, Renderer::plasmaGradient.back(), FIRE_ADD | PMODE_ADD | PMODE_GLOW },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.life);
		int i = Add(c.type, 100, 100);
		sim->parts[i].life = c.life;
		Look look = Graphics(i);
		EXPECT_EQ(look.result, 0);
		EXPECT_EQ(look.pixelMode, c.pixelMode);
		EXPECT_EQ(look.red, c.colour.red);
		EXPECT_EQ(look.green, c.colour.green);
		EXPECT_EQ(look.blue, c.colour.blue);
		EXPECT_EQ(look.fireRed, c.colour.red);
		EXPECT_EQ(look.fireGreen, c.colour.green);
		EXPECT_EQ(look.fireBlue, c.colour.blue);
		EXPECT_EQ(look.fireAlpha, 255);
		// Frees the place, since the next case adds its particle at the same coordinates.
		sim->RemoveParticle(i);
	}
}

TEST_F(FireTest, LavaGlowsByItsLifeWithCaps)
{
	struct Case
	{
		int life;
		int red;
		int green;
		int blue;
	};
	// The rows fit red = 2 * life + 224 up to 255, green = life + 80 up to 192 and blue = life / 2
	// + 16 up to 128. Life 10 gives 244, 90 and 21, and life 400 reaches all three caps. There is
	// no lower cap: life -100 gives a green of -20.
	for (Case c : { Case{ 10, 244, 90, 21 }, Case{ 100, 255, 180, 66 }, Case{ 400, 255, 192, 128 }, Case{ -100, 24, -20, -34 } })
	{
		SCOPED_TRACE(c.life);
		int i = Add(PT_LAVA, 100, 100);
		sim->parts[i].life = c.life;
		Look look = Graphics(i);
		EXPECT_EQ(look.result, 0);
		EXPECT_EQ(look.pixelMode, PMODE_FLAT | FIRE_ADD | PMODE_BLUR);
		EXPECT_EQ(look.red, c.red);
		EXPECT_EQ(look.green, c.green);
		EXPECT_EQ(look.blue, c.blue);
		EXPECT_EQ(look.fireAlpha, 40);
		EXPECT_EQ(look.fireRed, c.red);
		EXPECT_EQ(look.fireGreen, c.green);
		EXPECT_EQ(look.fireBlue, c.blue);
		sim->RemoveParticle(i);
	}
}

namespace
{
	// Scenes in the real world through the real frame step, with the fixed seed.
	class FireSceneTest : public ElementTest
	{
	protected:
		// Both corners are included in the region.
		int CountIn(int t, int x1, int y1, int x2, int y2) const
		{
			int count = 0;
			for (int y = y1; y <= y2; y++)
			{
				for (int x = x1; x <= x2; x++)
				{
					count += TypeAt(x, y) == t;
				}
			}
			return count;
		}
	};
}

TEST_F(FireSceneTest, FlameSpreadsThroughWood)
{
	Box(100, 197, 139, 203);
	// The bar is 40 by 4, so 160 particles of wood, lit by nine of fire resting on its left end.
	Fill(PT_WOOD, 100, 200, 139, 203);
	Fill(PT_FIRE, 100, 197, 102, 199);
	Frames(60);
	// The near end has burnt, the far end has not been reached yet.
	EXPECT_EQ(CountIn(PT_WOOD, 100, 200, 105, 203), 0);
	for (int y = 200; y <= 203; y++)
	{
		for (int x = 120; x <= 139; x++)
		{
			EXPECT_EQ(TypeAt(x, y), PT_WOOD) << x << ", " << y;
		}
	}
	EXPECT_GT(Count(PT_FIRE), 40);
	Frames(150);
	EXPECT_LE(Count(PT_WOOD), 2) << "the whole bar burnt";
	EXPECT_GT(Count(PT_SMKE), 0) << "cooling flames leave smoke";
}

TEST_F(FireSceneTest, LavaMeetingWaterMakesStone)
{
	Box(100, 187, 139, 203);
	Fill(PT_WATR, 100, 196, 139, 203);
	// Ten columns by four rows make 40 lava particles, which is why exactly 40 stones are
	// expected.
	Fill(PT_LAVA, 115, 190, 124, 193);
	Frames(60);
	EXPECT_EQ(Count(PT_LAVA), 0);
	EXPECT_EQ(Count(PT_STNE), 40) << "every lava particle solidified";
	EXPECT_GT(Count(PT_WTRV), 50) << "the water boiled";
	// The stone sank to the floor of the pool: none above its lowest four rows.
	EXPECT_EQ(CountIn(PT_STNE, 100, 187, 139, 199), 0);
	EXPECT_EQ(CountIn(PT_STNE, 100, 200, 139, 203), 40);
}
