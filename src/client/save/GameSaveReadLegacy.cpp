// Saves and stamps of the older formats ("fuC" and "PSv", versions 0 to 97): a 12-byte
// header and a bzip2 body of keyless byte sections, converted version by version.
#include "client/codec/Bzip2.h"
#include "client/save/GameSave.h"
#include "client/save/GameSaveLegacy.h"
#include "client/save/SaveFormat.h"
#include "common/Format.h"
#include "simulation/Element.h"
#include "simulation/ElementNumbers.h"
#include "simulation/LifeRules.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/SimulationConfig.h"
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace
{
	// Loads saves that predate keyed formats. GameSave::ReadLegacy checks the header, sets the
	// simulation options, unpacks the body and passes it to ReadLegacyBody, which walks the
	// sections with one LegacyReader. The sections carry no length of their own: the stored walls
	// decide how many fan bytes follow, and the stored types decide how many particles the later
	// sections describe. So the order of reads and the version tests are the format itself, and
	// one byte too many or too few shifts everything after it. Conversions to current values run
	// once a particle's last byte is read.
	constexpr int maxSignText = 45;
	// Sign texts are read up to this many bytes, whatever their stated length.
	constexpr int maxSignBytes = 254;

	// The sections of the body, by the line number their truncation messages name.
	enum SectionLine
	{
		fanXLine = 1547,
		fanYLine = 1557,
		typeLine = 1569,
		velocityLine = 1604,
		lifeWordLine = 1621,
		lifeByteLine = 1632,
		tmpLine = 1647,
		tmp2Line = 1678,
		decoAlphaLine = 1694,
		decoRedLine = 1712,
		decoGreenLine = 1730,
		decoBlueLine = 1748,
		temperatureLine = 1768,
		ctypeLine = 1810,
		signHeaderLine = 1966,
		signTextLine = 1984,
	};

	// The body with a read position; every read is checked against its end, since the
	// bytes come from servers, the clipboard and dropped files.
	class LegacyReader
	{
		// Borrowed from the caller: the pointers that Take hands out point into this buffer and
		// last only as long as it does.
		const unsigned char *data;
		size_t size;
		size_t position;

	public:
		LegacyReader(const unsigned char *data, size_t size, size_t start) : data(data), size(size), position(start)
		{
		}

		// The next count bytes; they must lie inside the body.
		const unsigned char *Take(size_t count, int line)
		{
			// Comparing with the bytes left, instead of adding count to position, cannot wrap
			// around. It relies on position never passing size, which ReadLegacyBody ensures by
			// checking size before it builds the reader.
			if (count > size - position)
			{
				throw ParseException(ParseException::CorruptData,
					StringFromUtf8("Not enough data at line " + std::to_string(line) + " in \"../src/client/GameSave\""));
			}
			auto bytes = data + position;
			position += count;
			return bytes;
		}

		int Byte(int line)
		{
			return *Take(1, line);
		}

		// Big-endian.
		int Word(int line)
		{
			auto bytes = Take(2, line);
			return bytes[0] << 8 | bytes[1];
		}

		int LittleWord(int line)
		{
			auto bytes = Take(2, line);
			return bytes[0] | bytes[1] << 8;
		}

		bool AtEnd() const
		{
			return position == size;
		}
	};

	// The row of the built-in automata whose legacy element id this is, or -1.
	int GolRowOfLegacyType(int type)
	{
		for (auto &row : builtinGol)
		{
			if (row.legacyType == type)
			{
				// Callers use this value to index builtinGol, so a row's index must equal its
				// place in the table.
				return row.index;
			}
		}
		return -1;
	}

	// Older wall codes: 1 to 8 in reverse order, and from version 44 the high codes.
	int ConvertWall(int stored, int version)
	{
		if (stored == 0 || (stored == 126 && version >= 44 && version <= 70))
		{
			return 0;
		}
		int wall = stored;
		if (stored >= 1 && stored <= 8)
		{
			// A stored 3 becomes 6, and a stored 8 becomes 1.
			wall = 9 - stored;
		}
		if (version >= 44)
		{
			struct HighCode
			{
				int stored;
				int wall;
			};
			static constexpr HighCode highCodes[] = {
				{ 122, WL_WALLELEC }, { 123, WL_EWALL }, { 124, WL_DETECT }, { 125, WL_STREAM },
				{ 127, WL_FAN }, { 255, WL_FAN }, { 128, WL_ALLOWLIQUID }, { 129, WL_DESTROYALL },
				{ 130, 0 }, { 131, WL_WALL }, { 132, WL_ALLOWAIR }, { 133, WL_ALLOWPOWDER },
				{ 134, WL_ALLOWALLELEC }, { 135, WL_EHOLE }, { 140, WL_ALLOWGAS }, { 142, WL_GRAV },
				{ 145, WL_ALLOWENERGY },
			};
			for (auto &code : highCodes)
			{
				if (code.stored == stored)
				{
					wall = code.wall;
				}
			}
		}
		// Codes that match nothing and are too large become empty, so the wall map never receives
		// a number outside the wall table.
		return wall < UI_WALLCOUNT ? wall : 0;
	}

	// Tests the stored byte, not the converted wall, because it decides which blocks have bytes in
	// the two fan sections. A stored 255 converts to WL_FAN but has no velocity bytes there.
	bool IsFanByte(int stored, int version)
	{
		return stored == 4 || (stored == 127 && version >= 44);
	}

	bool CarriesCtype(int stored, int version)
	{
		struct CtypeSince
		{
			int type;
			int version;
		};
		// Each row gives the first version whose ctype section holds a byte for that type: PT_LIFE
		// has none in version 50 and one in version 51.
		static constexpr CtypeSince carriers[] = {
			{ PT_CLNE, 0 }, { PT_SPRK, 21 }, { PT_LAVA, 34 }, { PT_PCLN, 43 }, { PT_PIPE, 43 }, { PT_BCLN, 44 },
			{ PT_LIFE, 51 }, { PT_PBCN, 52 }, { PT_WIRE, 55 }, { PT_STOR, 59 }, { PT_CONV, 60 },
		};
		return std::any_of(std::begin(carriers), std::end(carriers), [stored, version](const CtypeSince &carrier) {
			return carrier.type == stored && version >= carrier.version;
		});
	}

	// The conversions of one particle after its ctype byte, in their fixed order.
	void FixUpParticle(Particle &part, int stored, int version)
	{
		if (version < 79 && part.type == PT_SPNG && (part.vx != 0.0f || part.vy != 0.0f))
		{
			part.flags |= FLAG_MOVABLE;
		}
		// Before 48 these numbers (127 only without life) stood for what is diamond now.
		if (version < 48 && (stored == 147 || (stored == 127 && part.life == 0)))
		{
			// Only part.type changes; stored keeps the old number for the tests below. The colour
			// is opaque black, with alpha in the top byte.
			part.type = PT_DMND;
			part.dcolour = 0xFF000000u;
		}
		bool becameLife = false;
		if (version < 51 && ((stored >= 78 && stored <= 89) || (stored >= 134 && stored <= 146 && stored != 141)))
		{
			part.type = PT_LIFE;
			// Each automaton used to be an element of its own; now the type is PT_LIFE and ctype
			// holds the row. The row may be -1, which the range check on ctype below catches.
			part.ctype = GolRowOfLegacyType(stored);
			stored = PT_LIFE;
			becameLife = true;
		}
		if (version < 52 && !becameLife && (stored == PT_CLNE || stored == PT_PCLN || stored == PT_BCLN))
		{
			// Cloners that held an automaton's old number now hold PT_LIFE in ctype, with the row
			// in tmp.
			int row = GolRowOfLegacyType(part.ctype);
			if (row >= 0)
			{
				part.ctype = PT_LIFE;
				part.tmp = row;
			}
		}
		if (part.type == PT_LIFE)
		{
			// The old tmp must move to tmp2 first, because tmp then takes the row's second colour.
			part.tmp2 = part.tmp;
			part.tmp = 0;
			// For a stored PT_LIFE, ctype is a raw byte up to 255, so it must be checked before it
			// indexes the table.
			if (part.ctype >= 0 && part.ctype < NGOL)
			{
				auto &row = builtinGol[size_t(part.ctype)];
				if (!part.dcolour)
				{
					part.dcolour = row.colour1.Pack();
				}
				part.tmp = int(row.colour2.Pack());
			}
		}
		if (stored == PT_LCRY)
		{
			// Before version 67 the state is derived from life: 12 gives life and tmp2 of 10 with
			// tmp 3, 0 or less clears all three, and 4 only sets tmp to 1.
			if (version >= 67)
			{
				part.tmp2 = part.life;
			}
			else if (part.life >= 10)
			{
				part.life = 10;
				part.tmp2 = 10;
				part.tmp = 3;
			}
			else if (part.life <= 0)
			{
				part.life = 0;
				part.tmp2 = 0;
				part.tmp = 0;
			}
			else
			{
				part.tmp = 1;
			}
		}
		ConvertOlderParticleCommon(part, version);
	}

	float StoredTemperature(LegacyReader &reader, const LegacyHeader &header, int type)
	{
		// Only "PSv" saves from version 42 use two bytes, holding whole kelvins. "fuC" data of the
		// same version still has one byte per particle.
		if (header.version >= 42 && header.psv)
		{
			int kelvin = reader.Word(temperatureLine);
			return type == PT_PUMP ? float(double(kelvin) + 0.15) : float(kelvin);
		}
		// The byte spans 0 to 9999 K from version 42, 0 to 3773 K before.
		float step = header.version >= 42 ? 39.211765f : 14.796079f;
		// A byte of 7 gives about 274.5 K from version 42, and about 103.6 K before.
		return float(reader.Byte(temperatureLine)) * step;
	}

	Sign ReadSign(LegacyReader &reader)
	{
		// Position is little-endian here, unlike the words of the particle sections.
		auto head = reader.Take(6, signHeaderLine);
		int x = head[0] | head[1] << 8;
		int y = head[2] | head[3] << 8;
		int justification = head[4];
		int length = head[5];
		// Takes the full stated length even though at most 254 bytes are used, so that the next
		// sign starts at the right place.
		auto bytes = reinterpret_cast<const char *>(reader.Take(size_t(length), signTextLine));
		std::string_view text(bytes, size_t(std::min(length, maxSignBytes)));
		// Without a zero byte, find returns npos and the whole text is kept.
		text = text.substr(0, text.find('\0'));
		auto cleaned = CleanString(StringFromUtf8(text), true, true, false);
		if (cleaned.size() > size_t(maxSignText))
		{
			cleaned.resize(size_t(maxSignText));
		}
		if (cleaned == "{t}")
		{
			cleaned = "Temp: {t}";
		}
		else if (cleaned == "{p}")
		{
			cleaned = "Pressure: {p}";
		}
		return Sign(cleaned, x, y, justification);
	}
}

