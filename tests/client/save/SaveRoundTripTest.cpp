/*
 * Writes worlds with Serialise, reads them back and compares, so that writer and reader are tested
 * against each other. FullSave builds one world with many kinds of data; one test compares it
 * field by field within the precision of the format, another demands that a second write gives the
 * same bytes. The GameSave tests at the end cover resizing, copying, and how corrupt input and
 * unsupported sizes are reported. FullSave and the expected list depend on each other by particle
 * index, so a change to one needs the other.
 */
#include "SaveTestSupport.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace savetest;

namespace
{
	// In pixels this is 80 by 60, at four per block. The width must stay above 18 for the row of
	// walls below, and the particle and sign positions must stay inside.
	constexpr int width = 20;
	constexpr int height = 15;

	// A world with particles of many types and fields, every map and the settings set.
	std::unique_ptr<GameSave> FullSave()
	{
		auto save = std::make_unique<GameSave>(Vec2<int>(width, height));
		// Carried types are then already in nine-bit form, and reading does not shift the data
		// above them.
		save->pmapbits = 9;
		auto &s = *save;

		// The values need the wide forms: life does not fit one byte, tmp needs all 32 bits, and
		// 70000 in tmp3 goes beyond 16 bits. The fractional position is rounded to pixel (1, 3) on
		// writing.
		auto dust = MakeParticle(PT_DUST, 1.2f, 2.7f);
		dust.temp = 300.3f;
		dust.life = 1234;
		dust.tmp = 0x12345678;
		dust.tmp2 = 0x1234;
		dust.tmp3 = 70000;
		dust.tmp4 = -3;
		dust.dcolour = 0xFF102030;
		dust.vx = 1.5f;
		dust.vy = -0.25f;
		Add(s, dust);
		// Same pixel as the dust: the two keep their order.
		auto water = MakeParticle(PT_WATR, 0.6f, 2.9f);
		water.temp = 500.4f;
		Add(s, water);
		auto clone = MakeParticle(PT_CLNE, 10, 10);
		clone.ctype = PT_DUST;
		Add(s, clone);
		auto glass = MakeParticle(PT_GLAS, 11, 10);
		glass.tmp3 = 1200;
		glass.tmp4 = 17;
		Add(s, glass);
		auto quartz = MakeParticle(PT_QRTZ, 12, 10);
		quartz.tmp3 = -1;
		Add(s, quartz);
		auto life = MakeParticle(PT_LIFE, 13, 10);
		life.ctype = 5;
		life.dcolour = 0x00FF0000;
		Add(s, life);
		auto spark = MakeParticle(PT_SPRK, 14, 10);
		spark.ctype = PT_METL;
		spark.life = 4;
		Add(s, spark);
		auto pipe = MakeParticle(PT_PIPE, 15, 10);
		pipe.ctype = PT_WATR;
		pipe.tmp = 0x20003;
		Add(s, pipe);
		auto cold = MakeParticle(PT_ICEI, 16, 10);
		cold.temp = 0.0f;
		cold.ctype = PT_WATR;
		Add(s, cold);
		auto hot = MakeParticle(PT_LAVA, 17, 10);
		hot.temp = 9999.0f;
		hot.ctype = PT_STNE;
		Add(s, hot);
		// A chain of three SOAP particles, linked forward and back.
		int first = s.particleCount;
		// All three are added before any is linked, so the indices written below exist. Ten
		// particles come before them, which makes the chain 10, 11, 12.
		for (int i = 0; i < 3; i++)
		{
			auto soap = MakeParticle(PT_SOAP, float(20 + i), 20);
			Add(s, soap);
		}
		for (int i = 0; i < 3; i++)
		{
			auto &soap = s.particles[size_t(first + i)];
			if (i < 2)
			{
				// Bit 2 of ctype goes with a forward link in tmp, bit 4 with a backward link in
				// tmp2. The middle particle has both: tmp 12 and tmp2 10.
				soap.ctype |= 2;
				soap.tmp = first + i + 1;
			}
			if (i > 0)
			{
				soap.ctype |= 4;
				soap.tmp2 = first + i - 1;
			}
		}
		// Pixel (79, 59), the last one of the world.
		auto edge = MakeParticle(PT_STNE, width * 4 - 1, height * 4 - 1);
		Add(s, edge);

		for (int x = 0; x < width; x++)
		{
			for (int y = 0; y < height; y++)
			{
				// The air values are multiples of 1/8 and mix signs, from -21 to 28.5 for
				// pressure. Values differ along both axes, so swapped coordinates would be
				// noticed.
				s.pressure(x, y) = float(x - y) * 1.5f;
				s.velocityX(x, y) = float(x) * 0.25f;
				s.velocityY(x, y) = -float(y) * 0.125f;
				s.ambientHeat(x, y) = 273.0f + float(x + y);
				s.blockAir(x, y) = (x + y) % 2;
				s.blockAirHeat(x, y) = (x + y) % 3 ? 0 : 8;
				s.gravityMass(x, y) = float(x) * 0.5f;
				s.gravityMask(x, y) = x < 10 ? 0xFFFFFFFF : 0;
				s.gravityForceX(x, y) = 0.75f;
				s.gravityForceY(x, y) = -0.5f;
			}
		}
		for (int wall = 1; wall <= 18; wall++)
		{
			// Wall n stands at (n, 1), which puts the fan, wall 5, at (5, 1). Its velocity is set
			// below.
			s.wallMap(wall, 1) = static_cast<unsigned char>(wall);
		}
		// A second fan. Fan data follows column order, so this one comes before the fan at (5, 1)
		// despite its larger y; the different velocities would expose a mix-up.
		s.wallMap(3, 5) = 5;
		s.fanVelocityX(5, 1) = 1.0f;
		s.fanVelocityY(5, 1) = -0.5f;
		s.fanVelocityX(3, 5) = 0.25f;
		s.fanVelocityY(3, 5) = 1.75f;
		s.hasPressure = true;
		s.hasAmbientHeat = true;
		s.hasBlockAirMaps = true;
		s.hasGravity = true;

		s.waterEEnabled = true;
		s.legacyEnable = false;
		s.gravityEnable = true;
		s.aheatEnable = true;
		s.paused = true;
		s.gravityMode = 3;
		s.customGravityX = 0.5f;
		s.customGravityY = -1.25f;
		s.airMode = 2;
		s.ambientAirTemp = 300.0f;
		s.edgeMode = 1;
		s.ensureDeterminism = true;
		s.frameCount = 123456789012ULL;
		s.rngState = { 0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL };
		s.stkm.rocketBoots1 = true;
		s.stkm.fan2 = true;
		s.stkm.rocketBootsFigh = { 3, 7 };
		s.stkm.fanFigh = { 99 };

		// Only three of these five are expected back. "Outside" is at x = 80, one pixel past the
		// right edge, and the sign without text is dropped, while "Corner" sits on the last pixel
		// and stays.
		s.signs.emplace_back(String("Hello"), 10, 20, 1);
		s.signs.emplace_back(String("Temp: {t}"), 0, 0, 0);
		s.signs.emplace_back(String("Outside"), width * 4, 5, 2);
		s.signs.emplace_back(String(""), 5, 5, 0);
		s.signs.emplace_back(String("Corner"), width * 4 - 1, height * 4 - 1, 3);

		s.authors["type"] = "save";
		s.authors["username"] = "someone";
		s.authors["date"] = 1700000000;
		Json::Value link(Json::objectValue);
		link["id"] = 5;
		link["username"] = "other";
		// Links may be objects or plain numbers; one of each checks that the JSON is carried over
		// as it is.
		s.authors["links"].append(link);
		s.authors["links"].append(7);
		return save;
	}

