/*
 * Checks how carbon dioxide, carbonated water, storage, powered void, converter and caustic gas
 * react with what lies near them. Most tests place particles at fixed pixels, set their fields,
 * pick a seed whose first draws come out as needed and run one Update, then read the same slots
 * again. The seed has to be picked after the particles are placed, so that creating them cannot
 * use up its draws. FullStorage and PscnSpark supply the content and the trigger for the release
 * tests, which read the stored values back from the particle that comes out. One scene runs whole
 * frames instead, so that falling and sparking work together.
 */
#include "../ElementTestSupport.h"

namespace
{
	class GasStorageConverterTest : public ElementTest
	{
	protected:
		// A storage at (100, 100) holding a water particle.
		int FullStorage()
		{
			int storage = Add(PT_STOR, 100, 100);
			Particle &part = sim->parts[storage];
			// A storage keeps the type it holds in tmp, where 0 means empty, that particle's life
			// in tmp2, its tmp in tmp3 and its ctype in tmp4. The four values differ, so a mix-up
			// on release would show.
			part.tmp = PT_WATR;
			part.temp = 350.0f;
			part.tmp2 = 7;
			part.tmp3 = 3;
			part.tmp4 = PT_SALT;
			return storage;
		}

		// The default life of 3 is one that triggers a release; at 4 the spark still counts as
		// fresh.
		int PscnSpark(int x, int y, int life = 3)
		{
			int spark = Add(PT_SPRK, x, y);
			sim->parts[spark].ctype = PT_PSCN;
			sim->parts[spark].life = life;
			return spark;
		}
	};
}

TEST_F(GasStorageConverterTest, CarbonDioxideCarbonatesWater)
{
	struct Case
	{
		int ctype;
		int result;
		int becomes;
	};
	// Both gases carbonate the water, but only the one with ctype 0 is used up by it and returns
	// 1. A ctype of 5 is what gas released from carbonated water carries.
	for (Case c : { Case{ 5, 0, PT_WATR }, Case{ 0, 1, 0 } })
	{
		sim->ClearAll();
		int gas = Add(PT_CO2, 100, 100);
		sim->parts[gas].ctype = c.ctype;
		// The first cell visited, so that no empty cell draws before it.
		int water = Add(PT_WATR, 99, 99);
		SeedWhere([](RNG &rng) { return rng.Chance(1, 50); });
		EXPECT_EQ(Update(gas), c.result);
		EXPECT_EQ(sim->parts[water].type, PT_CBNW);
		EXPECT_EQ(sim->parts[gas].type, c.becomes) << c.ctype;
	}
}

TEST_F(GasStorageConverterTest, CarbonDioxidePutsOutFlames)
{
	int gas = Add(PT_CO2, 100, 100);
	int fire = Add(PT_FIRE, 100, 101);
	// The first one in 30 draw is made to fail. The flame goes out regardless and the gas outlives
	// it.
	SeedWhere([](RNG &rng) { return !rng.Chance(1, 30); });
	EXPECT_EQ(Update(gas), 0);
	EXPECT_EQ(sim->parts[fire].type, 0);
	EXPECT_EQ(sim->parts[gas].type, PT_CO2);
}

