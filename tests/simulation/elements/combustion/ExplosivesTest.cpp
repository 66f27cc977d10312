/*
 * Checks the explosives and their embers by what one update leaves behind: type, fields, heat,
 * pressure and the random draws made. Most tests place a few particles, call Update on one
 * directly and read the world afterwards; those about spreading or photon flight run whole frames.
 * Where chance decides, SeedWhere picks a generator state that gives the wanted draws, and a copy
 * taken with Replay before the update repeats them in the same order to predict the exact values.
 * Tables of cases share one world, so a case must clear it or remove its own particle before the
 * next.
 */
#include "../ElementTestSupport.h"
#include "simulation/elements/Explosives.h"

namespace
{
	using ExplosivesTest = ElementTest;
}

TEST_F(ExplosivesTest, EmberDiesBesideMatterThatSparksDoNotSettleOn)
{
	struct Case
	{
		int neighbour;
		bool dies;
	};
	const Case cases[] = {
		{ PT_DUST, true }, { PT_WATR, true }, { PT_STNE, true }, { PT_GAS, false }, { PT_IGNT, false },
		{ PT_BOMB, false }, { PT_EMBR, false }, { PT_FIRE, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int ember = Add(PT_EMBR, 100, 100);
		// The neighbour sits on a diagonal, so the ember has to look at all eight cells around it
		// and not just the four sides.
		Add(c.neighbour, 101, 101);
		// Update answers 1 when the ember has died and 0 while it lives on.
		EXPECT_EQ(Update(ember), c.dies ? 1 : 0) << c.neighbour;
		EXPECT_EQ(sim->parts[ember].type, c.dies ? 0 : PT_EMBR) << c.neighbour;
	}
}

TEST_F(ExplosivesTest, FireworkEmbersDieBesideMatterAndShowTheBurstColour)
{
	struct Case
	{
		int firework;
		int colour;
	};
	// A dim colour is brightened to 60 in its strongest channel.
	const Case cases[] = { { PT_FIRW, 0x102030 }, { PT_FWRK, 0xC04080 } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int firework = Add(c.firework, 100, 100);
		// The burst is called directly, so neither firework needs to be heated or flown until it
		// goes off by itself.
		FireworkBurst(sim.get(), firework, 100, 100, c.colour);
		int ember = -1;
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			if (sim->parts[i].type == PT_EMBR)
			{
				ember = i;
			}
		}
		// The search starts at -1; stopping here keeps a burst without embers from indexing the
		// particle array with it.
		ASSERT_GE(ember, 0);
		// Decoration level 0 leaves painted colours out, so only the burst's own colour can show.
		Look look = LookOf(ember, 0);
		int red = c.colour >> 16;
		int green = c.colour >> 8 & 0xFF;
		int blue = c.colour & 0xFF;
		// 0x102030 is 16, 32, 48. The strongest channel, 48, is raised to 60 and the others keep
		// their ratio: 16 * 60 / 48 = 20 and 32 * 60 / 48 = 40. The other case peaks at 0xC0 = 192
		// and passes unchanged.
		if (c.colour == 0x102030)
		{
			red = 20;
			green = 40;
			blue = 60;
		}
		EXPECT_EQ(look.red, red);
		EXPECT_EQ(look.green, green);
		EXPECT_EQ(look.blue, blue);
		EXPECT_EQ(look.fireRed, red);
		EXPECT_EQ(look.pixelMode, FIRE_ADD | PMODE_BLEND | PMODE_GLOW) << "burst embers glow";

		// The ember is moved away from the burst, so that the stone placed below it is what kills
		// it.
		Particle &part = sim->parts[ember];
		part.x = 200.0f;
		part.y = 200.0f;
		sim->RebuildFreeList(false);
		Add(PT_STNE, 200, 201);
		EXPECT_EQ(Update(ember), 1);
		EXPECT_EQ(sim->parts[ember].type, 0);
	}
}

