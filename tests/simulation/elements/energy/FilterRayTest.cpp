/*
 * Checks how a filter changes the colour mask of light, first by calling the filter function on
 * hand-made filter particles, then with photons and bizarre matter that enter filter cells. The
 * ray tests build on this: an emitter beside a spark lays a line of ray points in a single update,
 * and the points, filters, stores and switches along the line are inspected afterwards. A mask
 * holds 30 wavelength bits, with blue in the lowest ones. The last test follows a photon through a
 * filter wall to the drawn pixel.
 */
#include "../ElementTestSupport.h"

namespace
{
	using FilterRayTest = ElementTest;

	// A filter of the given mode and mask at 273.15 K, away from everything.
	Particle FilterParticle(int mode, int ctype, float temp = 273.15f)
	{
		// Value initialisation zeroes the remaining fields, so a result depends on nothing but the
		// four set here.
		Particle filter{};
		filter.type = PT_FILT;
		filter.tmp = mode;
		filter.ctype = ctype;
		filter.temp = temp;
		return filter;
	}
}

TEST_F(FilterRayTest, EveryModeCombinesTheWavelengthsWithTheFilter)
{
	// The two masks overlap in part, so the combining modes give different answers: and is
	// 0x00F000F0, or is 0x0FF0FFF0, and-not is 0x0F000F00, xor is 0x0F00FF00. A mix-up between
	// modes cannot go unnoticed.
	const int f = 0x00F0F0F0;
	const int w = 0x0FF00FF0;
	struct Case
	{
		int mode;
		int wavelengths;
		float temp;
		int expected;
	};
	// The rows with the sign bit set fix the arithmetic. Mode 5 shifts as unsigned, so 0x80000000
	// becomes 0x20000000 with no copies of the sign. Mode 11 divides as signed and masks
	// afterwards: -0x100 / 0x10 is -0x10, which is 0x3FFFFFF0 in 30 bits. Modes 12 and -1 behave
	// like mode 0.
	const Case cases[] = {
		{ 0, w, 273.15f, f },
		{ 1, w, 273.15f, w & f },
		{ 2, w, 273.15f, w | f },
		{ 3, w, 273.15f, w & ~f },
		// (353.15 - 273) / 40 gives a shift of 2.
		{ 4, w, 353.15f, (w << 2) & 0x3FFFFFFF },
		{ 5, w, 353.15f, w >> 2 },
		{ 5, int(0x80000000U), 353.15f, 0x20000000 },
		{ 6, w, 273.15f, w },
		{ 7, w, 273.15f, w ^ f },
		{ 8, w, 273.15f, ~w & 0x3FFFFFFF },
		// The lowest bit of f is 0x10.
		{ 10, w, 273.15f, int(std::uint32_t(w) * 0x10U) & 0x3FFFFFFF },
		{ 11, w, 273.15f, w / 0x10 },
		{ 11, -0x100, 273.15f, 0x3FFFFFF0 },
		{ 12, w, 273.15f, f },
		{ -1, w, 273.15f, f },
	};
	for (const Case &c : cases)
	{
		RNG before = Replay();
		EXPECT_EQ(Filter(FilterParticle(c.mode, f, c.temp), c.wavelengths), c.expected) << "mode " << c.mode;
		EXPECT_EQ(sim->rng.GetState(), before.GetState()) << "only mode 9 draws";
	}
}

TEST_F(FilterRayTest, MultiplyingModeWrapsInsteadOfOverflowing)
{
	// 0x3FFFFFFF times 2^29 leaves 32 bits of 0xE0000000.
	EXPECT_EQ(Filter(FilterParticle(10, 0x20000000), 0x3FFFFFFF), 0x20000000);
	// As unsigned, -1 times 2^29 also leaves 0xE0000000, and the 30-bit mask cuts that to
	// 0x20000000.
	EXPECT_EQ(Filter(FilterParticle(10, 0x20000000), -1), 0x20000000);
}