TEST_F(GasStorageConverterTest, CarbonatedWaterReleasesItsGas)
{
	int water = Add(PT_CBNW, 100, 100);
	Pressure(100, 100) = -1.0f;
	Update(water);
	EXPECT_EQ(sim->parts[water].type, PT_CO2) << "at once below -0.5";
	EXPECT_EQ(sim->parts[water].ctype, 5);
	// The release adds 0.5 to the pressure, -1.0 + 0.5 = -0.5.
	EXPECT_FLOAT_EQ(Pressure(100, 100), -0.5f);

	sim->ClearAll();
	water = Add(PT_CBNW, 100, 100);
	Pressure(100, 100) = 4.0f;
	sim->parts[water].tmp2 = 20;
	SeedWhere([](RNG &rng) { return !rng.Chance(1, 200); });
	RNG replay = Replay();
	// One draw is allowed for, the one in 200 that SeedWhere made fail. If the update also drew
	// for a release through pressure, the two states would differ.
	replay.Next();
	Update(water);
	EXPECT_EQ(sim->parts[water].type, PT_CBNW) << "no release through pressure at 4.0";
	EXPECT_EQ(sim->rng.GetState(), replay.GetState()) << "and no draw for it";
	// The countdown stands on its last step, so the release now comes from the fizz. It adds 0.2
	// to the pressure and not 0.5, which gives 4.2.
	sim->parts[water].tmp = 1;
	sim->parts[water].tmp2 = 19;
	SeedWhere([](RNG &rng) { return rng.Chance(3, 4); });
	Update(water);
	EXPECT_EQ(sim->parts[water].type, PT_CO2) << "the fizz countdown still works";
	EXPECT_EQ(sim->parts[water].tmp, 0);
	EXPECT_EQ(sim->parts[water].tmp2, 20);
	EXPECT_FLOAT_EQ(Pressure(100, 100), 4.2f);
}

TEST_F(GasStorageConverterTest, CarbonatedWaterShimmerAndFizzSpread)
{
	int water = Add(PT_CBNW, 100, 100);
	int later = Add(PT_CBNW, 101, 100);
	sim->parts[water].tmp = 5;
	sim->parts[water].tmp2 = 30;
	// At 4.0 the pressure sets no gas free, so only the countdown and its spread are at work.
	Pressure(100, 100) = 4.0f;
	Update(water);
	EXPECT_EQ(sim->parts[water].tmp, 4);
	EXPECT_EQ(sim->parts[water].tmp2, 29);
	// The neighbour gets 4 + 1 = 5, since its own update will take one off again and bring both to
	// 4.
	EXPECT_EQ(sim->parts[later].tmp, 5) << "the later slot gets the countdown plus one";
	Look look = LookOf(water);
	// The shimmer is tmp2 above 20, here 29 - 20 = 9, taken once for red, twice for green and
	// eight times for blue.
	EXPECT_EQ(look.red, 0x20 + 9);
	EXPECT_EQ(look.green, 0x30 + 18);
	EXPECT_EQ(look.blue, 0xD0 + 72);
}

