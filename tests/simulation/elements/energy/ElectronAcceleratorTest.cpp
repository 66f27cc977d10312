/*
 * Places an electron or an accelerator on the grid by hand, runs one update on it, and checks what
 * its neighbours became and what the update returned. In the electron tests a return of 1 goes
 * with an electron that was taken, and 0 with one that stays. Outcomes that depend on chance are
 * pinned by picking a generator state first, or by trying many states until the wanted particle
 * appears. The creation test copies the generator beforehand and recomputes the random direction
 * from the copy.
 */
#include "../ElementTestSupport.h"
#include <cmath>

namespace
{
	class ElectronTest : public ElementTest
	{
	protected:
		int Electron(int x, int y, float temp = 495.15f)
		{
			int i = Add(PT_ELEC, x, y);
			sim->parts[i].temp = temp;
			return i;
		}
	};
}

TEST_F(ElectronTest, ElectronSplitsWaterIntoOxygenOrHydrogenAndIsGone)
{
	for (int water : { PT_WATR, PT_DSTW, PT_SLTW, PT_CBNW })
	{
		for (bool oxygen : { false, true })
		{
			sim->ClearAll();
			int electron = Electron(100, 100);
			int drop = Add(water, 102, 98);
			// The next draw is a multiple of 3 exactly when oxygen is wanted, so both outcomes are
			// forced although oxygen is the one in three case.
			SeedWhere([oxygen](RNG &rng) { return (rng.Next() % 3 == 0) == oxygen; });
			EXPECT_EQ(Update(electron), 1);
			EXPECT_EQ(sim->parts[electron].type, 0);
			EXPECT_EQ(sim->parts[drop].type, oxygen ? PT_O2 : PT_H2) << water;
		}
	}
}

TEST_F(ElectronTest, NeutronTakesTheElectronAndEndsTheScan)
{
	int electron = Electron(100, 100);
	int neutron = Add(PT_NEUT, 99, 100);
	sim->parts[neutron].life = 50;
	sim->parts[neutron].ctype = 7;
	int water = Add(PT_WATR, 101, 100);
	// Copied before the update so the comparison at the end shows that no random number was drawn,
	// neither for the neutron nor for the water beyond it.
	RNG before = Replay();
	EXPECT_EQ(Update(electron), 1);
	EXPECT_EQ(sim->parts[neutron].type, PT_H2);
	EXPECT_EQ(sim->parts[neutron].life, 0);
	EXPECT_EQ(sim->parts[neutron].ctype, 0);
	EXPECT_EQ(TypeAt(99, 100), PT_H2);
	EXPECT_EQ(sim->parts[water].type, PT_WATR) << "no later cell is looked at";
	EXPECT_EQ(sim->rng.GetState(), before.GetState());
}

TEST_F(ElectronTest, OnlyPlainProtonsTakeTheElectron)
{
	for (int marked : { 0, 1 })
	{
		sim->ClearAll();
		int electron = Electron(100, 100);
		int proton = Add(PT_PROT, 101, 100);
		// A proton whose tmp2 is not 0 must be passed over, with the electron left in place.
		sim->parts[proton].tmp2 = marked;
		EXPECT_EQ(Update(electron), marked ? 0 : 1);
		EXPECT_EQ(sim->parts[proton].type, marked ? PT_PROT : PT_H2);
	}
}

