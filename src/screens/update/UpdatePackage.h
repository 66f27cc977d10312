// The update package: the magic "BuTT", the executable's length as an unsigned 32-bit
// little-endian number, then the executable as one bzip2 stream.
#pragma once
#include "common/String.h"
#include <cstdint>
#include <vector>

// The largest package and executable accepted unless a setting says otherwise.
inline constexpr std::uint64_t defaultMaxUpdateSize = std::uint64_t(256) << 20;

// The prefix of every failure of the download or the package.
inline constexpr char updateCorruptedPrefix[] = "Downloaded update is corrupted\n";

struct UnpackedUpdate
{
	// The executable; empty on failure.
	std::vector<char> executable;
	// The failure text, empty on success.
	String error;
};

// Checks and unpacks a whole package of at most maxSize bytes into an executable of
// exactly its declared length (at most maxSize too); every check happens before the caller
// writes anything.
UnpackedUpdate UnpackUpdatePackage(const ByteString &package, std::uint64_t maxSize = defaultMaxUpdateSize);
