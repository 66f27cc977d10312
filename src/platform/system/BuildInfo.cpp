/*
 * Fixes the web site at compile time and joins the version constants into one text.
 */
#include "platform/system/BuildInfo.h"

namespace BuildInfo
{
#ifdef VORLIX_WEBSITE
	// The header's extern declaration gives this const external linkage; without it, other files
	// could not link to it.
	const char *const website = VORLIX_WEBSITE;
#else
	const char *const website = "https://vorlix.invalid/report";
#endif
}

ByteString BuildInfoText()
{
	using namespace BuildInfo;
	return std::to_string(versionMajor) + "." + std::to_string(versionMinor) + "." + std::to_string(versionBuild) + " " + identity +
		" MOD " + std::to_string(modification) + " UPSTREAM " + std::to_string(upstreamBuild) + " LUACONSOLE HTTPS";
}