TEST_F(ElectronTest, HotElectronPassesNobleGasButSparksOtherConductors)
{
	struct Case
	{
		int conductor;
		float temp;
		bool sparks;
	};
	// The limit for noble gas is inclusive: at 2273.15 the electron passes, at 2273.0 it still
	// sparks the gas. Metal at 9999 shows that heat alone does not stop a spark, and dust that a
	// neighbour must conduct.
	const Case cases[] = {
		{ PT_NBLE, 2273.15f, false }, { PT_NBLE, 9999.0f, false }, { PT_NBLE, 2273.0f, true },
		{ PT_METL, 9999.0f, true }, { PT_DUST, 300.0f, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int electron = Electron(100, 100, c.temp);
		int conductor = Add(c.conductor, 101, 101);
		EXPECT_EQ(Update(electron), c.sparks ? 1 : 0) << c.conductor << " " << c.temp;
		EXPECT_EQ(sim->parts[conductor].type, c.sparks ? PT_SPRK : c.conductor);
		EXPECT_EQ(sim->parts[electron].type, c.sparks ? 0 : PT_ELEC);
	}
}

TEST_F(ElectronTest, ElectronsOfNobleGasCarbonDioxideAndWarpSparkConductors)
{
	struct Case
	{
		int source;
		float temp;
		float pressure;
		int tmp2;
	};
	// Fusing noble gas and carbon dioxide, and charged warp.
	const Case cases[] = { { PT_NBLE, 9000.0f, 250.0f, 0 }, { PT_CO2, 9900.0f, 250.0f, 0 }, { PT_WARP, 300.0f, 0.0f, 3000 } };
	for (const Case &c : cases)
	{
		int electron = -1;
		// Emission is random, so the source is rebuilt under a new generator state until an
		// electron shows up. Giving up after 2000 tries turns a source that emits nothing into a
		// failed assertion, not an endless loop.
		for (int attempt = 0; attempt < 2000 && electron < 0; attempt++)
		{
			sim->ClearAll();
			int source = Add(c.source, 100, 100);
			sim->parts[source].temp = c.temp;
			sim->parts[source].tmp2 = c.tmp2;
			Pressure(100, 100) = c.pressure;
			// The odd multiplier gives each attempt a different first word, and the added 1 keeps
			// that word from being 0 on attempt 0.
			sim->rng.SetState({ std::uint64_t(attempt) * 0x9E3779B97F4A7C15ULL + 1, 614 });
			Update(source);
			for (int i = 0; i <= sim->lastActiveIndex; i++)
			{
				if (sim->parts[i].type == PT_ELEC)
				{
					electron = i;
				}
			}
		}
		ASSERT_GE(electron, 0) << c.source << " made no electron";
		// The metal goes in after the source has been updated, so a spark on it can only come from
		// the electron's own update.
		int metal = Add(PT_METL, 102, 100);
		Update(electron);
		EXPECT_EQ(sim->parts[metal].type, PT_SPRK) << c.source;
	}
}

TEST_F(ElectronTest, ElectronShattersGlassIntoEmbersAndHeatsNothingElse)
{
	int electron = Electron(100, 100, 500.0f);
	Add(PT_GLAS, 101, 100);
	EXPECT_EQ(Update(electron), 1);
	int embers = Count(PT_EMBR);
	// Without at least one ember the loop below would check nothing and still pass.
	EXPECT_GT(embers, 0);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_EMBR)
		{
			EXPECT_EQ(sim->parts[i].life, 50);
			EXPECT_FLOAT_EQ(sim->parts[i].temp, 400.0f);
		}
	}
}

TEST_F(ElectronTest, CrystalsAndExoticMatterStirWithoutTakingTheElectron)
{
	int electron = Electron(100, 100);
	int crystal = Add(PT_LCRY, 99, 99);
	int exotic = Add(PT_EXOT, 101, 101);
	// Five short of wrapping to 0x80000003: the electron adds 5, and 0x7FFFFFFE + 5 crosses the
	// largest positive int. The crystal's gain is random, hence the range 5 to 9 below.
	sim->parts[exotic].tmp2 = 0x7FFFFFFE;
	EXPECT_EQ(Update(electron), 0);
	EXPECT_GE(sim->parts[crystal].tmp2, 5);
	EXPECT_LE(sim->parts[crystal].tmp2, 9);
	EXPECT_EQ(sim->parts[exotic].life, 1000);
	EXPECT_EQ(sim->parts[exotic].tmp2, int(0x80000003U)) << "the count wraps";
}

TEST_F(ElectronTest, ResistOnlyInTheElectronsOwnCellAbsorbsIt)
{
	int electron = Electron(100, 100);
	int resist = Add(PT_RSST, 101, 100);
	EXPECT_EQ(Update(electron), 0);
	EXPECT_EQ(sim->parts[resist].type, PT_RSST);
	// The resist beside the electron stays from the first half, so the changed result comes from
	// the one sharing its cell.
	int inside = Add(PT_RSST, 100, 100);
	EXPECT_EQ(Update(electron), 1);
	EXPECT_EQ(sim->parts[inside].type, 0);
}