TEST_F(GasStorageConverterTest, StorageTakesOnlyItsCtypeAndNeverSolidsStorageOrSparks)
{
	struct Case
	{
		const char *name;
		int ctype;
		int neighbour;
		bool taken;
	};
	const Case cases[] = {
		{ "any liquid", 0, PT_WATR, true },
		{ "energy", 0, PT_PHOT, true },
		{ "restricted to water: water", PT_WATR, PT_WATR, true },
		{ "restricted to water: dust", PT_WATR, PT_DUST, false },
		{ "a solid", 0, PT_METL, false },
		{ "another storage", 0, PT_STOR, false },
		{ "a spark", 0, PT_SPRK, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int storage = Add(PT_STOR, 100, 100);
		sim->parts[storage].ctype = c.ctype;
		// The photon is made with no speed, so that it stays two pixels from the storage, and it
		// gets a ctype of its own to show that this is stored too.
		int n = c.neighbour == PT_PHOT ? Photon(101.0f, 102.0f, 0.0f, 0.0f) : Add(c.neighbour, 101, 102);
		sim->parts[n].temp = 400.0f;
		sim->parts[n].life = 6;
		sim->parts[n].tmp = 8;
		sim->parts[n].ctype = c.neighbour == PT_PHOT ? 0x3FF : 0;
		Update(storage);
		if (c.taken)
		{
			EXPECT_EQ(sim->parts[n].type, 0) << c.name;
			EXPECT_EQ(sim->parts[storage].tmp, c.neighbour) << c.name;
			EXPECT_FLOAT_EQ(sim->parts[storage].temp, 400.0f);
			EXPECT_EQ(sim->parts[storage].tmp2, 6);
			EXPECT_EQ(sim->parts[storage].tmp3, 8);
			EXPECT_EQ(sim->parts[storage].tmp4, sim->parts[storage].tmp == PT_PHOT ? 0x3FF : 0);
		}
		else
		{
			EXPECT_EQ(sim->parts[n].type, c.neighbour) << c.name;
			EXPECT_EQ(sim->parts[storage].tmp, 0) << c.name;
		}
	}
}

// The rows of the table are both the cases and the release order: case n blocks the first n cells
// with diamond and expects the water in the next one, so with three filled it comes out at (101,
// 100).
TEST_F(GasStorageConverterTest, StorageReleasesBelowFirstThenBesideThenAbove)
{
	struct Case
	{
		int filled;
		int x;
		int y;
	};
	// Each case fills one more cell of the order.
	const Case order[] = { { 0, 100, 101 }, { 1, 101, 101 }, { 2, 99, 101 }, { 3, 101, 100 }, { 4, 99, 100 },
		{ 5, 100, 99 }, { 6, 101, 99 }, { 7, 99, 99 } };
	for (const Case &c : order)
	{
		sim->ClearAll();
		int storage = FullStorage();
		for (int k = 0; k < c.filled; k++)
		{
			Add(PT_DMND, order[k].x, order[k].y);
		}
		// Two pixels away, the spark is near enough to trigger the storage but takes none of the
		// eight cells around it.
		PscnSpark(102, 102);
		Update(storage);
		ASSERT_EQ(TypeAt(c.x, c.y), PT_WATR) << c.filled;
		const Particle &released = sim->parts[ID(sim->pmap[c.y][c.x])];
		EXPECT_FLOAT_EQ(released.temp, 350.0f);
		EXPECT_EQ(released.life, 7);
		EXPECT_EQ(released.tmp, 3);
		EXPECT_EQ(released.ctype, PT_SALT);
		EXPECT_EQ(sim->parts[storage].tmp, 0);
		EXPECT_EQ(sim->parts[storage].life, 10);
	}
	sim->ClearAll();
	int storage = FullStorage();
	for (const Case &c : order)
	{
		Add(PT_DMND, c.x, c.y);
	}
	// With the eight cells blocked the release fails and the content must survive, or the particle
	// would be lost.
	PscnSpark(102, 102);
	Update(storage);
	EXPECT_EQ(sim->parts[storage].tmp, PT_WATR) << "nowhere to go: it keeps its content";
}

TEST_F(GasStorageConverterTest, StorageIgnoresOtherSparksAndWaitsItsCooldown)
{
	int storage = FullStorage();
	int spark = PscnSpark(101, 100, 4);
	Update(storage);
	EXPECT_EQ(sim->parts[storage].tmp, PT_WATR) << "a fresh spark does not release";
	sim->parts[spark].life = 2;
	sim->parts[spark].ctype = PT_METL;
	Update(storage);
	EXPECT_EQ(sim->parts[storage].tmp, PT_WATR) << "nor does a metal spark";
	sim->parts[spark].ctype = PT_PSCN;
	Update(storage);
	ASSERT_EQ(sim->parts[storage].tmp, 0);
	// With the spark gone nothing can trigger a second release, and the storage is left alone with
	// the water just below it.
	sim->RemoveParticle(spark);
	int water = ID(sim->pmap[101][100]);
	// The cooldown starts at 10 and drops by one per update. Nine updates leave 1, and the tenth
	// brings it to 0 and takes the water back in the same call.
	for (int k = 0; k < 9; k++)
	{
		Update(storage);
	}
	EXPECT_EQ(sim->parts[storage].life, 1);
	EXPECT_EQ(sim->parts[storage].tmp, 0);
	EXPECT_EQ(sim->parts[water].type, PT_WATR) << "not taken back while cooling down";
	Update(storage);
	EXPECT_EQ(sim->parts[storage].tmp, PT_WATR) << "the tenth frame after the release";
	EXPECT_EQ(sim->parts[water].type, 0);
}

TEST_F(GasStorageConverterTest, StorageDrawAndLook)
{
	int storage = Add(PT_STOR, 100, 100);
	// The drawing function returns false for a type it refuses and true once it has set the ctype.
	auto draw = catalog.elements[PT_STOR].CtypeDraw;
	EXPECT_FALSE(draw(sim.get(), storage, PT_METL, 0)) << "solid";
	EXPECT_FALSE(draw(sim.get(), storage, PT_STOR, 0));
	EXPECT_FALSE(draw(sim.get(), storage, PT_STKM, 0)) << "no ctype drawing";
	EXPECT_TRUE(draw(sim.get(), storage, PT_WATR, 0));
	EXPECT_EQ(sim->parts[storage].ctype, PT_WATR);
	Look empty = LookOf(storage);
	EXPECT_EQ(empty.red, 32);
	EXPECT_EQ(empty.pixelMode, PMODE_FLAT);
	sim->parts[storage].tmp = PT_WATR;
	Look full = LookOf(storage);
	EXPECT_EQ(full.green, 223);
	EXPECT_EQ(full.pixelMode, PMODE_FLAT | PMODE_GLOW);
}

TEST_F(GasStorageConverterTest, SceneStorageCatchesFallingWaterAndReleasesItOnASpark)
{
	Add(PT_STOR, 200, 200);
	// The two diamond rows form a floor with a gap at x 200, right under the storage, so released
	// water can only drop through there and stops at the diamond on y 203.
	Fill(PT_DMND, 195, 201, 199, 201);
	Fill(PT_DMND, 201, 201, 205, 201);
	Add(PT_DMND, 200, 203);
	Add(PT_PSCN, 198, 199);
	Add(PT_WATR, 200, 196);
	SeededFrames(10);
	int storage = ID(sim->pmap[200][200]);
	EXPECT_EQ(sim->parts[storage].tmp, PT_WATR);
	EXPECT_EQ(Count(PT_WATR), 0);
	ASSERT_GE(sim->CreateParticle(-1, 198, 199, PT_SPRK, -1), 0);
	SeededFrames(3, 99);
	EXPECT_EQ(sim->parts[storage].tmp, 0);
	EXPECT_EQ(TypeAt(200, 202), PT_WATR) << "released below and resting on the diamond";
	// The cooldown is still running after three frames, which keeps the storage from taking back
	// the water two pixels below it.
	EXPECT_GT(sim->parts[storage].life, 0);
}

TEST_F(GasStorageConverterTest, PoweredVoidIsSwitchedLikeThePoweredClone)
{
	int pvod = Add(PT_PVOD, 100, 100);
	PscnSpark(101, 101);
	Update(pvod);
	EXPECT_EQ(sim->parts[pvod].life, 10);
	// The spark sets the life to 10, and that full life brightens red by 160.
	EXPECT_EQ(LookOf(pvod).red, 0x79 + 160);
	EXPECT_EQ(catalog.elements[PT_PVOD].CtypeDraw, &Element::BasicCtypeDraw);
}

TEST_F(GasStorageConverterTest, ConverterRestrictionsAndLifeVariants)
{
	struct Case
	{
		const char *name;
		int tmp;
		int tmp2;
		bool waterConverted;
		bool dustConverted;
	};
	// tmp names the type to convert and a tmp2 of 1 turns the choice round. 600 names no type, so
	// it must act like 0 and not block the conversion.
	const Case cases[] = {
		{ "everything", 0, 0, true, true },
		{ "only water", PT_WATR, 0, true, false },
		{ "all but water", PT_WATR, 1, false, true },
		{ "an invalid restriction is none", 600, 0, true, true },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int conv = Add(PT_CONV, 100, 100);
		sim->parts[conv].ctype = PT_SAND;
		sim->parts[conv].tmp = c.tmp;
		sim->parts[conv].tmp2 = c.tmp2;
		int water = Add(PT_WATR, 101, 100);
		int dust = Add(PT_DUST, 99, 101);
		int diamond = Add(PT_DMND, 100, 99);
		Update(conv);
		EXPECT_EQ(sim->parts[water].type, c.waterConverted ? PT_SAND : PT_WATR) << c.name;
		EXPECT_EQ(sim->parts[dust].type, c.dustConverted ? PT_SAND : PT_DUST) << c.name;
		EXPECT_EQ(sim->parts[diamond].type, PT_DMND) << c.name;
	}

	sim->ClearAll();
	int conv = Add(PT_CONV, 100, 100);
	ASSERT_TRUE(catalog.elements[PT_CONV].CtypeDraw(sim.get(), conv, PT_LIFE, 3));
	// The variant sits above the lowest PMAPBITS bits and the type within them. The shift binds
	// tighter than the |, so no brackets are needed.
	EXPECT_EQ(sim->parts[conv].ctype, PT_LIFE | 3 << PMAPBITS);
	int dust = Add(PT_DUST, 101, 101);
	Update(conv);
	EXPECT_EQ(sim->parts[dust].type, PT_LIFE);
	EXPECT_EQ(sim->parts[dust].ctype, 3) << "created with value 3";
}

TEST_F(GasStorageConverterTest, ConverterLearnsTheLastQualifyingNeighbour)
{
	int conv = Add(PT_CONV, 100, 100);
	Add(PT_DUST, 99, 99);
	int life = sim->CreateParticle(-1, 101, 99, PT_LIFE, 4);
	Add(PT_CLNE, 101, 101);
	Update(conv);
	// The clone comes last in the scan but does not qualify, so the life particle before it wins
	// over the dust. Its variant is packed in with the type.
	EXPECT_EQ(sim->parts[conv].ctype, PT_LIFE | sim->parts[life].ctype << PMAPBITS);
	// A converter set to its own type counts as not set, so it looks round again. The spark at
	// (101, 100) comes after the life particle in the scan and replaces it.
	sim->parts[conv].ctype = PT_CONV;
	Add(PT_SPRK, 101, 100);
	Update(conv);
	EXPECT_EQ(sim->parts[conv].ctype, PT_SPRK) << "a converter of converters learns again";
}

TEST_F(GasStorageConverterTest, CausticGasDissolvesUnlessShieldedAndIsUsedUp)
{
	int gas = Add(PT_CAUS, 100, 100);
	Add(PT_GLAS, 101, 100);
	int shielded = Add(PT_DUST, 102, 100);
	// A chance of 0 in 1000 cannot come true and only steps over the draw made for the glass. The
	// dust's draw after it succeeds, so nothing but the glass in between can save it.
	SeedWhere([](RNG &rng) { return !rng.Chance(0, 1000) && rng.Chance(30, 1000); });
	Update(gas);
	EXPECT_EQ(sim->parts[shielded].type, PT_DUST) << "glass midway";
	EXPECT_EQ(sim->parts[gas].life, 75) << "no strength spent";

	// With the glass gone there is one draw less, which is why the next seed is picked without the
	// leading step.
	sim->RemoveParticle(ID(sim->pmap[100][101]));
	SeedWhere([](RNG &rng) { return rng.Chance(30, 1000); });
	float temp = sim->parts[gas].temp;
	Update(gas);
	EXPECT_EQ(sim->parts[shielded].type, 0);
	EXPECT_EQ(sim->parts[gas].life, 74);
	EXPECT_FLOAT_EQ(sim->parts[gas].temp, temp + 210.0f);

	// A full gas starts at 75 and loses one for each particle dissolved. At 50 its strength is
	// spent, and failing on the diamond ends it.
	sim->parts[gas].life = 50;
	Add(PT_DMND, 99, 100);
	EXPECT_EQ(Update(gas), 1) << "a spent gas vanishes at the first particle it fails on";
	EXPECT_EQ(sim->parts[gas].type, 0);
}

TEST_F(GasStorageConverterTest, CausticGasTurnsCompressedGasIntoRefrigerant)
{
	int gas = Add(PT_CAUS, 100, 100);
	int fuel = Add(PT_GAS, 102, 101);
	// Pixels 100 to 103 share one air cell, so this sets the pressure for the fuel and the caustic
	// gas alike.
	Pressure(102, 101) = 3.5f;
	EXPECT_EQ(Update(gas), 1);
	EXPECT_EQ(sim->parts[fuel].type, PT_RFRG);
	EXPECT_EQ(sim->parts[gas].type, PT_RFRG);
}
