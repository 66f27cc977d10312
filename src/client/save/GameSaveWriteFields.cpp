// Encoding the binary fields of the save document: block maps, particle records, the
// palette set and soap links, with the minimum version each of them needs.
#include "client/save/GameSave.h"
#include "client/save/SaveFormat.h"
#include "simulation/Element.h"
#include "simulation/SimulationConfig.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
	// type, descriptor, type high byte, 16-bit temperature, third descriptor byte, 2 life,
	// 4 tmp, 4 ctype, 4 deco, vx, vy, 2 tmp2, 8 tmp3 and tmp4.
	constexpr size_t maxRecordSize = 33;

	// Float to int by truncation, saturating instead of overflowing; NaN gives 0.
	int TruncateToInt(double value)
	{
		// NaN is the one value unequal to itself. It must be caught first: it would fail both
		// range tests below and reach the cast, which is undefined for it.
		if (value != value)
		{
			return 0;
		}
		if (value <= double(INT32_MIN))
		{
			return INT32_MIN;
		}
		if (value >= double(INT32_MAX))
		{
			return INT32_MAX;
		}
		return int(value);
	}

	// Stores the low 16 bits, low byte first; higher bits are dropped, so callers bring the value
	// into range.
	void Put16(std::vector<unsigned char> &buffer, int value)
	{
		buffer.push_back(static_cast<unsigned char>(value));
		buffer.push_back(static_cast<unsigned char>(value >> 8));
	}

	// Pressure and air velocity: clamped to -255..255, then (v + 256) * 128.
	int EncodeAir(float value)
	{
		// Zero becomes 32768, and the ends become 128 and 65408, so the result fits the 16 bits
		// Put16 keeps.
		return TruncateToInt((std::clamp(value, -255.0f, 255.0f) + 256.0f) * 128.0f);
	}

	// Steps of 1/64 around 127: 0 gives 127 and 1.0 gives 191. Speeds beyond about 2 either way
	// stick at 0 or 255.
	unsigned char EncodeFan(float velocity)
	{
		return static_cast<unsigned char>(std::clamp(TruncateToInt(velocity * 64.0f + 127.5f), 0, 255));
	}

	// Same scheme as EncodeFan with coarser steps of 1/16: 1.0 gives 143, and the byte saturates
	// near 8 either way.
	unsigned char EncodeVelocity(float velocity)
	{
		return static_cast<unsigned char>(std::clamp(TruncateToInt(velocity * 16.0f + 127.5f), 0, 255));
	}

	// The range tests must come before the table lookup, since carried type numbers come from
	// particle fields and may be anything the mask lets through. Type 0 counts as not usable.
	bool ElementUsable(const ElementTable &elements, int type)
	{
		return type > 0 && type < PT_NUM && elements[size_t(type)].Enabled;
	}

	// The highest version any particle rule below asks for: once reached, no particle raises it.
	constexpr SaveVersion highestParticleVersion = SaveVersions::rsstRsssAdded;

	// Expects the particle as EncodeParticles has cleaned it, with a type valid as an index, and
	// the tmp34Wide that EncodeParticle reported for it.
	void RaiseForParticle(const ElementTable &elements, Particle part, bool tmp34Wide, SaveVersion &minimumVersion)
	{
		int type = part.type;
		auto raise = [&minimumVersion](SaveVersion version) {
			RaiseMinimumVersion(minimumVersion, version);
		};
		if (type > 255)
		{
			raise(SaveVersions::highTypes);
		}
		if (tmp34Wide)
		{
			raise(SaveVersions::wideTmp3Tmp4);
		}
		auto &element = elements[size_t(type)];
		for (int field : Particle::PossiblyCarriesType())
		{
			// CarriesTypeIn is a bit set: bit n tells that field n holds an element type. The mask
			// below strips whatever else shares that field before comparing with 255.
			if ((element.CarriesTypeIn >> field) & 1)
			{
				if ((TypeCarryingField(part, field) & PMAPMASK) > 255)
				{
					raise(SaveVersions::highTypes);
				}
			}
		}
		// Some elements need a version by merely being there, others only through a field: an RPEL
		// with ctype 0 asks for nothing, while an RSST does whatever its fields hold.
		switch (type)
		{
		case PT_RPEL:
			if (part.ctype)
			{
				raise(SaveVersions::rpelCtype);
			}
			break;
		case PT_NWHL:
			if (part.tmp)
			{
				raise(SaveVersions::nwhlTmp);
			}
			break;
		case PT_HEAC:
		case PT_SAWD:
		case PT_POLO:
		case PT_RFRG:
		case PT_RFGL:
			raise(SaveVersions::heacToLsnsAdded);
			break;
		case PT_LSNS:
			raise(SaveVersions::heacToLsnsAdded);
			if (part.tmp >= 1 && part.tmp <= 3)
			{
				raise(SaveVersions::lsnsModes);
			}
			break;
		case PT_FRAY:
		case PT_INVIS:
			if (part.tmp)
			{
				raise(SaveVersions::frayInvisTmp);
			}
			break;
		case PT_PIPE:
		case PT_PPIP:
			raise(SaveVersions::pipeTmpLayout);
			break;
		case PT_TSNS:
		case PT_PSNS:
			if (part.tmp == 1)
			{
				raise(SaveVersions::tmp1Modes);
			}
			if (part.tmp == 2)
			{
				raise(SaveVersions::tmp2Modes);
			}
			break;
		case PT_HSWC:
		case PT_PUMP:
			if (part.tmp == 1)
			{
				raise(SaveVersions::tmp1Modes);
			}
			break;
		case PT_LDTC:
			raise(SaveVersions::ldtcAdded);
			break;
		case PT_LIFE:
			raise(SaveVersions::lifeRules);
			break;
		case PT_GLAS:
		case PT_QRTZ:
		case PT_TUNG:
			raise(SaveVersions::glassTmp3Tmp4);
			break;
		case PT_CONV:
			if (part.tmp2)
			{
				raise(SaveVersions::convTmp2);
			}
			break;
		case PT_RSST:
		case PT_RSSS:
			raise(SaveVersions::rsstRsssAdded);
			break;
		case PT_ETRD:
			if (part.tmp || part.tmp2)
			{
				raise(SaveVersions::etrdTmp);
			}
			break;
		}
	}

	// Writes one record of at most maxRecordSize bytes at out and returns its end; the
	// particle is the copy whose carried fields have been checked. tmp34Wide tells whether
	// tmp3 and tmp4 took their 32-bit form.
	unsigned char *EncodeParticle(const Particle &part, bool hasPressure, unsigned char *out, bool &tmp34Wide)
	{
		unsigned char *start = out;
		// Collects one bit per optional part as the fields are put. Its bytes sit at the front of
		// the record but are known only at the end, so they are reserved now and filled in last.
		uint32_t descriptor = 0;
		// Keeps the low byte only, so callers shift the wanted byte down first.
		auto put = [&out](uint32_t byte) {
			*out++ = static_cast<unsigned char>(byte);
		};

		bool writeTmp34 = false;
		tmp34Wide = false;
		if (part.tmp3 || part.tmp4)
		{
			// For these three types the pair is stored only along with pressure, and only in the
			// 16-bit form. ConvertOlderParticle restores the sign of tmp3 from bit 15.
			bool pressureAverage = part.type == PT_GLAS || part.type == PT_QRTZ || part.type == PT_TUNG;
			if (pressureAverage)
			{
				writeTmp34 = hasPressure;
			}
			else
			{
				writeTmp34 = true;
				// The unsigned view makes negative values wide too: -1 has its upper half set and
				// takes the 32-bit form.
				tmp34Wide = (uint32_t(part.tmp3) >> 16) || (uint32_t(part.tmp4) >> 16);
			}
		}
		if (writeTmp34)
		{
			descriptor |= 0x2000;
		}
		// 0x8000 announces the third descriptor byte and 0x10000 is the lowest bit inside it. This
		// has to be settled before the temperature is put, because the third byte is reserved
		// right after it.
		if (tmp34Wide)
		{
			descriptor |= 0x8000 | 0x10000;
		}

		put(uint32_t(part.type));
		put(0);
		put(0);
		// Type 300 is 0x12C: 2C was put first, and 01 follows the two descriptor bytes.
		if (part.type & 0xFF00)
		{
			descriptor |= 0x4000;
			put(uint32_t(part.type) >> 8);
		}

		float temp = part.temp;
		// Temperatures less than 127 from 294.15 take one signed byte, the others two bytes of
		// whole kelvin: 1000 gives E8 03 in hex. NaN fails this test and ends up as offset 0.
		if (std::fabs(temp - 294.15f) >= 127.0f)
		{
			descriptor |= 0x0001;
			int kelvin = TruncateToInt(temp + 0.5f);
			put(uint32_t(kelvin));
			put(uint32_t(kelvin) >> 8);
		}
		else
		{
			// Floor rounds negative offsets correctly, where plain truncation would pull them
			// towards zero: 290.15 gives floor(-3.5) = -4, stored as 252.
			put(uint32_t(TruncateToInt(std::floor(temp - 294.15f + 0.5f))));
		}

		unsigned char *thirdDescriptorByte = out;
		if (descriptor & 0x8000)
		{
			put(0);
		}

		// Life is held to 0..65535: larger values are stored as 65535 and negative ones as a
		// single 0 byte. The second byte is added only from 256 on.
		if (part.life)
		{
			descriptor |= 0x0002;
			if (part.life > 65535)
			{
				descriptor |= 0x0004;
				put(0xFF);
				put(0xFF);
			}
			else if (part.life < 0)
			{
				put(0);
			}
			else
			{
				put(uint32_t(part.life));
				if (part.life & 0xFF00)
				{
					descriptor |= 0x0004;
					put(uint32_t(part.life) >> 8);
				}
			}
		}

		// One, two or four bytes by magnitude; negative values take four. The upper pair goes out
		// high byte first: 0x12345678 is written 78 56 12 34.
		if (part.tmp)
		{
			auto tmp = uint32_t(part.tmp);
			descriptor |= 0x0008;
			put(tmp);
			if (tmp & 0xFFFFFF00)
			{
				descriptor |= 0x0010;
				put(tmp >> 8);
				if (tmp & 0xFFFF0000)
				{
					descriptor |= 0x1000;
					put(tmp >> 24);
					put(tmp >> 16);
				}
			}
		}

		// One or four bytes, with no two-byte form, and in another order than tmp: the low byte,
		// then the rest from the top. 0x12345678 is written 78 12 34 56.
		if (part.ctype)
		{
			auto ctype = uint32_t(part.ctype);
			descriptor |= 0x0020;
			put(ctype);
			if (ctype & 0xFFFFFF00)
			{
				descriptor |= 0x0200;
				put(ctype >> 24);
				put(ctype >> 16);
				put(ctype >> 8);
			}
		}

		// A colour whose top byte is zero is dropped, except for PT_LIFE, where any non-zero value
		// is kept.
		if (part.dcolour && ((part.dcolour & 0xFF000000) || part.type == PT_LIFE))
		{
			descriptor |= 0x0040;
			put(part.dcolour >> 24);
			put(part.dcolour >> 16);
			put(part.dcolour >> 8);
			put(part.dcolour);
		}

		// A component this close to zero costs no byte; its absent bit says so.
		if (std::fabs(part.vx) > 0.001f)
		{
			descriptor |= 0x0080;
			put(EncodeVelocity(part.vx));
		}
		if (std::fabs(part.vy) > 0.001f)
		{
			descriptor |= 0x0100;
			put(EncodeVelocity(part.vy));
		}

		if (part.tmp2)
		{
			auto tmp2 = uint32_t(part.tmp2);
			descriptor |= 0x0400;
			put(tmp2);
			if (tmp2 & 0xFF00)
			{
				descriptor |= 0x0800;
				put(tmp2 >> 8);
			}
		}

		// The low halves of both fields come first and the high halves follow, so the wide form is
		// the narrow one with four bytes added.
		if (writeTmp34)
		{
			auto tmp3 = uint32_t(part.tmp3);
			auto tmp4 = uint32_t(part.tmp4);
			put(tmp3);
			put(tmp3 >> 8);
			put(tmp4);
			put(tmp4 >> 8);
			if (tmp34Wide)
			{
				put(tmp3 >> 16);
				put(tmp3 >> 24);
				put(tmp4 >> 16);
				put(tmp4 >> 24);
			}
		}

		// All bits are known now, so the reserved places can be filled.
		start[1] = static_cast<unsigned char>(descriptor);
		start[2] = static_cast<unsigned char>(descriptor >> 8);
		if (descriptor & 0x8000)
		{
			*thirdDescriptorByte = static_cast<unsigned char>(descriptor >> 16);
		}
		return out;
	}
}

