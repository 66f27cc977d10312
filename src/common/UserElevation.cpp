/*
 * Both conversions scan the same four-row table, so a name written from a level reads back as that
 * level. An unknown name yields the lowest level, not a higher one.
 */
#include "common/UserElevation.h"

const std::array<UserElevationName, 4> userElevationNames = { {
	{ UserElevation::Admin, "Admin" },
	{ UserElevation::Mod, "Mod" },
	{ UserElevation::HalfMod, "HalfMod" },
	{ UserElevation::None, "None" },
} };

ByteString UserElevationToName(UserElevation elevation)
{
	for (auto &row : userElevationNames)
	{
		if (row.elevation == elevation)
		{
			return row.name;
		}
	}
	return "None";
}

UserElevation UserElevationFromName(const ByteString &name)
{
	for (auto &row : userElevationNames)
	{
		if (row.name == name)
		{
			return row.elevation;
		}
	}
	return UserElevation::None;
}
