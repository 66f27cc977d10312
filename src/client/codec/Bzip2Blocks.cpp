#include "client/codec/Bzip2Blocks.h"
#include "common/WorkerPool.h"
#include <algorithm>
#include <array>

namespace
{
	constexpr std::uint64_t blockMagic = 0x314159265359ULL;
	constexpr std::uint64_t endMagic = 0x177245385090ULL;
	constexpr std::size_t headerBits = 32;
	// Magic, then the 32-bit CRC.
	constexpr std::size_t endMarkerBits = 48 + 32;
	// The library's first stage replaces runs of 4 to 255 equal bytes by 4 bytes and a
	// count; a block closes once that form has reached this many bytes.
	constexpr int blockCapacity = 100000 * bz2blocks::level - 19;

	// Writes count bits (at most 57) of value, most significant first, at bit destBit of
	// dest, whose bits from destBit on are still zero.
	void PutBits(unsigned char *dest, std::size_t destBit, std::uint64_t value, int count)
	{
		while (count > 0)
		{
			int room = 8 - int(destBit % 8);
			int taken = std::min(room, count);
			auto bits = unsigned((value >> (count - taken)) & ((1u << taken) - 1));
			dest[destBit / 8] = static_cast<unsigned char>(dest[destBit / 8] | bits << (room - taken));
			destBit += std::size_t(taken);
			count -= taken;
		}
	}

	// Copies the bits [srcBit, srcBit + count) of src to bit destBit of dest, whose bits
	// from destBit on are still zero: whole bytes at a time once the destination is at a
	// byte boundary.
	void CopyBits(unsigned char *dest, std::size_t destBit, const unsigned char *src, std::size_t srcBit, std::size_t count)
	{
		if (std::size_t head = std::min<std::size_t>((8 - destBit % 8) % 8, count))
		{
			PutBits(dest, destBit, bz2blocks::ReadBits(src, srcBit, int(head)), int(head));
			destBit += head;
			srcBit += head;
			count -= head;
		}
		unsigned char *out = dest + destBit / 8;
		const unsigned char *in = src + srcBit / 8;
		std::size_t bytes = count / 8;
		int shift = int(srcBit % 8);
		if (shift == 0)
		{
			std::copy(in, in + bytes, out);
		}
		else
		{
			// The last byte read still holds wanted bits, since the source is not aligned.
			for (std::size_t k = 0; k < bytes; k++)
			{
				out[k] = static_cast<unsigned char>(in[k] << shift | in[k + 1] >> (8 - shift));
			}
		}
		if (int tail = int(count % 8))
		{
			PutBits(out, bytes * 8, bz2blocks::ReadBits(src, srcBit + bytes * 8, tail), tail);
		}
	}
}

bool bz2blocks::BlockCutter::Next(std::size_t &start)
{
	// A block closes once its runs have filled it, and the run that has just begun (always
	// of one byte then) opens the next block.
	while (position < size)
	{
		if (filled >= blockCapacity)
		{
			filled = 0;
			start = position - 1;
			return true;
		}
		int byte = input[position];
		if (byte != runByte || runLength == 255)
		{
			if (runByte < 256)
			{
				filled += runLength < 4 ? runLength : 5;
			}
			runByte = byte;
			runLength = 1;
		}
		else
		{
			runLength++;
		}
		position++;
	}
	return false;
}

std::size_t bz2blocks::MostBlocks(std::size_t size)
{
	// Every block but the last fills its capacity, and 4 input bytes fill 5 bytes at most (a
	// run of 4), so every block but the last holds more than 4/5 of the capacity in input.
	return size / (std::size_t(blockCapacity) * 4 / 5) + 1;
}

std::uint64_t bz2blocks::ReadBits(const unsigned char *data, std::size_t bitOffset, int count)
{
	std::uint64_t value = 0;
	std::size_t byte = bitOffset / 8;
	int skip = int(bitOffset % 8);
	int needed = skip + count;
	int loaded = 0;
	while (loaded < needed)
	{
		value = value << 8 | data[byte++];
		loaded += 8;
	}
	value >>= loaded - needed;
	return count == 64 ? value : value & ((std::uint64_t(1) << count) - 1);
}

bool bz2blocks::SingleBlock(const std::vector<char> &stream, Block &block)
{
	auto *data = reinterpret_cast<const unsigned char *>(stream.data());
	std::size_t totalBits = stream.size() * 8;
	if (totalBits < headerBits + 48 + 32 + endMarkerBits || ReadBits(data, headerBits, 48) != blockMagic)
	{
		return false;
	}
	auto crc = std::uint32_t(ReadBits(data, headerBits + 48, 32));
	// The end marker is followed by up to 7 zero bits; exactly one padding must fit.
	int found = 0;
	for (std::size_t padding = 0; padding < 8; padding++)
	{
		std::size_t marker = totalBits - padding - endMarkerBits;
		if (ReadBits(data, marker, 48) == endMagic && ReadBits(data, marker + 48, 32) == crc &&
			(!padding || ReadBits(data, totalBits - padding, int(padding)) == 0))
		{
			block = { data, headerBits, marker, crc };
			found++;
		}
	}
	return found == 1;
}

