// Gel and mercury.
#include "../ElementTestSupport.h"
#include "graphics/renderer/RenderSettings.h"
#include <climits>
#include <cmath>
#include <limits>

namespace
{
	using GelTest = ElementTest;
	using MercuryTest = ElementTest;
}

// Only the gel's water differs between the two rounds. At 100 the drop two cells away stays and
// the gel gets no velocity; at 0 the drop is soaked up, tmp becomes 1 and the gel is set moving.
TEST_F(GelTest, SaturatedGelNeitherAbsorbsNorPulls)
{
	for (int water : { 100, 0 })
	{
		sim->ClearAll();
		int gel = Add(PT_GEL, 100, 100);
		sim->parts[gel].tmp = water;
		int drop = Add(PT_WATR, 98, 100);
		Add(PT_DMND, 102, 100);
		// Copied before the update, so equal states afterwards prove that no random number was
		// drawn.
		RNG before = Replay();
		Update(gel);
		bool saturated = water == 100;
		EXPECT_EQ(sim->parts[drop].type, saturated ? PT_WATR : 0) << water;
		EXPECT_EQ(sim->parts[gel].tmp, saturated ? 100 : 1);
		EXPECT_EQ(sim->parts[gel].vx == 0.0f, saturated) << water;
		if (saturated)
		{
			EXPECT_EQ(sim->rng.GetState(), before.GetState()) << "a full gel does not even draw";
		}
	}
}

TEST_F(GelTest, WaterContentIsKeptInItsRange)
{
	for (auto [tmp, after] : { std::pair{ -5, 0 }, { 150, 100 }, { INT_MAX, 100 } })
	{
		int gel = Add(PT_GEL, 100, 100);
		sim->parts[gel].tmp = tmp;
		Update(gel);
		EXPECT_EQ(sim->parts[gel].tmp, after);
		sim->RemoveParticle(gel);
	}
}

TEST_F(GelTest, SoaksEachKindOfWater)
{
	struct Case
	{
		int wet;
		int threshold;
		int left;
	};
	// Dry gel draws modulo 500: a draw below the threshold soaks.
	const Case cases[] = { { PT_DSTW, 500, 0 }, { PT_FRZW, 500, 0 }, { PT_CBNW, 100, PT_CO2 }, { PT_PSTE, 20, PT_CLST } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int gel = Add(PT_GEL, 100, 100);
		int wet = Add(c.wet, 101, 101);
		int threshold = c.threshold;
		// The seed is chosen by the draw the update is about to meet. A threshold of 500 admits
		// every draw, so PT_DSTW and PT_FRZW soak for certain, while PT_PSTE needs a draw below
		// 20.
		SeedWhere([threshold](RNG &r) { return r.Next() % 500 < std::uint64_t(threshold); });
		Update(gel);
		EXPECT_EQ(sim->parts[gel].tmp, 1) << c.wet;
		EXPECT_EQ(sim->parts[wet].type, c.left) << c.wet;
	}
	for (auto [lowBits, left] : { std::pair{ 0U, 0 }, { 3U, PT_SALT } })
	{
		sim->ClearAll();
		int gel = Add(PT_GEL, 100, 100);
		int salt = Add(PT_SLTW, 101, 101);
		unsigned bits = lowBits;
		// Two draws matter here: the first must fall below 50 of 500 for the soaking, and the two
		// lowest bits of the second decide what stays behind. Bits 0 leave nothing, bits 3 leave
		// salt.
		SeedWhere([bits](RNG &r) { return r.Next() % 500 < 50 && (r() & 3) == bits; });
		Update(gel);
		EXPECT_EQ(sim->parts[gel].tmp, 1);
		EXPECT_EQ(sim->parts[salt].type, left) << bits;
	}
}

