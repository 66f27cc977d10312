#include "client/Bzip2.h"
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
}

Bz2CompressResult Bz2Compress(std::vector<char> &output, const char *input, size_t inputSize, size_t bound)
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

Bz2DecompressResult Bz2Decompress(std::vector<char> &output, const char *input, size_t inputSize, size_t bound)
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