TEST_F(ElectronTest, NewElectronFliesOffAtSpeedTwo)
{
	// The copy has to be taken before creation, which consumes the draw for the angle. The draw is
	// in whole degrees and the factor turns it into radians.
	RNG replay = Replay();
	int electron = sim->CreateParticle(-1, 100, 100, PT_ELEC, -1);
	float angle = float(replay.Between(0, 359)) * 0.01745328f;
	EXPECT_EQ(sim->parts[electron].life, 680);
	EXPECT_FLOAT_EQ(sim->parts[electron].vx, 2.0f * std::cos(angle));
	EXPECT_FLOAT_EQ(sim->parts[electron].vy, 2.0f * std::sin(angle));
	Look look = LookOf(electron);
	EXPECT_EQ(look.fireAlpha, 70);
	EXPECT_EQ(look.fireRed, 0xDF);
	EXPECT_EQ(look.pixelMode, PMODE_FLAT | FIRE_ADD);
}

TEST_F(ElectronTest, AcceleratorsScaleTheSpeedOfMovingNeighbours)
{
	struct Case
	{
		int type;
		int life;
		float factor;
	};
	// A life above 0 is read as a percentage: ACEL 50 gives 1 + 0.5 = 1.5 and DCEL 30 gives 1 -
	// 0.3 = 0.7. ACEL 2000 is capped at 1000, hence 11 and not 21, and DCEL 150 at 100, so the
	// speed stops at 0 and does not reverse. Life 0 means the default of 1.1 or its inverse, and a
	// negative life leaves the speed alone.
	const Case cases[] = {
		{ PT_ACEL, 0, 1.1f }, { PT_ACEL, 50, 1.5f }, { PT_ACEL, 2000, 11.0f }, { PT_ACEL, -5, 1.0f },
		{ PT_DCEL, 0, 0.9090909f }, { PT_DCEL, 30, 0.7f }, { PT_DCEL, 150, 0.0f }, { PT_DCEL, -1, 1.0f },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int accelerator = Add(c.type, 100, 100);
		sim->parts[accelerator].life = c.life;
		int dust = Add(PT_DUST, 101, 100);
		int photon = Photon(100.0f, 99.0f, 2.0f, -1.0f);
		int diagonal = Add(PT_DUST, 101, 101);
		int solid = Add(PT_METL, 99, 100);
		// The photon already got the same velocity from its constructor call, so one expected
		// factor serves for it too.
		for (int i : { dust, diagonal, solid })
		{
			sim->parts[i].vx = 2.0f;
			sim->parts[i].vy = -1.0f;
		}
		EXPECT_EQ(Update(accelerator), 0);
		EXPECT_FLOAT_EQ(sim->parts[dust].vx, 2.0f * c.factor) << c.type << " " << c.life;
		EXPECT_FLOAT_EQ(sim->parts[dust].vy, -1.0f * c.factor);
		EXPECT_FLOAT_EQ(sim->parts[photon].vx, 2.0f * c.factor);
		EXPECT_FLOAT_EQ(sim->parts[diagonal].vx, 2.0f);
		EXPECT_FLOAT_EQ(sim->parts[solid].vx, 2.0f) << "solids never change";
		EXPECT_EQ(sim->parts[accelerator].tmp, 1);
		EXPECT_EQ(LookOf(accelerator).pixelMode, PMODE_FLAT | PMODE_GLOW);
	}
	sim->ClearAll();
	int idle = Add(PT_DCEL, 100, 100);
	// Preset to 1 so that the 0 below shows the update clearing the mark when it finds nothing to
	// act on. The glow in the look follows this mark.
	sim->parts[idle].tmp = 1;
	Add(PT_GOLD, 101, 100);
	Update(idle);
	EXPECT_EQ(sim->parts[idle].tmp, 0);
	EXPECT_EQ(LookOf(idle).pixelMode, PMODE_FLAT);
}