std::uint32_t bz2blocks::CombineCrcs(const std::vector<Block> &blocks)
{
	std::uint32_t combined = 0;
	for (auto &block : blocks)
	{
		combined = (combined << 1 | combined >> 31) ^ block.crc;
	}
	return combined;
}

std::vector<char> bz2blocks::JoinBlocks(const std::vector<Block> &blocks, char levelDigit)
{
	std::size_t bits = headerBits + endMarkerBits;
	for (auto &block : blocks)
	{
		bits += block.endBit - block.firstBit;
	}
	std::vector<char> stream((bits + 7) / 8, 0);
	auto *data = reinterpret_cast<unsigned char *>(stream.data());
	std::size_t at = 0;
	for (char c : { 'B', 'Z', 'h', levelDigit })
	{
		data[at++] = static_cast<unsigned char>(c);
	}
	at *= 8;
	for (auto &block : blocks)
	{
		CopyBits(data, at, block.stream, block.firstBit, block.endBit - block.firstBit);
		at += block.endBit - block.firstBit;
	}
	PutBits(data, at, endMagic, 48);
	PutBits(data, at + 48, CombineCrcs(blocks), 32);
	return stream;
}

namespace
{
	// The block and end markers starting in bytes [first, end) of the data, at any bit.
	void ScanMarkers(const unsigned char *data, std::size_t size, std::size_t first, std::size_t end,
		std::vector<std::size_t> &starts, std::vector<std::size_t> &ends)
	{
		// The values the byte after the one a marker starts in takes, for either marker and
		// each bit it may start at: most bytes are ruled out by that one look.
		static const auto follows = [] {
			std::array<bool, 256> values{};
			for (std::uint64_t magic : { blockMagic, endMagic })
			{
				for (int shift = 0; shift < 8; shift++)
				{
					values[(magic >> (32 + shift)) & 0xFF] = true;
				}
			}
			return values;
		}();
		std::size_t totalBits = size * 8;
		// A marker needs six bytes, so the next byte is there whenever one may start.
		for (std::size_t byte = first; byte < end && byte * 8 + 48 <= totalBits; byte++)
		{
			if (!follows[data[byte + 1]])
			{
				continue;
			}
			// Eight bit positions from one 64-bit load.
			std::uint64_t window = 0;
			std::size_t available = std::min<std::size_t>(8, size - byte);
			for (std::size_t k = 0; k < 8; k++)
			{
				window = window << 8 | (k < available ? data[byte + k] : 0);
			}
			for (int shift = 0; shift < 8; shift++)
			{
				std::size_t bit = byte * 8 + std::size_t(shift);
				if (bit + 48 > totalBits)
				{
					break;
				}
				std::uint64_t candidate = (window >> (16 - shift)) & 0xFFFFFFFFFFFFULL;
				if (candidate == blockMagic)
				{
					starts.push_back(bit);
				}
				else if (candidate == endMagic)
				{
					ends.push_back(bit);
				}
			}
		}
	}
}

bool bz2blocks::FindBlocks(const unsigned char *data, std::size_t size, std::vector<Block> &blocks, std::uint32_t &combinedCrc, char &levelDigit)
{
	blocks.clear();
	if (size < 4 || data[0] != 'B' || data[1] != 'Z' || data[2] != 'h' || data[3] < '1' || data[3] > '9')
	{
		return false;
	}
	levelDigit = char(data[3]);
	std::size_t totalBits = size * 8;
	// The scan in pieces on the pool; the markers come back in order, piece after piece.
	constexpr std::size_t pieceSize = 1 << 16;
	std::size_t first = headerBits / 8;
	std::size_t pieceCount = (size - first + pieceSize - 1) / pieceSize;
	std::vector<std::vector<std::size_t>> pieceStarts(pieceCount);
	std::vector<std::vector<std::size_t>> pieceEnds(pieceCount);
	WorkerPool::ForEach(int(pieceCount), [&](int part) {
		std::size_t k = std::size_t(part);
		std::size_t from = first + k * pieceSize;
		ScanMarkers(data, size, from, std::min(size, from + pieceSize), pieceStarts[k], pieceEnds[k]);
	});
	// The blocks run up to the first end marker that follows a block marker.
	std::vector<std::size_t> starts;
	std::size_t end = 0;
	for (std::size_t k = 0; k < pieceCount && !end; k++)
	{
		auto nextStart = pieceStarts[k].begin();
		for (std::size_t marker : pieceEnds[k])
		{
			for (; nextStart != pieceStarts[k].end() && *nextStart < marker; ++nextStart)
			{
				starts.push_back(*nextStart);
			}
			if (!starts.empty())
			{
				end = marker;
				break;
			}
		}
		if (!end)
		{
			starts.insert(starts.end(), nextStart, pieceStarts[k].end());
		}
	}
	if (starts.empty() || starts.front() != headerBits || !end || end + endMarkerBits > totalBits)
	{
		return false;
	}
	for (std::size_t k = 0; k < starts.size(); k++)
	{
		std::size_t blockEnd = k + 1 < starts.size() ? starts[k + 1] : end;
		if (blockEnd - starts[k] < 48 + 32)
		{
			return false;
		}
		blocks.push_back({ data, starts[k], blockEnd, std::uint32_t(ReadBits(data, starts[k] + 48, 32)) });
	}
	combinedCrc = std::uint32_t(ReadBits(data, end + 48, 32));
	return true;
}