TEST_F(FilterRayTest, FilterWithoutMaskTakesItsColourFromTheTemperature)
{
	struct Case
	{
		int ctype;
		float temp;
		int expected;
	};
	// The band of five bits moves up by (temp - 273) / 40: 313.15 gives 1 and 1273.15 gives 25,
	// the highest place where all five still fit into 30 bits. Colder and hotter values are held
	// to 0 and 25, and a temperature that is not a number counts as 0. In the last row bit 0 makes
	// the mask valid, and it is then returned whole, bit 30 included.
	const Case cases[] = {
		{ 0, 273.15f, 0x1F },
		{ 0, 100.0f, 0x1F },
		{ 0, 313.15f, 0x1F << 1 },
		{ 0, 1273.15f, 0x1F << 25 },
		{ 0, 9999.0f, 0x1F << 25 },
		{ 0, std::nanf(""), 0x1F },
		// Bits above the 30 wavelengths are no mask.
		{ 0x40000000, 1273.15f, 0x1F << 25 },
		{ 0x40000001, 1273.15f, 0x40000001 },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(Filter(FilterParticle(0, c.ctype, c.temp), 0), c.expected) << c.temp;
	}
}

TEST_F(FilterRayTest, ShiftingModesShiftByAtLeastOneAndModuloThirtyTwo)
{
	// 273.15 K gives a shift of 0, which shifts by 1; 9999 K gives 243, which is 19.
	EXPECT_EQ(Filter(FilterParticle(4, 0, 273.15f), 1), 2);
	// At 150 K the formula gives about -3, which must also end up as a shift of 1.
	EXPECT_EQ(Filter(FilterParticle(4, 0, 150.0f), 1), 2);
	EXPECT_EQ(Filter(FilterParticle(5, 0, 273.15f), 8), 4);
	EXPECT_EQ(Filter(FilterParticle(4, 0, 9999.0f), 1), 1 << 19);
	EXPECT_EQ(Filter(FilterParticle(5, 0, 9999.0f), 1 << 20), 2);
}

TEST_F(FilterRayTest, RandomModeMovesEachLowByteByThreeDraws)
{
	// Middle and high bytes of 0x10 leave room for a move of 2 either way without a borrow. The
	// low byte is 0, so a negative first draw borrows.
	const int w = 0x05101000;
	RNG replay = Replay();
	// Three separate statements keep the order low, middle, high; inside one expression the order
	// of the draws would not be fixed.
	int low = replay.Between(-2, 2);
	int middle = replay.Between(-2, 2);
	int high = replay.Between(-2, 2);
	// The sums are converted to unsigned before they are joined, and they are not cut back to
	// their byte, so a borrow shows in the bits above. The top byte 0x05 passes through unmoved.
	int expected = int(std::uint32_t((w & 0xFF) + low) | std::uint32_t((w & 0xFF00) + middle * 256) |
		std::uint32_t((w & 0xFF0000) + high * 65536) | 0x05000000U);
	EXPECT_EQ(Filter(FilterParticle(9, 0), w), expected);
	EXPECT_EQ(sim->rng.GetState(), replay.GetState());

	// A low byte of 0 that moves down by 2 borrows through every bit above it.
	SeedWhere([](RNG &rng) { return rng.Between(-2, 2) == -2; });
	// 0 - 2 is 0xFFFFFFFE, and or-ing that in sets the upper 24 bits whatever the other two draws
	// are, so pinning the first draw is enough.
	EXPECT_EQ(std::uint32_t(Filter(FilterParticle(9, 0), w)) >> 8, 0xFFFFFFU);
}

TEST_F(FilterRayTest, PhotonsAndBizarreMatterCrossingAFilterAreRecoloured)
{
	MakeInert(PT_BIZR);
	int filter = Add(PT_FILT, 101, 100);
	sim->parts[filter].tmp = 1;
	sim->parts[filter].ctype = 0x1F << 10;
	// One cell per frame takes the photon from 100 into the filter at 101. Mode 1 keeps common
	// bits, so ending with the whole band means the photon started with all five of them.
	int photon = Photon(100.0f, 100.0f, 1.0f, 0.0f);
	sim->parts[photon].temp = 300.0f;
	Frames(1);
	EXPECT_EQ(CellCoordinate(sim->parts[photon].x), 101);
	EXPECT_EQ(sim->parts[photon].ctype, 0x1F << 10);

	int second = Add(PT_FILT, 200, 101);
	sim->parts[second].tmp = 2;
	sim->parts[second].ctype = 0x3;
	int bizarre = Add(PT_BIZR, 200, 100);
	sim->parts[bizarre].ctype = 0x30;
	// Moved by a direct call instead of a frame. Mode 2 joins the masks: 0x30 | 0x3 is 0x33.
	EXPECT_EQ(sim->AttemptMove(bizarre, 200, 100, 200, 101), 1);
	EXPECT_EQ(sim->parts[bizarre].ctype, 0x33);
}

