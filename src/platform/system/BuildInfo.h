// What this build is: version, platform identity, source tag and where to report faults.
#pragma once
#include "common/String.h"

namespace BuildInfo
{
	constexpr int versionMajor = 1;
	constexpr int versionMinor = 5;
	constexpr int versionBuild = 8;
	constexpr int modification = 8;
	constexpr int upstreamMajor = 99;
	constexpr int upstreamMinor = 3;
	constexpr int upstreamBuild = 387;
	// What the "origin" of every save and the user agent say about the writing program: the
	// engine version the save server knows this build by, the build number, the release
	// type and the mod id.
	constexpr int engineVersionMajor = 97;
	constexpr int engineVersionMinor = 0;
	constexpr int originBuildNumber = 8;
	constexpr const char *releaseType = "R";
	constexpr int originModId = 8;
	// The one platform identity of this build, for saves, the user agent and scripts.
	constexpr const char *platform = "LIN64";
	constexpr const char *identity = "X86_64-LINUX-GCC";
	// Seven hexadecimal digits of the source revision ("0000000" where git cannot tell it) and
	// the web site shown in the fault report (a build setting). The tag lives in a source file
	// the build writes from git whenever the revision changes (cmake/WriteSourceTag.cmake), the
	// site in BuildInfo.cpp, so a new revision recompiles one file and not every user of this one.
	extern const char *const sourceTag;
	extern const bool hasSourceTag;
	extern const char *const website;
	// The addresses the game screen's intro names: hosts of the reserved ".invalid" domain
	// until the project has its own.
	constexpr const char *siteAddress = "https://vorlix.invalid";
	constexpr const char *chatAddress = "https://chat.vorlix.invalid";
	constexpr const char *communityAddress = "https://community.vorlix.invalid";
}

// "1.5.8 X86_64-LINUX-GCC MOD 8 UPSTREAM 387 LUACONSOLE HTTPS"
ByteString BuildInfoText();
