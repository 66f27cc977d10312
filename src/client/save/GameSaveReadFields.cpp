// Decoding the binary fields of the save document: block maps, particle records, soap
// links, and the conversions of particles written by older versions.
#include "client/save/GameSave.h"
#include "client/save/SaveFormat.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"
#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

// Gives a reference so that the caller can rewrite the field in place. Every property without a
// case of its own ends at tmp4, so only type-carrying ones may be passed.
int &TypeCarryingField(Particle &part, int property)
{
	switch (property)
	{
	case FIELD_LIFE:
		return part.life;
	case FIELD_CTYPE:
		return part.ctype;
	case FIELD_TMP:
		return part.tmp;
	case FIELD_TMP2:
		return part.tmp2;
	case FIELD_TMP3:
		return part.tmp3;
	default:
		return part.tmp4;
	}
}

namespace
{
	ParseException Corrupt(const String &message)
	{
		return ParseException(ParseException::CorruptData, message);
	}

	// Maps the old numbers from 122 up to the present ones and lets 0 to 18 through unchanged. The
	// rest becomes 0, no wall: 131 gives 8, 18 stays 18, and 126 gives 0.
	unsigned char ConvertWallType(unsigned char saved)
	{
		switch (saved)
		{
		case 122: return 1;
		case 123: return 2;
		case 124: return 3;
		case 125: return 4;
		case 127:
		case 255: return 5;
		case 128: return 6;
		case 129: return 7;
		case 130: return 0;
		case 131: return 8;
		case 132: return 9;
		case 133: return 10;
		case 134: return 11;
		case 135: return 12;
		case 140: return 13;
		case 142: return 14;
		case 145: return 15;
		default: return saved <= 18 ? saved : 0;
		}
	}

	// These are exactly the bytes that ConvertWallType turns into 5. The two must stay in step, or
	// the fan speeds would be dealt out to the wrong cells.
	bool IsFanByte(unsigned char saved)
	{
		return saved == 5 || saved == 127 || saved == 255;
	}

	uint16_t Read16(const unsigned char *bytes)
	{
		return uint16_t(bytes[0] | bytes[1] << 8);
	}

	// Air pressure and velocity: u / 128 - 256.
	void ReadAirPlane(const SaveBinaryField &field, Plane<float> &plane, const char *message)
	{
		size_t cells = size_t(plane.width * plane.height);
		if (field.length < 2 * cells)
		{
			throw Corrupt(StringFromUtf8(message));
		}
		size_t position = 0;
		// The values are stored column by column, so x is the outer loop.
		for (int64_t x = 0; x < plane.width; x++)
		{
			for (int64_t y = 0; y < plane.height; y++)
			{
				// 32768 / 128 - 256 is 0, the resting value; the range runs from -256 to just
				// under 256.
				plane(x, y) = float(Read16(field.data + position)) / 128.0f - 256.0f;
				position += 2;
			}
		}
	}

	// Copies in the storage order of the plane, without reordering, and takes as many bytes as the
	// plane holds. The caller must have checked the source length.
	template<class Item>
	void ReadPlaneBytes(const unsigned char *source, Plane<Item> &plane)
	{
		std::copy(source, source + plane.items.size() * sizeof(Item), reinterpret_cast<unsigned char *>(plane.data()));
	}

	[[noreturn, gnu::noinline, gnu::cold]] void ThrowRanPast(const char *field)
	{
		throw Corrupt(StringFromUtf8(ByteString("Ran past particle data buffer while loading ") + field));
	}

	// Reads the bytes of one particle record, each field checked against the end of "parts".
	class RecordReader
	{
		const SaveBinaryField &parts;

	public:
		// Never exceeds parts.length, since Take moves it only after its check; the subtraction in
		// Left relies on that.
		size_t position = 0;

		explicit RecordReader(const SaveBinaryField &parts) : parts(parts)
		{
		}

		bool AtEnd() const
		{
			return position >= parts.length;
		}
		size_t Left() const
		{
			return parts.length - position;
		}
		// The next count bytes, or the ran-past error naming the field.
		const unsigned char *Take(size_t count, const char *field)
		{
			if (Left() < count)
			{
				ThrowRanPast(field);
			}
			auto bytes = parts.data + position;
			position += count;
			return bytes;
		}
		unsigned char Byte(const char *field)
		{
			return *Take(1, field);
		}
	};

