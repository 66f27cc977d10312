// Writing the current format: the document with its keys in order, the signs, compression
// and the header.
#include "client/save/Bson.h"
#include "client/codec/Bzip2.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "client/save/SaveFormat.h"
#include "platform/system/BuildInfo.h"
#include "simulation/Element.h"
#include "simulation/SimulationConfig.h"
#include <cmath>
#include <string>

namespace
{
	// Installed as the BSON error callback by WriteErrorHandler. Throwing here carries a library
	// error straight out of BuildDocument, in place of a return value that each append would have
	// to test.
	void ThrowBuildError(const char *message)
	{
		throw BuildException(StringFromUtf8(std::string("BSON error when parsing save: ") + message));
	}

	// Scope guard: the constructor swaps the handler in and keeps the former one, and the
	// destructor puts that back on every way out, exceptions included. It has to be alive while a
	// builder is being filled.
	class WriteErrorHandler
	{
		BsonErrorHandler previous;

	public:
		WriteErrorHandler() : previous(SetBsonErrorHandler(ThrowBuildError))
		{
		}
		~WriteErrorHandler()
		{
			SetBsonErrorHandler(previous);
		}
	};

	// True when the sign shows live values of the cell under it, which older readers do not fill.
	bool SignHasPlaceholders(const Sign &sign)
	{
		// The position and size are outputs the call demands; nothing but the flag is used here.
		int x0, y0, width, height;
		bool hasPlaceholders = false;
		sign.GetDisplayText(nullptr, x0, y0, width, height, false, &hasPlaceholders);
		return hasPlaceholders;
	}

