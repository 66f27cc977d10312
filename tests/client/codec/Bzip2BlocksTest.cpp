// Streams of several blocks, compressed and decompressed block by block on the worker
// pool: the same stream as one compression of the whole input, whatever the workers, read
// by the library's own one-call decoder and the bzip2 tool, and the same failures as one
// pass over the stream.
#include "client/codec/Bzip2.h"
#include "client/codec/Bzip2Blocks.h"
#include "common/WorkerPool.h"
#include <bzlib.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
	class Bzip2BlocksTest : public ::testing::Test
	{
	protected:
		~Bzip2BlocksTest() override
		{
			WorkerPool::SetWorkers(0);
		}
	};

	// Runs of random bytes with random lengths of 1 to 300, so that the first stage's run
	// encoding is busy at every block end; every seed ends its blocks elsewhere.
	std::vector<char> RunsOfBytes(size_t size, unsigned int seed)
	{
		std::vector<char> data;
		data.reserve(size);
		unsigned int state = seed;
		auto next = [&state] {
			state = state * 1103515245 + 12345;
			return state >> 8;
		};
		while (data.size() < size)
		{
			unsigned int length = next() % 8 ? 1 + next() % 6 : 1 + next() % 300;
			char byte = char(next() % 5 + 'a');
			data.insert(data.end(), std::min<size_t>(length, size - data.size()), byte);
		}
		return data;
	}

	// The library's own one-call compression at the same level: the stream one compressor
	// makes of the whole input.
	std::vector<char> OneCompression(const std::vector<char> &data)
	{
		unsigned int size = unsigned(data.size() + data.size() / 100 + 600);
		std::vector<char> output(size);
		EXPECT_EQ(BZ2_bzBuffToBuffCompress(output.data(), &size, const_cast<char *>(data.data()), unsigned(data.size()), 9, 0, 0), BZ_OK);
		output.resize(size);
		return output;
	}

	// The library's one-call decoder reads the stream as exactly the data.
	void ExpectTheLibraryReads(const std::vector<char> &stream, const std::vector<char> &data)
	{
		unsigned int size = unsigned(data.size());
		std::vector<char> decoded(size);
		ASSERT_EQ(BZ2_bzBuffToBuffDecompress(decoded.data(), &size, const_cast<char *>(stream.data()), unsigned(stream.size()), 0, 0), BZ_OK);
		EXPECT_EQ(size, data.size());
		EXPECT_EQ(decoded, data);
	}

	std::vector<char> Compressed(const std::vector<char> &data)
	{
		std::vector<char> output;
		EXPECT_EQ(Bz2Compress(output, data.data(), data.size()), Bz2CompressResult::COMPRESS_OK);
		return output;
	}

	// Four blocks of varied runs.
	const std::vector<char> &FourBlocks()
	{
		static const auto data = RunsOfBytes(3200000, 99);
		return data;
	}
}

TEST_F(Bzip2BlocksTest, TheStreamIsOneCompressionsWhateverTheWorkers)
{
	struct Input
	{
		const char *name;
		std::vector<char> data;
	};
	std::vector<char> text(2500000);
	unsigned int state = 7;
	for (char &byte : text)
	{
		state = state * 1664525 + 1013904223;
		byte = char(" etaoinshrdlu\n"[(state >> 20) % 14]);
	}
	const Input inputs[] = {
		{ "runs, seed 1", RunsOfBytes(2000000, 1) },
		{ "runs, seed 2", RunsOfBytes(2100000, 2) },
		{ "runs, seed 3", RunsOfBytes(1900001, 3) },
		{ "text", text },
		// Exactly at the edge of one block and just past it.
		{ "one block of single bytes", std::vector<char>(text.begin(), text.begin() + 899981) },
		{ "just over one block", std::vector<char>(text.begin(), text.begin() + 899982) },
	};
	for (auto &input : inputs)
	{
		SCOPED_TRACE(input.name);
		auto expected = OneCompression(input.data);
		for (int workers : { 1, 3, 8 })
		{
			WorkerPool::SetWorkers(workers);
			EXPECT_EQ(Compressed(input.data), expected) << workers << " workers";
		}
	}
}

TEST_F(Bzip2BlocksTest, ABoundBelowTheJoinedStreamIsTheLimitWhateverTheWorkers)
{
	auto &data = FourBlocks();
	auto expected = OneCompression(data);
	for (int workers : { 1, 3, 8 })
	{
		WorkerPool::SetWorkers(workers);
		SCOPED_TRACE(std::to_string(workers) + " workers");
		std::vector<char> output;
		EXPECT_EQ(Bz2Compress(output, data.data(), data.size(), expected.size() - 1), Bz2CompressResult::COMPRESS_LIMIT);
		EXPECT_EQ(Bz2Compress(output, data.data(), data.size(), expected.size()), Bz2CompressResult::COMPRESS_OK);
		EXPECT_EQ(output, expected);
	}
}

TEST_F(Bzip2BlocksTest, TheLibrarysOneCallDecoderAndOursReadIt)
{
	auto &data = FourBlocks();
	WorkerPool::SetWorkers(8);
	auto stream = Compressed(data);
	ExpectTheLibraryReads(stream, data);
	for (int workers : { 1, 8 })
	{
		WorkerPool::SetWorkers(workers);
		std::vector<char> output{ 'x' };
		EXPECT_EQ(Bz2Decompress(output, stream.data(), stream.size(), data.size()), Bz2DecompressResult::DECOMPRESS_OK);
		EXPECT_EQ(output, data) << workers << " workers";
	}
}