	// Compares exactly, floats included. Any rounding by the format must already be part of the
	// expected particle.
	void ExpectParticle(const Particle &actual, const Particle &expected, int index)
	{
		SCOPED_TRACE("particle " + std::to_string(index));
		EXPECT_EQ(actual.type, expected.type);
		EXPECT_EQ(actual.x, expected.x);
		EXPECT_EQ(actual.y, expected.y);
		EXPECT_EQ(actual.temp, expected.temp);
		EXPECT_EQ(actual.life, expected.life);
		EXPECT_EQ(actual.ctype, expected.ctype);
		EXPECT_EQ(actual.tmp, expected.tmp);
		EXPECT_EQ(actual.tmp2, expected.tmp2);
		EXPECT_EQ(actual.tmp3, expected.tmp3);
		EXPECT_EQ(actual.tmp4, expected.tmp4);
		EXPECT_EQ(actual.dcolour, expected.dcolour);
		EXPECT_EQ(actual.vx, expected.vx);
		EXPECT_EQ(actual.vy, expected.vy);
		EXPECT_EQ(actual.flags, expected.flags);
	}
}

TEST(SaveRoundTripTest, FullWorldWithinThePrecisionOfTheFormat)
{
	auto original = FullSave();
	auto [newer, bytes] = original->Serialise();
	ASSERT_FALSE(bytes.empty());
	EXPECT_FALSE(newer);
	auto read = Parse(bytes);
	auto &r = *read;

	EXPECT_EQ(r.blockSize.x, width);
	EXPECT_EQ(r.blockSize.y, height);
	EXPECT_EQ(r.version, SaveVersion(99, 3));
	EXPECT_FALSE(r.fromNewerVersion);

	// Particles come back pixel by pixel in pixel order, at integer pixel positions.
	std::vector<Particle> expected;
	// Copies the particle as it was put in and moves it to the pixel it is rounded to. Other
	// losses are applied by the caller.
	auto at = [&](int index, float x, float y) {
		auto part = original->particles[size_t(index)];
		part.x = x;
		part.y = y;
		return part;
	};
	{
		auto dust = at(0, 1, 3);
		// 300.3 is 6.15 above 294.15; the whole 6 is kept, which gives 300.15.
		dust.temp = 300.15f;      // to the kelvin around 294.15
		dust.tmp2 = 0x1234;
		auto water = at(1, 1, 3);
		water.temp = 500.0f;      // the 16-bit form keeps whole kelvin
		expected.push_back(dust);
		expected.push_back(water);
		expected.push_back(at(2, 10, 10));
		expected.push_back(at(3, 11, 10));
		expected.push_back(at(4, 12, 10));
		expected.push_back(at(5, 13, 10));
		expected.push_back(at(6, 14, 10));
		expected.push_back(at(7, 15, 10));
		expected.push_back(at(8, 16, 10));
		expected.push_back(at(9, 17, 10));
		for (int i = 0; i < 3; i++)
		{
			auto soap = at(10 + i, float(20 + i), 20);
			// Indices are those of the read record: the three follow the ten above.
			if (i < 2)
			{
				// The indices match the original ones only because FullSave adds its particles in
				// pixel order. If that changes, the reader has to renumber the links and these
				// numbers change with it.
				soap.tmp = 10 + i + 1;
			}
			if (i > 0)
			{
				soap.tmp2 = 10 + i - 1;
			}
			expected.push_back(soap);
		}
		expected.push_back(at(13, width * 4 - 1, height * 4 - 1));
	}
	// Stops on a mismatch, as the loop below relies on both lists having the same length.
	ASSERT_EQ(r.particleCount, int(expected.size()));
	for (size_t i = 0; i < expected.size(); i++)
	{
		ExpectParticle(r.particles[i], expected[i], int(i));
	}
	// The particle array is larger than the count, and the slot behind the last one must be
	// unused.
	EXPECT_EQ(r.particles[size_t(r.particleCount)].type, 0);

	for (int x = 0; x < width; x++)
	{
		for (int y = 0; y < height; y++)
		{
			SCOPED_TRACE("block " + std::to_string(x) + "," + std::to_string(y));
			// Air to 1/128, heat to the kelvin, the other maps exactly.
			EXPECT_NEAR(r.pressure(x, y), original->pressure(x, y), 1.0 / 128);
			EXPECT_NEAR(r.velocityX(x, y), original->velocityX(x, y), 1.0 / 128);
			EXPECT_NEAR(r.velocityY(x, y), original->velocityY(x, y), 1.0 / 128);
			EXPECT_NEAR(r.ambientHeat(x, y), original->ambientHeat(x, y), 0.5);
			EXPECT_EQ(r.blockAir(x, y), original->blockAir(x, y));
			EXPECT_EQ(r.blockAirHeat(x, y), original->blockAirHeat(x, y));
			EXPECT_EQ(r.gravityMass(x, y), original->gravityMass(x, y));
			EXPECT_EQ(r.gravityMask(x, y), original->gravityMask(x, y));
			EXPECT_EQ(r.gravityForceX(x, y), original->gravityForceX(x, y));
			EXPECT_EQ(r.gravityForceY(x, y), original->gravityForceY(x, y));
			EXPECT_EQ(r.wallMap(x, y), original->wallMap(x, y));
			EXPECT_NEAR(r.fanVelocityX(x, y), original->fanVelocityX(x, y), 1.0 / 64);
			EXPECT_NEAR(r.fanVelocityY(x, y), original->fanVelocityY(x, y), 1.0 / 64);
		}
	}
	// Exact, since both are multiples of 1/64: 0.25 is stored as 127 + 16 = 143 and 1.75 as 127 +
	// 112 = 239.
	EXPECT_EQ(r.fanVelocityX(3, 5), 0.25f);
	EXPECT_EQ(r.fanVelocityY(3, 5), 1.75f);
	EXPECT_TRUE(r.hasPressure);
	EXPECT_TRUE(r.hasAmbientHeat);
	EXPECT_TRUE(r.hasBlockAirMaps);
	EXPECT_TRUE(r.hasGravity);

	EXPECT_TRUE(r.waterEEnabled);
	EXPECT_FALSE(r.legacyEnable);
	EXPECT_TRUE(r.gravityEnable);
	EXPECT_TRUE(r.aheatEnable);
	EXPECT_TRUE(r.paused);
	EXPECT_EQ(r.gravityMode, 3);
	EXPECT_EQ(r.customGravityX, 0.5f);
	EXPECT_EQ(r.customGravityY, -1.25f);
	EXPECT_EQ(r.airMode, 2);
	EXPECT_EQ(r.ambientAirTemp, 300.0f);
	EXPECT_EQ(r.edgeMode, 1);
	EXPECT_EQ(r.pmapbits, 9);
	EXPECT_TRUE(r.ensureDeterminism);
	// FullSave never sets this flag. The reader does, on finding the generator state in the save.
	EXPECT_TRUE(r.hasRngState);
	EXPECT_EQ(r.frameCount, original->frameCount);
	EXPECT_EQ(r.rngState, original->rngState);
	EXPECT_TRUE(r.stkm.rocketBoots1);
	EXPECT_FALSE(r.stkm.rocketBoots2);
	EXPECT_FALSE(r.stkm.fan1);
	EXPECT_TRUE(r.stkm.fan2);
	EXPECT_EQ(r.stkm.rocketBootsFigh, (std::vector<unsigned int>{ 3, 7 }));
	EXPECT_EQ(r.stkm.fanFigh, (std::vector<unsigned int>{ 99 }));

	// Signs with text inside the area, in order, positions to the pixel.
	ASSERT_EQ(r.signs.size(), 3u);
	EXPECT_EQ(r.signs[0].text, String("Hello"));
	EXPECT_EQ(r.signs[0].x, 10);
	EXPECT_EQ(r.signs[0].y, 20);
	EXPECT_EQ(r.signs[0].ju, 1);
	EXPECT_EQ(r.signs[1].text, String("Temp: {t}"));
	EXPECT_EQ(r.signs[2].text, String("Corner"));
	EXPECT_EQ(r.signs[2].x, width * 4 - 1);
	EXPECT_EQ(r.signs[2].ju, 3);

	EXPECT_EQ(r.authors, original->authors);
	// Nothing is missing only if the written palette names all the types used, including those
	// carried in ctype.
	EXPECT_TRUE(r.missingElements.ids.empty());
	EXPECT_TRUE(r.missingElements.identifiers.empty());
	EXPECT_FALSE(r.palette.empty());
}