TEST_F(FilterRayTest, PhotonMadeOnAFilterTakesTheFilteredMask)
{
	// The last argument is stored in tmp, which the filter function reads as its mode.
	int filter = sim->CreateParticle(-3, 100, 100, PT_FILT, 1);
	EXPECT_EQ(sim->parts[filter].tmp, 1) << "the tool value is the mode";
	sim->parts[filter].ctype = 0x1F << 5;
	int photon = sim->CreateParticle(-3, 100, 100, PT_PHOT, -1);
	ASSERT_GE(photon, 0);
	EXPECT_EQ(sim->parts[photon].ctype, 0x1F << 5);
}

TEST_F(FilterRayTest, FilterLookShowsItsColourAndTheGlowOfARay)
{
	struct Case
	{
		int life;
		int alpha;
	};
	// Lives 1 to 4 add 30 each to a base alpha of 127, so 4 gives 247. Outside that range the base
	// is used, which keeps a negative life from darkening the filter.
	const Case cases[] = { { 0, 127 }, { 1, 157 }, { 4, 247 }, { 5, 127 }, { -3, 127 } };
	for (const Case &c : cases)
	{
		int i = Add(PT_FILT, 100, 100);
		sim->parts[i].life = c.life;
		sim->parts[i].temp = 273.15f;
		Look look = LookOf(i);
		EXPECT_EQ(look.alpha, c.alpha) << c.life;
		// 0x1F: five blue bits, scaled by 624 / 6.
		EXPECT_EQ(look.red, 0);
		EXPECT_EQ(look.green, 0);
		EXPECT_EQ(look.blue, 520);
		EXPECT_EQ(look.pixelMode, PMODE_BLEND);
		// Clears the cell for the filter of the next round.
		sim->RemoveParticle(i);
	}
}

namespace
{
	class RayTest : public ElementTest
	{
	protected:
		// Set by Fire, or by a test that has to change the emitter before it is updated.
		int aray = -1;

		// An emitter at (100, 100) fired by a spark of the conductor on its left: the ray
		// runs to the right along row 100.
		void Fire(int conductor = PT_METL, int life = 3)
		{
			aray = Add(PT_ARAY, 100, 100);
			Spark(conductor, 99, 100, life);
			EXPECT_EQ(Update(aray), 0);
		}

		// Looks a ray point up through the particle map, which is indexed by row first. The result
		// is -1 for an empty cell or another type, so it has to be checked before it is used as an
		// index.
		int RayAt(int x) const
		{
			int r = sim->pmap[100][x];
			return TYP(r) == PT_BRAY ? ID(r) : -1;
		}
	};
}

TEST_F(RayTest, OnlyASparkOfLifeThreeFires)
{
	for (int life : { 1, 2, 3, 4 })
	{
		sim->ClearAll();
		Fire(PT_METL, life);
		EXPECT_EQ(Count(PT_BRAY) > 0, life == 3) << life;
	}
}

TEST_F(RayTest, RayRunsToTheEdgeOfTheWorld)
{
	Fire();
	// Cells 101 to XRES - 1 each hold one point, which makes XRES - 101.
	EXPECT_EQ(Count(PT_BRAY), XRES - 101);
	ASSERT_GE(RayAt(XRES - 1), 0);
	const Particle &point = sim->parts[RayAt(150)];
	EXPECT_EQ(point.tmp, 0);
	EXPECT_EQ(point.ctype, 0) << "no filter crossed";
	EXPECT_EQ(point.life, 30);
}

TEST_F(RayTest, PointLifetimesComeFromTheEmittersLife)
{
	struct Case
	{
		int life;
		int pointLife;
		int collisionLife;
	};
	// A positive emitter life replaces both defaults; 0 or less falls back to 30 for plain points
	// and 1020 for a collision point.
	const Case cases[] = { { 0, 30, 1020 }, { -4, 30, 1020 }, { 77, 77, 77 } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int hit = Add(PT_BRAY, 105, 100);
		sim->parts[hit].life = 3;
		// Fire is not used here because the emitter's life has to be set between placing it and
		// updating it.
		aray = Add(PT_ARAY, 100, 100);
		sim->parts[aray].life = c.life;
		Spark(PT_METL, 99, 100, 3);
		Update(aray);
		EXPECT_EQ(sim->parts[RayAt(103)].life, c.pointLife) << c.life;
		EXPECT_EQ(sim->parts[hit].tmp, 1) << "a collision point";
		EXPECT_EQ(sim->parts[hit].life, c.collisionLife);
		EXPECT_EQ(RayAt(106), -1) << "the collision ends the ray";
	}
}

