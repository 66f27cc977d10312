/*
 * Checks soap as a linked structure and as a material. In ctype, bit 1 marks bubble soap, bit 2 a
 * forward link held in tmp and bit 4 a backward link held in tmp2, so a particle linked both ways
 * reads 7. The first tests build small chains by hand, update one particle and check both sides of
 * each link. Later ones run whole scenes, and the last compares hashes of seeded worlds after many
 * frames, which ties the result to the order of placing and drawing.
 */
#include "../ElementTestSupport.h"
#include "simulation/elements/PipeAndSoapHooks.h"

namespace
{
	class SoapTest : public ElementTest
	{
	protected:
		// The defaults give free soap whose link fields hold -1. Link bits and indices are written
		// as passed, so a test can also build one-sided or stale links.
		int Soap(int x, int y, int ctype = 0, int tmp = -1, int tmp2 = -1)
		{
			int i = Add(PT_SOAP, x, y);
			sim->parts[i].ctype = ctype;
			sim->parts[i].tmp = tmp;
			sim->parts[i].tmp2 = tmp2;
			return i;
		}

		// A linked chain of bubble soap past its grace period, first to last, spacing cells
		// apart along row y; closed into a loop when loop is set. Three cells apart no
		// particle sees the others to link to them anew.
		std::vector<int> Chain(int x, int y, int length, bool loop, int spacing = 1)
		{
			std::vector<int> chain;
			// All particles are created before any is linked, because a forward link needs the
			// index of a particle that comes later.
			for (int k = 0; k < length; k++)
			{
				chain.push_back(Soap(x + k * spacing, y, 1, 0, 0));
			}
			for (int k = 0; k < length; k++)
			{
				Particle &part = sim->parts[chain[k]];
				if (k + 1 < length || loop)
				{
					part.ctype |= 2;
					// The modulo closes the loop: with length 3, k = 2 links to chain[0].
					part.tmp = chain[(k + 1) % length];
				}
				if (k > 0 || loop)
				{
					part.ctype |= 4;
					// Adding length keeps the index from going negative: with length 3, k = 0
					// gives 2 % 3, the last particle. An open chain of three thus reads 3, 7, 5 in
					// ctype, a loop 7, 7, 7.
					part.tmp2 = chain[(k + length - 1) % length];
				}
				// Life is the grace period, and at 0 broken or open links are acted on in the next
				// update.
				part.life = 0;
			}
			return chain;
		}

		int Ctype(int i) const
		{
			return sim->parts[i].ctype;
		}
	};
}

TEST_F(SoapTest, OnlyPressureBeyondAHalfMakesBubbleSoap)
{
	struct Case
	{
		float pressure;
		bool bubble;
	};
	// The limit is strict on both sides, so exactly 0.5 and -0.5 leave the soap free. NaN has to
	// count as beyond it, although a plain greater or less comparison with NaN is false; the
	// condition must therefore be phrased as not being within the limits.
	const Case cases[] = { { 0.5f, false }, { -0.5f, false }, { 0.0f, false }, { 0.51f, true }, { -0.51f, true },
		{ std::nanf(""), true } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int soap = Soap(100, 100);
		Pressure(100, 100) = c.pressure;
		EXPECT_EQ(Update(soap), 0);
		EXPECT_EQ(Ctype(soap), c.bubble ? 1 : 0) << c.pressure;
		EXPECT_EQ(sim->parts[soap].life, c.bubble ? 10 : 0);
	}
}

TEST_F(SoapTest, FreshSoapFallsBackOnceAndStaysAfterTheNextKick)
{
	// Created without the helper so that the link fields keep the element's own defaults. The
	// first fallback sets them to 0, which is why the second kick lasts.
	int soap = Add(PT_SOAP, 100, 100);
	Pressure(100, 100) = 2.0f;
	Update(soap);
	EXPECT_EQ(Ctype(soap), 1);
	Update(soap);
	EXPECT_EQ(Ctype(soap), 0) << "the default links -1 are no links";
	EXPECT_EQ(sim->parts[soap].tmp, 0);
	EXPECT_EQ(sim->parts[soap].tmp2, 0);
	Update(soap);
	EXPECT_EQ(Ctype(soap), 1);
	Update(soap);
	EXPECT_EQ(Ctype(soap) & 1, 1);
}

