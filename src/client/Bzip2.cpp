/*
 * Compresses and decompresses whole memory buffers through libbz2's streaming calls. Both
 * directions run the same loop: grow the output, point the stream at the free room, hand over more
 * input if the last slice is used up, then let the library work until it reports the end of the
 * stream. The output is trimmed to its real length on success only.
 */
#include "client/Bzip2.h"
#include <bzlib.h>
#include <climits>
#include <new>

namespace
{
	constexpr size_t growthStep = 1 << 20;

	// Grows the output by one step, or up to the bound. Returns false when the bound is reached.
	bool NextRoom(std::vector<char> &output, size_t bound, bool &outOfMemory)
	{
		size_t size = output.size();
		size_t target = size + growthStep;
		// A bound of 0 means no limit. With 1,500,000 the sizes go 1,048,576, then 1,500,000, and
		// the third call finds nothing left to grow and returns false.
		if (bound && bound < target)
		{
			target = bound;
		}
		if (target <= size)
		{
			return false;
		}
		try
		{
			output.resize(target);
		}
		catch (const std::bad_alloc &)
		{
			outOfMemory = true;
			return false;
		}
		return true;
	}

	size_t Produced(const bz_stream &stream)
	{
		// The high half is widened before the shift, as a 32-bit value cannot be shifted by 32.
		return size_t(stream.total_out_hi32) << 32 | stream.total_out_lo32;
	}

	void PointOutput(bz_stream &stream, std::vector<char> &output)
	{
		// Everything past what the stream produced so far is room (at most one growth step).
		size_t produced = Produced(stream);
		// Set again after each growth, since resize may have moved the buffer.
		stream.next_out = output.data() + produced;
		stream.avail_out = static_cast<unsigned int>(output.size() - produced);
	}

	// The library takes a 32-bit input length; a longer span is fed in slices.
	void FeedInput(bz_stream &stream, const char *&input, size_t &remaining)
	{
		// A slice still in use must stay in place. 5,000,000,000 bytes go in as 4,294,967,295 and
		// then 705,032,705.
		if (stream.avail_in == 0 && remaining)
		{
			unsigned int slice = remaining > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(remaining);
			stream.next_in = const_cast<char *>(input);
			stream.avail_in = slice;
			input += slice;
			remaining -= slice;
		}
	}
}

Bz2CompressResult Bz2Compress(std::vector<char> &output, const char *input, size_t inputSize, size_t bound)
{
	bz_stream stream{};
	output.clear();
	if (BZ2_bzCompressInit(&stream, 9, 0, 0) != BZ_OK)
	{
		return Bz2CompressResult::COMPRESS_NOMEM;
	}
	// Declared only after a successful init, so that each later return frees the library's state.
	struct End
	{
		bz_stream &stream;
		~End()
		{
			BZ2_bzCompressEnd(&stream);
		}
	} end{ stream };
	while (true)
	{
		bool outOfMemory = false;
		if (!NextRoom(output, bound, outOfMemory))
		{
			return outOfMemory ? Bz2CompressResult::COMPRESS_NOMEM : Bz2CompressResult::COMPRESS_LIMIT;
		}
		PointOutput(stream, output);
		FeedInput(stream, input, inputSize);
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
	struct End
	{
		bz_stream &stream;
		~End()
		{
			BZ2_bzDecompressEnd(&stream);
		}
	} end{ stream };
	while (true)
	{
		bool outOfMemory = false;
		if (!NextRoom(output, bound, outOfMemory))
		{
			return outOfMemory ? Bz2DecompressResult::DECOMPRESS_NOMEM : Bz2DecompressResult::DECOMPRESS_LIMIT;
		}
		PointOutput(stream, output);
		FeedInput(stream, input, inputSize);
		switch (BZ2_bzDecompress(&stream))
		{
		case BZ_STREAM_END:
			output.resize(Produced(stream));
			return Bz2DecompressResult::DECOMPRESS_OK;

		case BZ_OK:
			// No input left while room remains means the data stops short; empty input ends here
			// at once. With the room full, the library may still hold output, so the loop goes on.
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