	void AppendBinary(BsonBuilder &builder, const char *key, const std::vector<unsigned char> &bytes)
	{
		builder.AppendBinary(key, reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
	}

	// Maps a failed conversion to BuildException, so that a sign with unencodable text fails like
	// the other errors of the save path.
	ByteString SignTextBytes(const String &text)
	{
		try
		{
			return StringToUtf8(text);
		}
		catch (const ConversionError &)
		{
			throw BuildException("Sign text cannot be encoded");
		}
	}
}

// Fills the builder with the whole document and returns the lowest version able to read it. Block
// maps, particles and signs are gone through before the builder is opened, because the version
// they need has to be known when "minimumVersion" is written near the start. The builder must be
// fresh: Init is called here.
SaveVersion GameSave::BuildDocument(BsonBuilder &builder) const
{
	// The header gives each dimension a single byte, so 255 blocks is the most it can express.
	if (blockSize.x < 0 || blockSize.y < 0 || blockSize.x > 255 || blockSize.y > 255)
	{
		throw BuildException("simulation size not supported by the save format");
	}
	SaveVersion minimumVersion = lowestMinimumVersion;
	auto maps = EncodeBlockMaps(*this, minimumVersion);
	auto particleData = EncodeParticles(*this, minimumVersion);

	// Pointers into signs; they stay valid because this const method does not change that vector.
	std::vector<const Sign *> writtenSigns;
	for (auto &sign : signs)
	{
		// Sign coordinates are in pixels, hence the factor CELL: with 10 blocks and a CELL of 4, x
		// may run from 0 to 39. Signs that are empty or outside are dropped silently, and do not
		// raise the version either.
		if (!sign.text.empty() && sign.x >= 0 && sign.y >= 0 && sign.x < blockSize.x * CELL && sign.y < blockSize.y * CELL)
		{
			writtenSigns.push_back(&sign);
			if (SignHasPlaceholders(sign))
			{
				RaiseMinimumVersion(minimumVersion, SaveVersions::signPlaceholders);
			}
		}
	}

	builder.Init();
	builder.StartObject("origin");
	builder.AppendInt("majorVersion", int(currentVersion.major));
	builder.AppendInt("minorVersion", int(currentVersion.minor));
	builder.AppendInt("buildNum", BuildInfo::originBuildNumber);
	builder.AppendInt("modId", BuildInfo::originModId);
	builder.AppendString("releaseType", BuildInfo::releaseType);
	builder.AppendString("platform", BuildInfo::platform);
	builder.AppendString("ident", BuildInfo::identity);
	builder.FinishObject();
	if (gravityMode == 3)
	{
		builder.AppendDouble("customGravityX", double(customGravityX));
		builder.AppendDouble("customGravityY", double(customGravityY));
		RaiseMinimumVersion(minimumVersion, SaveVersions::customGravity);
	}
	builder.StartObject("minimumVersion");
	builder.AppendInt("major", int(minimumVersion.major));
	builder.AppendInt("minor", int(minimumVersion.minor));
	builder.FinishObject();

	builder.AppendBool("waterEEnabled", waterEEnabled);
	builder.AppendBool("legacyEnable", legacyEnable);
	builder.AppendBool("gravityEnable", gravityEnable);
	builder.AppendBool("aheat_enable", aheatEnable);
	builder.AppendBool("paused", paused);
	builder.AppendInt("gravityMode", gravityMode);
	builder.AppendInt("airMode", airMode);
	if (std::fabs(ambientAirTemp - 295.15f) > 0.0001f)
	{
		builder.AppendDouble("ambientAirTemp", double(ambientAirTemp));
		RaiseMinimumVersion(minimumVersion, SaveVersions::ambientAirTemp);
	}
	builder.AppendInt("edgeMode", edgeMode);

	if (stkm.HasData())
	{
		builder.StartObject("stkm");
		if (stkm.rocketBoots1)
		{
			builder.AppendBool("rocketBoots1", true);
		}
		if (stkm.rocketBoots2)
		{
			builder.AppendBool("rocketBoots2", true);
		}
		if (stkm.fan1)
		{
			builder.AppendBool("fan1", true);
		}
		if (stkm.fan2)
		{
			builder.AppendBool("fan2", true);
		}
		// The two lists share one layout: an array holding one "num" per slot, left out when it
		// has no slots. FinishObject closes arrays as well as objects.
		for (auto list : { std::make_pair("rocketBootsFigh", &stkm.rocketBootsFigh), std::make_pair("fanFigh", &stkm.fanFigh) })
		{
			if (list.second->empty())
			{
				continue;
			}
			builder.StartArray(list.first);
			for (auto slot : *list.second)
			{
				builder.AppendInt("num", int(slot));
			}
			builder.FinishObject();
		}
		builder.FinishObject();
	}

	builder.AppendInt("pmapbits", pmapbits);
	// With no particle written, the records, palette and positions are all left out together.
	if (particleData.written)
	{
		AppendBinary(builder, "parts", particleData.parts);
		if (!particleData.paletteTypes.empty())
		{
			builder.StartArray("palette");
			for (int type : particleData.paletteTypes)
			{
				// The key is the element's identifier and the value its type number in the
				// records, which ties the numbers in "parts" to names.
				builder.AppendInt(GetElements()[size_t(type)].Identifier.c_str(), type);
			}
			builder.FinishObject();
		}
		AppendBinary(builder, "partsPos", particleData.partsPos);
	}
	// A map without a single wall gets no key; neither does the fan map when no fan cell was met.
	if (maps.hasWalls)
	{
		AppendBinary(builder, "wallMap", maps.walls);
	}
	if (!maps.fans.empty())
	{
		AppendBinary(builder, "fanMap", maps.fans);
	}
	if (hasPressure)
	{
		AppendBinary(builder, "pressMap", maps.pressure);
		AppendBinary(builder, "vxMap", maps.velocityX);
		AppendBinary(builder, "vyMap", maps.velocityY);
	}
	// Both conditions count: heat data that is present is still left out while ambient heat
	// simulation is off.
	if (hasAmbientHeat && aheatEnable)
	{
		AppendBinary(builder, "ambientMap", maps.ambientHeat);
	}
	if (particleData.hasSoap)
	{
		AppendBinary(builder, "soapLinks", particleData.soapLinks);
	}
	// Written whether or not there is pressure; without it, EncodeBlockMaps leaves these bytes at
	// zero.
	AppendBinary(builder, "blockAir", maps.blockAir);
	if (ensureDeterminism)
	{
		builder.AppendBool("ensureDeterminism", true);
		builder.AppendLong("frameCount", int64_t(frameCount));
		unsigned char state[16];
		for (int i = 0; i < 8; i++)
		{
			// Low byte first, by shifting rather than copying, so the bytes do not depend on the
			// host's order. For i = 1 the shift is 8, which puts bits 8 to 15 of the first half in
			// state[1] and those of the second in state[9].
			state[i] = static_cast<unsigned char>(rngState.first >> (8 * i));
			state[8 + i] = static_cast<unsigned char>(rngState.second >> (8 * i));
		}
		builder.AppendBinary("rngState", reinterpret_cast<const char *>(state), 16);
		RaiseMinimumVersion(minimumVersion, SaveVersions::determinism);
	}
	if (gravityEnable)
	{
		AppendBinary(builder, "gravity", maps.gravity);
	}
	if (!writtenSigns.empty())
	{
		builder.StartArray("signs");
		for (auto *sign : writtenSigns)
		{
			builder.StartObject("sign");
			auto text = SignTextBytes(sign->text);
			builder.AppendStringN("text", text.data(), int(text.size()));
			builder.AppendInt("justification", sign->ju);
			builder.AppendInt("x", sign->x);
			builder.AppendInt("y", sign->y);
			builder.FinishObject();
		}
		builder.FinishObject();
	}
	// Depth 0 marks the outermost record; the nesting limits in the conversion count from it.
	if (authors.isObject() && !authors.empty())
	{
		builder.StartObject("authors");
		ConvertJsonToBson(builder, authors, 0);
		builder.FinishObject();
	}
	if (builder.Finish())
	{
		throw BuildException("Error building bson data");
	}
	return minimumVersion;
}

// Joins header and compressed document. The flag returned first is true when the latest release is
// older than the version the save needs, so that release could not read it fully.
std::pair<bool, std::vector<char>> GameSave::WriteCurrentFormat() const
{
	// Declared before the builder and so destroyed after it: the throwing handler covers the
	// builder's whole life.
	WriteErrorHandler errorHandler;
	BsonBuilder builder;
	SaveVersion minimumVersion = BuildDocument(builder);
	// Length before compression. It sets how much is compressed and also goes into the header.
	int32_t documentSize = BsonSize(&builder);
	std::vector<char> compressed;
	auto result = Bz2Compress(compressed, builder.data, size_t(documentSize));
	if (result == Bz2CompressResult::COMPRESS_NOMEM)
	{
		throw BuildException("Save error, out of memory");
	}
	if (result != Bz2CompressResult::COMPRESS_OK)
	{
		throw BuildException("Cannot compress: status " + StringFromNumber(int(result)));
	}

	std::vector<char> output;
	output.reserve(saveHeaderSize + compressed.size());
	auto size = uint32_t(documentSize);
	// The last four bytes are the uncompressed length, low byte first: 70000 is 0x11170 and gives
	// 70 11 01 00 in hex. A block size above 127 may turn negative as a char but keeps its bit
	// pattern.
	const char header[saveHeaderSize] = {
		'O', 'P', 'S', '1',
		char(currentVersion.major), char(CELL), char(blockSize.x), char(blockSize.y),
		char(size), char(size >> 8), char(size >> 16), char(size >> 24),
	};
	output.insert(output.end(), header, header + saveHeaderSize);
	output.insert(output.end(), compressed.begin(), compressed.end());
	return { latestReleaseVersion < minimumVersion, std::move(output) };
}
