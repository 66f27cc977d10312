// Quartz and its powder, titanium and clay.
#include "../ElementTestSupport.h"
#include "simulation/AirField.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"
#include <climits>
#include <cstring>

namespace
{
	using QuartzTest = ElementTest;
	using TitaniumTest = ElementTest;
	using ClayTest = ElementTest;
}

TEST_F(QuartzTest, CreateDrawsTheShadeAndRemembersThePressure)
{
	// Pressure and the generator copy both have to be set before the particle is added, since
	// creation reads the one and draws from the other. 2.0 is kept as 2 * 64 = 128.
	Pressure(100, 100) = 2.0f;
	RNG replay = Replay();
	int quartz = Add(PT_QRTZ, 100, 100);
	EXPECT_EQ(sim->parts[quartz].tmp2, replay.Between(0, 10));
	EXPECT_EQ(sim->parts[quartz].tmp3, 128);
	int powder = Add(PT_PQRT, 110, 100);
	EXPECT_EQ(catalog.elements[PT_PQRT].Create, &Element_PQRT_Create);
	EXPECT_GE(sim->parts[powder].tmp2, 0);
	EXPECT_LE(sim->parts[powder].tmp2, 10);
}

// Quartz compares the pressure in tmp3, in 64ths, with the present one, and tolerates more the
// warmer it is. At 0 K a change of 0.05, stored as 3, is already too much. At 300 K it holds at
// 4.0, stored as 256, and breaks at 5.1, stored as 326.
TEST_F(QuartzTest, ColdQuartzShattersOnSmallChangesOfPressure)
{
	struct Case
	{
		float temp;
		float madeAt;
		float now;
		int type;
	};
	const Case cases[] = {
		{ 0.0f, 0.0f, 0.05f, PT_PQRT },
		{ 0.0f, 0.0f, -0.05f, PT_PQRT },
		{ 0.0f, 0.0f, 0.0f, PT_QRTZ },
		// Made in squeezed air, it only feels a change from there.
		{ 0.0f, 2.0f, 2.0f, PT_QRTZ },
		{ 300.0f, 0.0f, 4.0f, PT_QRTZ },
		{ 300.0f, 0.0f, 5.1f, PT_PQRT },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		Pressure(100, 100) = c.madeAt;
		int i = Add(PT_QRTZ, 100, 100);
		sim->parts[i].temp = c.temp;
		Pressure(100, 100) = c.now;
		Update(i);
		EXPECT_EQ(sim->parts[i].type, c.type) << c.temp << " " << c.madeAt << " " << c.now;
		// The new pressure is remembered whether or not the quartz broke.
		EXPECT_EQ(sim->parts[i].tmp3, FloatToInt(c.now * 64.0f));
		if (c.type == PT_PQRT)
		{
			// A life above 0 keeps the fresh powder from growing at once, the rest the next tests
			// rely on.
			EXPECT_EQ(sim->parts[i].life, 5);
		}
	}
}

TEST_F(QuartzTest, SaltWaterFeedsGrowthUntilGrowthHasEnded)
{
	// tmp counts the growth in store, and -1 marks growth that has ended. From 0 the salt water is
	// consumed and tmp becomes 1. From -1 both stay as they are, even with the same lucky draw.
	for (int tmp : { 0, -1 })
	{
		sim->ClearAll();
		int i = Add(PT_QRTZ, 100, 100);
		sim->parts[i].tmp = tmp;
		// Resting from a shatter, so that it does not grow in the same update.
		sim->parts[i].life = 1;
		int salt = Add(PT_SLTW, 99, 99);
		SeedWhere([](RNG &r) { return r.Chance(1, 500); });
		Update(i);
		EXPECT_EQ(sim->parts[salt].type, tmp == -1 ? PT_SLTW : 0) << tmp;
		EXPECT_EQ(sim->parts[i].tmp, tmp == -1 ? -1 : 1) << tmp;
	}
}