// Two layouts come out of one scan that runs down each column. Walls, blockAir and gravity are
// indexed by row, while pressure, velocities, heat and fans are appended in scan order. On a grid
// 3 wide and 2 high, cell (0, 1) is index 3 in walls but the second entry in pressure. Swapping
// the loops would change the saved bytes.
SaveBlockMaps EncodeBlockMaps(const GameSave &save, SaveVersion &minimumVersion)
{
	SaveBlockMaps maps;
	int64_t width = save.blockSize.x;
	int64_t height = save.blockSize.y;
	size_t cells = size_t(width * height);
	maps.walls.assign(cells, 0);
	// Two planes one after the other, air then heat; gravity below holds four planes of 4-byte
	// values. Both start at zero and stay so without pressure data.
	maps.blockAir.assign(2 * cells, 0);
	maps.gravity.assign(16 * cells, 0);
	if (save.hasPressure)
	{
		maps.pressure.reserve(2 * cells);
		maps.velocityX.reserve(2 * cells);
		maps.velocityY.reserve(2 * cells);
	}
	if (save.hasAmbientHeat)
	{
		maps.ambientHeat.reserve(2 * cells);
	}
	for (int64_t x = 0; x < width; x++)
	{
		for (int64_t y = 0; y < height; y++)
		{
			size_t cell = size_t(y * width + x);
			unsigned char wall = save.wallMap(x, y);
			maps.walls[cell] = wall;
			if (wall)
			{
				maps.hasWalls = true;
			}
			if (wall == 18)
			{
				RaiseMinimumVersion(minimumVersion, SaveVersions::stasisWall);
			}
			if (save.hasPressure)
			{
				Put16(maps.pressure, EncodeAir(save.pressure(x, y)));
				Put16(maps.velocityX, EncodeAir(save.velocityX(x, y)));
				Put16(maps.velocityY, EncodeAir(save.velocityY(x, y)));
				maps.blockAir[cell] = save.blockAir(x, y);
				maps.blockAir[cells + cell] = save.blockAirHeat(x, y);
				// The copies below take the bytes as the host holds them, so the stored order is
				// little-endian only on such a host.
				static_assert(std::endian::native == std::endian::little);
				std::memcpy(&maps.gravity[4 * cell], &save.gravityMass(x, y), 4);
				// The second plane starts after all cells of the first: with 6 cells, cell 2 is at
				// byte 4 * (6 + 2) = 32.
				std::memcpy(&maps.gravity[4 * (cells + cell)], &save.gravityMask(x, y), 4);
				std::memcpy(&maps.gravity[4 * (2 * cells + cell)], &save.gravityForceX(x, y), 4);
				std::memcpy(&maps.gravity[4 * (3 * cells + cell)], &save.gravityForceY(x, y), 4);
			}
			if (save.hasAmbientHeat)
			{
				Put16(maps.ambientHeat, TruncateToInt(save.ambientHeat(x, y) + 0.5f));
			}
			// Fan entries carry no position. They belong to the cells of wall 5 in scan order, so
			// a reader has to walk the cells the same way.
			if (wall == 5)
			{
				maps.fans.push_back(EncodeFan(save.fanVelocityX(x, y)));
				maps.fans.push_back(EncodeFan(save.fanVelocityY(x, y)));
			}
		}
	}
	return maps;
}