TEST_F(RayTest, RayPointRightBesideTheEmitterStopsTheRayAsItIs)
{
	int point = Add(PT_BRAY, 101, 100);
	Fire();
	// Unlike a point further along the line, which becomes a collision point with tmp 1, this
	// neighbour keeps tmp 0, and no new point is laid.
	EXPECT_EQ(sim->parts[point].tmp, 0);
	EXPECT_EQ(sim->parts[point].life, 30);
	EXPECT_EQ(Count(PT_BRAY), 1);
}

TEST_F(RayTest, FreshRayEndsAtAFilterThatKeepsNoneOfItsColour)
{
	struct Case
	{
		int mode;
		bool passes;
	};
	// A fresh ray has mask 0. Modes 1 and 3 can only remove bits, so the result stays 0 and the
	// ray ends. Modes 0 and 2 give it the filter's mask. Mode 6 also leaves 0 but lets the ray
	// through.
	const Case cases[] = { { 1, false }, { 3, false }, { 2, true }, { 6, true }, { 0, true } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int filter = Add(PT_FILT, 103, 100);
		sim->parts[filter].tmp = c.mode;
		sim->parts[filter].ctype = 0x1F << 20;
		sim->parts[filter].dcolour = 0xFF000000;
		Fire();
		EXPECT_EQ(RayAt(104) >= 0, c.passes) << "mode " << c.mode;
		if (c.passes)
		{
			const Particle &beyond = sim->parts[RayAt(104)];
			EXPECT_EQ(beyond.ctype, c.mode == 6 ? 0 : 0x1F << 20);
			EXPECT_EQ(beyond.dcolour, 0xFF000000U) << "a black filter blackens the ray";
			EXPECT_EQ(sim->parts[filter].life, 4);
			// Points laid before the filter must stay uncoloured; the colour applies from the
			// filter onwards.
			EXPECT_EQ(sim->parts[RayAt(102)].dcolour, 0U);
		}
	}
}

TEST_F(RayTest, PscnSparkFiresAnErasingRay)
{
	int point = Add(PT_BRAY, 103, 100);
	int store = Add(PT_STOR, 105, 100);
	sim->parts[store].tmp = PT_WATR;
	sim->parts[store].life = 7;
	Fire(PT_PSCN);
	// A point already on the line is marked for erasing with life 1, one less than the life 2 of
	// the points this ray lays itself.
	EXPECT_EQ(sim->parts[point].tmp, 2);
	EXPECT_EQ(sim->parts[point].life, 1);
	EXPECT_EQ(sim->parts[RayAt(102)].tmp, 2);
	EXPECT_EQ(sim->parts[RayAt(102)].life, 2);
	EXPECT_EQ(sim->parts[store].tmp, 0) << "the erasing ray empties a store";
	EXPECT_EQ(sim->parts[store].life, 0);
	EXPECT_GE(RayAt(106), 0);
	// Here the stored water is lost, whereas a normal ray releases it below the store.
	EXPECT_EQ(Count(PT_WATR), 0);
}

TEST_F(RayTest, NormalRaySparksWhatItEndsOnAndEmptiesStores)
{
	int store = Add(PT_STOR, 104, 100);
	sim->parts[store].tmp = PT_WATR;
	// The store keeps the life of its content in tmp2, so the released water must come out with
	// life 12.
	sim->parts[store].tmp2 = 12;
	int metal = Add(PT_METL, 108, 100);
	// The ray has to cross the store at 104 to reach the metal at 108, so one shot shows both
	// effects.
	Fire();
	EXPECT_EQ(sim->parts[store].tmp, 0);
	EXPECT_EQ(sim->parts[store].life, 10);
	ASSERT_EQ(TypeAt(104, 101), PT_WATR) << "released below the store";
	EXPECT_EQ(sim->parts[ID(sim->pmap[101][104])].life, 12);
	EXPECT_EQ(sim->parts[metal].type, PT_SPRK);
	EXPECT_EQ(RayAt(109), -1);
}

TEST_F(RayTest, InstantConductorRayRunsOnThroughWhatItSparks)
{
	Add(PT_METL, 104, 100);
	Add(PT_DUST, 106, 100);
	Fire(PT_INST);
	EXPECT_EQ(TypeAt(104, 100), PT_SPRK);
	EXPECT_GE(RayAt(105), 0);
	EXPECT_EQ(RayAt(107), -1) << "dust does not conduct: the ray ends there";
}

