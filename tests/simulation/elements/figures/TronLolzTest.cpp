// TRON light cycles and the LOLZ pattern.
#include "../ElementTestSupport.h"
#include "common/HSV.h"
#include "graphics/renderer/RenderSettings.h"

namespace
{
	using TronTest = ElementTest;
	using LolzTest = ElementTest;

	// Flags packed into tmp. Bits 5 and 6 hold the direction and the hue starts at bit 7; at most
	// 359, it needs nine bits and ends at bit 15, just below noRandom.
	constexpr int head = 1;
	constexpr int waitBit = 4;
	constexpr int noDie = 8;
	constexpr int dead = 16;
	constexpr int noRandom = 65536;
	constexpr int left = 0;
	constexpr int up = 1;
	constexpr int right = 2;

	int Direction(const Particle &part)
	{
		// The shift binds tighter than the mask, so this takes bits 5 and 6 and gives 0 to 3.
		return part.tmp >> 5 & 3;
	}
}

TEST_F(TronTest, CreateDrawsTheHueThenTheDirection)
{
	for (std::uint64_t seed : { 1ULL, 5ULL, 8ULL })
	{
		sim->rng.SetState({ seed, 614 });
		RNG replay = Replay();
		// The replay must draw in the order the creation does, hue before direction, or both
		// values come out wrong.
		int hue = replay.Between(0, 359);
		int direction = int(replay() & 3);
		int i = Add(PT_TRON, 100, 100);
		EXPECT_EQ(sim->parts[i].tmp, hue * 128 | direction * 32 | head);
		EXPECT_EQ(sim->parts[i].tmp2, 4);
		EXPECT_EQ(sim->parts[i].life, 5);
		sim->RemoveParticle(i);
	}
}

TEST_F(TronTest, HeadTurnsLeftBeforeAWallTwoCellsAhead)
{
	for (bool random : { false, true })
	{
		sim->ClearAll();
		// A corridor to the right ending in a wall two cells ahead; open above the head.
		Fill(PT_DMND, 90, 101, 110, 101);
		// The upper wall has its only gap at x = 100, above the head. The cell at 101 is free and
		// the one at 102 is solid, so the obstacle is seen a step before contact.
		Fill(PT_DMND, 90, 99, 99, 99);
		Fill(PT_DMND, 101, 99, 110, 99);
		Fill(PT_DMND, 102, 100, 102, 100);
		int cycle = Add(PT_TRON, 100, 100);
		Particle &part = sim->parts[cycle];
		part.tmp = 3 << 11 | right << 5 | head | (random ? 0 : noRandom);
		part.tmp2 = 6;
		part.life = 20;
		// No random turn this time.
		SeedWhere([](RNG &r) {
			// Results 1 and 3 would make the head turn at random. The state is picked after the
			// scene is built, so that this is the update's first draw.
			std::uint32_t turn = r() % 340;
			return turn != 1 && turn != 3;
		});
		EXPECT_EQ(Update(cycle), 0);
		ASSERT_EQ(TypeAt(100, 99), PT_TRON) << random;
		const Particle &next = sim->parts[ID(sim->pmap[99][100])];
		EXPECT_EQ(Direction(next), up) << random;
		EXPECT_EQ(next.tmp & head, head);
		EXPECT_EQ(next.tmp >> 11 & 31, 3) << "the colour goes with it";
		EXPECT_EQ(next.tmp & noRandom, random ? 0 : noRandom);
		EXPECT_EQ(next.life, 22);
		EXPECT_EQ(next.tmp2, 6);
		// A head placed in a higher slot than the old one would be reached again in the same pass
		// over the particles, so it is marked to wait. In a lower slot it needs no mark.
		EXPECT_EQ((next.tmp & waitBit) != 0, ID(sim->pmap[99][100]) > cycle);
		EXPECT_EQ(part.tmp & head, 0) << "the old head is trail";
		// The trail's life starts at the length held in tmp2, here 6.
		EXPECT_EQ(part.life, 6);
		EXPECT_EQ(part.tmp, 3 << 11);
	}
}

