/*
 * Drives the photon surface code directly, from finding a boundary and its normal, through tracing
 * a path to it, to sparking semiconductors and bending light in glass. Tests build small slabs,
 * then call one stage on its own or let MoveParticle or whole frames run the stages together.
 * Particles, cell maps and the random generator belong to one shared simulation, so loops that
 * rebuild a scene clear it first. Random behaviour is checked by copying the generator before a
 * call and comparing states afterwards.
 */
#include "../ElementTestSupport.h"
#include <bit>
#include <cmath>

namespace
{
	// The top bit is combined with the photon type to select glass mode, where the search looks
	// for the edge seen from inside the glass. The value is negative as an int, so it must not be
	// used as a plain element number.
	constexpr int GlassMode = PT_PHOT | int(0x80000000U);
	// Bins 13 to 17: a band narrow enough to keep, centred on bin 15 (index 3.61).
	constexpr int Bin30 = 0x1F << 13;

	class PhotonSurfaceTest : public ElementTest
	{
	protected:
		// A slab of glass from x 100 to 140 and y 200 to 210.
		void GlassSlab(int type = PT_GLAS)
		{
			// Both corners are part of the slab, so row 200 is the top face and row 210 the bottom
			// face that the tests aim at.
			Fill(type, 100, 200, 140, 210);
		}
	};

	// One call of FindSurfaceNormal with its expected result. Cases without a surface also expect
	// a zero normal, so a failed search must not leave a half-computed one behind.
	struct NormalCase
	{
		const char *name;
		int t;
		int x;
		int y;
		float dx;
		float dy;
		bool found;
		float nx;
		float ny;
	};
}

TEST_F(PhotonSurfaceTest, SurfaceNormalsOfSlabFacesAndCasesWithoutASurface)
{
	GlassSlab();
	// A one-cell column on the grid's edge, used by the last case: there is matter at the cell,
	// but the walkers have no room to follow it.
	Fill(PT_DMND, 0, 90, 0, 110);
	const NormalCase cases[] = {
		{ "falling onto the top face", PT_DUST, 120, 200, 0.0f, 1.0f, true, 0.0f, -1.0f },
		{ "rising into the bottom face", PT_DUST, 120, 210, 0.0f, -1.0f, true, 0.0f, 1.0f },
		{ "moving right into the left face", PT_DUST, 100, 205, 1.0f, 0.0f, true, -1.0f, 0.0f },
		{ "glass mode: out of the top", GlassMode, 120, 200, 0.0f, 1.0f, true, 0.0f, -1.0f },
		{ "glass mode: out of the bottom, whatever the travel", GlassMode, 120, 210, 0.0f, 1.0f, true, 0.0f, 1.0f },
		{ "no velocity", PT_DUST, 120, 200, 0.0f, 0.0f, false, 0.0f, 0.0f },
		{ "an inner cell is no boundary", PT_DUST, 120, 205, 0.0f, 1.0f, false, 0.0f, 0.0f },
		{ "an empty cell is no boundary", PT_DUST, 120, 150, 0.0f, 1.0f, false, 0.0f, 0.0f },
		{ "walkers on the grid's outer column stop at once", PT_DUST, 0, 100, -1.0f, 0.0f, false, 0.0f, 0.0f },
	};
	for (const NormalCase &c : cases)
	{
		SurfaceNormal s = sim->FindSurfaceNormal(c.t, c.x, c.y, c.dx, c.dy);
		EXPECT_EQ(s.found, c.found) << c.name;
		EXPECT_NEAR(s.nx, c.nx, 1e-6f) << c.name;
		EXPECT_NEAR(s.ny, c.ny, 1e-6f) << c.name;
	}
}

TEST_F(PhotonSurfaceTest, FloorWalkersFollowTheTopRowOutwards)
{
	// The row runs far past both ends of the walk, so the end points 110 and 130 come from the
	// limit of ten cells per walker and not from the end of the floor.
	Fill(PT_DMND, 50, 300, 200, 303);
	SurfaceNormal s = sim->FindSurfaceNormal(PT_DUST, 120, 300, 0.0f, 2.0f);
	ASSERT_TRUE(s.found);
	EXPECT_EQ(s.x1, 110);
	EXPECT_EQ(s.y1, 300);
	EXPECT_EQ(s.x2, 130);
	EXPECT_EQ(s.y2, 300);
	EXPECT_FLOAT_EQ(s.nx, 0.0f);
	EXPECT_FLOAT_EQ(s.ny, -1.0f);
}

