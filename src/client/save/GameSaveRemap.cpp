// Translation of the element numbers of a read save into this program's numbers, through
// the save's palette or, for older saves without one, the numbering of their version.
#include "client/save/GameSave.h"
#include "client/save/SaveFormat.h"
#include "simulation/Element.h"
#include "simulation/SimulationConfig.h"
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace
{
	// Turns the element numbers stored in a save into the numbers used here.
	// ReplacePaletteIdentifiers renames outdated palette identifiers, and has to run before
	// RemapElementIds, which looks those identifiers up. RemapElementIds builds one table from
	// stored to current numbers, then rewrites particle types and the fields that carry a type
	// inside a larger value. Numbers without a match become 0 and are collected in
	// missingElements, except for some carried types in old saves.
	struct IdentifierReplacement
	{
		const char *from;
		const char *to;
		// Applied to saves up to this version.
		SaveVersion upTo;
	};

	constexpr IdentifierReplacement identifierReplacements[] = {
		{ "DEFAULT_PT_TUGN", "DEFAULT_PT_TUNG", SaveVersions::lastTugnIdentifier },
		{ "DEFAULT_PT_REPL", "DEFAULT_PT_RPEL", SaveVersions::lastReplIdentifier },
		{ "DEFAULT_PT_E180", "DEFAULT_PT_HEAC", SaveVersions::lastE180Identifiers },
		{ "DEFAULT_PT_E181", "DEFAULT_PT_SAWD", SaveVersions::lastE180Identifiers },
		{ "DEFAULT_PT_E182", "DEFAULT_PT_POLO", SaveVersions::lastE180Identifiers },
		{ "DEFAULT_PT_RAYT", "DEFAULT_PT_LDTC", SaveVersions::lastRaytIdentifier },
	};

	// Saves below 98.0 without a palette number their elements 1 to count as this program
	// does, except the numbers from gapFirst to gapLast, which name nothing.
	struct FixedNumbering
	{
		// The row holds from this version until the version of the next row.
		SaveVersion version;
		// Also the highest number in use, as numbering starts at 1.
		int count;
		int gapFirst;
		int gapLast;
	};

	// Rows must stay in ascending version order, because RemapElementIds keeps the last one that
	// is not newer than the save.
	constexpr FixedNumbering fixedNumberings[] = {
		{ SaveVersions::elementsUpToRpel, 160, 144, 146 },
		{ SaveVersions::ttanAdded, 160, 145, 146 },
		{ SaveVersions::exotAdded, 160, 146, 146 },
		{ SaveVersions::exotRenumbered, 160, 146, 146 },
		{ SaveVersions::ppipAdded, 161, 146, 146 },
		{ SaveVersions::dtecAdded, 162, 146, 146 },
		{ SaveVersions::dmgAdded, 163, 146, 146 },
		{ SaveVersions::tsnsVibrBvbrAdded, 166, 146, 146 },
		{ SaveVersions::crayPstnFrmeAdded, 169, 146, 146 },
		{ SaveVersions::goldTungPsnsAdded, 172, 146, 146 },
		{ SaveVersions::protVirsVrssVrsgAdded, 176, 146, 146 },
		{ SaveVersions::grvtDrayAdded, 178, 146, 146 },
		{ SaveVersions::crmcAdded, 179, 146, 146 },
		{ SaveVersions::heacToLsnsAdded, 185, 146, 146 },
		{ SaveVersions::ldtcAdded, 186, 146, 146 },
		{ SaveVersions::slcnToLithAdded, 191, 146, 146 },
	};

	// The highest enabled type with exactly this identifier, 0 when none has it. Looked up
	// in an index of the table, built once: a palette entry costs the same whatever the
	// table's size.
	int FindElement(const ByteString &identifier)
	{
		// Built at the first call and kept, so later changes to an element's Enabled or Identifier
		// are not seen.
		static const std::unordered_map<std::string, int> index = [] {
			std::unordered_map<std::string, int> byIdentifier;
			auto &elements = GetElements();
			for (int type = 1; type < PT_NUM; type++)
			{
				if (elements[size_t(type)].Enabled)
				{
					// Later types overwrite earlier ones, which is how the highest type wins.
					byIdentifier[elements[size_t(type)].Identifier] = type;
				}
			}
			return byIdentifier;
		}();
		auto found = index.find(identifier);
		return found == index.end() ? 0 : found->second;
	}
}

