// Saves whose fields claim more than any real save holds: an element palette, an authors
// record, a sign list and particle counts far beyond their bounds. Each is refused, or read
// as far as the format allows, at a cost in time and memory that follows its real bytes,
// never its claims. Every read runs in a child whose peak memory is watched; the inputs are
// also the save reader's fuzz seeds.
#include "SaveTestSupport.h"
#include "client/save/SaveAuthors.h"
#include "common/ChildProcess.h"
#include "fuzz/SeedFolder.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"
#include <functional>

using namespace savetest;

namespace
{
	struct Crafted
	{
		std::vector<char> save;
		// The decompressed document's size, which the reader holds whole.
		size_t documentSize;
	};

	Crafted Finish(DocumentWriter &writer, Header header = {})
	{
		auto save = WrapBuilder(writer.builder, header);
		return { save, size_t(BsonSize(&writer.builder)) };
	}

	Crafted Palette(int entries)
	{
		DocumentWriter writer;
		writer.builder.StartArray("palette");
		for (int i = 0; i < entries; i++)
		{
			writer.builder.AppendInt("", 1);
		}
		writer.builder.FinishObject();
		return Finish(writer);
	}

	// Members under short distinct keys (three ASCII bytes from 1 to 127 each), as in a
	// record that would cost far more as JSON than as bytes.
	void AppendManyMembers(BsonBuilder &builder, int members)
	{
		for (int i = 0; i < members; i++)
		{
			char key[4] = { char(1 + i % 127), char(1 + i / 127 % 127), char(1 + i / 16129 % 127), 0 };
			builder.AppendBool(key, 1);
		}
	}

	Crafted Authors(int members)
	{
		DocumentWriter writer;
		writer.builder.StartObject("authors");
		AppendManyMembers(writer.builder, members);
		writer.builder.FinishObject();
		return Finish(writer);
	}

	// A record whose members are few but one of its linked records holds many.
	Crafted LinkedAuthors(int members)
	{
		DocumentWriter writer;
		writer.builder.StartObject("authors");
		writer.builder.AppendString("username", "someone");
		writer.builder.StartArray("links");
		writer.builder.StartObject("part");
		AppendManyMembers(writer.builder, members);
		writer.builder.FinishObject();
		writer.builder.FinishObject();
		writer.builder.FinishObject();
		return Finish(writer);
	}

	Crafted LongAuthors(int textBytes)
	{
		DocumentWriter writer;
		writer.builder.StartObject("authors");
		std::string text(size_t(textBytes), 'x');
		writer.builder.AppendStringN("description", text.data(), int(text.size()));
		writer.builder.FinishObject();
		return Finish(writer);
	}

	Crafted Signs(int count)
	{
		DocumentWriter writer;
		writer.builder.StartArray("signs");
		for (int i = 0; i < count; i++)
		{
			writer.builder.StartObject("sign");
			writer.builder.AppendString("text", "sign");
			writer.builder.AppendInt("x", i % 4);
			writer.builder.AppendInt("y", 1);
			writer.builder.FinishObject();
		}
		writer.builder.FinishObject();
		return Finish(writer);
	}

	// A whole-world save whose first pixel claims count particles, followed by records of
	// four bytes each (dust at room temperature).
	Crafted ParticleClaim(uint32_t count, int records)
	{
		const int width = XCELLS, height = YCELLS;
		std::vector<unsigned char> positions(size_t(width) * height * 16 * 3, 0);
		positions[0] = (unsigned char)(count >> 16);
		positions[1] = (unsigned char)(count >> 8);
		positions[2] = (unsigned char)count;
		std::vector<unsigned char> parts;
		for (int i = 0; i < records; i++)
		{
			parts.insert(parts.end(), { (unsigned char)PT_DUST, 0, 0, 0 });
		}
		DocumentWriter writer;
		writer.Binary("parts", parts).Binary("partsPos", positions);
		return Finish(writer, { .width = width, .height = height });
	}

	// What reading gave: the exception's message, or what was kept.
	std::string ReadOutcome(const std::vector<char> &bytes)
	{
		testing::internal::CaptureStderr();
		std::string outcome;
		try
		{
			GameSave save(bytes);
			outcome = "read: " + std::to_string(save.palette.size()) + " palette entries, " +
				std::to_string(save.authors.size()) + " authors members, " + std::to_string(save.signs.size()) + " signs, " +
				std::to_string(save.particleCount) + " particles";
		}
		catch (const ParseException &e)
		{
			outcome = e.what();
		}
		testing::internal::GetCapturedStderr();
		return outcome;
	}
}

TEST(CraftedSaveTest, ClaimsBeyondTheBoundsCostOnlyTheirBytes)
{
	const std::string tooLargeByMembers = "Authors record too large: an object holds more than " + std::to_string(maxAuthorsMembers) + " members";
	const std::string tooLargeByBytes = "Authors record too large: more than " + std::to_string(maxAuthorsBytes) + " bytes";
	struct Case
	{
		const char *name;
		std::function<Crafted()> make;
		std::string outcome;
	} cases[] = {
		{ "palette_at_bound.cps", [] { return Palette(PT_NUM); }, "read: 512 palette entries, 0 authors members, 0 signs, 0 particles" },
		{ "palette_past_bound.cps", [] { return Palette(PT_NUM + 1); }, "Palette too long: more than 512 entries" },
		{ "palette_huge.cps", [] { return Palette(1 << 20); }, "Palette too long: more than 512 entries" },
		{ "authors_at_member_bound.cps", [] { return Authors(maxAuthorsMembers); }, "read: 0 palette entries, 256 authors members, 0 signs, 0 particles" },
		{ "authors_past_member_bound.cps", [] { return Authors(maxAuthorsMembers + 1); }, tooLargeByMembers },
		{ "authors_link_past_member_bound.cps", [] { return LinkedAuthors(maxAuthorsMembers + 1); }, tooLargeByMembers },
		{ "authors_past_byte_bound.cps", [] { return LongAuthors(maxAuthorsBytes); }, tooLargeByBytes },
		{ "authors_many_keys.cps", [] { return Authors(400000); }, tooLargeByBytes },
		{ "signs_many.cps", [] { return Signs(100000); }, "read: 0 palette entries, 0 authors members, 16 signs, 0 particles" },
		{ "particles_past_bound.cps", [] { return ParticleClaim(MAX_PARTS + 1, MAX_PARTS + 1); }, "Too many particles" },
		{ "particles_claimed.cps", [] { return ParticleClaim(0xFFFFFF, 10); }, "Ran past particle data buffer" },
	};
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.name);
		auto crafted = item.make();
		ExpectFuzzSeed("SaveRead", item.name, crafted.save);
		auto cost = CostInChild([&crafted] {
			return ReadOutcome(crafted.save);
		});
		ASSERT_TRUE(cost.finished) << "the read did not end under the processor-time ceiling";
		EXPECT_EQ(cost.outcome, item.outcome);
		// The document, the world's particle table and the decompressor's working memory.
		long bound = (32 * 1024 + 2 * long(crafted.documentSize / 1024)) * residentAllowanceFactor;
		EXPECT_LT(cost.peakGrowthKiB, bound) << "document of " << crafted.documentSize << " bytes";
	}
}
