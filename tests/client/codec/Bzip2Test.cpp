/*
 * Runs Bz2Compress and Bz2Decompress against each other and checks the result code together with
 * the bytes left in the output vector. Inputs come from a fixed generator, so streams are the same
 * on each run; damaged variants are made by copying a good stream and then flipping, cutting or
 * extending it. Both calls fill a vector passed first and take an optional last argument that
 * bounds the output size. The same damaged streams, made smaller, also serve as seeds for a fuzz
 * target.
 */
#include "client/codec/Bzip2.h"
#include "fuzz/SeedFolder.h"
#include <gtest/gtest.h>
#include <numeric>

namespace
{
	std::vector<char> SampleData(size_t size)
	{
		// Varied enough that the compressed stream has a body worth corrupting.
		std::vector<char> data(size);
		// A fixed start value makes the data repeatable, so a failure can be reproduced.
		unsigned int state = 12345;
		for (auto &byte : data)
		{
			// Unsigned arithmetic wraps, which the generator relies on. The first step gives
			// 3554416254; its upper half is 54236, a multiple of 7, so the first byte is 'a'.
			// Bytes range from 'a' to 'g'.
			state = state * 1103515245 + 12345;
			byte = char((state >> 16) % 7 + 'a');
		}
		return data;
	}

	std::vector<char> Compressed(const std::vector<char> &data)
	{
		std::vector<char> output;
		// EXPECT rather than ASSERT, since ASSERT needs a function returning void.
		EXPECT_EQ(Bz2Compress(output, data.data(), data.size()), Bz2CompressResult::COMPRESS_OK);
		return output;
	}
}

TEST(Bzip2Test, RoundTripGivesTheData)
{
	auto data = SampleData(100000);
	auto stream = Compressed(data);
	// Starts non-empty to show that decompressing replaces old contents instead of appending to
	// them.
	std::vector<char> output{ 'x' };
	EXPECT_EQ(Bz2Decompress(output, stream.data(), stream.size()), Bz2DecompressResult::DECOMPRESS_OK);
	EXPECT_EQ(output, data);
}

TEST(Bzip2Test, EmptyInputMakesAValidStreamOfNothing)
{
	std::vector<char> stream;
	ASSERT_EQ(Bz2Compress(stream, nullptr, 0), Bz2CompressResult::COMPRESS_OK);
	// Even no data yields some bytes, because a bzip2 stream has a header and an end marker.
	EXPECT_FALSE(stream.empty());
	std::vector<char> output{ 'x' };
	EXPECT_EQ(Bz2Decompress(output, stream.data(), stream.size()), Bz2DecompressResult::DECOMPRESS_OK);
	EXPECT_TRUE(output.empty());
}

TEST(Bzip2Test, LargeInputWithoutBoundEndsAtTheCompressedSize)
{
	// 3145728 zeros shrink below 10000 bytes, so the output buffer has to grow far past the input
	// size while decompressing, then end at the exact length.
	std::vector<char> zeros(3 << 20, 0);
	std::vector<char> stream;
	ASSERT_EQ(Bz2Compress(stream, zeros.data(), zeros.size()), Bz2CompressResult::COMPRESS_OK);
	EXPECT_LT(stream.size(), 10000u);
	std::vector<char> output;
	ASSERT_EQ(Bz2Decompress(output, stream.data(), stream.size()), Bz2DecompressResult::DECOMPRESS_OK);
	EXPECT_EQ(output, zeros);
}

TEST(Bzip2Test, CompressBelowTheCompressedSizeHitsTheLimit)
{
	auto data = SampleData(50000);
	auto stream = Compressed(data);
	std::vector<char> output;
	// The bound is inclusive: one byte less than the stream needs fails, the exact size passes.
	// The second call reuses the vector of the failed one and must still give the same stream.
	EXPECT_EQ(Bz2Compress(output, data.data(), data.size(), stream.size() - 1), Bz2CompressResult::COMPRESS_LIMIT);
	EXPECT_EQ(Bz2Compress(output, data.data(), data.size(), stream.size()), Bz2CompressResult::COMPRESS_OK);
	EXPECT_EQ(output, stream);
}