TEST_F(SoapTest, FreeSoapDragsOilAndWashesOffDecorationButNotItsOwn)
{
	int soap = Soap(100, 100);
	sim->parts[soap].vx = 1.0f;
	// Two cells away is still within reach. Both velocities end at 1.25, a quarter of the way from
	// the soap's 1.0 to the oil's 2.0.
	int oil = Add(PT_OIL, 102, 100);
	sim->parts[oil].vx = 2.0f;
	int dust = Add(PT_DUST, 99, 98);
	// The lowest channel is 1 so that truncation shows: 0.85 must become 0, where rounding would
	// leave 1.
	sim->parts[dust].dcolour = 0xFF808001;
	int other = Soap(101, 101);
	sim->parts[other].dcolour = 0xFF808080;
	Update(soap);
	EXPECT_FLOAT_EQ(sim->parts[oil].vx, 1.25f);
	EXPECT_FLOAT_EQ(sim->parts[soap].vx, 1.25f);
	// 255 * 0.85 = 216.75, 128 * 0.85 = 108.8, 1 * 0.85 = 0.85.
	EXPECT_EQ(sim->parts[dust].dcolour, 0xD86C6C00U);
	EXPECT_EQ(sim->parts[other].dcolour, 0xFF808080U);
}

TEST_F(SoapTest, FrozenSoapKeepsItsLinksBesideWallsAndMatter)
{
	struct Case
	{
		float temp;
		bool wall;
		int neighbour;
		bool breaks;
	};
	// At 300 a wall or stone breaks the links and at 240 neither does. Glass and gas leave them
	// alone even when warm.
	const Case cases[] = {
		{ 300.0f, true, 0, true },
		{ 240.0f, true, 0, false },
		{ 300.0f, false, PT_STNE, true },
		{ 240.0f, false, PT_STNE, false },
		{ 300.0f, false, PT_GLAS, false },
		{ 300.0f, false, PT_GAS, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		// Resets the wall map so that a wall from an earlier row cannot decide a later one.
		std::fill(&sim->wallMap[0][0], &sim->wallMap[0][0] + XCELLS * YCELLS, 0);
		std::vector<int> loop = Chain(101, 101, 3, true);
		for (int i : loop)
		{
			sim->parts[i].temp = c.temp;
		}
		if (c.wall)
		{
			// Integer division finds the wall block that holds cell 99, 99, two cells diagonally
			// from the updated particle at 101, 101.
			sim->wallMap[99 / CELL][99 / CELL] = WL_WALL;
		}
		if (c.neighbour)
		{
			Add(c.neighbour, 100, 99);
		}
		Update(loop[0]);
		EXPECT_EQ(Ctype(loop[0]), c.breaks ? 0 : 7) << c.temp << " " << c.wall << " " << c.neighbour;
		EXPECT_EQ(Ctype(loop[1]), c.breaks ? 3 : 7) << "the next one loses its backward link";
		EXPECT_EQ(Ctype(loop[2]), c.breaks ? 5 : 7) << "the previous one its forward link";
	}
}

TEST_F(SoapTest, TwoParticleLoopFallsApartAfterItsGracePeriod)
{
	// In a loop of two, both links of each particle name the other one. The spacing of 3 keeps
	// them from linking again once they have parted.
	std::vector<int> pair = Chain(100, 100, 2, true, 3);
	sim->parts[pair[0]].life = 3;
	Update(pair[0]);
	EXPECT_EQ(Ctype(pair[0]), 7);
	sim->parts[pair[0]].life = 0;
	Update(pair[0]);
	EXPECT_EQ(Ctype(pair[0]), 0);
	// The partner loses both link bits at once, since both pointed at the updated particle, but it
	// stays bubble soap.
	EXPECT_EQ(Ctype(pair[1]), 1);
}

TEST_F(SoapTest, OpenChainLosesOneParticleAtItsEndPerUpdate)
{
	std::vector<int> chain = Chain(100, 100, 4, false, 3);
	// Updating the open end frees it and its neighbour, and chain[2] loses its backward link,
	// going from 7 to 3. The update of the other end then frees the remaining two.
	Update(chain[0]);
	EXPECT_EQ(Ctype(chain[0]), 0);
	EXPECT_EQ(Ctype(chain[1]), 0);
	EXPECT_EQ(Ctype(chain[2]), 1 | 2) << "the next one is now the open end";
	Update(chain[3]);
	EXPECT_EQ(Ctype(chain[3]), 0);
	EXPECT_EQ(Ctype(chain[2]), 0);
}

TEST_F(SoapTest, BrokenChainEndLinksAnewToFreeBubbleSoapBesideIt)
{
	// One cell apart, the end that lost its link finds the next free bubble at once.
	std::vector<int> chain = Chain(100, 100, 3, false);
	Update(chain[0]);
	// The break clears ctype to 0 before the search for a new partner, and linking adds just the
	// forward bit, so the result is 2 and not 3. The break also leaves chain[2] without links,
	// which makes it a free bubble two cells away.
	EXPECT_EQ(Ctype(chain[0]), 2);
	EXPECT_EQ(sim->parts[chain[0]].tmp, chain[2]);
	EXPECT_EQ(Ctype(chain[2]), 1 | 4);
	EXPECT_EQ(Ctype(chain[1]), 0);
}

TEST_F(SoapTest, UnlinkedBubbleSoapLinksToTheLastFreeBubbleAroundIt)
{
	// The expected result depends on the scan going column by column: 99, 101 is met before 102,
	// 100. A row by row scan would end on the other particle.
	int soap = Soap(100, 100, 1, 0, 0);
	sim->parts[soap].life = 5;
	int first = Soap(99, 101, 1, 0, 0);
	// Its backward bit is already set, so it does not count as free although its link field is 0.
	int taken = Soap(101, 99, 1 | 4, 0, 0);
	int last = Soap(102, 100, 1, 0, 0);
	Update(soap);
	EXPECT_EQ(Ctype(soap), 1 | 2);
	EXPECT_EQ(sim->parts[soap].tmp, last);
	EXPECT_EQ(Ctype(last), 1 | 4);
	EXPECT_EQ(sim->parts[last].tmp2, soap);
	EXPECT_EQ(Ctype(first), 1 | 4) << "earlier finds keep their link back";
	EXPECT_EQ(Ctype(taken), 1 | 4);
	EXPECT_EQ(sim->parts[taken].tmp2, 0);
}

TEST_F(SoapTest, LoopTakesFreeBubbleSoapIntoItself)
{
	// The free bubble is spliced in between loop[0] and loop[1]. Four link fields have to change
	// together, and the checks follow them in order.
	std::vector<int> loop = Chain(100, 100, 3, true);
	int free = Soap(101, 102, 1, 0, 0);
	Update(loop[0]);
	EXPECT_EQ(sim->parts[loop[0]].tmp, free);
	EXPECT_EQ(sim->parts[free].tmp2, loop[0]);
	EXPECT_EQ(sim->parts[free].tmp, loop[1]);
	EXPECT_EQ(sim->parts[loop[1]].tmp2, free);
	EXPECT_EQ(Ctype(free), 7);
}

TEST_F(SoapTest, SpringsPullLinkedSoapTogether)
{
	std::vector<int> chain = Chain(100, 100, 2, false);
	// Moves the position alone, which gives a distance of 10 and a squared distance of 100 for the
	// spring.
	sim->parts[chain[1]].x = 110.0f;
	sim->parts[chain[0]].life = 5;
	Update(chain[0]);
	// (9 / (100 + 9) - 0.5) * -10, after damping.
	float pull = float(9.0 / 109.0 - 0.5);
	// pull is about -0.417, so the first particle gets about 4.17 to the right and the second the
	// same to the left.
	EXPECT_FLOAT_EQ(sim->parts[chain[0]].vx, pull * -10.0f);
	EXPECT_FLOAT_EQ(sim->parts[chain[1]].vx, -pull * -10.0f);
}

TEST_F(SoapTest, StaleLinkToAnotherParticleMovesNothing)
{
	int soap = Soap(100, 100, 1 | 2, 0, 0);
	sim->parts[soap].life = 5;
	int dust = Add(PT_DUST, 110, 100);
	// The forward bit is set but the index names dust. A link has to be checked for soap at its
	// far end before anything is written there.
	sim->parts[soap].tmp = dust;
	Update(soap);
	EXPECT_EQ(sim->parts[dust].vx, 0.0f);
	EXPECT_EQ(sim->parts[dust].ctype, 0);
}

TEST_F(SoapTest, RemovingOrConvertingLinkedSoapUnlinksBothNeighbours)
{
	// Each row takes the middle particle away by a different call. Whichever is used, the
	// neighbours must lose their link bits at once, or they would point at a slot that no longer
	// holds soap.
	struct Case
	{
		const char *name;
		std::function<void(Simulation &, int)> take;
	};
	const Case cases[] = {
		{ "removal", [](Simulation &world, int i) { world.RemoveParticle(i); } },
		{ "conversion", [](Simulation &world, int i) {
			 world.ChangeParticleType(i, CellCoordinate(world.parts[i].x), 100, PT_WATR);
		 } },
		{ "replacement", [](Simulation &world, int i) {
			 world.CreateParticle(i, CellCoordinate(world.parts[i].x), 100, PT_DUST, -1);
		 } },
		{ "deletion", [](Simulation &world, int i) { world.DeleteParticleAt(CellCoordinate(world.parts[i].x), 100); } },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		std::vector<int> chain = Chain(100, 100, 3, false);
		c.take(*sim, chain[1]);
		// The first had 1 | 2 and the last 1 | 4. Both keep just the bubble bit.
		EXPECT_EQ(Ctype(chain[0]), 1) << c.name;
		EXPECT_EQ(Ctype(chain[2]), 1) << c.name;
	}
}

TEST_F(SoapTest, StoragePipeAndPortalTakeSoapWithoutLeavingHalfLinks)
{
	for (int taker : { PT_STOR, PT_PIPE, PT_PRTI })
	{
		sim->ClearAll();
		int t = -1;
		if (taker == PT_PIPE)
		{
			// A running pipe cell among bricks with its right neighbour open; the draw picks
			// that neighbour.
			Fill(PT_BRCK, 99, 99, 101, 101);
			sim->RemoveParticle(ID(sim->pmap[100][100]));
			sim->RemoveParticle(ID(sim->pmap[100][101]));
			t = Add(PT_PIPE, 100, 100);
			sim->parts[t].tmp = 0x40000;
			SeedWhere([](RNG &r) { return (r.Next() & 7) == 6; });
		}
		else
		{
			t = Add(taker, 100, 100);
		}
		// The two ends lie far from the taker, so just the middle particle can be taken. Backward
		// links are passed on creation, while forward links wait until the later indices are
		// known.
		int first = Soap(90, 120, 1 | 2);
		int middle = Soap(101, 100, 7, -1, first);
		int last = Soap(110, 120, 1 | 4, -1, middle);
		sim->parts[first].tmp = middle;
		sim->parts[middle].tmp = last;
		Update(t);
		EXPECT_NE(sim->parts[middle].type, PT_SOAP) << taker << " took the middle particle";
		EXPECT_EQ(Ctype(first), 1) << taker;
		EXPECT_EQ(Ctype(last), 1) << taker;
	}
}

TEST_F(SoapTest, SoapLooksBlurredWithLinks)
{
	// This soap has no links, yet the line effect is already part of its look.
	int soap = Soap(100, 100);
	Look look = LookOf(soap);
	EXPECT_EQ(look.result, 1);
	EXPECT_EQ(look.pixelMode, PMODE_FLAT | int(EFFECT_LINES) | PMODE_BLUR);
}

TEST_F(SoapTest, SceneSoapUnderAPressureKickClosesIntoLoops)
{
	Fill(PT_SOAP, 280, 150, 330, 200);
	for (int by = 150 / CELL; by <= 200 / CELL; by++)
	{
		for (int bx = 280 / CELL; bx <= 330 / CELL; bx++)
		{
			sim->pressure[by][bx] = 3.0f;
		}
	}
	SeededFrames(60);
	int looped = 0;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		// Counts bubble soap linked in both directions.
		if (sim->parts[i].type == PT_SOAP && (sim->parts[i].ctype & 7) == 7)
		{
			looped++;
		}
	}
	EXPECT_GT(looped, 0);
	Renderer::BuildColourTables();
	Renderer renderer;
	RenderSettings settings;
	// No pixel is compared here; the frame is drawn to run the renderer over linked soap.
	settings.renderMode = RENDER_EFFE;
	DrawSimulationFrame(renderer, settings, *sim);
}