TEST_F(QuartzTest, GrowsOnlyWhileAtRest)
{
	struct Case
	{
		float vx;
		int life;
		int crystals;
	};
	// Growth needs a life of 0 and a low speed: 0.4 still counts as rest and 0.45 does not.
	const Case cases[] = { { 0.0f, 0, 2 }, { 0.4f, 0, 2 }, { 0.45f, 0, 1 }, { 0.0f, 1, 1 } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int i = Add(PT_QRTZ, 100, 100);
		sim->parts[i].tmp = 3;
		sim->parts[i].vx = c.vx;
		sim->parts[i].life = c.life;
		sim->parts[i].temp = 400.0f;
		// A fixed state is used here instead of a predicate, so the result depends on the exact
		// sequence of draws in the update.
		sim->rng.SetState({ 77, 614 });
		Update(i);
		EXPECT_EQ(Count(PT_QRTZ), c.crystals) << c.vx << " " << c.life;
		if (c.crystals == 2)
		{
			// A new crystal costs one unit of the store, from 3 to 2.
			EXPECT_EQ(sim->parts[i].tmp, 2);
			for (int j = 0; j <= sim->lastActiveIndex; j++)
			{
				// The slot of the new crystal is not known beforehand, so it is searched for. It
				// must take over the temperature and differ in shade by at most 1.
				if (j != i && sim->parts[j].type == PT_QRTZ)
				{
					EXPECT_FLOAT_EQ(sim->parts[j].temp, 400.0f);
					EXPECT_LE(std::abs(sim->parts[j].tmp2 - sim->parts[i].tmp2), 1);
				}
			}
		}
	}
}

TEST_F(QuartzTest, PowderRegrowsIntoQuartz)
{
	int i = Add(PT_PQRT, 100, 100);
	sim->parts[i].tmp = 1;
	sim->rng.SetState({ 77, 614 });
	Update(i);
	EXPECT_EQ(sim->parts[i].type, PT_QRTZ);
	EXPECT_EQ(Count(PT_QRTZ), 2);
	// The single unit is spent on the second crystal, so the store is either empty or closed for
	// good.
	EXPECT_EQ(sim->parts[i].tmp == 0 || sim->parts[i].tmp == -1, true);
}

TEST_F(QuartzTest, GrowthIsSharedDownToQuartzAround)
{
	// Walled in but for a quartz neighbour, so nothing grows and the share shows alone.
	Fill(PT_DMND, 99, 99, 101, 101);
	// The block of diamond also fills the two cells meant for the quartz, so they are cleared
	// first.
	sim->RemoveParticle(ID(sim->pmap[100][100]));
	sim->RemoveParticle(ID(sim->pmap[100][101]));
	int i = Add(PT_QRTZ, 100, 100);
	int j = Add(PT_QRTZ, 101, 100);
	sim->parts[i].tmp = 9;
	sim->parts[j].tmp = 2;
	SeedWhere([](RNG &r) {
		// A single draw gives both offsets. A draw of 18, for example, has remainder 3, so x is
		// +1, and 18 >> 3 = 2 gives y 0, which is the quartz on the right.
		int draw = int((r() & 0x7FFFFFFF) % 1023);
		return draw % 5 - 2 == 1 && (draw >> 3) % 5 - 2 == 0;
	});
	Update(i);
	// The difference is 7, and half of it rounded down, 3, moves across: 9 and 2 become 6 and 5.
	EXPECT_EQ(sim->parts[i].tmp, 6);
	EXPECT_EQ(sim->parts[j].tmp, 5);
}

TEST_F(QuartzTest, ShadeFollowsTheVariation)
{
	// The shift is 16 for each step away from 5, so 0 gives -80 and 10 gives 80. Extreme values
	// are held at 1 << 20 either way, because the plain product would not fit an int.
	for (auto [variation, shift] : { std::pair{ 0, -80 }, { 5, 0 }, { 10, 80 }, { INT_MAX, 1 << 20 }, { INT_MIN, -(1 << 20) } })
	{
		for (int type : { PT_QRTZ, PT_PQRT, PT_CLST })
		{
			int i = Add(type, 100, 100);
			(type == PT_CLST ? sim->parts[i].tmp : sim->parts[i].tmp2) = variation;
			Look look = Graphics(i);
			EXPECT_EQ(look.red, catalog.elements[type].Colour.Red + shift) << type << " " << variation;
			EXPECT_EQ(look.blue, catalog.elements[type].Colour.Blue + shift);
			sim->RemoveParticle(i);
		}
	}
}