TEST_F(ExplosivesTest, EmberLooksByKindAndDecoration)
{
	struct Case
	{
		int tmp;
		int life;
		std::uint32_t dcolour;
		int level;
		int red;
		int pixelMode;
		int alpha;
		int fireAlpha;
	};
	// Rows differ in one input at a time where they can: the first two show alpha rising with life
	// for tmp 0, and the last five share tmp 2 and life 2 so that only decoration varies. The
	// half-transparent black row works out as 127 * 255 >> 8 = 126.
	const Case cases[] = {
		{ 0, 50, 0, 1, 255, PMODE_ADD | PMODE_SPARK, 200, 0 },
		{ 0, 70, 0, 1, 255, PMODE_ADD | PMODE_SPARK, 255, 0 },
		{ 1, 30, 0, 1, 255, FIRE_ADD | PMODE_BLEND | PMODE_GLOW, 180, 60 },
		{ 2, 2, 0, 1, 255, FIRE_ADD | PMODE_FLAT, 255, 255 },
		// Decoration at level 1 blends in by its alpha; at level 2 only near-black shows.
		{ 2, 2, 0x80000000, 1, (255 - 128) * 255 >> 8, FIRE_ADD | PMODE_FLAT, 255, 255 },
		{ 2, 2, 0x80000000, 2, 255, FIRE_ADD | PMODE_FLAT, 255, 255 },
		{ 2, 2, 0xFF000000, 2, 0, FIRE_ADD | PMODE_FLAT, 255, 255 },
		{ 2, 2, 0xFF000000, 0, 255, FIRE_ADD | PMODE_FLAT, 255, 255 },
	};
	for (const Case &c : cases)
	{
		int i = Add(PT_EMBR, 100, 100);
		Particle &part = sim->parts[i];
		part.tmp = c.tmp;
		part.life = c.life;
		part.dcolour = c.dcolour;
		Look look = LookOf(i, c.level);
		EXPECT_EQ(look.red, c.red) << c.tmp << " " << std::hex << c.dcolour << " " << c.level;
		EXPECT_EQ(look.fireRed, c.red);
		EXPECT_EQ(look.pixelMode, c.pixelMode);
		EXPECT_EQ(look.alpha, c.alpha);
		EXPECT_EQ(look.fireAlpha, c.fireAlpha);
		// The world is not cleared in this loop, so the cell must be freed for the next ember.
		sim->RemoveParticle(i);
	}
}

TEST_F(ExplosivesTest, EmbersAndBombsAreQuietAmongTheirOwnKind)
{
	for (int t : { PT_EMBR, PT_BOMB })
	{
		sim->ClearAll();
		const Element &element = catalog.elements[t];
		EXPECT_EQ(element.QuietAmongOwnKind, element.Update);
		// A block of three by three surrounds the middle particle with eight of its own kind, the
		// case that QuietAmongOwnKind stands for.
		Fill(t, 99, 99, 101, 101);
		int middle = ID(sim->pmap[100][100]);
		RNG before = Replay();
		EXPECT_EQ(Update(middle), 0);
		EXPECT_EQ(Count(t), 9);
		// An unchanged generator state proves that the update made no draw. One stray draw here
		// would shift the random numbers of whatever is updated afterwards.
		EXPECT_EQ(sim->rng.GetState(), before.GetState());
	}
}

TEST_F(ExplosivesTest, BombGoesOffOnlyAgainstWhatItCannotSpare)
{
	struct Case
	{
		int neighbour;
		bool explodes;
	};
	// The types marked false are spared, so a bomb may rest against them; the test expects any of
	// the others to set it off by mere contact.
	const Case cases[] = {
		{ PT_DMND, false }, { PT_CLNE, false }, { PT_PCLN, false }, { PT_BCLN, false }, { PT_BOMB, false },
		{ PT_EMBR, false }, { PT_VIBR, false }, { PT_DUST, true }, { PT_GAS, true }, { PT_WATR, true },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int bomb = Add(PT_BOMB, 100, 100);
		Add(c.neighbour, 99, 101);
		EXPECT_EQ(Update(bomb), c.explodes ? 1 : 0) << c.neighbour;
		// An ember placed as the neighbour is already counted, so in that case only a second one
		// would show a blast.
		EXPECT_EQ(Count(PT_EMBR) > (c.neighbour == PT_EMBR ? 1 : 0), c.explodes) << c.neighbour;
	}
}

