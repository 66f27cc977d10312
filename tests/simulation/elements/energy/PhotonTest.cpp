/*
 * Checks how a photon looks, moves and reacts with the matter in or beside its cell. Most tests
 * place a photon with a known speed, run a single update and compare the particle, the photon map
 * and the random generator; others draw a frame, create a photon from scratch or run whole frames.
 * Expected random results come from replaying a copy of the generator taken beforehand, so the
 * replay must draw in the same order as the element.
 */
#include "../ElementTestSupport.h"
#include <cmath>

namespace
{
	class PhotonTest : public ElementTest
	{
	protected:
		// A photon at rest in the cell, cool enough not to start the fire rule.
		int CoolPhoton(int x, int y, int ctype = 0x3FFFFFFF)
		{
			// It flies right at 3, the speed that the scattering tests expect to find again in the
			// new direction.
			int i = Photon(float(x), float(y), 3.0f, 0.0f, ctype);
			sim->parts[i].temp = 300.0f;
			return i;
		}
	};
}

TEST_F(PhotonTest, ColourIsRebuiltFromTheWavelengthMask)
{
	struct Case
	{
		int ctype;
		std::uint32_t flags;
		int red;
		int green;
		int blue;
		int pixelMode;
	};
	// White light gives an even 192. The narrow band gives 520 in green alone, above 255, so the
	// look is not clamped at this stage. The decoration flag only takes NO_DECO away, and a mask
	// without visible bins is black.
	const Case cases[] = {
		{ 0x3FFFFFFF, 0, 192, 192, 192, FIRE_ADD | PMODE_ADD | NO_DECO },
		{ 0x1F << 13, 0, 0, 520, 0, FIRE_ADD | PMODE_ADD | NO_DECO },
		{ 0x3FFFFFFF, FLAG_PHOTDECO, 192, 192, 192, FIRE_ADD | PMODE_ADD },
		{ 0x40000000, 0, 0, 0, 0, FIRE_ADD | PMODE_ADD | NO_DECO },
	};
	for (const Case &c : cases)
	{
		int i = CoolPhoton(100, 100, c.ctype);
		sim->parts[i].flags = c.flags;
		Look look = LookOf(i);
		EXPECT_EQ(look.result, 0);
		EXPECT_EQ(look.red, c.red) << std::hex << c.ctype;
		EXPECT_EQ(look.green, c.green) << std::hex << c.ctype;
		EXPECT_EQ(look.blue, c.blue) << std::hex << c.ctype;
		EXPECT_EQ(look.fireRed, c.red);
		EXPECT_EQ(look.fireGreen, c.green);
		EXPECT_EQ(look.fireBlue, c.blue);
		EXPECT_EQ(look.fireAlpha, 100);
		EXPECT_EQ(look.pixelMode, c.pixelMode);
		// Frees the cell so that the next case looks at a single photon.
		sim->RemoveParticle(i);
	}
}

TEST_F(PhotonTest, WhitePhotonDrawsAsGrey192)
{
	CoolPhoton(100, 100);
	Renderer::BuildColourTables();
	auto renderer = std::make_unique<Renderer>();
	RenderSettings settings;
	// The additive particle layer alone: the fire layer would add the photon's glow on top.
	settings.renderMode = PMODE_ADD | OPTIONS;
	DrawSimulationFrame(*renderer, settings, *sim);
	// The colour 192 of the table above is 0xC0 in each channel.
	EXPECT_EQ(renderer->frame(100, 100) & 0xFFFFFF, 0xC0C0C0U);
}

TEST_F(PhotonTest, PhotonWithoutVisibleWavelengthsDies)
{
	int i = CoolPhoton(100, 100, 0x40000000);
	// An update returns 1 when the particle is gone, and the caller must not go on using it.
	EXPECT_EQ(Update(i), 1);
	EXPECT_EQ(sim->parts[i].type, 0);
	EXPECT_EQ(sim->photons[100][100], 0);
}