// Sorts the particles by pixel, encodes them in that order while gathering the palette and
// version, then resolves soap links once every write number is known.
SaveParticleData EncodeParticles(const GameSave &save, SaveVersion &minimumVersion)
{
	SaveParticleData data;
	int pixelsX = save.blockSize.x * CELL;
	int pixelsY = save.blockSize.y * CELL;
	size_t pixelCount = size_t(pixelsX) * size_t(pixelsY);
	// Guards against a count that is negative or larger than the vector.
	int count = std::clamp(save.particleCount, 0, int(save.particles.size()));

	// Counting sort by nearest pixel, keeping index order within a pixel.
	std::vector<int> pixelOf(size_t(count), -1);
	std::vector<uint32_t> pixelStart(pixelCount + 1, 0);
	for (int i = 0; i < count; i++)
	{
		auto &part = save.particles[size_t(i)];
		// Records can name element types 1 to PT_NUM - 1 only; particles outside the
		// rectangle have no pixel to belong to.
		if (part.type <= 0 || part.type >= PT_NUM)
		{
			continue;
		}
		// Adding 0.5 before truncation picks the nearest pixel: 10.6 gives 11. The record holds no
		// coordinates, so the fraction is lost and the pixel is all that survives.
		int x = TruncateToInt(part.x + 0.5f);
		int y = TruncateToInt(part.y + 0.5f);
		if (x < 0 || y < 0 || x >= pixelsX || y >= pixelsY)
		{
			continue;
		}
		int pixel = y * pixelsX + x;
		pixelOf[size_t(i)] = pixel;
		// Counted one place further on, so that the running sum below turns counts into start
		// positions. Counts 2, 0, 1 are held as 0, 2, 0, 1 and become 0, 2, 2, 3.
		pixelStart[size_t(pixel) + 1]++;
	}
	for (size_t pixel = 0; pixel < pixelCount; pixel++)
	{
		pixelStart[pixel + 1] += pixelStart[pixel];
	}
	std::vector<int> order(pixelStart[pixelCount]);
	{
		// A copy, because the cursors advance as particles are placed and pixelStart is still
		// needed for the counts per pixel.
		auto next = pixelStart;
		for (int i = 0; i < count; i++)
		{
			if (pixelOf[size_t(i)] >= 0)
			{
				order[next[size_t(pixelOf[size_t(i)])]++] = i;
			}
		}
	}
	data.written = int(order.size());
	if (!data.written)
	{
		return data;
	}

	// One count per pixel, empty ones included, high byte first: 300 gives 00 01 2C in hex.
	// Together with the record order this is what places the particles.
	data.partsPos.resize(3 * pixelCount);
	for (size_t pixel = 0; pixel < pixelCount; pixel++)
	{
		uint32_t inPixel = pixelStart[pixel + 1] - pixelStart[pixel];
		data.partsPos[3 * pixel] = static_cast<unsigned char>(inPixel >> 16);
		data.partsPos[3 * pixel + 1] = static_cast<unsigned char>(inPixel >> 8);
		data.partsPos[3 * pixel + 2] = static_cast<unsigned char>(inPixel);
	}

	const ElementTable &elements = GetElements();
	// Sized for the largest possible records, because EncodeParticle writes through a raw pointer
	// without checking for room; trimmed after the loop.
	data.parts.resize(order.size() * maxRecordSize);
	unsigned char *out = data.parts.data();
	std::array<bool, PT_NUM> inPalette{};
	// Write number of each written particle, counted from 1; 0 for the others.
	std::vector<int> writeNumber(save.particles.size(), 0);
	int number = 0;
	for (int i : order)
	{
		// A copy, since carried types may be cleared below and the save must stay untouched.
		auto part = save.particles[size_t(i)];
		auto &element = elements[size_t(part.type)];
		for (int field : Particle::PossiblyCarriesType())
		{
			if (!((element.CarriesTypeIn >> field) & 1))
			{
				continue;
			}
			int &value = TypeCarryingField(part, field);
			int carried = value & PMAPMASK;
			if (ElementUsable(elements, carried))
			{
				inPalette[size_t(carried)] = true;
			}
			else
			{
				// Clears the type bits only; anything held above them in the field survives.
				value &= ~PMAPMASK;
			}
		}
		inPalette[size_t(part.type)] = true;
		bool tmp34Wide;
		// Must run before RaiseForParticle, which needs the tmp34Wide set here.
		out = EncodeParticle(part, save.hasPressure, out, tmp34Wide);
		if (minimumVersion < highestParticleVersion)
		{
			RaiseForParticle(elements, part, tmp34Wide, minimumVersion);
		}
		writeNumber[size_t(i)] = ++number;
		if (part.type == PT_SOAP)
		{
			data.hasSoap = true;
		}
	}

	data.parts.resize(size_t(out - data.parts.data()));
	for (int type = 0; type < PT_NUM; type++)
	{
		if (inPalette[size_t(type)])
		{
			data.paletteTypes.insert(data.paletteTypes.end(), type);
		}
	}

	// A separate pass, because a link may point to a particle written later, whose number the
	// first pass did not have yet.
	if (data.hasSoap)
	{
		for (int i : order)
		{
			auto &part = save.particles[size_t(i)];
			if (part.type != PT_SOAP)
			{
				continue;
			}
			// tmp is an index into the save's particles and is translated to a write number.
			// Without the forward flag, with an index out of range or a target that was not
			// written, it stays 0, meaning no link. Each soap particle gets an entry, so entries
			// match the soap records by order.
			int linked = 0;
			if ((part.ctype & soapLinkForward) && part.tmp >= 0 && part.tmp < int(writeNumber.size()))
			{
				linked = writeNumber[size_t(part.tmp)];
			}
			data.soapLinks.push_back(static_cast<unsigned char>(linked >> 16));
			data.soapLinks.push_back(static_cast<unsigned char>(linked >> 8));
			data.soapLinks.push_back(static_cast<unsigned char>(linked));
		}
	}
	return data;
}