TEST_F(TitaniumTest, BlocksTheAirWhereItFormsASurface)
{
	// True only when the particle's cell is marked in both maps, the one for air and the one for
	// heat.
	auto blocked = [this](int x, int y) { return sim->airField->airBlockMap[y / CELL][x / CELL] == 1 && sim->airField->heatBlockMap[y / CELL][x / CELL] == HEAT_BLOCKED; };
	auto clearMaps = [this] {
		std::memset(sim->airField->airBlockMap, 0, sizeof(sim->airField->airBlockMap));
		std::memset(sim->airField->heatBlockMap, 0, sizeof(sim->airField->heatBlockMap));
	};
	// A wall one particle thick: each inner particle has titanium above and below.
	Fill(PT_TTAN, 101, 80, 101, 120);
	clearMaps();
	Update(ID(sim->pmap[100][101]));
	EXPECT_TRUE(blocked(101, 100));
	clearMaps();
	// The maps are cleared before each update, so a mark can only come from the particle under
	// test.
	Update(ID(sim->pmap[80][101]));
	EXPECT_FALSE(blocked(101, 80)) << "the end has one titanium side only";

	struct Case
	{
		int tmp;
		bool blocks;
	};
	// A lone particle in stone: eight foreign neighbours.
	for (Case c : { Case{ 0, false }, Case{ 1, true } })
	{
		sim->ClearAll();
		Fill(PT_STNE, 199, 99, 201, 101);
		sim->RemoveParticle(ID(sim->pmap[100][200]));
		int i = Add(PT_TTAN, 200, 100);
		// With the same stone neighbours, tmp alone decides whether the lone particle blocks.
		sim->parts[i].tmp = c.tmp;
		clearMaps();
		Update(i);
		EXPECT_EQ(blocked(200, 100), c.blocks) << c.tmp;
	}
	// Inside a body of titanium.
	sim->ClearAll();
	Fill(PT_TTAN, 199, 99, 201, 101);
	clearMaps();
	Update(ID(sim->pmap[100][200]));
	EXPECT_TRUE(blocked(200, 100));
}

TEST_F(ClayTest, WaterAndNitroglycerinMakePasteThenTntInOneUpdate)
{
	int clay = Add(PT_CLST, 100, 100);
	int water = Add(PT_WATR, 98, 98);
	int nitro = Add(PT_NITR, 102, 102);
	// Water and nitroglycerin sit in opposite corners of the two-cell reach. The water at (98, 98)
	// is met first, so the clay is already paste when the same pass arrives at the nitroglycerin.
	SeedWhere([](RNG &r) { return r.Chance(1, 1500); });
	EXPECT_EQ(Update(clay), 0);
	EXPECT_EQ(sim->parts[water].type, 0);
	EXPECT_EQ(sim->parts[clay].type, PT_BANG);
	EXPECT_EQ(sim->parts[nitro].type, PT_BANG);
}

TEST_F(ClayTest, ClayDriftsTowardsClayMoreWhenCold)
{
	struct Case
	{
		float temp;
		float pull;
	};
	const Case cases[] = { { 100.0f, 0.05f }, { 195.0f, 0.015f }, { 294.0f, 0.015f }, { 300.0f, 0.01f }, { 350.0f, 0.005f } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int clay = Add(PT_CLST, 100, 100);
		sim->parts[clay].temp = c.temp;
		Add(PT_CLST, 102, 99);
		Update(clay);
		// The pull is multiplied by the offset to the other clay, here (2, -1). At 100 K that
		// gives 0.1 in x and -0.05 in y.
		EXPECT_FLOAT_EQ(sim->parts[clay].vx, 2.0f * c.pull) << c.temp;
		EXPECT_FLOAT_EQ(sim->parts[clay].vy, -c.pull) << c.temp;
	}
}

TEST_F(ClayTest, CreateDrawsTheShade)
{
	// Copied before the clay is added, so that its first draw is the one creation makes for the
	// shade.
	RNG replay = Replay();
	int clay = Add(PT_CLST, 100, 100);
	// Powders draw their pretty-powder shade first when that is on.
	if (!sim->prettyPowders)
	{
		EXPECT_EQ(sim->parts[clay].tmp, replay.Between(0, 6));
	}
	// The range has to hold in either mode, also when an earlier draw makes the exact value differ
	// from the replay.
	EXPECT_GE(sim->parts[clay].tmp, 0);
	EXPECT_LE(sim->parts[clay].tmp, 6);
}
