/*
 * Makes stamp names from numbers and checks names by their characters alone.
 */
#include "client/StampId.h"
#include <cinttypes>
#include <cstdio>

ByteString FormatStampId(int64_t time, int counter)
{
	char text[40];
	std::snprintf(text, sizeof(text), "%08" PRIx64 "%02x", uint64_t(time), unsigned(counter));
	return text;
}

bool IsValidStampId(const ByteString &id)
{
	// The explicit length 3 keeps the NUL in the searched set.
	return !id.empty() && id[0] != '.' && id.find_first_of(std::string_view("/\\\0", 3)) == ByteString::npos;
}