TEST(SaveRoundTripTest, WriteReadWriteGivesIdenticalBytes)
{
	auto original = FullSave();
	auto first = original->Serialise().second;
	ASSERT_FALSE(first.empty());
	// Holds only if rounding a second time changes nothing: 300.15 has to give 6 degrees again.
	// Order of particles, signs and palette must also survive the reading.
	auto second = Parse(first)->Serialise().second;
	EXPECT_EQ(first, second);
}

TEST(SaveRoundTripTest, EmptySave)
{
	// The particle array has its full length even without blocks; only the maps are empty.
	GameSave save(Vec2<int>(0, 0));
	EXPECT_EQ(save.particles.size(), size_t(MAX_PARTS));
	EXPECT_EQ(save.particleCount, 0);
	EXPECT_TRUE(save.wallMap.items.empty());
	auto [newer, bytes] = save.Serialise();
	ASSERT_FALSE(bytes.empty());
	EXPECT_FALSE(newer);
	auto document = Document(bytes);
	EXPECT_EQ(Binary(document, "blockAir").size(), 0u);
	EXPECT_TRUE(Has(document, "blockAir"));

	testing::internal::CaptureStderr();
	auto read = Parse(bytes);
	auto diagnostics = testing::internal::GetCapturedStderr();
	// The zero-length binary written for blockAir is not accepted as map data. The reader prints
	// the element's type, 5 for binary, and its length of 0, then carries on without the block
	// maps.
	EXPECT_EQ(diagnostics, "Invalid datatype for blockAir: 5[1] 128[1] 0[0]\n");
	EXPECT_EQ(read->blockSize.x, 0);
	EXPECT_FALSE(read->hasBlockAirMaps);
}