TEST_F(ExplosivesTest, BombClearsADiscOfEightAndThrowsEmbersOutToNine)
{
	Fill(PT_STNE, 80, 101, 120, 101);
	int diamond = Add(PT_DMND, 104, 101);
	int bomb = Add(PT_BOMB, 100, 100);
	// The copy has to be taken before the update, while the generator still stands at the bomb's
	// first draw.
	RNG replay = Replay();
	EXPECT_EQ(Update(bomb), 1);
	EXPECT_EQ(Count(PT_BOMB), 0);
	auto emberAt = [this](int x, int y) -> const Particle * {
		int r = sim->pmap[y][x];
		return TYP(r) == PT_EMBR ? &sim->parts[ID(r)] : nullptr;
	};
	// Inside the disc: flashes, also exactly 8 away in a line; diamond stays.
	for (auto [x, y] : { std::pair{ 108, 100 }, { 92, 100 }, { 100, 92 }, { 100, 108 }, { 107, 101 }, { 100, 100 } })
	{
		// The flash test is on squared distance: (108, 100) gives 64, exactly 8 * 8, and (107,
		// 101) gives 49 + 1 = 50.
		const Particle *flash = emberAt(x, y);
		ASSERT_NE(flash, nullptr) << x << ", " << y;
		EXPECT_EQ(flash->tmp, 2);
		EXPECT_EQ(flash->life, 2);
		EXPECT_FLOAT_EQ(flash->temp, 9999.0f);
	}
	// The diamond at (104, 101) is only 16 + 1 = 17 from the centre, well inside the disc, so it
	// is its type that saves it.
	EXPECT_EQ(sim->parts[diamond].type, PT_DMND);
	// 81 + 1 = 82 lies past both the disc's 64 and the ring's 81.
	EXPECT_EQ(TypeAt(109, 101), PT_STNE) << "beyond the disc the stone stays";
	// The ring fills the free cells out to 9; the first is straight above.
	const Particle *top = emberAt(100, 91);
	ASSERT_NE(top, nullptr);
	EXPECT_EQ(top->tmp, 0);
	EXPECT_EQ(top->life, 50);
	// The flashes draw nothing and this is the first ring ember, so its velocity is the bomb's
	// first two draws, vx before vy.
	EXPECT_FLOAT_EQ(top->vx, float(replay.Between(-20, 20)));
	EXPECT_FLOAT_EQ(top->vy, float(replay.Between(-20, 20)));
	// 81 is still inside the ring, so the cell exactly 9 away gets an ember and the one 10 away
	// does not.
	ASSERT_NE(emberAt(109, 100), nullptr);
	EXPECT_EQ(emberAt(110, 100), nullptr);
	EXPECT_EQ(emberAt(107, 106), nullptr) << "49 + 36 lies outside the ring";
	EXPECT_GT(sim->pressure[25][25], 0.0f);
}

TEST_F(ExplosivesTest, BombBlastNeverTouchesColumnZero)
{
	// The dust is 5 cells from the bomb, within the disc, so only the rule about column zero can
	// spare it.
	int edge = Add(PT_DUST, 0, 100);
	int bomb = Add(PT_BOMB, 5, 100);
	// This dust is the contact that sets the bomb off.
	Add(PT_DUST, 5, 101);
	Update(bomb);
	EXPECT_EQ(sim->parts[edge].type, PT_DUST);
	EXPECT_EQ(TypeAt(1, 100), PT_EMBR);
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			if (TYP(sim->pmap[y][x]) == PT_EMBR)
			{
				// A radius of 9 around x = 5 would reach x = -4. Scanning the whole map also
				// catches an ember that landed far off, for example on the opposite edge.
				EXPECT_LE((x - 5) * (x - 5) + (y - 100) * (y - 100), 81);
			}
		}
	}
}

