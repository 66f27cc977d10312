/*
 * Fills one world with particles, block maps, signs and settings, sends it through capture,
 * serialising and parsing, and pastes the result into a second Simulation. The Build methods write
 * straight into the fixture's world, which afterwards serves as the expected side of every
 * comparison. Particles are looked up by cell and not by slot, because a paste may number them
 * differently. Settings are checked on the parsed save, while particles, maps and signs are
 * checked in the pasted world.
 */
#include "SaveWorldSupport.h"
#include "simulation/GravitySolver.h"
#include "simulation/SimulationCatalog.h"
#include <string>

namespace
{
	class SaveWorldRoundTripTest : public SaveWorldTest
	{
	protected:
		// Slots of the SOAP chain, in chain order.
		int soap[3] = {};

		// Particles of many types with every field the format keeps set to a value it keeps
		// exactly (whole kelvin, velocities in sixteenths).
		void BuildParticles()
		{
			// Several values need room or a sign: 1234 does not fit in one byte, 0x12345678 takes
			// four, 70000 passes 65535 and -3 is negative. A field cut short in the file would
			// come back different.
			Particle &dust = sim->parts[Place(PT_DUST, 10, 10)];
			dust.temp = 294.15f + 6.0f;
			dust.life = 1234;
			dust.tmp = 0x12345678;
			dust.tmp2 = 0x1234;
			dust.tmp3 = 70000;
			dust.tmp4 = -3;
			dust.dcolour = 0xFF102030;
			dust.vx = 1.5f;
			dust.vy = -0.25f;
			sim->parts[Place(PT_WATR, 11, 10)].temp = 500.0f;
			sim->parts[Place(PT_CLNE, 12, 10)].ctype = PT_DUST;
			Particle &glass = sim->parts[Place(PT_GLAS, 13, 10)];
			glass.tmp3 = 1200;
			glass.tmp4 = 17;
			Particle &spark = sim->parts[Place(PT_SPRK, 14, 10)];
			spark.ctype = PT_METL;
			spark.life = 4;
			Particle &pipe = sim->parts[Place(PT_PIPE, 15, 10)];
			pipe.ctype = PT_WATR;
			pipe.tmp = 0x20003;
			Particle &ice = sim->parts[Place(PT_ICEI, 16, 10)];
			ice.temp = 0.0f;
			ice.ctype = PT_WATR;
			Particle &lava = sim->parts[Place(PT_LAVA, 17, 10)];
			lava.temp = 9999.0f;
			lava.ctype = PT_STNE;
			Particle &life = sim->parts[Place(PT_LIFE, 18, 10)];
			life.ctype = 5;
			life.dcolour = 0x00FF0000;
			// A photon above a solid: both maps of one cell.
			Place(PT_DMND, 20, 12);
			// Shares its cell with the diamond but is entered in the photons map, so a lookup has
			// to ask for the energy particle to find it.
			Particle &photon = sim->parts[Place(PT_PHOT, 20, 12)];
			photon.ctype = 0x3FFFFFFF;
			photon.life = 100;
			photon.vx = 3.0f;
			photon.temp = 1195.0f;
			Place(PT_STNE, XRES - 5, YRES - 5);
			PlaceSoapChain(30, 30, soap, 3);
		}

		void BuildMaps()
		{
			// Each wall number stands in the column of the same number, so a mismatch at block (x,
			// 20) names the wall that was lost or changed.
			for (int wall = 1; wall <= 18; wall++)
			{
				sim->wallMap[20][wall] = std::uint8_t(wall);
			}
			sim->fanVelocityX[20][5] = 1.0f;
			sim->fanVelocityY[20][5] = -0.5f;
			for (int y = 0; y < YCELLS; y++)
			{
				for (int x = 0; x < XCELLS; x++)
				{
					// The remainder keeps the sign of x - y, so pressures run from -58.5 to 58.5.
					// Block (0, 1) gets -1.5 and block (1, 0) gets 1.5, which makes swapped axes
					// visible.
					sim->pressure[y][x] = float((x - y) % 40) * 1.5f;
					sim->velocityX[y][x] = float(x % 16) * 0.25f;
					sim->velocityY[y][x] = -float(y % 16) * 0.125f;
					sim->ambientHeat[y][x] = 273.0f + float(x + y);
					sim->airField->airBlockMap[y][x] = (x + y) % 2;
					// Blocked where x * y is a multiple of 3, so all of row 0 and column 0 is
					// blocked, while block (1, 1) is open.
					sim->airField->heatBlockMap[y][x] = (x * y) % 3 ? 0 : HEAT_BLOCKED;
				}
			}
			sim->gravityInput.mass[3][4] = 12.5f;
			sim->gravityInput.mask[5][6] = 0;
			sim->gravityOutput.forceX[7][8] = 0.75f;
			sim->gravityOutput.forceY[9][10] = -0.5f;
		}