// Expects a version already checked by ReadLegacy. A section that runs short throws a
// ParseException and leaves save partly filled.
void ReadLegacyBody(GameSave &save, const LegacyHeader &header, const unsigned char *body, size_t size)
{
	int version = header.version;
	int width = header.width;
	int height = header.height;
	// Every pixel may hold a particle: the save's particle slots cover the largest area only.
	if (width < 0 || height < 0 || width > maxSaveBlocksX || height > maxSaveBlocksY)
	{
		throw ParseException(ParseException::BadSize, "Save too large");
	}
	save.SetSize({ width, height });
	size_t blocks = size_t(width) * size_t(height);
	// The walls are read straight from body, and the reader starts just behind them, so this check
	// covers both.
	if (size < blocks)
	{
		throw ParseException(ParseException::CorruptData, "Save data corrupt (missing data)");
	}
	if (version < 46)
	{
		save.gravityMode = 0;
		save.airMode = 0;
	}
	auto storedWalls = body;
	LegacyReader reader(body, size, blocks);
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			save.wallMap(x, y) = static_cast<unsigned char>(ConvertWall(storedWalls[size_t(y) * size_t(width) + size_t(x)], version));
		}
	}
	// All X bytes come before the first Y byte. A byte of 127 is no flow and 191 is 1.0.
	for (auto [fans, line] : { std::pair{ &save.fanVelocityX, fanXLine }, std::pair{ &save.fanVelocityY, fanYLine } })
	{
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				if (IsFanByte(storedWalls[size_t(y) * size_t(width) + size_t(x)], version))
				{
					(*fans)(x, y) = float(reader.Byte(line) - 127) / 64.0f;
				}
			}
		}
	}

	int pixelsX = width * CELL;
	int pixelsY = height * CELL;
	auto types = reader.Take(size_t(pixelsX) * size_t(pixelsY), typeLine);
	int count = 0;
	for (int y = 0; y < pixelsY; y++)
	{
		for (int x = 0; x < pixelsX; x++)
		{
			int type = types[size_t(y) * size_t(pixelsX) + size_t(x)];
			if (!type)
			{
				continue;
			}
			// Slots are filled row by row in pixel order, and each later section lists its
			// particles in this same order.
			auto &part = save.particles[size_t(count++)];
			part = Particle{};
			part.type = type;
			part.x = float(x);
			part.y = float(y);
			// Defaults for values that a save may not store. The tmp set here lasts only below
			// version 44, since later versions overwrite it from the tmp section.
			switch (type)
			{
			case PT_COAL:
			case PT_FUSE:
				part.tmp = 50;
				break;
			case PT_PHOT:
				part.ctype = 0x3FFFFFFF;
				break;
			case PT_BIZR:
			case PT_BIZRG:
			case PT_BIZRS:
				part.ctype = 0x47FFFF;
				break;
			}
		}
	}
	save.particleCount = count;
	auto particles = std::span(save.particles.data(), size_t(count));

	for (auto &part : particles)
	{
		// 127 is rest and 143 is 1.0; the X byte comes first for each particle.
		part.vx = float(reader.Byte(velocityLine) - 127) / 16.0f;
		part.vy = float(reader.Byte(velocityLine) - 127) / 16.0f;
	}
	for (auto &part : particles)
	{
		// The older single byte counts in fours: 25 means a life of 100, and 255 is the limit at
		// 1020.
		part.life = version >= 44 ? reader.Word(lifeWordLine) : reader.Byte(lifeByteLine) * 4;
	}
	if (version >= 44)
	{
		for (auto &part : particles)
		{
			part.tmp = reader.Word(tmpLine);
			if (version < 53 && !part.tmp)
			{
				// The type is still the stored number here, because FixUpParticle has not run yet.
				int row = GolRowOfLegacyType(part.type);
				if (row >= 0 && builtinGol[size_t(row)].rule < 0x20000)
				{
					part.tmp = 1;
				}
			}
			// From version 53 this value has its own tmp2 section, read below; these two versions
			// kept it in tmp.
			if ((version == 51 || version == 52) && part.type == PT_PBCN)
			{
				part.tmp2 = part.tmp;
				part.tmp = 0;
			}
		}
	}
	if (version >= 53)
	{
		for (auto &part : particles)
		{
			if (part.type == PT_PBCN || (part.type == PT_TRON && version >= 77))
			{
				part.tmp2 = reader.Byte(tmp2Line);
			}
		}
	}
	if (version >= 49)
	{
		// One full pass over the particles per channel, alpha first. The bytes are OR-ed in, so
		// dcolour must start at zero.
		for (auto [shift, line] : { std::pair{ 24, decoAlphaLine }, std::pair{ 16, decoRedLine }, std::pair{ 8, decoGreenLine },
			     std::pair{ 0, decoBlueLine } })
		{
			for (auto &part : particles)
			{
				part.dcolour |= uint32_t(reader.Byte(line)) << shift;
			}
		}
	}
	auto &elements = GetElements();
	// When this is false the body has no temperature section at all, and particles take their
	// element's default.
	bool storedTemperatures = version >= 34 && header.storesTemperatures;
	for (auto &part : particles)
	{
		part.temp = storedTemperatures ? StoredTemperature(reader, header, part.type) : elements[size_t(part.type)].DefaultProperties.temp;
	}
	for (auto &part : particles)
	{
		// The stored type must be taken and the ctype byte read before FixUpParticle, which may
		// change the type and uses ctype.
		int stored = part.type;
		if (CarriesCtype(stored, version))
		{
			part.ctype = reader.Byte(ctypeLine);
		}
		FixUpParticle(part, stored, version);
	}

	// The sign section may be absent, so a body that ends here is complete.
	if (reader.AtEnd())
	{
		return;
	}
	int signCount = reader.Byte(signHeaderLine);
	for (int i = 0; i < signCount; i++)
	{
		// Signs beyond MAX_SIGNS are still read and then dropped, so a truncated one still raises
		// an error.
		auto sign = ReadSign(reader);
		if (save.signs.size() < size_t(MAX_SIGNS))
		{
			save.signs.push_back(std::move(sign));
		}
	}
}

