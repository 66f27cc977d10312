// Save format versions, compared major first, and the versions whose saves differ from
// the ones before them.
#pragma once
#include <compare>
#include <cstdint>

struct SaveVersion
{
	uint64_t major = 0;
	uint64_t minor = 0;

	constexpr SaveVersion() = default;
	constexpr SaveVersion(uint64_t major, uint64_t minor) : major(major), minor(minor)
	{
	}

	constexpr auto operator<=>(const SaveVersion &other) const = default;
};

// Replaces target by candidate when candidate is higher.
constexpr void RaiseMinimumVersion(SaveVersion &target, SaveVersion candidate)
{
	if (target < candidate)
	{
		target = candidate;
	}
}

// The version this program writes and understands.
constexpr SaveVersion currentVersion = { 99, 3 };
// Finished saves above this cannot be published.
constexpr SaveVersion latestReleaseVersion = { 99, 3 };
// The lowest minimum version the writer states.
constexpr SaveVersion lowestMinimumVersion = { 90, 2 };

// What each version brought that the reader or the writer tells apart, oldest first; a
// new version goes at the end. A save below paletteRequired carries no palette: it numbers
// its elements as the version that wrote it did, so the id remap keeps one numbering per
// version that added elements.
namespace SaveVersions
{
	// Elements 1 to 160 (up to RPEL), without 144 to 146, which came later.
	constexpr SaveVersion elementsUpToRpel = { 78, 1 };
	constexpr SaveVersion ttanAdded = { 79, 0 };
	constexpr SaveVersion exotAdded = { 80, 0 };
	// A numbering of its own, with the same elements as 80.0.
	constexpr SaveVersion exotRenumbered = { 80, 5 };
	constexpr SaveVersion ppipAdded = { 81, 7 };
	constexpr SaveVersion dtecAdded = { 83, 0 };
	constexpr SaveVersion dmgAdded = { 83, 4 };
	constexpr SaveVersion tsnsVibrBvbrAdded = { 84, 0 };
	constexpr SaveVersion crayPstnFrmeAdded = { 86, 0 };

	// 87.1
	constexpr SaveVersion goldTungPsnsAdded = { 87, 1 };
	// The last version that identifies TUNG as "DEFAULT_PT_TUGN".
	constexpr SaveVersion lastTugnIdentifier = { 87, 1 };

	// A stickman's held fan is stored as ctype 256 from here until highTypes, 236 before.
	constexpr SaveVersion stickmanFanAs256 = { 88, 0 };
	constexpr SaveVersion protVirsVrssVrsgAdded = { 89, 0 };
	constexpr SaveVersion grvtDrayAdded = { 90, 0 };
	// The last version that identifies RPEL as "DEFAULT_PT_REPL".
	constexpr SaveVersion lastReplIdentifier = { 90, 1 };
	constexpr SaveVersion crmcAdded = { 91, 0 };
	// RPEL's ctype, the element it acts on.
	constexpr SaveVersion rpelCtype = { 91, 4 };
	constexpr SaveVersion nwhlTmp = { 91, 5 };

	// 92.0
	// HEAC, SAWD, POLO, RFRG, RFGL and LSNS (180 to 185).
	constexpr SaveVersion heacToLsnsAdded = { 92, 0 };
	// The last version that identifies HEAC, SAWD and POLO as "DEFAULT_PT_E180" to
	// "DEFAULT_PT_E182".
	constexpr SaveVersion lastE180Identifiers = { 92, 0 };
	constexpr SaveVersion frayInvisTmp = { 92, 0 };

	// 93.0
	// Element types above 255, in a particle's type and in the fields that carry a type;
	// from here on a stickman's ctype 256 is that type, not a held fan.
	constexpr SaveVersion highTypes = { 93, 0 };
	// PIPE's and PPIP's tmp layout.
	constexpr SaveVersion pipeTmpLayout = { 93, 0 };
	// tmp 1 of TSNS, PSNS, HSWC and PUMP.
	constexpr SaveVersion tmp1Modes = { 93, 0 };

	// The last version that identifies LDTC as "DEFAULT_PT_RAYT".
	constexpr SaveVersion lastRaytIdentifier = { 93, 3 };

	// 94.0
	constexpr SaveVersion ldtcAdded = { 94, 0 };
	// Wall type 18.
	constexpr SaveVersion stasisWall = { 94, 0 };
	// tmp 2 of TSNS and PSNS.
	constexpr SaveVersion tmp2Modes = { 94, 0 };

	// A sign reading just "{t}" or "{p}" shows the bare value; before, it read as
	// "Temp: {t}" or "Pressure: {p}".
	constexpr SaveVersion bareSignValues = { 94, 2 };

	// 95.0
	// Signs showing temperature, pressure or air heat.
	constexpr SaveVersion signPlaceholders = { 95, 0 };
	// LSNS's tmp 1 to 3.
	constexpr SaveVersion lsnsModes = { 95, 0 };

	// 96.0
	// SLCN, PTNM, VSNS, ROCK and LITH (187 to 191).
	constexpr SaveVersion slcnToLithAdded = { 96, 0 };
	// LIFE's colours and rules in its fields.
	constexpr SaveVersion lifeRules = { 96, 0 };
	constexpr SaveVersion ambientAirTemp = { 96, 0 };

	// 97.0
	// tmp3 and tmp4 beyond 16 bits.
	constexpr SaveVersion wideTmp3Tmp4 = { 97, 0 };
	// The tmp3 and tmp4 of GLAS, QRTZ and TUNG.
	constexpr SaveVersion glassTmp3Tmp4 = { 97, 0 };
	constexpr SaveVersion convTmp2 = { 97, 0 };
	constexpr SaveVersion customGravity = { 97, 0 };

	// 98.0
	// Every save carries a palette.
	constexpr SaveVersion paletteRequired = { 98, 0 };
	constexpr SaveVersion rsstRsssAdded = { 98, 0 };
	constexpr SaveVersion etrdTmp = { 98, 0 };
	// The frame count and the random generator's state.
	constexpr SaveVersion determinism = { 98, 0 };

	// The last version in which ICEI, SNOW, RSST and RSSS keep a carried type that the
	// palette cannot translate.
	constexpr SaveVersion lastUntranslatedCarriedTypes = { 98, 2 };
}
