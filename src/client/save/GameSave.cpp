/*
 * Converts a save between its byte form and the GameSave record. Read picks a reader by the
 * leading bytes, lets it size and fill the record, and then translates the element numbers for
 * both format families alike. A failed parse leaves as a ParseException, with exhausted memory
 * folded into it, while Serialise catches the two failures it expects and answers with empty
 * bytes. The planes and particles take their dimensions from SetSize, which wipes them, so it has
 * to run before decoded data is stored.
 */
#include "client/save/GameSave.h"
#include "client/save/SaveFormat.h"
#include "simulation/SimulationConfig.h"
#include <iostream>
#include <new>

ParseException::ParseException(int code, const String &text) : message(StringToUtf8(text)), code(code)
{
}

BuildException::BuildException(const String &text) : message(StringToUtf8(text))
{
}

bool StkmData::HasData() const
{
	return rocketBoots1 || rocketBoots2 || fan1 || fan2 || !rocketBootsFigh.empty() || !fanFigh.empty();
}

GameSave::GameSave(Vec2<int> newBlockSize)
{
	SetSize(newBlockSize);
}

GameSave::GameSave(std::span<const char> data)
{
	// The reader sizes the record once it knows the size.
	try
	{
		Read(data);
	}
	catch (const ParseException &e)
	{
		std::cout << e.what() << std::endl;
		throw;
	}
}

void GameSave::SetSize(Vec2<int> newBlockSize)
{
	blockSize = newBlockSize;
	particleCount = 0;
	particles.assign(MAX_PARTS, Particle{});
	int64_t w = blockSize.x;
	int64_t h = blockSize.y;
	wallMap = Plane<unsigned char>(w, h, 0);
	fanVelocityX = Plane<float>(w, h, 0.0f);
	fanVelocityY = Plane<float>(w, h, 0.0f);
	pressure = Plane<float>(w, h, 0.0f);
	velocityX = Plane<float>(w, h, 0.0f);
	velocityY = Plane<float>(w, h, 0.0f);
	ambientHeat = Plane<float>(w, h, 0.0f);
	blockAir = Plane<unsigned char>(w, h, 0);
	blockAirHeat = Plane<unsigned char>(w, h, 0);
	gravityMass = Plane<float>(w, h, 0.0f);
	gravityMask = Plane<uint32_t>(w, h, 0xFFFFFFFF);
	gravityForceX = Plane<float>(w, h, 0.0f);
	gravityForceY = Plane<float>(w, h, 0.0f);
}

std::pair<bool, std::vector<char>> GameSave::Serialise() const
{
	try
	{
		return WriteCurrentFormat();
	}
	catch (const std::bad_alloc &)
	{
		std::cout << "Save error, out of memory" << std::endl;
	}
	catch (const BuildException &e)
	{
		std::cout << e.what() << std::endl;
	}
	return { false, {} };
}

void GameSave::Read(std::span<const char> data)
{
	// Sixteen bytes cover the magic tested below and the header bytes 4 to 11 that
	// ReadCurrentFormat takes without a check of its own.
	if (data.size() < 16)
	{
		throw ParseException(ParseException::CorruptData, "No data");
	}
	if (data.size() > maxSaveFileBytes)
	{
		throw ParseException(ParseException::BadSize, "Save file too large");
	}
	try
	{
		if ((data[0] == 'f' && data[1] == 'u' && data[2] == 'C') || (data[0] == 'P' && data[1] == 'S' && data[2] == 'v'))
		{
			ReadLegacy(data);
		}
		else if (data[0] == 'O' && data[1] == 'P' && data[2] == 'S')
		{
			if (data[3] != '1')
			{
				throw ParseException(ParseException::NewerVersion, "Save format from newer version");
			}
			ReadCurrentFormat(data);
		}
		else
		{
			std::cerr << "Got Magic number '" << data[0] << data[1] << data[2] << "'" << std::endl;
			throw ParseException(ParseException::CorruptData, "Invalid save format");
		}
		// Has to follow the reader, because the particles come out of it with the numbers of the
		// file.
		RemapElementIds();
	}
	catch (const std::bad_alloc &)
	{
		throw ParseException(ParseException::CorruptData, "Cannot allocate memory");
	}
}