TEST_F(PhotonSurfaceTest, DirectionMaskKeepsTheHalfPlane)
{
	// Each bit is one of eight directions. West gives bits 2 to 6 and east bits 0 to 2 with 6 and
	// 7, so the two share bits 2 and 6, the directions at right angles to the travel. Without a
	// direction nothing is excluded and all eight bits stay.
	EXPECT_EQ(Simulation::DirectionMask(-1.0f, 0.0f), 0x7C) << "west half with north and south";
	EXPECT_EQ(Simulation::DirectionMask(1.0f, 0.0f), 0xC7);
	EXPECT_EQ(Simulation::DirectionMask(0.0f, 0.0f), 0xFF);
}

TEST_F(PhotonSurfaceTest, TraceEndsAtTheFirstBoundaryWithinTwentySamples)
{
	Fill(PT_DMND, 100, 200, 140, 204);
	// The face is two cells away and the trace reaches 3.75, so it is found. From 190 the same
	// trace would end near 193.75, well short of row 200.
	SurfaceNormal near = sim->TracePhotonBoundary(PT_DUST, 120.0f, 198.0f, 0.0f, 3.0f);
	EXPECT_TRUE(near.found);
	EXPECT_FLOAT_EQ(near.ny, -1.0f);
	SurfaceNormal far = sim->TracePhotonBoundary(PT_DUST, 120.0f, 190.0f, 0.0f, 3.0f);
	EXPECT_FALSE(far.found) << "twenty sixteenth steps cover 3.75 cells";
	SurfaceNormal outside = sim->TracePhotonBoundary(PT_DUST, 2.0f, 100.0f, -40.0f, 0.0f);
	EXPECT_FALSE(outside.found) << "the trace leaves the grid";
}