TEST_F(PhotonTest, OnlyPhotonsHotterThan506KTryToIgnite)
{
	int i = CoolPhoton(100, 100);
	// The limit itself does not count as hotter, so exactly 506 must leave the generator
	// untouched.
	sim->parts[i].temp = 506.0f;
	RNG before = Replay();
	EXPECT_EQ(Update(i), 0);
	EXPECT_EQ(sim->rng.GetState(), before.GetState()) << "no draw at 506 K";
	sim->parts[i].temp = 507.0f;
	// The seed makes the chance of one in ten fail, so nothing ignites and the single draw is the
	// only effect to measure.
	SeedWhere([](RNG &rng) { return !rng.Chance(1, 10); });
	RNG expected = Replay();
	expected.Next();
	Update(i);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState()) << "one draw at 507 K";
}

TEST_F(PhotonTest, QuartzScattersWhiteLightIntoABandAndKeepsColouredLight)
{
	struct Case
	{
		int ctype;
		int life;
		bool narrowed;
		int lifeAfter;
	};
	for (Case c : { Case{ 0x3FFFFFFF, 100, true, 101 }, Case{ 0x1F << 3, 100, false, 101 }, Case{ 0x3FFFFFFF, 0, true, 0 } })
	{
		sim->ClearAll();
		Add(PT_QRTZ, 100, 100);
		int i = CoolPhoton(100, 100, c.ctype);
		sim->parts[i].life = c.life;
		// The angle is drawn before the band. Swapping these two draws would give other values for
		// the same seed.
		RNG replay = Replay();
		float angle = float(replay.Between(0, 359)) * 0.017453277f;
		// A shift of at most 25 keeps all five bins within the thirty: the highest is 25 + 4 = 29.
		// Coloured light must not use this draw.
		int shift = c.narrowed ? replay.Between(0, 25) : 0;
		Update(i);
		EXPECT_FLOAT_EQ(sim->parts[i].vx, 3.0f * std::cos(angle));
		EXPECT_FLOAT_EQ(sim->parts[i].vy, 3.0f * std::sin(angle));
		EXPECT_EQ(sim->parts[i].ctype, c.narrowed ? 0x1F << shift : c.ctype);
		// A running life gains one, but a life of 0 stays 0, so a photon without a countdown does
		// not get one from scattering.
		EXPECT_EQ(sim->parts[i].life, c.lifeAfter);
		EXPECT_EQ(sim->rng.GetState(), replay.GetState());
	}
}

TEST_F(PhotonTest, IsotopeNextToAPhotonEmitsAnotherAndLowersThePressure)
{
	for (int isotope : { PT_ISOZ, PT_ISZS })
	{
		sim->ClearAll();
		int source = Add(isotope, 101, 100);
		int i = CoolPhoton(100, 100);
		// Emission happens once in 400 tries, so a seed is searched for which it succeeds.
		SeedWhere([](RNG &rng) { return rng.Chance(1, 400); });
		Update(i);
		// The passing photon loses a tenth of its speed: 3 * 0.9 = 2.7.
		EXPECT_FLOAT_EQ(sim->parts[i].vx, 2.7f);
		ASSERT_EQ(sim->parts[source].type, PT_PHOT) << "the isotope became the new photon";
		EXPECT_EQ(TYP(sim->photons[100][101]), PT_PHOT);
		float speed = std::hypot(sim->parts[source].vx, sim->parts[source].vy);
		// Only the length is tested, because the direction is random; the new photon has a speed
		// of either 1 or 2.
		EXPECT_TRUE(std::fabs(speed - 1.0f) < 1e-5f || std::fabs(speed - 2.0f) < 1e-5f) << speed;
		EXPECT_FLOAT_EQ(Pressure(100, 100), -15.0f);
	}
}