TEST_F(ExplosivesTest, ColdConductorSetsOffC5OneTimeInSix)
{
	struct Case
	{
		int neighbour;
		float temp;
		int life;
		int tmp;
		bool cold;
	};
	// The limit is strict: metal at 50 counts as cold, at 100 it does not. A switch counts only
	// with life 10 and a pipe only with tmp 1, while PT_HFLM counts even at 300.
	const Case cases[] = {
		{ PT_METL, 50.0f, 0, 0, true },
		{ PT_METL, 100.0f, 0, 0, false },
		{ PT_INSL, 10.0f, 0, 0, false },
		{ PT_HSWC, 50.0f, 10, 0, true },
		{ PT_HSWC, 50.0f, 0, 0, false },
		{ PT_PIPE, 50.0f, 0, 0, false },
		{ PT_PIPE, 50.0f, 0, 1, true },
		{ PT_HFLM, 300.0f, 0, 0, true },
		{ PT_C5, 0.0f, 0, 0, false },
	};
	for (const Case &c : cases)
	{
		for (bool chance : { false, true })
		{
			sim->ClearAll();
			int c5 = Add(PT_C5, 100, 100);
			// Two cells across and one up: the C5 looks further than its direct neighbours.
			int other = Add(c.neighbour, 102, 99);
			sim->parts[other].temp = c.temp;
			sim->parts[other].life = c.life;
			sim->parts[other].tmp = c.tmp;
			// Both outcomes of the draw are forced, so a cold neighbour is also seen to do nothing
			// on the other five in six.
			SeedWhere([chance](RNG &rng) { return rng.Chance(1, 6) == chance; });
			RNG replay = Replay();
			EXPECT_EQ(Update(c5), 0);
			bool goesOff = c.cold && chance;
			EXPECT_EQ(sim->parts[c5].type, goesOff ? PT_HFLM : PT_C5) << c.neighbour << " " << c.temp;
			if (!c.cold)
			{
				// A neighbour that fails the test must not cost a draw, even when that draw would
				// have succeeded.
				EXPECT_EQ(sim->rng.GetState(), replay.GetState()) << "no draw for " << c.neighbour;
			}
			if (goesOff)
			{
				// The chance draw comes first and has to be repeated on the copy before the next
				// draw can give the life.
				replay.Chance(1, 6);
				EXPECT_EQ(sim->parts[c5].life, replay.Between(50, 199));
				EXPECT_EQ(sim->parts[c5].temp, 0.0f);
				EXPECT_EQ(sim->parts[other].temp, 0.0f);
				EXPECT_FLOAT_EQ(Pressure(100, 100), 1.5f);
			}
		}
	}
}

TEST_F(ExplosivesTest, C5ReleasesItsPhotonOnlyWhileItStaysC5)
{
	for (bool cold : { false, true })
	{
		sim->ClearAll();
		int c5 = Add(PT_C5, 100, 100);
		Particle &self = sim->parts[c5];
		self.ctype = 0x3F << 12;
		// vx 255/255, vy -510/255; offset 51/255 right, 102/255 up.
		self.tmp = (255 & 0xFFFF) | int(std::uint32_t(std::uint16_t(-510)) << 16);
		// Both fields pack two signed 16-bit numbers, x in the low half and y in the high half.
		// Going through uint16 and uint32 turns -102 into 65434 before the shift, so no negative
		// number is shifted.
		self.tmp2 = 51 | int(std::uint32_t(std::uint16_t(-102)) << 16);
		self.temp = 400.0f;
		if (cold)
		{
			Add(PT_METL, 101, 100);
			sim->parts[ID(sim->pmap[100][101])].temp = 20.0f;
			// The draw is made to succeed, so the C5 turns to PT_HFLM in this update and must not
			// let the photon go as well.
			SeedWhere([](RNG &rng) { return rng.Chance(1, 6); });
		}
		Update(c5);
		EXPECT_EQ(Count(PT_PHOT), cold ? 0 : 1);
		if (cold)
		{
			EXPECT_EQ(sim->parts[c5].ctype, 0x3F << 12) << "kept for later";
			continue;
		}
		int photon = ID(sim->photons[100][100]);
		const Particle &light = sim->parts[photon];
		EXPECT_EQ(light.ctype, 0x3F << 12);
		EXPECT_FLOAT_EQ(light.vx, 1.0f);
		EXPECT_FLOAT_EQ(light.vy, -2.0f);
		// The stored offsets are in 255ths of a cell: 100 + 51 / 255 = 100.2, and 100 - 102 / 255
		// = 99.6.
		EXPECT_FLOAT_EQ(light.x, 100.2f);
		EXPECT_FLOAT_EQ(light.y, 99.6f);
		EXPECT_FLOAT_EQ(light.temp, 400.0f);
		// The store is emptied on release; a mask left in ctype would send out another photon on a
		// later update.
		EXPECT_EQ(self.ctype, 0);
		EXPECT_EQ(self.tmp, 0);
		EXPECT_EQ(self.tmp2, 0);
	}
}