// Units go one at a time towards the drier side: to other gel by its tmp, to and from a
// sponge by its life.
TEST_F(GelTest, TradesWaterWithGelAndSponge)
{
	struct Case
	{
		int neighbour;
		int own;
		int other;
		int ownAfter;
		int otherAfter;
	};
	// Gel hands over a unit when it is ahead by at least 2, so 52 and 50 meet at 51, but 51 and 50
	// stay, as swapping one unit would merely reverse them. Gel does not take from wetter gel (50
	// and 52 stay), while it both gives to and takes from a sponge. Full gel takes nothing. The
	// INT_MIN and INT_MAX rows have differences or sums at the edge of int, and still one unit
	// moves.
	const Case cases[] = {
		{ PT_GEL, 52, 50, 51, 51 },
		{ PT_GEL, 51, 50, 51, 50 },
		{ PT_GEL, 50, 52, 50, 52 },
		{ PT_GEL, 100, INT_MIN, 99, INT_MIN + 1 },
		{ PT_SPNG, 10, 20, 11, 19 },
		{ PT_SPNG, 10, 5, 9, 6 },
		{ PT_SPNG, 10, 9, 10, 9 },
		{ PT_SPNG, 0, 0, 0, 0 },
		{ PT_SPNG, 100, 200, 100, 200 },
		{ PT_SPNG, 0, INT_MAX, 1, INT_MAX - 1 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int gel = Add(PT_GEL, 100, 100);
		int other = Add(c.neighbour, 101, 100);
		// A reference to whichever field holds the neighbour's water, so after the update it reads
		// the new value.
		int &held = c.neighbour == PT_GEL ? sim->parts[other].tmp : sim->parts[other].life;
		sim->parts[gel].tmp = c.own;
		held = c.other;
		Update(gel);
		EXPECT_EQ(sim->parts[gel].tmp, c.ownAfter) << c.neighbour << ": " << c.own << " " << c.other;
		EXPECT_EQ(held, c.otherAfter) << c.neighbour << ": " << c.own << " " << c.other;
	}
}

TEST_F(GelTest, PullsTowardsGelAndPullsPowdersBack)
{
	int gel = Add(PT_GEL, 100, 100);
	int far = Add(PT_GEL, 102, 100);
	int dust = Add(PT_DUST, 100, 102);
	// Falling powder two cells away is not pulled; close by it is.
	Update(gel);
	float d2 = 4.0f;
	// The other gel is 2 cells away, so d2 is 4 and per is (3.5 / 7.5 - 0.5) * 0.5, about -0.0167.
	// The negative sign makes -2 * per positive, which is towards the gel at x 102.
	float per = ((d2 - 0.5f) / (d2 + (d2 - 0.5f)) - 0.5f) * 5.0f * 0.1f;
	EXPECT_FLOAT_EQ(sim->parts[gel].vx, -2.0f * per);
	EXPECT_FLOAT_EQ(sim->parts[gel].vy, 0.0f);
	EXPECT_FLOAT_EQ(sim->parts[far].vx, 0.0f) << "liquids are not pulled back";
	EXPECT_FLOAT_EQ(sim->parts[dust].vy, 0.0f);

	sim->ClearAll();
	gel = Add(PT_GEL, 100, 100);
	dust = Add(PT_DUST, 101, 101);
	Update(gel);
	d2 = 2.0f;
	// Diagonal contact gives d2 = 2 and per = (1.5 / 3.5 - 0.5) * 5, about -0.357, without the
	// factor 0.1 of the distant pull. Gel and dust get opposite velocities and so approach each
	// other.
	per = ((d2 - 0.5f) / (d2 + (d2 - 0.5f)) - 0.5f) * 5.0f;
	EXPECT_FLOAT_EQ(sim->parts[gel].vx, -per);
	EXPECT_FLOAT_EQ(sim->parts[dust].vx, per);
}

TEST_F(GelTest, WaterInsideChangesItsConvection)
{
	for (int water : { 0, 100 })
	{
		sim->ClearAll();
		// A box of insulator, which takes no heat from the gel.
		Fill(PT_INSL, 97, 96, 103, 98);
		// The walls are three cells thick, more than the two cells over which gel reacts to its
		// neighbours.
		Fill(PT_INSL, 97, 101, 103, 103);
		Fill(PT_INSL, 97, 99, 99, 100);
		Fill(PT_INSL, 101, 99, 103, 100);
		int upper = Add(PT_GEL, 100, 99);
		int lower = Add(PT_GEL, 100, 100);
		sim->parts[upper].tmp = water;
		sim->parts[lower].tmp = water;
		sim->parts[upper].temp = 300.0f;
		sim->parts[lower].temp = 400.0f;
		sim->rng.SetState({ 3, 614 });
		sim->StepParticles(0, MAX_PARTS);
		bool moved = sim->parts[upper].temp != 300.0f || sim->parts[lower].temp != 400.0f;
		EXPECT_EQ(moved, water == 100) << "dry gel keeps its heat; wet gel carries it up and conducts";
	}
}

TEST_F(GelTest, ColourFollowsTheWater)
{
	struct Case
	{
		int water;
		int red;
		int green;
		int blue;
	};
	// The water shifts each channel linearly, and the integer division cuts off the fraction: at
	// 100 red loses 100 * 223 / 120 = 185.
	const Case cases[] = {
		{ 0, 255, 186, 0 },
		{ 60, 255 - 60 * 223 / 120, 186 - 60 * 138 / 120, 60 * 208 / 120 },
		{ 100, 255 - 185, 186 - 115, 173 },
		// Set by a script while paused: no overflow, just far off the scale.
		{ INT_MAX, -(1 << 20), -(1 << 20), 1 << 20 },
	};
	for (const Case &c : cases)
	{
		int gel = Add(PT_GEL, 100, 100);
		sim->parts[gel].tmp = c.water;
		Look look = Graphics(gel);
		EXPECT_EQ(look.red, c.red) << c.water;
		EXPECT_EQ(look.green, c.green) << c.water;
		EXPECT_EQ(look.blue, c.blue) << c.water;
		EXPECT_EQ(look.pixelMode, PMODE_FLAT | PMODE_BLUR);
		sim->RemoveParticle(gel);
	}
}

TEST_F(MercuryTest, CapacityFollowsTheTemperature)
{
	struct Case
	{
		float temp;
		int own;
		int other;
		bool joins;
	};
	// Two particles join when both tmp values plus one, for the particle that disappears, fit the
	// capacity. At 99 K that is 99, so 50 + 48 + 1 joins and 50 + 49 + 1 does not; at 0 K it is
	// 9999, and at 9999 K it is 0.
	const Case cases[] = {
		{ 99.0f, 50, 48, true },
		{ 99.0f, 50, 49, false },
		{ 0.0f, 5000, 4998, true },
		{ 0.0f, 5000, 4999, false },
		{ 9999.0f, 0, 0, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		// Diamond closes every neighbouring cell except the corner that receives the other
		// mercury.
		Fill(PT_DMND, 99, 99, 101, 101);
		sim->RemoveParticle(ID(sim->pmap[100][100]));
		sim->RemoveParticle(ID(sim->pmap[99][99]));
		int own = Add(PT_MERC, 100, 100);
		int other = Add(PT_MERC, 99, 99);
		sim->parts[own].temp = c.temp;
		sim->parts[own].tmp = c.own;
		sim->parts[other].tmp = c.other;
		// The second draw has to win one chance in three before a join is tried. Seeding it for
		// the refusing cases too shows that the capacity stopped them, not bad luck.
		SeedWhere([](RNG &r) {
			r.Next();
			return r.Chance(1, 3);
		});
		Update(own);
		EXPECT_EQ(sim->parts[other].type, c.joins ? 0 : PT_MERC) << c.temp << " " << c.own << " " << c.other;
		if (c.joins)
		{
			EXPECT_EQ(sim->parts[own].tmp, c.own + 1 + c.other);
		}
	}
}

TEST_F(MercuryTest, HotMercurySpreadsEveryUnitIntoNewParticles)
{
	int merc = Add(PT_MERC, 100, 100);
	Particle &part = sim->parts[merc];
	part.temp = 9999.0f;
	// At this temperature the capacity is 0, so all three units must leave: three new particles
	// plus the original make four.
	part.tmp = 3;
	part.dcolour = 0xFF102030;
	Update(merc);
	EXPECT_EQ(part.tmp, 0);
	EXPECT_EQ(Count(PT_MERC), 4);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		const Particle &spread = sim->parts[i];
		if (i != merc && spread.type == PT_MERC)
		{
			EXPECT_EQ(spread.tmp, 0) << "a new particle starts empty";
			EXPECT_FLOAT_EQ(spread.temp, 9999.0f);
			EXPECT_EQ(spread.dcolour, 0xFF102030U);
		}
	}
}

TEST_F(MercuryTest, NegativeTemperaturesCountAsZeroKelvin)
{
	// -1 is the tools' way to ask for 0 K; any other temperature below 0 K, or NaN, can
	// only come from a script or the property tool, and is taken the same way.
	for (float temp : { -1.0f, -0.5f, -1.5f, -2.0f, -500.0f, std::numeric_limits<float>::quiet_NaN(),
		     -std::numeric_limits<float>::infinity() })
	{
		sim->ClearAll();
		Fill(PT_DMND, 99, 99, 101, 101);
		sim->RemoveParticle(ID(sim->pmap[100][100]));
		sim->RemoveParticle(ID(sim->pmap[99][99]));
		int own = Add(PT_MERC, 100, 100);
		int other = Add(PT_MERC, 99, 99);
		sim->parts[own].temp = temp;
		sim->parts[own].tmp = 5000;
		sim->parts[other].tmp = 4998;
		SeedWhere([](RNG &r) {
			r.Next();
			return r.Chance(1, 3);
		});
		Update(own);
		// The corrected temperature is written back to the particle, so a NaN does not survive the
		// update.
		EXPECT_EQ(sim->parts[own].temp, 0.0f) << temp;
		EXPECT_EQ(sim->parts[other].type, 0) << "the capacity is 9999 at " << temp;
		EXPECT_EQ(sim->parts[own].tmp, 9999);
	}
}

TEST_F(MercuryTest, UnitsAreSharedDownWithMercuryNearby)
{
	int own = Add(PT_MERC, 100, 100);
	int other = Add(PT_MERC, 102, 100);
	sim->parts[own].temp = 0.0f;
	sim->parts[own].tmp = 10;
	sim->parts[other].tmp = 2;
	// After one unrelated draw the next two are the offsets x and y, here 2 and 0, which point at
	// the other mercury. Both then hold half of 12.
	SeedWhere([](RNG &r) {
		r.Next();
		return r.Between(-2, 2) == 2 && r.Between(-2, 2) == 0;
	});
	Update(own);
	EXPECT_EQ(sim->parts[own].tmp, 6);
	EXPECT_EQ(sim->parts[other].tmp, 6);
	EXPECT_EQ(sim->parts[own].tmp + sim->parts[other].tmp, 12);
}

TEST_F(MercuryTest, SceneMercurySwellsWithHeat)
{
	Box(80, 60, 120, 120);
	Fill(PT_MERC, 80, 110, 120, 120);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_MERC)
		{
			sim->parts[i].temp = 300.0f;
		}
	}
	SeededFrames(20);
	// Counted after settling, because joining or spreading in the first frames also changes the
	// number of particles.
	int cool = Count(PT_MERC);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_MERC)
		{
			sim->parts[i].temp = 3000.0f;
		}
	}
	SeededFrames(20);
	int hot = Count(PT_MERC);
	EXPECT_GT(hot, cool + 100) << "heated mercury takes more room";
	Renderer::BuildColourTables();
	Renderer renderer;
	RenderSettings settings;
	DrawSimulationFrame(renderer, settings, *sim);
	// Starts one row below the filled area. Smaller y is higher, and without any mercury the value
	// stays 121 and fails the check below.
	int highest = 121;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_MERC)
		{
			highest = std::min(highest, CellCoordinate(sim->parts[i].y));
		}
	}
	EXPECT_LT(highest, 110) << "the surface rose";
	int x = 0;
	for (int cx = 80; cx <= 120; cx++)
	{
		if (TypeAt(cx, highest) == PT_MERC)
		{
			x = cx;
		}
	}
	// The mask drops the top byte, so the pixel must have some colour of its own.
	EXPECT_NE(renderer.frame(x, highest) & 0xFFFFFF, 0U) << "the risen mercury is drawn";
}
