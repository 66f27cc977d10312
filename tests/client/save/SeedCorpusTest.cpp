#include "LegacySeeds.h"
#include "SaveTestSupport.h"
#include "fuzz/SeedFolder.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

using namespace savetest;

namespace
{
	std::vector<char> ReadSeed(const char *name)
	{
		std::ifstream in(std::string(VORLIX_TEST_DATA_DIR) + "/client/" + name, std::ios::binary);
		EXPECT_TRUE(in.good()) << name;
		return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
}

// The fuzzing seeds stay files that this program reads.
TEST(SeedCorpusTest, SavesAndDocumentsAreReadable)
{
	struct Case
	{
		const char *save;
		const char *document;
		int width;
		int particles;
	};
	const Case cases[] = {
		{ "empty.cps", "empty.bson", 0, 0 },
		{ "small.stm", "small.bson", 4, 6 },
		{ "world.cps", nullptr, 153, 2000 },
	};
	for (auto &c : cases)
	{
		auto bytes = ReadSeed(c.save);
		testing::internal::CaptureStderr();
		auto save = Parse(bytes);
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(save->blockSize.x, c.width) << c.save;
		EXPECT_EQ(save->particleCount, c.particles) << c.save;
		if (c.document)
		{
			EXPECT_EQ(Document(bytes), ReadSeed(c.document)) << c.document;
		}
	}
}

// Saves of the older layout from the tests' writer: seeds of the body target for every
// version where the layout changes and a few whole files for the whole-file target. Every
// one of them reads.
TEST(SeedCorpusTest, LegacySeedsAreTheWritersAndRead)
{
	auto seeds = legacytest::LegacySeeds();
	for (auto &seed : seeds)
	{
		ExpectFuzzSeed("SaveReadLegacyBody", seed.name + ".body", legacytest::BodyTargetInput(seed.writer));
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		auto save = Parse(seed.writer.File());
		testing::internal::GetCapturedStderr();
		testing::internal::GetCapturedStdout();
		EXPECT_EQ(save->particleCount, int(seed.writer.particles.size())) << seed.name;
		EXPECT_EQ(save->signs.size(), seed.writer.signs.size()) << seed.name;
	}
	for (auto &seed : seeds)
	{
		if (seed.name == "fuc-v34" || seed.name == "psv-v59-signs" || seed.name == "psv-v97-signs")
		{
			ExpectFuzzSeed("SaveRead", "legacy-" + seed.name + ".cps", seed.writer.File());
		}
	}
}