namespace
{
	void Place(Simulation &sim, int t, int x1, int y1, int x2, int y2)
	{
		// Keep the row by row order, since the recorded hashes belong to worlds filled this way.
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				sim.CreateParticle(-3, x, y, t, -1);
			}
		}
	}

	void Kick(Simulation &sim, int x1, int y1, int x2, int y2, float pressure)
	{
		// Bounds are given in cells and divided down to air blocks, both ends included, so a block
		// that the rectangle just touches is set as a whole.
		for (int by = y1 / CELL; by <= y2 / CELL; by++)
		{
			for (int bx = x1 / CELL; bx <= x2 / CELL; bx++)
			{
				sim.pressure[by][bx] = pressure;
			}
		}
	}

	// 300 by 180 cells of soap in a diamond tub, the air over it pushed hard once.
	void SoapBath(Simulation &sim)
	{
		Place(sim, PT_DMND, 150, 360, 461, 363);
		Place(sim, PT_DMND, 150, 170, 153, 359);
		Place(sim, PT_DMND, 458, 170, 461, 359);
		// The soap touches the left side of the tub but leaves four empty columns, 454 to 457, on
		// the right.
		Place(sim, PT_SOAP, 154, 180, 453, 359);
		Kick(sim, 154, 180, 453, 359, 2.0f);
	}

	// Bubble soap beside a wall box, glass, stone, gas and decorated dust falling in; frozen
	// soap kicked the other way; free soap on oil.
	void SoapAmongMatter(Simulation &sim)
	{
		Place(sim, PT_DMND, 100, 300, 500, 303);
		sim.CreateWallBox(240, 200, 260, 220, WL_WALL);
		Place(sim, PT_GLAS, 200, 200, 203, 260);
		Place(sim, PT_STNE, 150, 250, 155, 255);
		Place(sim, PT_SOAP, 120, 150, 300, 299);
		Kick(sim, 120, 150, 300, 299, 2.0f);
		Place(sim, PT_GAS, 160, 140, 170, 149);
		// The dust is recognised by index: nothing has been removed from this world, so new
		// particles lie past the last one in use. The cold soap below is found the same way.
		int firstDust = sim.lastActiveIndex + 1;
		Place(sim, PT_DUST, 130, 100, 290, 110);
		for (int i = firstDust; i <= sim.lastActiveIndex; i++)
		{
			sim.parts[i].dcolour = 0xFF8040C0;
		}
		int firstCold = sim.lastActiveIndex + 1;
		Place(sim, PT_SOAP, 320, 200, 380, 299);
		for (int i = firstCold; i <= sim.lastActiveIndex; i++)
		{
			// Colder than the 240 at which soap keeps its links beside walls and stone.
			sim.parts[i].temp = 230.0f;
		}
		Kick(sim, 320, 200, 380, 299, -2.0f);
		Place(sim, PT_OIL, 400, 250, 480, 299);
		// Lies directly on the oil and gets no kick, so it starts as free soap that can drag the
		// oil.
		Place(sim, PT_SOAP, 400, 220, 480, 249);
	}

	// Soap whose link fields hold what a save or a script may put there: any bits, links to
	// soap near and far, to other matter, to empty slots and out of range.
	void ScrambledLinks(Simulation &sim)
	{
		Place(sim, PT_DMND, 100, 300, 400, 303);
		Place(sim, PT_SOAP, 100, 150, 300, 299);
		Place(sim, PT_STNE, 310, 250, 320, 299);
		std::uint32_t state = 12345;
		// A small generator of its own keeps the scrambling apart from the world's random numbers.
		// The arithmetic wraps at 32 bits, and the shift leaves 24 bits, so the result is never
		// negative and the remainders below stay in range.
		auto next = [&state]() {
			state = state * 1664525u + 1013904223u;
			return int(state >> 8);
		};
		int last = sim.lastActiveIndex;
		// One draw in six gives -1, one an index from MAX_PARTS up, one a slot just past the last
		// particle. The other three give an existing particle, which may be soap, stone or
		// diamond.
		auto index = [&]() {
			switch (next() % 6)
			{
			case 0:
				return -1;
			case 1:
				return MAX_PARTS + next() % 10;
			case 2:
				return last + 1 + next() % 100;
			default:
				return next() % (last + 1);
			}
		};
		for (int i = 0; i <= last; i++)
		{
			Particle &part = sim.parts[i];
			if (part.type == PT_SOAP)
			{
				// The order of these draws is part of the recorded world: swapping two lines
				// changes the hash.
				part.ctype = next() % 8;
				part.tmp = index();
				part.tmp2 = index();
				part.life = next() % 4;
			}
		}
	}
}