	// The order of the reads is the format itself, and a field without its descriptor bit is left
	// untouched, so part must come in freshly reset. Descriptor 0x0003 makes a record of six
	// bytes: type, two of descriptor, two of temperature, one of life.
	void ReadRecord(RecordReader &reader, Particle &part)
	{
		part.type = reader.Byte("type");
		auto descriptorBytes = reader.Take(2, "field descriptor");
		uint32_t descriptor = uint32_t(descriptorBytes[0]) | uint32_t(descriptorBytes[1]) << 8;
		if (descriptor & 0x4000)
		{
			part.type |= reader.Byte("type") << 8;
		}
		if (descriptor & 0x0001)
		{
			part.temp = float(Read16(reader.Take(2, "temperature")));
		}
		else
		{
			// A signed offset from 294.15 kelvin: the byte 0xF6 is -10 and gives 284.15.
			part.temp = float(static_cast<signed char>(reader.Byte("temperature"))) + 294.15f;
		}
		// This byte lies after the temperature, so its bits cannot be tested any earlier.
		if (descriptor & 0x8000)
		{
			descriptor |= uint32_t(reader.Byte("third byte of field descriptor")) << 16;
		}
		if (descriptor & 0x0002)
		{
			part.life = reader.Byte("life");
			if (descriptor & 0x0004)
			{
				part.life |= reader.Byte("life") << 8;
			}
		}
		if (descriptor & 0x0008)
		{
			uint32_t tmp = reader.Byte("tmp");
			if (descriptor & 0x0010)
			{
				tmp |= uint32_t(reader.Byte("tmp")) << 8;
				if (descriptor & 0x1000)
				{
					auto upper = reader.Take(2, "tmp");
					// The upper half comes high byte first, unlike the lower one: the bytes 44 33
					// 11 22 in hex make 0x11223344.
					tmp |= uint32_t(upper[0]) << 24 | uint32_t(upper[1]) << 16;
				}
			}
			part.tmp = int(tmp);
		}
		if (descriptor & 0x0020)
		{
			uint32_t ctype = reader.Byte("ctype");
			if (descriptor & 0x0200)
			{
				auto upper = reader.Take(3, "ctype");
				ctype |= uint32_t(upper[0]) << 24 | uint32_t(upper[1]) << 16 | uint32_t(upper[2]) << 8;
			}
			part.ctype = int(ctype);
		}
		if (descriptor & 0x0040)
		{
			auto colour = reader.Take(4, "deco");
			part.dcolour = uint32_t(colour[0]) << 24 | uint32_t(colour[1]) << 16 | uint32_t(colour[2]) << 8 | uint32_t(colour[3]);
		}
		if (descriptor & 0x0080)
		{
			// 127 stands for rest; 0 gives -7.9375 and 255 gives 8.
			part.vx = (float(reader.Byte("vx")) - 127.0f) / 16.0f;
		}
		if (descriptor & 0x0100)
		{
			part.vy = (float(reader.Byte("vy")) - 127.0f) / 16.0f;
		}
		if (descriptor & 0x0400)
		{
			part.tmp2 = reader.Byte("tmp2");
			if (descriptor & 0x0800)
			{
				part.tmp2 |= reader.Byte("tmp2") << 8;
			}
		}
		if (descriptor & 0x2000)
		{
			auto low = reader.Take(4, "tmp3 and tmp4");
			uint32_t tmp3 = uint32_t(low[0]) | uint32_t(low[1]) << 8;
			uint32_t tmp4 = uint32_t(low[2]) | uint32_t(low[3]) << 8;
			if (descriptor & 0x10000)
			{
				// Both low halves precede both high halves, so the two fields cannot be read one
				// after the other.
				auto high = reader.Take(4, "high halves of tmp3 and tmp4");
				tmp3 |= uint32_t(high[0]) << 16 | uint32_t(high[1]) << 24;
				tmp4 |= uint32_t(high[2]) << 16 | uint32_t(high[3]) << 24;
			}
			part.tmp3 = int(tmp3);
			part.tmp4 = int(tmp4);
		}
	}

	// Holds one 3-byte entry per soap particle, in particle order, linked or not. An entry is the
	// partner's index plus one, with 0 for none: 00 00 05 links to particle 4.
	void ReadSoapLinks(GameSave &save, const SaveBinaryField &soapLinks)
	{
		size_t position = 0;
		for (int i = 0; i < save.particleCount; i++)
		{
			if (save.particles[size_t(i)].type != PT_SOAP)
			{
				continue;
			}
			if (soapLinks.length - position < 3)
			{
				// A list that is too short is no error; the remaining soap just gets no link from
				// here.
				break;
			}
			auto bytes = soapLinks.data + position;
			position += 3;
			uint32_t linked = uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]);
			if (linked == 0 || linked - 1 >= uint32_t(save.particleCount))
			{
				// The entry has already been consumed, so the next soap particle still finds its
				// own.
				continue;
			}
			int other = int(linked - 1);
			auto &part = save.particles[size_t(i)];
			part.ctype |= soapLinkForward;
			part.tmp = other;
			auto &target = save.particles[size_t(other)];
			target.ctype |= soapLinkBackward;
			target.tmp2 = i;
		}
	}
}

