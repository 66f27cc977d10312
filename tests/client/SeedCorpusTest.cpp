/*
 * Checks that seed files on disk still match what the code reads and writes. The first test parses
 * modern saves and compares their size, particle count and, where given, the embedded document.
 * The second compares frozen legacy files byte for byte with the test-side writer's output, then
 * parses every generated seed. Only after those checks does it export the corpus, if asked to.
 */
#include "LegacySeeds.h"
#include "SaveTestSupport.h"
#include "client/GameSaveLegacy.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace savetest;

namespace
{
	std::vector<char> ReadSeed(const char *name)
	{
		// Binary mode keeps the bytes untouched for the exact comparisons. A file that can't be
		// opened is reported by name and yields an empty vector.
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
		// Null skips the document comparison, as for world.cps.
		const char *document;
		// In blocks, not cells or pixels.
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

// The frozen legacy seeds are what the test-side writer makes, and read. With
// VORLIX_LEGACY_SEED_DIR set to a folder, the whole corpus is written there: "files/" for
// the whole-file target and "bodies/" for the body target.
TEST(SeedCorpusTest, LegacySeedsAreTheWritersAndRead)
{
	auto seeds = legacytest::LegacySeeds();
	auto find = [&seeds](const std::string &name) {
		auto it = std::find_if(seeds.begin(), seeds.end(), [&name](auto &seed) { return seed.name == name; });
		EXPECT_NE(it, seeds.end()) << name;
		return it->writer;
	};
	struct Frozen
	{
		const char *file;
		const char *seed;
		// Picks the form compared: the body target's input when true, the complete save file when
		// false.
		bool body;
	};
	const Frozen frozen[] = {
		{ "legacy-psv-v60.stm", "psv-v60-signs", false },
		{ "legacy-fuc-v40.cps", "fuc-v40", false },
		{ "legacy-psv-v97.body", "psv-v97-signs", true },
	};
	for (auto &item : frozen)
	{
		auto writer = find(item.seed);
		auto expected = item.body ? legacytest::BodyTargetInput(writer) : writer.File();
		EXPECT_EQ(ReadSeed(item.file), expected) << item.file;
	}
	for (auto &seed : seeds)
	{
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		auto save = Parse(seed.writer.File());
		testing::internal::GetCapturedStderr();
		testing::internal::GetCapturedStdout();
		// The writer's own lists give the expected counts, so a new seed needs no table entry
		// here.
		EXPECT_EQ(save->particleCount, int(seed.writer.particles.size())) << seed.name;
		EXPECT_EQ(save->signs.size(), seed.writer.signs.size()) << seed.name;
	}

	const char *directory = std::getenv("VORLIX_LEGACY_SEED_DIR");
	if (!directory)
	{
		// An ordinary run ends here and writes nothing.
		return;
	}
	std::filesystem::path root(directory);
	// Creates missing parents too and accepts folders that already exist, so an export can be
	// repeated; files of the same name are overwritten.
	std::filesystem::create_directories(root / "files");
	std::filesystem::create_directories(root / "bodies");
	auto write = [](const std::filesystem::path &path, const std::vector<char> &bytes) {
		std::ofstream out(path, std::ios::binary);
		out.write(bytes.data(), std::streamsize(bytes.size()));
		EXPECT_TRUE(out.good()) << path;
	};
	for (auto &seed : seeds)
	{
		// Each seed is exported twice under one name: psv-v60-signs becomes
		// files/psv-v60-signs.cps and bodies/psv-v60-signs.body.
		write(root / "files" / (seed.name + ".cps"), seed.writer.File());
		write(root / "bodies" / (seed.name + ".body"), legacytest::BodyTargetInput(seed.writer));
	}
}
