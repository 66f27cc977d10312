#include "SaveTestSupport.h"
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