TEST_F(Bzip2BlocksTest, TheBzip2ToolAcceptsIt)
{
	if (system("command -v bzip2 > /dev/null 2>&1") != 0)
	{
		if (const char *ci = std::getenv("CI"); ci && std::string(ci) == "true")
		{
			FAIL() << "bzip2 is missing; tools/install-deps.sh installs it";
		}
		GTEST_SKIP() << "bzip2 is not installed";
	}
	WorkerPool::SetWorkers(8);
	auto stream = Compressed(FourBlocks());
	char path[] = "/tmp/vorlix-bzip2-XXXXXX";
	int descriptor = mkstemp(path);
	ASSERT_GE(descriptor, 0);
	ASSERT_EQ(write(descriptor, stream.data(), stream.size()), ssize_t(stream.size()));
	close(descriptor);
	int status = system((std::string("bzip2 -t ") + path + " 2>&1").c_str());
	unlink(path);
	EXPECT_EQ(status, 0);
}

TEST_F(Bzip2BlocksTest, FailuresAreThoseOfOnePassOverTheStream)
{
	auto &data = FourBlocks();
	WorkerPool::SetWorkers(8);
	auto stream = Compressed(data);
	auto flippedInSecondBlock = stream;
	flippedInSecondBlock[stream.size() * 3 / 8] ^= 0x21;
	auto flippedStreamCrc = stream;
	flippedStreamCrc[stream.size() - 2] ^= 0x01;
	auto truncated = stream;
	truncated.resize(stream.size() * 5 / 8);
	auto trailing = stream;
	trailing.insert(trailing.end(), stream.begin(), stream.begin() + 5000);
	struct Case
	{
		const char *name;
		const std::vector<char> &input;
		size_t bound;
		Bz2DecompressResult expected;
	};
	const Case cases[] = {
		{ "a flipped byte in the second block", flippedInSecondBlock, 0, Bz2DecompressResult::DECOMPRESS_BAD },
		{ "a wrong combined CRC", flippedStreamCrc, 0, Bz2DecompressResult::DECOMPRESS_BAD },
		{ "cut in the third block", truncated, 0, Bz2DecompressResult::DECOMPRESS_EOF },
		{ "bound one below the size", stream, data.size() - 1, Bz2DecompressResult::DECOMPRESS_LIMIT },
		{ "bound equal to the size", stream, data.size(), Bz2DecompressResult::DECOMPRESS_OK },
		{ "the start of another stream after it", trailing, 0, Bz2DecompressResult::DECOMPRESS_OK },
	};
	for (int workers : { 1, 8 })
	{
		WorkerPool::SetWorkers(workers);
		for (const auto &c : cases)
		{
			SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(workers) + " workers");
			std::vector<char> output;
			EXPECT_EQ(Bz2Decompress(output, c.input.data(), c.input.size(), c.bound), c.expected);
			if (c.expected == Bz2DecompressResult::DECOMPRESS_OK)
			{
				EXPECT_EQ(output, data);
			}
		}
	}
}

// One block joined to itself many times: its length in bits is odd, so the copies start at
// every bit within a byte. The joined stream is found block by block at the right bits and
// read by the library as the data that many times.
TEST_F(Bzip2BlocksTest, BlocksJoinAndAreFoundAtEveryBitOfAByte)
{
	std::vector<char> data;
	bz2blocks::Block block{};
	std::vector<char> single;
	for (size_t size = 2000; size < 2100; size++)
	{
		data = RunsOfBytes(size, 5);
		single = OneCompression(data);
		ASSERT_TRUE(bz2blocks::SingleBlock(single, block));
		if ((block.endBit - block.firstBit) % 2 == 1)
		{
			break;
		}
	}
	size_t length = block.endBit - block.firstBit;
	ASSERT_EQ(length % 2, 1u);
	constexpr size_t copies = 11;
	auto stream = bz2blocks::JoinBlocks(std::vector<bz2blocks::Block>(copies, block), '9');

	std::vector<char> expected;
	for (size_t k = 0; k < copies; k++)
	{
		expected.insert(expected.end(), data.begin(), data.end());
	}
	ExpectTheLibraryReads(stream, expected);

	for (int workers : { 1, 8 })
	{
		WorkerPool::SetWorkers(workers);
		std::vector<bz2blocks::Block> found;
		std::uint32_t combinedCrc = 0;
		char levelDigit = 0;
		ASSERT_TRUE(bz2blocks::FindBlocks(reinterpret_cast<const unsigned char *>(stream.data()), stream.size(), found, combinedCrc, levelDigit));
		EXPECT_EQ(levelDigit, '9');
		ASSERT_EQ(found.size(), copies) << workers << " workers";
		for (size_t k = 0; k < copies; k++)
		{
			EXPECT_EQ(found[k].firstBit, 32 + k * length) << "copy " << k;
			EXPECT_EQ(found[k].endBit, 32 + (k + 1) * length) << "copy " << k;
			EXPECT_EQ(found[k].crc, block.crc) << "copy " << k;
		}
		EXPECT_EQ(bz2blocks::CombineCrcs(found), combinedCrc);
		std::vector<char> output;
		EXPECT_EQ(Bz2Decompress(output, stream.data(), stream.size()), Bz2DecompressResult::DECOMPRESS_OK);
		EXPECT_EQ(output, expected) << workers << " workers";
	}
}