// Whole-world hashes of seeded soap worlds. The constants were recorded from the
// straightforward scans of the soap update: any change that moves a draw, a link, a visit
// or the rounding of one float changes a hash.
TEST_F(SoapTest, SeededSoapWorldsKeepTheirHashes)
{
	struct Case
	{
		const char *name;
		void (*build)(Simulation &);
		int frames;
		std::uint64_t expected;
	};
	const Case cases[] = {
		{ "bath after a pressure kick", &SoapBath, 120, 1980430261748162388ULL },
		{ "bubbles among walls, matter, frozen soap and oil", &SoapAmongMatter, 90, 18285298632820777847ULL },
		{ "scrambled link fields", &ScrambledLinks, 40, 6642651045040784019ULL },
	};
	for (const Case &c : cases)
	{
		auto world = std::make_unique<Simulation>();
		// Seeded before the world is built, so draws made while placing particles are fixed too.
		// Each case gets a world of its own, so no row depends on the one before.
		world->rng.SetState({ 0x5EED, 614 });
		world->ApplyEdgeMode(EDGE_SOLID);
		c.build(*world);
		for (int k = 0; k < c.frames; k++)
		{
			world->UpdateUpTo(MAX_PARTS);
		}
		EXPECT_EQ(WorldHash(*world), c.expected) << c.name;
	}
}
