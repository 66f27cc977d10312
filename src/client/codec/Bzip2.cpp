// With several workers, streams of several blocks are compressed and decompressed block by
// block on the worker pool; with one, the library makes one pass over the whole input on the
// caller. The compression cuts the input where the library itself would end its blocks, so
// the joined stream is the very stream one compression of the whole input gives, whatever
// the number of workers. The decompression falls back to one pass over the whole stream on
// anything unexpected, so that every failure is reported as before.
#include "client/codec/Bzip2.h"
#include "client/codec/Bzip2Blocks.h"
#include "common/WorkerPool.h"
#include <bzlib.h>
#include <climits>
#include <memory>
#include <new>

namespace
{
	constexpr size_t growthStep = 1 << 20;

	enum class Room
	{
		ready,
		limit,
		outOfMemory,
	};

	size_t Produced(const bz_stream &stream)
	{
		return size_t(stream.total_out_hi32) << 32 | stream.total_out_lo32;
	}

	// Prepares one library call: grows the output by one step (or up to the bound), points the
	// stream past what it produced so far, and hands it the next slice of input (the library
	// takes 32-bit lengths).
	Room NextRound(bz_stream &stream, std::vector<char> &output, const char *&input, size_t &remaining, size_t bound)
	{
		size_t size = output.size();
		size_t target = size + growthStep;
		if (bound && bound < target)
		{
			target = bound;
		}
		if (target <= size)
		{
			return Room::limit;
		}
		try
		{
			output.resize(target);
		}
		catch (const std::bad_alloc &)
		{
			return Room::outOfMemory;
		}
		size_t produced = Produced(stream);
		stream.next_out = output.data() + produced;
		stream.avail_out = static_cast<unsigned int>(output.size() - produced);
		if (stream.avail_in == 0 && remaining)
		{
			unsigned int slice = remaining > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(remaining);
			stream.next_in = const_cast<char *>(input);
			stream.avail_in = slice;
			input += slice;
			remaining -= slice;
		}
		return Room::ready;
	}

	using StreamEnd = std::unique_ptr<bz_stream, int (*)(bz_stream *)>;

	Bz2CompressResult CompressStream(std::vector<char> &output, const char *input, size_t inputSize, size_t bound)
	{
		bz_stream stream{};
		output.clear();
		if (BZ2_bzCompressInit(&stream, 9, 0, 0) != BZ_OK)
		{
			return Bz2CompressResult::COMPRESS_NOMEM;
		}
		StreamEnd end(&stream, BZ2_bzCompressEnd);
		while (true)
		{
			if (Room room = NextRound(stream, output, input, inputSize, bound); room != Room::ready)
			{
				return room == Room::limit ? Bz2CompressResult::COMPRESS_LIMIT : Bz2CompressResult::COMPRESS_NOMEM;
			}
			// BZ_FINISH may only be given once all input has been handed over.
			int action = inputSize ? BZ_RUN : BZ_FINISH;
			int status = BZ2_bzCompress(&stream, action);
			if (status == BZ_STREAM_END)
			{
				break;
			}
			if (status != BZ_RUN_OK && status != BZ_FINISH_OK)
			{
				return Bz2CompressResult::COMPRESS_NOMEM;
			}
		}
		output.resize(Produced(stream));
		return Bz2CompressResult::COMPRESS_OK;
	}

	Bz2DecompressResult DecompressStream(std::vector<char> &output, const char *input, size_t inputSize, size_t bound)
	{
		bz_stream stream{};
		output.clear();
		if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
		{
			return Bz2DecompressResult::DECOMPRESS_NOMEM;
		}
		StreamEnd end(&stream, BZ2_bzDecompressEnd);
		while (true)
		{
			if (Room room = NextRound(stream, output, input, inputSize, bound); room != Room::ready)
			{
				return room == Room::limit ? Bz2DecompressResult::DECOMPRESS_LIMIT : Bz2DecompressResult::DECOMPRESS_NOMEM;
			}
			switch (BZ2_bzDecompress(&stream))
			{
			case BZ_STREAM_END:
				output.resize(Produced(stream));
				return Bz2DecompressResult::DECOMPRESS_OK;

			case BZ_OK:
				if (stream.avail_in == 0 && inputSize == 0 && stream.avail_out > 0)
				{
					return Bz2DecompressResult::DECOMPRESS_EOF;
				}
				break;

			case BZ_DATA_ERROR_MAGIC:
				return Bz2DecompressResult::DECOMPRESS_TYPE;

			case BZ_DATA_ERROR:
				return Bz2DecompressResult::DECOMPRESS_BAD;

			case BZ_MEM_ERROR:
				return Bz2DecompressResult::DECOMPRESS_NOMEM;

			default:
				break;
			}
		}
	}