TEST_F(PhotonTest, ResistTakesThePhotonAndSolidifies)
{
	struct Case
	{
		int ctype;
		int tmp;
		int becomes;
		int ctypeAfter;
	};
	// An empty ctype gives solid resist, any other listed one gives that element. For lava, tmp
	// supplies the molten material, which has to arrive in ctype. An expected ctype of -1 means
	// that it is not checked.
	for (Case c : { Case{ 0, 0, PT_RSSS, -1 }, Case{ PT_WATR, 0, PT_WATR, -1 }, Case{ PT_LAVA, PT_IRON, PT_LAVA, PT_IRON } })
	{
		sim->ClearAll();
		int resist = Add(PT_RSST, 100, 100);
		sim->parts[resist].ctype = c.ctype;
		sim->parts[resist].tmp = c.tmp;
		int i = CoolPhoton(100, 100);
		EXPECT_EQ(Update(i), 1);
		EXPECT_EQ(sim->parts[i].type, 0);
		EXPECT_EQ(sim->parts[resist].type, c.becomes);
		if (c.ctypeAfter >= 0)
		{
			EXPECT_EQ(sim->parts[resist].ctype, c.ctypeAfter);
		}
	}
}

TEST_F(PhotonTest, BrokenGlassTurnsThePhotonWithoutChangingItsSpeed)
{
	Add(PT_BGLA, 100, 100);
	int i = CoolPhoton(100, 100);
	// 100 is the top of the range and turns the photon by 0.05 radians. The turn is a rotation, so
	// the speed of 3 is only split between the two axes.
	SeedWhere([](RNG &rng) { return rng.Between(0, 100) == 100; });
	Update(i);
	EXPECT_FLOAT_EQ(sim->parts[i].vx, 3.0f * std::cos(0.05f));
	EXPECT_FLOAT_EQ(sim->parts[i].vy, -3.0f * std::sin(0.05f));
}

TEST_F(PhotonTest, NewPhotonFliesInOneOfEightDirectionsAtSpeedThree)
{
	// Copied before the creation, which then makes the same draw: a number from 0 to 7 times an
	// eighth of a full turn.
	RNG replay = Replay();
	float angle = float(replay.Between(0, 7)) * 0.7854f;
	int i = sim->CreateParticle(-1, 100, 100, PT_PHOT, -1);
	EXPECT_FLOAT_EQ(sim->parts[i].vx, 3.0f * std::cos(angle));
	EXPECT_FLOAT_EQ(sim->parts[i].vy, 3.0f * std::sin(angle));
	EXPECT_EQ(sim->parts[i].ctype, 0x3FFFFFFF);
	EXPECT_EQ(sim->parts[i].life, 680);
}

TEST_F(PhotonTest, SceneLightOnPscnBesideNscnSparksIt)
{
	MakeInert(PT_PHOT);
	Fill(PT_DMND, 150, 100, 150, 120);
	sim->RemoveParticle(ID(sim->pmap[110][150]));
	int pscn = Add(PT_PSCN, 150, 110);
	Add(PT_NSCN, 151, 110);
	int photon = Photon(140.0f, 110.0f, 3.0f, 0.0f, 0x3FFFFFFF);
	// Three frames take the photon from 140 to 149, one cell in front of the wall. The next step
	// of 3 would pass over column 150, so the boundary has to be found along the way.
	SeededFrames(3);
	EXPECT_EQ(sim->parts[photon].type, PT_PHOT) << "still on its way";
	EXPECT_EQ(sim->parts[pscn].type, PT_PSCN);
	SeededFrames(1, 2);
	EXPECT_EQ(sim->parts[photon].type, 0) << "absorbed by the semiconductor";
	EXPECT_EQ(TypeAt(150, 110), PT_SPRK);
	EXPECT_EQ(sim->parts[pscn].ctype, PT_PSCN);
	// The diamond above the semiconductor shows that the spark stays in the cell that was hit.
	EXPECT_EQ(TypeAt(150, 109), PT_DMND);
}