TEST_F(ExplosivesTest, PhotonStoredInC5ComesBackOut)
{
	MakeInert(PT_PHOT);
	int c5 = Add(PT_C5, 101, 100);
	// One cell to the left of the C5 and moving right at one cell a frame, it meets the C5 within
	// the single frame that follows.
	int photon = Photon(100.0f, 100.0f, 1.0f, 0.0f, 0x3F << 12);
	sim->parts[photon].temp = 300.0f;
	Frames(1);
	EXPECT_EQ(Count(PT_PHOT), 0) << "the photon went into the C5";
	EXPECT_EQ(sim->parts[c5].ctype, 0x3F << 12);
	EXPECT_EQ(sim->parts[c5].life, 1);
	Look look = LookOf(c5);
	EXPECT_EQ(look.fireAlpha, 100);
	EXPECT_EQ(look.pixelMode & (PMODE_ADD | FIRE_ADD | NO_DECO), PMODE_ADD | FIRE_ADD | NO_DECO);

	// The next frame counts its life down and it lets the photon out where it came from.
	sim->parts[c5].life = 0;
	Update(c5);
	ASSERT_EQ(Count(PT_PHOT), 1);
	// The photon is entered in the map at the C5's own cell, x = 101, although its position has
	// already been set back to about 100 by the stored offset.
	const Particle &back = sim->parts[ID(sim->photons[100][101])];
	EXPECT_EQ(back.ctype, 0x3F << 12);
	EXPECT_NEAR(back.x, 100.0f, 0.01f);
	EXPECT_NEAR(back.vx, 1.0f, 0.01f);
	EXPECT_NEAR(back.vy, 0.0f, 0.01f);
	EXPECT_EQ(sim->parts[c5].ctype, 0);
}

TEST_F(ExplosivesTest, HotTntArmsItselfAndFireLightsIt)
{
	struct Case
	{
		int neighbour;
		float temp;
		int stage;
	};
	// A stage of 1 means armed. Heat alone arms it from 673 on, and 672.9 is just short; the other
	// rows stay at 300, so only the neighbour can do it.
	const Case cases[] = {
		{ 0, 673.0f, 1 }, { 0, 672.9f, 0 }, { PT_FIRE, 300.0f, 1 }, { PT_SPRK, 300.0f, 1 }, { PT_PLSM, 300.0f, 1 },
		{ PT_LIGH, 300.0f, 1 }, { PT_DUST, 300.0f, 0 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int tnt = Add(PT_BANG, 100, 100);
		sim->parts[tnt].temp = c.temp;
		if (c.neighbour == PT_SPRK)
		{
			// A spark lives in a conductor, so it is made from metal and not added as a bare
			// PT_SPRK.
			Spark(PT_METL, 101, 99, 4);
		}
		else if (c.neighbour)
		{
			Add(c.neighbour, 101, 99);
		}
		EXPECT_EQ(Update(tnt), 0);
		EXPECT_EQ(sim->parts[tnt].tmp, c.stage) << c.neighbour << " " << c.temp;
	}
}

TEST_F(ExplosivesTest, TntBlockOfAnySizeGoesOffInOneFrameThreeFramesAfterItWasLit)
{
	struct Case
	{
		int width;
		int height;
		// Which particle of the block is lit: 0 the first slot, 1 the last.
		bool litLast;
	};
	// The same block is lit from its first and from its last slot, because a spread that leaned on
	// slot order would leave part of it a stage behind.
	const Case cases[] = { { 1, 1, false }, { 3, 3, true }, { 40, 20, false }, { 40, 20, true }, { 7, 30, true } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		Fill(PT_BANG, 200, 100, 200 + c.width - 1, 100 + c.height - 1);
		int total = c.width * c.height;
		int lit = -1;
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			if (sim->parts[i].type == PT_BANG && (lit == -1 || c.litLast))
			{
				lit = i;
			}
		}
		// From here the whole block moves in step: every cell is at stage 2 after one frame, at 3
		// after two, and gone after the third.
		sim->parts[lit].tmp = 1;
		for (int frame = 1; frame <= 2; frame++)
		{
			Frames(1);
			EXPECT_EQ(Count(PT_BANG), total) << c.width << "x" << c.height << " frame " << frame;
			for (int i = 0; i <= sim->lastActiveIndex; i++)
			{
				if (sim->parts[i].type == PT_BANG)
				{
					ASSERT_EQ(sim->parts[i].tmp, frame + 1) << c.width << "x" << c.height << " slot " << i;
				}
			}
		}
		Frames(1);
		EXPECT_EQ(Count(PT_BANG), 0) << c.width << "x" << c.height;
	}
}

