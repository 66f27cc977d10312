// The block structure of a bzip2 stream, for compressing and decompressing its blocks
// apart: where the library would end each block of a compression, and how blocks made by
// separate compressions join into one stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bz2blocks
{
	// The block size level the save format and every writer here use (900,000-byte blocks).
	constexpr int level = 9;

	// Finds, one after another, the offsets into the input at which the library,
	// compressing it in one stream at the level, starts a new block.
	class BlockCutter
	{
	public:
		BlockCutter(const unsigned char *input, std::size_t size) :
			input(input), size(size)
		{
		}

		// The start of the next block after the one found last (the first block starts at 0
		// and is not found); false when the input ends within the current block.
		bool Next(std::size_t &start);

	private:
		const unsigned char *input;
		std::size_t size;
		std::size_t position = 0;
		int filled = 0;
		int runByte = 256;
		int runLength = 0;
	};

	// The most blocks an input of this size can make at the level.
	std::size_t MostBlocks(std::size_t size);

	// Bits counted from the most significant bit of byte 0.
	std::uint64_t ReadBits(const unsigned char *data, std::size_t bitOffset, int count);

	// One compressed block inside a stream: its bits and its CRC.
	struct Block
	{
		const unsigned char *stream;
		std::size_t firstBit;
		std::size_t endBit;
		std::uint32_t crc;
	};

	// The single block of a stream that holds exactly one; false when it does not look so.
	bool SingleBlock(const std::vector<char> &stream, Block &block);
	// The stream of the blocks in order: the header of the level, the blocks, the end
	// marker with the combined CRC.
	std::vector<char> JoinBlocks(const std::vector<Block> &blocks, char levelDigit);

	// The blocks of the stream at the start of the data, found by their start markers, and
	// the stream's combined CRC and level digit. False when the data does not start with a stream header or
	// no end marker follows a block; a false marker inside a block's bits is possible, which
	// the caller notices when the pieces fail to decompress or their CRCs disagree.
	bool FindBlocks(const unsigned char *data, std::size_t size, std::vector<Block> &blocks, std::uint32_t &combinedCrc, char &levelDigit);
	// The combined CRC of a stream of blocks with these CRCs, in order.
	std::uint32_t CombineCrcs(const std::vector<Block> &blocks);
}
