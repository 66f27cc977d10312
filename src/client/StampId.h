// Stamp identifiers: how new ones are made and which texts may name a stamp file.
#pragma once
#include "common/String.h"
#include <cstdint>

// The time in seconds in lower-case hexadecimal, at least 8 digits, then the counter in
// lower-case hexadecimal, at least 2 digits: "5f5e100000".
ByteString FormatStampId(int64_t time, int counter);

// An identifier names a file inside the folder "stamps" and nothing else: it is not empty,
// does not start with "." and holds no "/", "\" or NUL. Identifiers that fail are dropped
// from the order when it is read and touch no file in any stamp operation; scripts that
// take stamp names apply the same rule.
bool IsValidStampId(const ByteString &id);