	// Each block compressed as a stream of its own, started on the pool as soon as the cutter
	// has found where it ends, then the blocks joined. A single block is the stream itself.
	Bz2CompressResult CompressBlocks(std::vector<char> &output, const char *input, size_t inputSize, size_t bound)
	{
		size_t most = bz2blocks::MostBlocks(inputSize);
		// Block k is [starts[k], starts[k + 1]); each entry is written before the parts that
		// read it start, and never again.
		std::vector<size_t> starts(most + 1, 0);
		std::vector<std::vector<char>> pieces(most);
		std::vector<Bz2CompressResult> results(most, Bz2CompressResult::COMPRESS_OK);
		size_t count = 0;
		WorkerPool::ForEachStarted(
			[&](int part) {
				size_t k = size_t(part);
				results[k] = CompressStream(pieces[k], input + starts[k], starts[k + 1] - starts[k], 0);
			},
			[&](WorkerPool::FunctionRef<void()> start) {
				bz2blocks::BlockCutter cutter(reinterpret_cast<const unsigned char *>(input), inputSize);
				size_t next = 0;
				while (cutter.Next(next))
				{
					starts[++count] = next;
					start();
				}
				starts[++count] = inputSize;
				start();
			});
		for (size_t k = 0; k < count; k++)
		{
			if (results[k] != Bz2CompressResult::COMPRESS_OK)
			{
				return results[k];
			}
		}
		if (count == 1)
		{
			output = std::move(pieces[0]);
		}
		else
		{
			std::vector<bz2blocks::Block> blocks(count);
			for (size_t k = 0; k < count; k++)
			{
				if (!bz2blocks::SingleBlock(pieces[k], blocks[k]))
				{
					return CompressStream(output, input, inputSize, bound);
				}
			}
			output = bz2blocks::JoinBlocks(blocks, char('0' + bz2blocks::level));
		}
		if (bound && output.size() > bound)
		{
			output.clear();
			return Bz2CompressResult::COMPRESS_LIMIT;
		}
		return Bz2CompressResult::COMPRESS_OK;
	}

	// The blocks decompressed apart and their data joined; false when anything is not as
	// expected, and output is then left for the caller to fill.
	bool DecompressBlocks(std::vector<char> &output, const char *input, size_t inputSize, size_t bound)
	{
		std::vector<bz2blocks::Block> blocks;
		std::uint32_t combinedCrc = 0;
		char levelDigit = 0;
		if (!bz2blocks::FindBlocks(reinterpret_cast<const unsigned char *>(input), inputSize, blocks, combinedCrc, levelDigit) ||
			blocks.size() < 2 || bz2blocks::CombineCrcs(blocks) != combinedCrc)
		{
			return false;
		}
		size_t count = blocks.size();
		std::vector<std::vector<char>> pieces(count);
		// One byte per block: written by one part each.
		std::vector<char> decoded(count, 0);
		WorkerPool::ForEach(int(count), [&](int part) {
			size_t k = size_t(part);
			try
			{
				auto stream = bz2blocks::JoinBlocks({ blocks[k] }, levelDigit);
				decoded[k] = DecompressStream(pieces[k], stream.data(), stream.size(), bound) == Bz2DecompressResult::DECOMPRESS_OK;
			}
			catch (const std::bad_alloc &)
			{
				decoded[k] = 0;
			}
		});
		std::vector<size_t> offsets(count + 1, 0);
		for (size_t k = 0; k < count; k++)
		{
			if (!decoded[k])
			{
				return false;
			}
			offsets[k + 1] = offsets[k] + pieces[k].size();
		}
		if (bound && offsets[count] > bound)
		{
			return false;
		}
		output.resize(offsets[count]);
		WorkerPool::ForEach(int(count), [&](int part) {
			size_t k = size_t(part);
			std::copy(pieces[k].begin(), pieces[k].end(), output.begin() + std::ptrdiff_t(offsets[k]));
		});
		return true;
	}
}

// With one worker the library's own single pass does everything, on the caller.
Bz2CompressResult Bz2Compress(std::vector<char> &output, const char *input, size_t inputSize, size_t bound)
{
	if (WorkerPool::Workers() > 1)
	{
		try
		{
			return CompressBlocks(output, input, inputSize, bound);
		}
		catch (const std::bad_alloc &)
		{
			output.clear();
			return Bz2CompressResult::COMPRESS_NOMEM;
		}
	}
	return CompressStream(output, input, inputSize, bound);
}

Bz2DecompressResult Bz2Decompress(std::vector<char> &output, const char *input, size_t inputSize, size_t bound)
{
	if (WorkerPool::Workers() > 1)
	{
		try
		{
			if (DecompressBlocks(output, input, inputSize, bound))
			{
				return Bz2DecompressResult::DECOMPRESS_OK;
			}
		}
		catch (const std::bad_alloc &)
		{
		}
	}
	return DecompressStream(output, input, inputSize, bound);
}