// Needs the planes already sized by SetSize. A field that is absent leaves its plane and flag as
// they were, while one that is too short fails the read.
void ReadBlockMaps(GameSave &save, const SaveBinaryFields &fields)
{
	int64_t width = save.blockSize.x;
	int64_t height = save.blockSize.y;
	size_t cells = size_t(width * height);
	if (fields.wallMap.data)
	{
		if (fields.wallMap.length < cells)
		{
			throw Corrupt("Not enough wall data");
		}
		size_t fanPosition = 0;
		for (int64_t x = 0; x < width; x++)
		{
			for (int64_t y = 0; y < height; y++)
			{
				// Walls are stored row by row, yet the loop goes by columns because the fan pairs
				// come in that order. With a width of 10, the cell x 3, y 2 is byte 23.
				unsigned char saved = fields.wallMap.data[y * width + x];
				save.wallMap(x, y) = ConvertWallType(saved);
				if (!IsFanByte(saved) || !fields.fanMap.data)
				{
					continue;
				}
				if (fields.fanMap.length - fanPosition < 2)
				{
					std::fprintf(stderr, "Not enough fan data\n");
					continue;
				}
				// 127 is still air and 191 gives (191 - 127) / 64 = 1.
				save.fanVelocityX(x, y) = (float(fields.fanMap.data[fanPosition]) - 127.0f) / 64.0f;
				save.fanVelocityY(x, y) = (float(fields.fanMap.data[fanPosition + 1]) - 127.0f) / 64.0f;
				fanPosition += 2;
			}
		}
	}
	if (fields.pressMap.data)
	{
		ReadAirPlane(fields.pressMap, save.pressure, "Not enough pressure data");
		save.hasPressure = true;
	}
	if (fields.vxMap.data)
	{
		ReadAirPlane(fields.vxMap, save.velocityX, "Not enough vx data");
	}
	if (fields.vyMap.data)
	{
		ReadAirPlane(fields.vyMap, save.velocityY, "Not enough vy data");
	}
	if (fields.ambientMap.data)
	{
		if (fields.ambientMap.length < 2 * cells)
		{
			throw Corrupt("Not enough ambient heat data");
		}
		size_t position = 0;
		for (int64_t x = 0; x < width; x++)
		{
			for (int64_t y = 0; y < height; y++)
			{
				save.ambientHeat(x, y) = float(Read16(fields.ambientMap.data + position));
				position += 2;
			}
		}
		save.hasAmbientHeat = true;
	}
	if (fields.blockAir.data)
	{
		if (fields.blockAir.length < 2 * cells)
		{
			throw Corrupt("Not enough block air data");
		}
		ReadPlaneBytes(fields.blockAir.data, save.blockAir);
		ReadPlaneBytes(fields.blockAir.data + cells, save.blockAirHeat);
		save.hasBlockAirMaps = true;
	}
	if (fields.gravity.data)
	{
		// Four planes of 4-byte cells lie one after another: 10 cells need 160 bytes, with planes
		// starting at 0, 40, 80 and 120.
		if (fields.gravity.length < 16 * cells)
		{
			throw Corrupt("Not enough gravity data");
		}
		// The cells are little-endian 4-byte values, as this machine keeps them.
		static_assert(std::endian::native == std::endian::little);
		ReadPlaneBytes(fields.gravity.data, save.gravityMass);
		ReadPlaneBytes(fields.gravity.data + 4 * cells, save.gravityMask);
		ReadPlaneBytes(fields.gravity.data + 8 * cells, save.gravityForceX);
		ReadPlaneBytes(fields.gravity.data + 12 * cells, save.gravityForceY);
		save.hasGravity = true;
	}
}

// Records carry no position. partsPos gives a count for each pixel, row by row, and the records in
// parts follow in the same order.
void ReadParticles(GameSave &save, const SaveBinaryFields &fields, int majorVersion)
{
	if (!fields.parts.data || !fields.partsPos.data)
	{
		return;
	}
	int pixelsX = save.blockSize.x * CELL;
	int pixelsY = save.blockSize.y * CELL;
	// Checked once for the whole area, so the counts in the loop need no check of their own.
	if (fields.partsPos.length < size_t(pixelsX) * size_t(pixelsY) * 3)
	{
		throw Corrupt("Not enough particle position data");
	}
	RecordReader reader(fields.parts);
	size_t countPosition = 0;
	for (int y = 0; y < pixelsY; y++)
	{
		for (int x = 0; x < pixelsX; x++)
		{
			auto countBytes = fields.partsPos.data + countPosition;
			countPosition += 3;
			// High byte first: 00 01 02 means 258 particles on this pixel.
			uint32_t count = uint32_t(countBytes[0]) << 16 | uint32_t(countBytes[1]) << 8 | uint32_t(countBytes[2]);
			for (uint32_t j = 0; j < count; j++)
			{
				// The shortest record has four bytes: type, two of descriptor and one of
				// temperature.
				if (reader.Left() < 4)
				{
					throw Corrupt("Ran past particle data buffer");
				}
				if (save.particleCount >= MAX_PARTS)
				{
					throw Corrupt("Too many particles");
				}
				auto &part = save.particles[size_t(save.particleCount)];
				part = Particle{};
				ReadRecord(reader, part);
				part.x = float(x);
				part.y = float(y);
				ConvertOlderParticle(part, majorVersion);
				save.particleCount++;
			}
		}
	}
	// Left-over bytes mean that the counts and the records disagree.
	if (!reader.AtEnd())
	{
		throw Corrupt("Didn't reach end of particle data buffer");
	}
	// Links refer to particle indices in both directions, so they wait until the list is complete.
	if (fields.soapLinks.data)
	{
		ReadSoapLinks(save, fields.soapLinks);
	}
}