TEST(Bzip2Test, DecompressResults)
{
	auto data = SampleData(200000);
	auto stream = Compressed(data);
	auto flipped = stream;
	// Inverts four bits in the middle, well behind the header, so the stream is still recognised
	// as bzip2 and fails later.
	flipped[flipped.size() / 2] ^= 0x55;
	auto truncated = stream;
	truncated.resize(stream.size() / 2);
	auto trailing = stream;
	trailing.insert(trailing.end(), { 'j', 'u', 'n', 'k' });
	std::vector<char> badMagic = { 'n', 'o', 't', ' ', 'b', 'z', 'i', 'p' };
	// Four bytes are the complete bzip2 file header, so this ends early rather than having the
	// wrong type.
	std::vector<char> headerOnly(stream.begin(), stream.begin() + 4);

	struct Case
	{
		const char *name;
		// Refers to the locals above without copying; they must outlive the table.
		const std::vector<char> &input;
		// Zero means no bound: the row with trailing bytes passes 0 and still gets all 200000
		// bytes.
		size_t bound;
		Bz2DecompressResult expected;
	};
	const Case cases[] = {
		{ "bound equal to the size", stream, data.size(), Bz2DecompressResult::DECOMPRESS_OK },
		{ "bound one below the size", stream, data.size() - 1, Bz2DecompressResult::DECOMPRESS_LIMIT },
		{ "small bound", stream, 1000, Bz2DecompressResult::DECOMPRESS_LIMIT },
		{ "bad magic", badMagic, 0, Bz2DecompressResult::DECOMPRESS_TYPE },
		{ "flipped byte", flipped, 0, Bz2DecompressResult::DECOMPRESS_BAD },
		{ "truncated stream", truncated, 0, Bz2DecompressResult::DECOMPRESS_EOF },
		{ "header only", headerOnly, 0, Bz2DecompressResult::DECOMPRESS_EOF },
		{ "trailing bytes", trailing, 0, Bz2DecompressResult::DECOMPRESS_OK },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		std::vector<char> output;
		EXPECT_EQ(Bz2Decompress(output, c.input.data(), c.input.size(), c.bound), c.expected);
		// The output is compared on success; after a failure its contents are left unspecified
		// here.
		if (c.expected == Bz2DecompressResult::DECOMPRESS_OK)
		{
			EXPECT_EQ(output, data);
		}
	}
}

// Small streams of every outcome, under the bound the fuzz target decompresses with; they
// are that target's seeds. A stream of far more zeros than the bound stops at the bound.
TEST(Bzip2Test, FuzzSeedsGiveEveryOutcome)
{
	constexpr size_t fuzzBound = 16 << 20;
	auto data = SampleData(3000);
	auto stream = Compressed(data);
	auto flipped = stream;
	flipped[flipped.size() / 2] ^= 0x55;
	std::vector<char> truncated(stream.begin(), stream.begin() + std::ptrdiff_t(stream.size() / 2));
	auto trailing = stream;
	trailing.insert(trailing.end(), { 'j', 'u', 'n', 'k' });
	// One zero more than the bound, 16777217 in all, is enough to reach the limit from a tiny
	// stream.
	auto zeros = Compressed(std::vector<char>(fuzzBound + 1));
	struct Case
	{
		const char *name;
		std::vector<char> input;
		Bz2DecompressResult expected;
	} cases[] = {
		{ "whole.bz2", stream, Bz2DecompressResult::DECOMPRESS_OK },
		{ "flipped.bz2", flipped, Bz2DecompressResult::DECOMPRESS_BAD },
		{ "truncated.bz2", truncated, Bz2DecompressResult::DECOMPRESS_EOF },
		{ "trailing.bz2", trailing, Bz2DecompressResult::DECOMPRESS_OK },
		{ "not_bzip2.bz2", { 'n', 'o', 't', ' ', 'b', 'z', 'i', 'p' }, Bz2DecompressResult::DECOMPRESS_TYPE },
		{ "past_the_bound.bz2", zeros, Bz2DecompressResult::DECOMPRESS_LIMIT },
	};
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// The case name is also the name the seed goes by, hence the file endings in the table.
		ExpectFuzzSeed("Bz2Decompress", c.name, c.input);
		std::vector<char> output;
		EXPECT_EQ(Bz2Decompress(output, c.input.data(), c.input.size(), fuzzBound), c.expected);
	}
}

TEST(Bzip2Test, EmptyInputIsAnEarlyEnd)
{
	std::vector<char> output;
	// No bytes at all count as a stream cut short, not as a wrong type and not as an empty
	// success.
	EXPECT_EQ(Bz2Decompress(output, nullptr, 0), Bz2DecompressResult::DECOMPRESS_EOF);
}

TEST(Bzip2Test, ResultNumbersAreStable)
{
	// Pins the numeric values, so inserting or reordering enumerators fails here.
	EXPECT_EQ(int(Bz2CompressResult::COMPRESS_LIMIT), 2);
	EXPECT_EQ(int(Bz2DecompressResult::DECOMPRESS_EOF), 5);
	EXPECT_EQ(int(Bz2DecompressResult::DECOMPRESS_BAD), 4);
}