TEST_F(RayTest, CrossingErasingRaysToggleASwitch)
{
	struct Case
	{
		int life;
		int expected;
	};
	// A switch at 10 starts counting down and reads 9 after the update, while 5 and 0 both jump to
	// 14.
	const Case cases[] = { { 10, 9 }, { 5, 14 }, { 0, 14 } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int swch = Add(PT_SWCH, 200, 150);
		sim->parts[swch].life = c.life;
		// This ray runs down column 200 and the other along row 150, so they meet at the switch.
		// Points end up directly above and directly left of it, and those two cells are checked
		// before the switch is updated.
		int down = Add(PT_ARAY, 200, 140);
		Spark(PT_PSCN, 200, 139, 3);
		int across = Add(PT_ARAY, 190, 150);
		Spark(PT_PSCN, 189, 150, 3);
		Update(down);
		Update(across);
		EXPECT_EQ(sim->parts[ID(sim->pmap[149][200])].tmp, 2);
		EXPECT_EQ(sim->parts[ID(sim->pmap[150][199])].tmp, 2);
		Update(swch);
		EXPECT_EQ(sim->parts[swch].life, c.expected) << c.life;
	}
}

TEST_F(RayTest, RayPointLooks)
{
	struct Case
	{
		int tmp;
		int life;
		int ctype;
		int alpha;
		int red;
		int green;
		int blue;
	};
	// Alpha is derived from life by kind: times 7 for tmp 0 (30 gives 210), divided by 4 for tmp 1
	// (400 gives 100), times 100 for tmp 2. Life 2000000000 times 7 would not fit an int, yet the
	// result must be a plain 255. With tmp 2 and 3 the colour is fixed and the mask is ignored.
	const Case cases[] = {
		{ 0, 30, 0, 210, 255, 255, 255 },
		{ 0, 100, 0x1F, 255, 0, 0, 520 },
		{ 0, 2000000000, 0, 255, 255, 255, 255 },
		{ 1, 1020, 0, 255, 255, 255, 255 },
		{ 1, 400, 0, 100, 255, 255, 255 },
		{ 2, 1, 0x1F, 100, 255, 150, 50 },
		{ 2, 2, 0, 200, 255, 150, 50 },
		{ 3, 5, 0x1F, 255, 255, 255, 255 },
	};
	for (const Case &c : cases)
	{
		int i = Add(PT_BRAY, 100, 100);
		sim->parts[i].tmp = c.tmp;
		sim->parts[i].life = c.life;
		sim->parts[i].ctype = c.ctype;
		Look look = LookOf(i);
		EXPECT_EQ(look.alpha, c.alpha) << c.tmp << " " << c.life;
		EXPECT_EQ(look.red, c.red);
		EXPECT_EQ(look.green, c.green);
		EXPECT_EQ(look.blue, c.blue);
		EXPECT_EQ(look.pixelMode, PMODE_BLEND | PMODE_GLOW);
		sim->RemoveParticle(i);
	}
}

TEST_F(FilterRayTest, SceneWhitePhotonThroughAFilterComesOutInItsColour)
{
	MakeInert(PT_PHOT);
	// A wall of cold filter three cells thick: 0x1F, the bluest band.
	Fill(PT_FILT, 110, 95, 112, 105);
	int photon = Photon(100.0f, 100.0f, 2.0f, 0.0f);
	sim->parts[photon].temp = 300.0f;
	// At two cells a frame, 12 frames are more than enough for the 13 cells from 100 to just past
	// the wall.
	SeededFrames(12);
	ASSERT_EQ(sim->parts[photon].type, PT_PHOT);
	int x = CellCoordinate(sim->parts[photon].x);
	EXPECT_GT(x, 112) << "it went through";
	EXPECT_EQ(sim->parts[photon].ctype, 0x1F);
	Renderer::BuildColourTables();
	Renderer renderer;
	RenderSettings settings;
	settings.renderMode = PMODE_ADD | OPTIONS;
	DrawSimulationFrame(renderer, settings, *sim);
	// Drops the top byte and leaves red, green and blue. The row is still 100 because the photon
	// has no vertical speed.
	std::uint32_t pixel = renderer.frame(x, 100) & 0xFFFFFF;
	EXPECT_EQ(pixel >> 16, 0U) << std::hex << pixel;
	EXPECT_EQ(pixel >> 8 & 0xFF, 0U) << std::hex << pixel;
	EXPECT_GT(pixel & 0xFF, 0x80U) << std::hex << pixel;
}
