// Whole-buffer bzip2 compression and decompression with an optional bound on the output.
#pragma once
#include <cstddef>
#include <vector>

// The numbers are part of the interface: the script "bz2" table exposes them as they are.
enum class Bz2CompressResult
{
	COMPRESS_OK = 0,
	COMPRESS_NOMEM = 1, // the library could not be set up, or the output could not grow
	COMPRESS_LIMIT = 2, // the output would exceed the bound
};

enum class Bz2DecompressResult
{
	DECOMPRESS_OK = 0,
	DECOMPRESS_NOMEM = 1, // set-up failed, the library ran out of memory, or the output could not grow
	DECOMPRESS_LIMIT = 2, // the output would exceed the bound
	DECOMPRESS_TYPE = 3,  // the input does not start like a bzip2 stream
	DECOMPRESS_BAD = 4,   // the stream is corrupt
	DECOMPRESS_EOF = 5,   // the input ended before the end of the stream
};

// Both functions replace the output's contents; it holds exactly the produced bytes only on
// an OK result. A bound of 0 means no bound. They never throw and never print.
Bz2CompressResult Bz2Compress(std::vector<char> &output, const char *input, size_t inputSize, size_t bound = 0);
Bz2DecompressResult Bz2Decompress(std::vector<char> &output, const char *input, size_t inputSize, size_t bound = 0);