TEST(GameSaveTest, SetSizeAndCopies)
{
	GameSave save(Vec2<int>(3, 2));
	save.particleCount = 5;
	save.SetSize({ 4, 5 });
	EXPECT_EQ(save.particleCount, 0);
	// Resizing replaces the contents: 4 * 5 = 20 cells, with all bits set in the gravity mask and
	// zero in the pressure map.
	EXPECT_EQ(save.gravityMask.items, std::vector<uint32_t>(20, 0xFFFFFFFF));
	EXPECT_EQ(save.pressure.items, std::vector<float>(20, 0.0f));
	EXPECT_EQ(save.wallMap.width, 4);
	EXPECT_EQ(save.wallMap.height, 5);

	save.wallMap(1, 2) = 8;
	save.particles[0].type = PT_DUST;
	// A copy has its own maps and particles, so the changes made to it below must not reach the
	// original.
	GameSave copy = save;
	copy.wallMap(1, 2) = 9;
	copy.particles[0].type = PT_WATR;
	EXPECT_EQ(save.wallMap(1, 2), 8);
	EXPECT_EQ(save.particles[0].type, PT_DUST);
	// For (1, 2) at width 4 that is index 9.
	EXPECT_EQ(save.wallMap.items[2 * 4 + 1], 8) << "cell (x, y) lies at y * width + x";
}

TEST(GameSaveTest, CorruptBytesPrintAndRethrow)
{
	// One byte short of the 16 the reader needs before it looks at the contents.
	std::vector<char> bytes(15, 'x');
	testing::internal::CaptureStdout();
	try
	{
		GameSave save(bytes);
		FAIL() << "no exception";
	}
	catch (const ParseException &e)
	{
		EXPECT_EQ(e.code, ParseException::CorruptData);
		EXPECT_STREQ(e.what(), "No data");
	}
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "No data\n");
}

TEST(GameSaveTest, OversizedSaveIsNotWritten)
{
	// 256 is the first width that no longer fits in one byte. Serialise reports this on stdout and
	// by returning no bytes, not by an exception, so callers have to check for an empty result.
	GameSave save(Vec2<int>(256, 1));
	testing::internal::CaptureStdout();
	auto [newer, bytes] = save.Serialise();
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "simulation size not supported by the save format\n");
	EXPECT_TRUE(bytes.empty());
	EXPECT_FALSE(newer);
}