TEST_F(ExplosivesTest, DetonatingTntTurnsToFireSmokeEmbersOrNothing)
{
	struct Case
	{
		const char *name;
		std::function<bool(RNG &)> draws;
		int type;
	};
	// The first draw, one in three, picks the branch: then one bit of a raw draw chooses smoke or
	// fire, or a one in fifteen chance gives an ember. Short-circuiting makes the probe take the
	// same draws as the path it selects. Embers thus come 2/3 * 1/15 = 2/45 of the time.
	const Case cases[] = {
		{ "fire", [](RNG &rng) { return rng.Chance(1, 3) && !(rng() & 1); }, PT_FIRE },
		{ "smoke", [](RNG &rng) { return rng.Chance(1, 3) && (rng() & 1); }, PT_SMKE },
		{ "ember", [](RNG &rng) { return !rng.Chance(1, 3) && rng.Chance(1, 15); }, PT_EMBR },
		{ "gone", [](RNG &rng) { return !rng.Chance(1, 3) && !rng.Chance(1, 15); }, 0 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int tnt = Add(PT_BANG, 100, 100);
		// Stage 3 is the last one, so this single update detonates it.
		sim->parts[tnt].tmp = 3;
		sim->parts[tnt].temp = 8000.0f;
		SeedWhere(c.draws);
		// The answer is 1 even when the particle lives on, since it is no longer TNT.
		EXPECT_EQ(Update(tnt), 1);
		EXPECT_EQ(sim->parts[tnt].type, c.type) << c.name;
		EXPECT_FLOAT_EQ(Pressure(100, 100), 0.5f);
		if (c.type)
		{
			EXPECT_FLOAT_EQ(sim->parts[tnt].temp, 9999.0f) << c.name;
		}
		if (c.type == PT_SMKE)
		{
			EXPECT_GE(sim->parts[tnt].life, 500);
			EXPECT_LE(sim->parts[tnt].life, 549);
		}
	}
}

TEST_F(ExplosivesTest, IgnitionCordCatchesFromACellWithOneFrameLeft)
{
	// Burning alone is not enough: a cell with tmp 1 passes the fire on only at life 1, neither
	// earlier nor at 0.
	for (int life : { 3, 2, 1, 0 })
	{
		sim->ClearAll();
		int cord = Add(PT_IGNT, 100, 100);
		int burning = Add(PT_IGNT, 101, 100);
		sim->parts[burning].tmp = 1;
		sim->parts[burning].life = life;
		Update(cord);
		EXPECT_EQ(sim->parts[cord].tmp, life == 1 ? 1 : 0) << life;
	}
}

TEST_F(ExplosivesTest, BurningCordThrowsEmbersOrFireAndBurnsDown)
{
	// The first draw modulo 3 picks what is thrown: 0 an ember, 2 fire.
	for (int kind : { 0, 2 })
	{
		sim->ClearAll();
		int cord = Add(PT_IGNT, 100, 100);
		sim->parts[cord].tmp = 1;
		sim->parts[cord].temp = 400.0f;
		// Below and to the right, into a free cell.
		SeedWhere([kind](RNG &rng) {
			// The draws are listed in the order the cord makes them: the kind, then the two
			// offsets. Both offsets are wanted as 1, which gives the cell (101, 101).
			return int(rng.Next() % 3) == kind && rng.Between(-1, 1) == 1 && rng.Between(-1, 1) == 1;
		});
		EXPECT_EQ(Update(cord), 0);
		EXPECT_EQ(sim->parts[cord].life, 2);
		EXPECT_EQ(TypeAt(101, 101), kind ? PT_FIRE : PT_EMBR);
		if (!kind)
		{
			const Particle &ember = sim->parts[ID(sim->pmap[101][101])];
			EXPECT_EQ(ember.life, 30);
			// The ember has a heat of its own and does not take the cord's 400.
			EXPECT_FLOAT_EQ(ember.temp, 526.85f);
		}
	}
}

TEST_F(ExplosivesTest, SceneIgnitionCordBurnsFromEndToEnd)
{
	// Thirty cells lit at the left end have 200 frames, a little over six per cell, to burn
	// through.
	Fill(PT_IGNT, 100, 200, 129, 200);
	int first = ID(sim->pmap[200][100]);
	sim->parts[first].tmp = 1;
	// The cord throws sparks by chance, so a fixed seed keeps the time it needs the same on each
	// run.
	SeededFrames(200);
	EXPECT_EQ(Count(PT_IGNT), 0) << "the whole cord burnt";
}