TEST_F(TronTest, BoxedInHeadDiesAndItsTrailFades)
{
	Fill(PT_DMND, 99, 99, 101, 101);
	// The block was filled solid, so its centre is emptied to make room for the cycle.
	sim->RemoveParticle(ID(sim->pmap[100][100]));
	int cycle = Add(PT_TRON, 100, 100);
	sim->parts[cycle].tmp2 = 4;
	Update(cycle);
	// Both bits are masked together to show that dying sets one and clears the other.
	EXPECT_EQ(sim->parts[cycle].tmp & (dead | head), dead);
	EXPECT_EQ(sim->parts[cycle].life, 4);
	Look look = Graphics(cycle);
	EXPECT_EQ(look.pixelMode & (FIRE_ADD | PMODE_FLARE), FIRE_ADD | PMODE_FLARE);
	EXPECT_EQ(look.fireAlpha, 255);
	Frames(5);
	EXPECT_EQ(Count(PT_TRON), 0) << "the trail faded away";
}

TEST_F(TronTest, NoDyingTrailNeverFades)
{
	int trail = Add(PT_TRON, 100, 100);
	sim->parts[trail].tmp = noDie;
	// With life 3 an ordinary trail is gone within 4 frames, as the second particle shows. This
	// one keeps its 3 through 20 frames.
	sim->parts[trail].life = 3;
	sim->parts[trail].tmp2 = 10;
	Frames(20);
	EXPECT_EQ(sim->parts[trail].type, PT_TRON);
	EXPECT_EQ(sim->parts[trail].life, 3);
	int plain = Add(PT_TRON, 110, 100);
	sim->parts[plain].tmp = 0;
	sim->parts[plain].life = 3;
	Frames(4);
	EXPECT_EQ(sim->parts[plain].type, 0);
}

TEST_F(TronTest, TheWorldsBorderCountsAsBlocked)
{
	int cycle = Add(PT_TRON, 4, 100);
	// Without random turns, the border is the only reason left to change direction.
	sim->parts[cycle].tmp = left << 5 | head | noRandom;
	sim->parts[cycle].tmp2 = 8;
	Update(cycle);
	EXPECT_EQ(TypeAt(3, 100), 0) << "never into the border";
	ASSERT_EQ(TypeAt(4, 99), PT_TRON);
	EXPECT_EQ(Direction(sim->parts[ID(sim->pmap[99][4])]), up);
}

TEST_F(TronTest, HeadPassesOnlyASwitchedOnSwitch)
{
	for (int life : { 10, 0 })
	{
		sim->ClearAll();
		// Walls above and below leave a corridor one cell high, so the cycle can only go on
		// through the switch or stop.
		Fill(PT_DMND, 90, 99, 140, 99);
		Fill(PT_DMND, 90, 101, 140, 101);
		int gate = Add(PT_SWCH, 106, 100);
		sim->parts[gate].life = life;
		int cycle = Add(PT_TRON, 100, 100);
		sim->parts[cycle].tmp = right << 5 | head | noRandom;
		sim->parts[cycle].tmp2 = 3;
		SeededFrames(12);
		// Stays 0 when no head is left, so a cycle that died in front of the switch counts as
		// blocked too.
		int farthest = 0;
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			const Particle &part = sim->parts[i];
			if (part.type == PT_TRON && (part.tmp & head))
			{
				farthest = std::max(farthest, CellCoordinate(part.x));
			}
		}
		if (life)
		{
			EXPECT_GT(farthest, 106) << "through the switched-on switch";
		}
		else
		{
			EXPECT_LT(farthest, 106) << "a switch that is off blocks";
		}
	}
}

