// Update packages made by the tests (the magic, the declared length and the bzip2 stream)
// and the program a test offers as the update.
#pragma once
#include "client/codec/Bzip2.h"
#include "common/String.h"
#include <cstdint>
#include <string>
#include <vector>

namespace update_test
{
	// declared defaults to the data's length.
	inline ByteString Package(const std::string &data, std::int64_t declared = -1, const char *magic = "BuTT")
	{
		std::vector<char> compressed;
		Bz2Compress(compressed, data.data(), data.size());
		auto length = std::uint32_t(declared < 0 ? std::int64_t(data.size()) : declared);
		ByteString package = magic;
		for (int shift = 0; shift < 32; shift += 8)
		{
			package.push_back(char(length >> shift & 0xFF));
		}
		package.append(compressed.data(), compressed.size());
		return package;
	}

	// A shell script that, started, leaves the file marker (written beside it, then moved).
	inline std::string MarkerProgram(const std::string &marker)
	{
		return "#!/bin/sh\necho started > '" + marker + ".part' && mv '" + marker + ".part' '" + marker + "'\n";
	}
}