void GameSave::ReadLegacy(std::span<const char> data)
{
	// Guards the header bytes read below and the subtraction of saveHeaderSize.
	if (data.size() < 16)
	{
		throw ParseException(ParseException::CorruptData, "No save data");
	}
	auto header = reinterpret_cast<const unsigned char *>(data.data());
	bool fuC = header[0] == 'f' && header[1] == 'u' && header[2] == 'C';
	bool psv = header[0] == 'P' && header[1] == 'S' && header[2] == 'v';
	if (!fuC && !psv)
	{
		throw ParseException(ParseException::CorruptData, "Unknown format");
	}
	LegacyHeader layout;
	layout.psv = psv;
	layout.version = header[4];
	if (layout.version > maxLegacyVersion)
	{
		throw ParseException(ParseException::NewerVersion, "Save from newer version");
	}
	int options = header[3];
	if (layout.version < 34)
	{
		legacyEnable = true;
	}
	else if (layout.version < 44)
	{
		// In versions 34 to 43 a value above 1 means that no temperatures are stored, and
		// legacyEnable keeps its earlier value.
		if (options <= 1)
		{
			legacyEnable = options == 1;
		}
		else
		{
			layout.storesTemperatures = false;
		}
	}
	else
	{
		// With options 0x96 in version 49: legacyEnable is off, paused is on, gravityMode is 1,
		// airMode is 1 and gravityEnable is on.
		legacyEnable = options & 1;
		paused = (options >> 1) & 1;
		if (layout.version >= 46)
		{
			gravityMode = (options >> 2) & 3;
			airMode = (options >> 4) & 7;
		}
		if (layout.version >= 49)
		{
			gravityEnable = (options >> 7) & 1;
		}
	}

	layout.width = header[6];
	layout.height = header[7];
	if (header[5] != CELL || layout.width > maxSaveBlocksX || layout.height > maxSaveBlocksY)
	{
		throw ParseException(ParseException::BadSize, "Save too large");
	}
	// Little-endian: the bytes 0, 16, 0, 0 state 4096.
	uint32_t statedSize = uint32_t(header[8]) | uint32_t(header[9]) << 8 | uint32_t(header[10]) << 16 | uint32_t(header[11]) << 24;
	if (statedSize == 0 || statedSize > maxDocumentSize)
	{
		throw ParseException(ParseException::BadSize, "Save data too large");
	}

	std::vector<char> body;
	auto result = Bz2Decompress(body, data.data() + saveHeaderSize, data.size() - saveHeaderSize, statedSize);
	if (result == Bz2DecompressResult::DECOMPRESS_NOMEM)
	{
		throw ParseException(ParseException::CorruptData, "Cannot allocate memory");
	}
	if (result != Bz2DecompressResult::DECOMPRESS_OK)
	{
		throw ParseException(ParseException::CorruptData, "Cannot decompress: status " + StringFromNumber(int(result)));
	}
	// Set before the body is read; RemapElementIds chooses the element numbering by it.
	version = { uint64_t(layout.version), 0 };
	fromNewerVersion = false;
	ReadLegacyBody(*this, layout, reinterpret_cast<const unsigned char *>(body.data()), body.size());
}