		void BuildSettings()
		{
			sim->signs.emplace_back(String("Hello"), 100, 200, 1);
			sim->signs.emplace_back(String("Temp: {t}"), 10, 10, 0);
			// The last pixel of the world, the furthest position a sign inside it can have.
			sim->signs.emplace_back(String("Corner"), XRES - 1, YRES - 1, 3);
			sim->aheat_enable = 1;
			sim->waterEEnabled = 1;
			sim->gravityMode = GRAV_CUSTOM;
			sim->customGravityX = 0.5f;
			sim->customGravityY = -1.25f;
			sim->airField->airMode = AIR_VELOCITYOFF;
			sim->airField->ambientAirTemp = 300.0f;
			sim->edgeMode = EDGE_SOLID;
			sim->ensureDeterminism = true;
			// Larger than 4294967295, so a frame count stored in 32 bits would not survive.
			sim->frameCount = 123456789012ULL;
			sim->rng.SetState({ 0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL });
		}
	};

	// Position, life, colour and velocity must match exactly; only the temperature has a
	// tolerance. Failures are reported without stopping, so one run shows every field that
	// differs.
	void ExpectSameParticle(const Particle &actual, const Particle &expected)
	{
		EXPECT_EQ(actual.type, expected.type);
		EXPECT_EQ(actual.x, expected.x);
		EXPECT_EQ(actual.y, expected.y);
		EXPECT_NEAR(actual.temp, expected.temp, 0.001);
		EXPECT_EQ(actual.life, expected.life);
		EXPECT_EQ(actual.tmp3, expected.tmp3);
		EXPECT_EQ(actual.tmp4, expected.tmp4);
		EXPECT_EQ(actual.dcolour, expected.dcolour);
		EXPECT_EQ(actual.vx, expected.vx);
		EXPECT_EQ(actual.vy, expected.vy);
		// The tmp and tmp2 of SOAP hold slot numbers, which a paste may change. The test follows
		// those links itself and compares the ctype there.
		if (expected.type != PT_SOAP)
		{
			EXPECT_EQ(actual.ctype, expected.ctype);
			EXPECT_EQ(actual.tmp, expected.tmp);
			EXPECT_EQ(actual.tmp2, expected.tmp2);
		}
	}
}