TEST_F(PhotonSurfaceTest, PhotoelectricEffectSparksPscnThatTouchesNscn)
{
	struct Case
	{
		const char *name;
		int pscnLife;
		int nscnDx;
		int nscnDy;
		bool sparks;
	};
	const Case cases[] = {
		{ "NSCN beside", 0, 1, 0, true },
		{ "NSCN below", 0, 0, 1, true },
		{ "resting PSCN", 2, 1, 0, false },
		{ "NSCN only diagonal", 0, 1, 1, false },
		{ "no NSCN", 0, 0, 0, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		// The slab stays around the semiconductor so that a surface is found in each case, whether
		// or not a spark follows.
		Fill(PT_DMND, 100, 200, 140, 204);
		// The diamond has to go before the semiconductor is added, because the cell is already
		// occupied.
		sim->RemoveParticle(ID(sim->pmap[200][120]));
		int pscn = Add(PT_PSCN, 120, 200);
		sim->parts[pscn].life = c.pscnLife;
		// Offsets of zero stand for no neighbour; taken literally they would replace the PSCN
		// itself.
		if (c.nscnDx || c.nscnDy)
		{
			sim->RemoveParticle(ID(sim->pmap[200 + c.nscnDy][120 + c.nscnDx]));
			Add(PT_NSCN, 120 + c.nscnDx, 200 + c.nscnDy);
		}
		SurfaceNormal s = sim->TracePhotonBoundary(PT_PHOT, 120.0f, 198.0f, 0.0f, 3.0f);
		EXPECT_TRUE(s.found) << c.name;
		if (c.sparks)
		{
			// The spark keeps the same particle index and remembers the conductor in ctype, which
			// is how it can turn back later.
			EXPECT_EQ(sim->parts[pscn].type, PT_SPRK) << c.name;
			EXPECT_EQ(sim->parts[pscn].ctype, PT_PSCN) << c.name;
			EXPECT_EQ(sim->parts[pscn].life, 4) << c.name;
		}
		else
		{
			EXPECT_EQ(sim->parts[pscn].type, PT_PSCN) << c.name;
		}
	}
	// A fresh scene with a pair that would spark for a photon, so an unchanged PSCN shows that the
	// type passed in decides.
	sim->ClearAll();
	int pscn = Add(PT_PSCN, 120, 200);
	Add(PT_NSCN, 121, 200);
	sim->TracePhotonBoundary(PT_DUST, 120.0f, 198.0f, 0.0f, 3.0f);
	EXPECT_EQ(sim->parts[pscn].type, PT_PSCN) << "only photons";
	sim->TracePhotonBoundary(GlassMode, 120.0f, 198.0f, 0.0f, 3.0f);
	EXPECT_EQ(sim->parts[pscn].type, PT_PSCN) << "never in glass mode";
}

TEST_F(PhotonSurfaceTest, PhotonStoppedByPscnSparksItWhetherAbsorbedOrReflected)
{
	for (bool reflects : { false, true })
	{
		sim->ClearAll();
		// PSCN normally absorbs every wavelength; a reflecting one shows the spark does not
		// depend on the photon's end.
		catalog.elements[PT_PSCN].PhotonReflectWavelengths = reflects ? 0x3FFFFFFF : 0;
		Fill(PT_DMND, 100, 200, 140, 204);
		sim->RemoveParticle(ID(sim->pmap[200][120]));
		sim->RemoveParticle(ID(sim->pmap[200][121]));
		int pscn = Add(PT_PSCN, 120, 200);
		Add(PT_NSCN, 121, 200);
		int photon = Photon(120.0f, 198.0f, 0.0f, 3.0f);
		// The full move is used here and not the trace alone, because the photon's fate is settled
		// after the boundary has been found.
		sim->MoveParticle(photon, 120, 198, 0, 0, {});
		EXPECT_EQ(sim->parts[pscn].type, PT_SPRK) << reflects;
		EXPECT_EQ(sim->parts[pscn].ctype, PT_PSCN) << reflects;
		if (reflects)
		{
			ASSERT_EQ(sim->parts[photon].type, PT_PHOT);
			// The normal points straight up, so only the vertical speed changes sign: 3 becomes
			// -3.
			EXPECT_FLOAT_EQ(sim->parts[photon].vx, 0.0f);
			EXPECT_FLOAT_EQ(sim->parts[photon].vy, -3.0f) << "bounced back up";
		}
		else
		{
			EXPECT_EQ(sim->parts[photon].type, 0) << "absorbed";
		}
	}
}

TEST_F(PhotonSurfaceTest, WavelengthBinOfNarrowAndEmptySpectra)
{
	struct Case
	{
		int ctype;
		int bin;
	};
	// The result is the lowest plus the highest set bin, twice the centre, which keeps half bins
	// whole: 0x11 has bins 0 and 4 and gives 4. Bit 30 lies outside the thirty wavelength bins, so
	// 0x40000000 counts as empty and gives -1. The -2 is a marker of this table for a spectrum
	// that must be narrowed at random.
	for (Case c : { Case{ 0, -1 }, Case{ 0x40000000, -1 }, Case{ Bin30, 30 }, Case{ 0x11, 4 }, Case{ 1 << 29, 58 },
			 Case{ 0x21, -2 } })
	{
		// WavelengthBin may rewrite its argument, so it works on a copy and the original stays for
		// comparison.
		int ctype = c.ctype;
		RNG before = Replay();
		int bin = sim->WavelengthBin(ctype);
		if (c.bin == -2)
		{
			EXPECT_NE(sim->rng.GetState(), before.GetState()) << "a spread of six bins is narrowed";
			continue;
		}
		EXPECT_EQ(bin, c.bin) << std::hex << c.ctype;
		EXPECT_EQ(ctype, c.ctype) << "kept";
		EXPECT_EQ(sim->rng.GetState(), before.GetState()) << "no draw";
	}
}

TEST_F(PhotonSurfaceTest, WhiteLightIsNarrowedToFourOrFiveAdjacentBins)
{
	int widths[6] = {};
	for (std::uint64_t seed = 1; seed <= 200; seed++)
	{
		// Each seed gives another band, and the fixed range makes a failure repeatable.
		sim->rng.SetState({ seed, 614 });
		RNG expected = Replay();
		expected.Next();
		int ctype = 0x3FFFFFFF;
		int bin = sim->WavelengthBin(ctype);
		std::uint32_t band = std::uint32_t(ctype);
		int lo = std::countr_zero(band);
		int width = std::popcount(band);
		// This has to hold before the width is used as an index into widths, which ends at 5.
		ASSERT_TRUE(width == 4 || width == 5) << seed;
		ASSERT_EQ(band, ((1U << width) - 1) << lo) << "adjacent bins";
		// A band of five from bin 3 covers 3 to 7 and gives 2 * 3 + 4 = 10; a band of four covers
		// 3 to 6 and gives 9, twice 4.5.
		ASSERT_EQ(bin, 2 * lo + width - 1) << "twice the centre";
		ASSERT_EQ(sim->rng.GetState(), expected.GetState()) << "one step";
		widths[width]++;
	}
	EXPECT_GT(widths[4], 0);
	EXPECT_GT(widths[5], 0);
}

TEST_F(PhotonSurfaceTest, PhotonEnteringFlatGlassSlowsAndLeavingSpeedsUpAgain)
{
	GlassSlab();
	float eta = 1.0f / (1.9f * 1.9f);
	// Head on at speed 3 the squared speed inside is 1 + eta² * (9 - 1). With eta about 0.277 that
	// is 1.614, so the photon slows to about 1.27.
	float inside = std::sqrt(1.0f + eta * eta * 8.0f);

	int photon = Photon(120.0f, 198.5f, 0.0f, 3.0f, Bin30);
	float targetX = 120.0f;
	float targetY = 201.5f;
	ASSERT_TRUE(sim->RefractPhoton(photon, targetX, targetY));
	EXPECT_FLOAT_EQ(sim->parts[photon].vx, 0.0f);
	EXPECT_FLOAT_EQ(sim->parts[photon].vy, inside);
	EXPECT_NEAR(inside, 1.27f, 0.005f);
	EXPECT_FLOAT_EQ(targetY, 201.5f) << "the target stays";
	EXPECT_EQ(sim->parts[photon].ctype, Bin30);

	sim->RemoveParticle(photon);
	// Starts in the last glass row with the slowed speed and aims below the slab. Leaving uses the
	// inverse ratio, which cancels eta² and gives the root of 1 + 8, the original 3.
	photon = Photon(120.0f, 209.6f, 0.0f, inside, Bin30);
	targetY = 209.6f + inside;
	ASSERT_TRUE(sim->RefractPhoton(photon, targetX, targetY));
	EXPECT_NEAR(sim->parts[photon].vy, 3.0f, 1e-4f);
}

TEST_F(PhotonSurfaceTest, GrazingPhotonIsReflectedBackIntoTheGlassAndStays)
{
	GlassSlab();
	// On the way out the term under the root is 1 - 3.61² * (1 - 0.81), about -1.48. No refracted
	// direction exists, so the photon is mirrored.
	int photon = Photon(120.0f, 209.6f, 3.0f, 0.9f, Bin30);
	float targetX = 123.0f;
	float targetY = 210.5f;
	ASSERT_TRUE(sim->RefractPhoton(photon, targetX, targetY));
	EXPECT_FLOAT_EQ(sim->parts[photon].vx, 3.0f);
	EXPECT_FLOAT_EQ(sim->parts[photon].vy, -0.9f);
	// The target is put back to the starting point, so the caller does not carry the mirrored
	// photon out of the glass.
	EXPECT_FLOAT_EQ(targetX, 120.0f);
	EXPECT_FLOAT_EQ(targetY, 209.6f);
}

TEST_F(PhotonSurfaceTest, RefractionRemovesPhotonsWithoutSurfaceOrSpectrum)
{
	GlassSlab();
	int still = Photon(120.0f, 198.5f, 0.0f, 0.0f, Bin30);
	float tx = 120.0f;
	float ty = 201.0f;
	EXPECT_FALSE(sim->RefractPhoton(still, tx, ty)) << "no velocity, no surface";
	EXPECT_EQ(sim->parts[still].type, 0);
	// Bins 0 and 29 only: any band of five between them is empty.
	int sparse = Photon(120.0f, 198.5f, 0.0f, 3.0f, 1 | 1 << 29);
	ty = 201.5f;
	EXPECT_FALSE(sim->RefractPhoton(sparse, tx, ty));
	EXPECT_EQ(sim->parts[sparse].type, 0);
}

TEST_F(PhotonSurfaceTest, PhotonFallsIntoAGlassFloorThroughTheFrameStep)
{
	MakeInert(PT_PHOT);
	Fill(PT_GLAS, 100, 200, 140, 230);
	int photon = Photon(120.0f, 195.0f, 0.0f, 3.0f, Bin30);
	// The first frame ends at 198 and the second crosses into the glass, where the photon slows;
	// the third moves it at the lower speed.
	SeededFrames(3);
	ASSERT_EQ(sim->parts[photon].type, PT_PHOT);
	EXPECT_FLOAT_EQ(sim->parts[photon].vx, 0.0f);
	EXPECT_NEAR(sim->parts[photon].vy, std::sqrt(1.0f + 8.0f / std::pow(1.9f, 4.0f)), 1e-5f);
	EXPECT_GT(sim->parts[photon].y, 200.0f) << "inside the glass";
	// Photons are indexed in their own map, apart from the glass in the same cell. Column 120 is
	// still right because the path is vertical.
	EXPECT_EQ(TYP(sim->photons[CellCoordinate(sim->parts[photon].y)][120]), PT_PHOT);
}