void GameSave::ReplacePaletteIdentifiers()
{
	for (auto &replacement : identifierReplacements)
	{
		if (replacement.upTo < version)
		{
			continue;
		}
		// Only the first entry with the old identifier is renamed.
		auto it = std::find_if(palette.begin(), palette.end(), [&replacement](const PaletteItem &item) {
			return item.identifier == replacement.from;
		});
		if (it != palette.end())
		{
			it->identifier = replacement.to;
		}
	}
}

void GameSave::RemapElementIds()
{
	// 0 marks a number with no known element.
	std::array<int, PT_NUM> translation{};
	std::array<bool, PT_NUM> keepsUnknownCarried{};
	if (version <= SaveVersions::lastUntranslatedCarriedTypes)
	{
		// In these old saves the listed types keep an unknown carried number as it is, without
		// reporting it as missing.
		for (int type : { PT_ICEI, PT_SNOW, PT_RSST, PT_RSSS })
		{
			keepsUnknownCarried[size_t(type)] = true;
		}
	}
	if (version < SaveVersions::paletteRequired)
	{
		// A save older than the first row also uses that row.
		const FixedNumbering *numbering = &fixedNumberings[0];
		for (auto &row : fixedNumberings)
		{
			if (row.version <= version)
			{
				numbering = &row;
			}
		}
		for (int type = 1; type <= numbering->count && type < PT_NUM; type++)
		{
			if (type < numbering->gapFirst || type > numbering->gapLast)
			{
				translation[size_t(type)] = type;
			}
		}
	}
	std::map<ByteString, int> unknownIdentifiers;
	for (auto &item : palette)
	{
		if (item.id < 1 || item.id >= PT_NUM)
		{
			continue;
		}
		int type = FindElement(item.identifier);
		// Palette entries override the fixed numbering, even with 0 when the identifier is
		// unknown.
		translation[size_t(item.id)] = type;
		if (!type)
		{
			unknownIdentifiers.emplace(item.identifier, item.id);
		}
	}

	auto &elements = GetElements();
	// Checked by the reader: 1 to 31.
	uint32_t mask = (uint32_t(1) << pmapbits) - 1;
	int count = std::clamp(particleCount, 0, std::min(MAX_PARTS, int(particles.size())));
	for (int i = 0; i < count; i++)
	{
		auto &part = particles[size_t(i)];
		if (part.type > 0 && part.type < PT_NUM)
		{
			int translated = translation[size_t(part.type)];
			if (!translated)
			{
				missingElements.ids.insert(part.type);
			}
			// An unknown type becomes 0, which removes the particle.
			part.type = translated;
		}
		if (part.type < 0 || part.type >= PT_NUM)
		{
			continue;
		}
		// Looked up by the translated type, so this must follow the rewrite above. Each set bit
		// marks a field that holds a type.
		auto carriesTypeIn = elements[size_t(part.type)].CarriesTypeIn;
		for (int field : Particle::PossiblyCarriesType())
		{
			if (!((carriesTypeIn >> field) & 1))
			{
				continue;
			}
			int &value = TypeCarryingField(part, field);
			// The save packs the type in the low pmapbits bits and other data above it. With 8
			// bits in the save and 9 here, 0x0305 splits into 5 and 3 and, if 5 stays 5, is packed
			// again as 0x0605.
			uint32_t low = uint32_t(value) & mask;
			int high = value >> pmapbits;
			if (low >= 1 && low < uint32_t(PT_NUM))
			{
				int translated = translation[low];
				if (translated)
				{
					low = uint32_t(translated);
				}
				else if (!keepsUnknownCarried[size_t(part.type)])
				{
					missingElements.ids.insert(int(low));
					low = 0;
				}
			}
			// Shifted as unsigned, so a negative high part causes no signed overflow.
			value = int((low & uint32_t(PMAPMASK)) | uint32_t(high) << PMAPBITS);
		}
	}
	// Runs after the loop because only unknown identifiers whose number was actually met in a
	// particle are reported.
	for (auto &[identifier, id] : unknownIdentifiers)
	{
		if (missingElements.ids.count(id))
		{
			missingElements.identifiers[identifier] = id;
		}
	}
}