TEST_F(SaveWorldRoundTripTest, WorldComesBackFieldByField)
{
	// The force maps hold values only while Newtonian gravity runs, so it is switched on in both
	// worlds before their maps are filled or pasted.
	sim->EnableNewtonianGravity(true);
	BuildParticles();
	BuildMaps();
	BuildSettings();
	sim->RebuildFreeList(false);

	// The captured save is a temporary that lives until this statement ends; what is kept is the
	// save parsed from its bytes.
	auto read = ThroughFile(*CaptureWorld(true));
	ASSERT_TRUE(read);
	EXPECT_EQ(read->blockSize, Vec2<int>(XCELLS, YCELLS));
	auto pasted = std::make_unique<Simulation>();
	pasted->EnableNewtonianGravity(true);
	pasted->PasteSave(*read, true, { 0, 0 });

	const auto &elements = SimulationCatalog::Ref().elements;
	int compared = 0;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		const Particle &original = sim->parts[i];
		if (!original.type)
		{
			continue;
		}
		// Rounds the position to the nearest cell, the one under which the maps hold the particle.
		int x = int(original.x + 0.5f);
		int y = int(original.y + 0.5f);
		SCOPED_TRACE("type " + std::to_string(original.type) + " at " + std::to_string(x) + "," + std::to_string(y));
		// The property picks the map: at (20, 12) the photon is found in photons and the diamond
		// in pmap.
		const Particle *copy = At(*pasted, x, y, elements[original.type].Properties & TYPE_ENERGY);
		ASSERT_NE(copy, nullptr);
		ExpectSameParticle(*copy, original);
		compared++;
	}
	// Nine particles in row 10, the diamond and the photon, the stone in the corner and three of
	// SOAP. The count also proves that the loop did not skip its way to success.
	EXPECT_EQ(compared, 15);
	EXPECT_EQ(pasted->partCount, 15);

	// The chain links the same cells again, through the new slots.
	for (int k = 0; k < 3; k++)
	{
		const Particle *part = At(*pasted, 30 + k, 30);
		ASSERT_NE(part, nullptr);
		EXPECT_EQ(part->ctype, sim->parts[soap[k]].ctype) << k;
		// The chain lies at x = 30, 31 and 32. For k = 1, tmp must lead to x = 32 and tmp2 to x =
		// 30; the ends have one link each.
		if (k < 2)
		{
			EXPECT_EQ(pasted->parts[part->tmp].x, 31.0f + float(k)) << k;
		}
		if (k > 0)
		{
			EXPECT_EQ(pasted->parts[part->tmp2].x, 29.0f + float(k)) << k;
		}
	}

	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			SCOPED_TRACE("block " + std::to_string(x) + "," + std::to_string(y));
			// Fatal checks end the test at the first wrong block instead of reporting thousands.
			// Measured maps get a tolerance, while walls, block maps and gravity must be equal.
			ASSERT_EQ(pasted->wallMap[y][x], sim->wallMap[y][x]);
			ASSERT_NEAR(pasted->fanVelocityX[y][x], sim->fanVelocityX[y][x], 1.0 / 64);
			ASSERT_NEAR(pasted->fanVelocityY[y][x], sim->fanVelocityY[y][x], 1.0 / 64);
			ASSERT_NEAR(pasted->pressure[y][x], sim->pressure[y][x], 1.0 / 128);
			ASSERT_NEAR(pasted->velocityX[y][x], sim->velocityX[y][x], 1.0 / 128);
			ASSERT_NEAR(pasted->velocityY[y][x], sim->velocityY[y][x], 1.0 / 128);
			ASSERT_NEAR(pasted->ambientHeat[y][x], sim->ambientHeat[y][x], 0.5);
			ASSERT_EQ(pasted->airField->airBlockMap[y][x], sim->airField->airBlockMap[y][x]);
			ASSERT_EQ(pasted->airField->heatBlockMap[y][x], sim->airField->heatBlockMap[y][x]);
			ASSERT_EQ(pasted->gravityInput.mass[y][x], sim->gravityInput.mass[y][x]);
			ASSERT_EQ(pasted->gravityInput.mask[y][x], sim->gravityInput.mask[y][x]);
			ASSERT_EQ(pasted->gravityOutput.forceX[y][x], sim->gravityOutput.forceX[y][x]);
			ASSERT_EQ(pasted->gravityOutput.forceY[y][x], sim->gravityOutput.forceY[y][x]);
		}
	}

	ASSERT_EQ(pasted->signs.size(), 3u);
	for (size_t k = 0; k < 3; k++)
	{
		EXPECT_EQ(pasted->signs[k].text, sim->signs[k].text);
		EXPECT_EQ(pasted->signs[k].x, sim->signs[k].x);
		EXPECT_EQ(pasted->signs[k].y, sim->signs[k].y);
		EXPECT_EQ(pasted->signs[k].ju, sim->signs[k].ju);
	}

	// The settings travel in the save; the game applies them.
	EXPECT_TRUE(read->aheatEnable);
	EXPECT_TRUE(read->waterEEnabled);
	EXPECT_FALSE(read->legacyEnable);
	EXPECT_TRUE(read->gravityEnable);
	EXPECT_EQ(read->gravityMode, GRAV_CUSTOM);
	EXPECT_EQ(read->customGravityX, 0.5f);
	EXPECT_EQ(read->customGravityY, -1.25f);
	EXPECT_EQ(read->airMode, AIR_VELOCITYOFF);
	EXPECT_EQ(read->ambientAirTemp, 300.0f);
	EXPECT_EQ(read->edgeMode, EDGE_SOLID);
	EXPECT_TRUE(read->ensureDeterminism);
	EXPECT_EQ(read->frameCount, 123456789012ULL);
	// The extra parentheses keep the commas of the pair type from splitting the macro's arguments.
	EXPECT_EQ(read->rngState, (std::pair<uint64_t, uint64_t>(0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL)));
	EXPECT_EQ(read->pmapbits, 9);
}