TEST_F(TronTest, LooksOfHeadsTrailsAndTheDead)
{
	struct Case
	{
		int tmp;
		int life;
		int tmp2;
		int pixelMode;
		int alpha;
	};
	// A trail shorter on life than its length is blended at life * 255 / tmp2: 2 * 255 / 4 gives
	// 127. With life 4 of 4 it is flat and opaque.
	const Case cases[] = {
		{ 7 << 11 | head, 10, 4, PMODE_FLAT | PMODE_GLOW, 255 },
		{ 7 << 11, 2, 4, PMODE_BLEND, 127 },
		{ 7 << 11, 4, 4, PMODE_FLAT, 255 },
		// A trail length of 0 or less, which only a script sets: no undefined conversion.
		{ 7 << 11, -3, 0, PMODE_BLEND, 0 },
	};
	int red, green, blue;
	// Only the bits from 11 up count for the colour, so the hue comes in steps of 16: colour 7 is
	// hue 112.
	HSVToRGB(7 * 16, 255, 255, red, green, blue);
	for (const Case &c : cases)
	{
		int i = Add(PT_TRON, 100, 100);
		Particle &part = sim->parts[i];
		part.tmp = c.tmp;
		part.life = c.life;
		part.tmp2 = c.tmp2;
		Look look = Graphics(i);
		EXPECT_EQ(look.red, red);
		EXPECT_EQ(look.green, green);
		EXPECT_EQ(look.blue, blue);
		EXPECT_EQ(look.pixelMode, c.pixelMode) << c.tmp << " " << c.life;
		EXPECT_EQ(look.alpha, c.alpha) << c.tmp << " " << c.life;
		sim->RemoveParticle(i);
	}
}

TEST_F(TronTest, SceneCycleTurnsAtAWall)
{
	Fill(PT_DMND, 200, 60, 202, 140);
	int cycle = Add(PT_TRON, 150, 100);
	sim->parts[cycle].tmp = 5 << 11 | right << 5 | head | noRandom;
	sim->parts[cycle].tmp2 = 10;
	// There are 49 free cells between the start and the wall, so 80 frames leave time to get there
	// and turn.
	SeededFrames(80);
	int heads = 0;
	int headX = 0;
	int headY = 0;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		const Particle &part = sim->parts[i];
		if (part.type == PT_TRON && (part.tmp & head))
		{
			heads++;
			headX = CellCoordinate(part.x);
			headY = CellCoordinate(part.y);
		}
	}
	ASSERT_EQ(heads, 1);
	EXPECT_LT(headX, 200) << "it never ran into the wall";
	EXPECT_NE(headY, 100) << "it turned";
	// The wall is 3 columns by 81 rows, and the cycle must not have eaten into it.
	EXPECT_EQ(Count(PT_DMND), 3 * 81);
	Renderer::BuildColourTables();
	Renderer renderer;
	RenderSettings settings;
	DrawSimulationFrame(renderer, settings, *sim);
	EXPECT_NE(renderer.frame(headX, headY) & 0xFFFFFF, 0U) << "the head is drawn";
}

TEST_F(LolzTest, ParticleDrawsThePatternOfItsSquare)
{
	// The element has no update of its own; the frame preparation spreads the pattern.
	EXPECT_EQ(catalog.elements[PT_LOLZ].Update, nullptr);
	Add(PT_LOLZ, 50, 50);
	sim->PrepareStep();
	// Each row lists the x offsets of its dots and ends at -1; the first row is empty. The square
	// starts at 45 because 50 / 9 * 9 = 45.
	const int rows[9][5] = { { -1 }, { 0, 6, -1 }, { 0, 6, -1 }, { 0, 3, 4, 7, -1 }, { 0, 2, 5, 7, -1 }, { 0, 2, 5, 7, -1 },
		{ 1, 3, 4, 7, -1 }, { 1, 7, -1 }, { 1, 7, -1 } };
	int dots = 0;
	for (int dy = 0; dy < 9; dy++)
	{
		for (int k = 0; rows[dy][k] >= 0; k++)
		{
			EXPECT_EQ(TypeAt(45 + rows[dy][k], 45 + dy), PT_LOLZ) << rows[dy][k] << ", " << dy;
			dots++;
		}
	}
	// The counts agree only if nothing lies off the pattern. The particle placed at (50, 50) is
	// itself the dot at offset 5 of row 5.
	EXPECT_EQ(Count(PT_LOLZ), dots);
	Look look = Graphics(ID(sim->pmap[46][45]));
	EXPECT_EQ(look.pixelMode, PMODE_FLAT) << "drawn flat in its colour";
	EXPECT_EQ(look.red, 0x56);
}
