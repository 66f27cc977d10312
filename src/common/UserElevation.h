// The account levels of online users and the names under which they are stored and sent.
#pragma once
#include "common/String.h"
#include <array>

enum class UserElevation
{
	None = 0,
	HalfMod = 1,
	Mod = 2,
	Admin = 3,
};

struct UserElevationName
{
	UserElevation elevation;
	ByteString name;
};

// In this order: Admin, Mod, HalfMod, None.
extern const std::array<UserElevationName, 4> userElevationNames;

// "None" for a value that is not in the table.
ByteString UserElevationToName(UserElevation elevation);
// None for a name that is not in the table (compared byte for byte).
UserElevation UserElevationFromName(const ByteString &name);
