// Reading the current format: header, decompression and the walk over the document.
#include "client/save/Bson.h"
#include "client/codec/Bzip2.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "client/save/SaveFormat.h"
#include "common/Format.h"
#include "simulation/SimulationConfig.h"
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
	// Counted on the decoded String, not on the UTF-8 bytes of the document.
	constexpr int maxSignText = 45;

	// Leaves by exception, so a fault that BsonIterator reports unwinds out of the walk instead of
	// letting it go on with a bad element.
	void ThrowParseError(const char *message)
	{
		throw ParseException(ParseException::CorruptData, StringFromUtf8(std::string("BSON error when parsing save: ") + message));
	}

	// Installs the reader's codec handler on this thread for the lifetime of one read.
	class ReadErrorHandler
	{
		BsonErrorHandler previous;

	public:
		ReadErrorHandler() : previous(SetBsonErrorHandler(ThrowParseError))
		{
		}
		~ReadErrorHandler()
		{
			// Also runs while an exception unwinds, so a failed read does not leave
			// ThrowParseError installed for other users of the codec.
			SetBsonErrorHandler(previous);
		}
	};

	// The iterator must stand on an element: landing on it has proved that the key's terminating
	// zero lies inside the document, which strcmp relies on.
	bool KeyIs(const BsonIterator &iterator, const char *key)
	{
		return !std::strcmp(iterator.Key(), key);
	}

	// Only reports the mismatch. The target keeps the value it had and the walk goes on, so one
	// mistyped setting does not cost the whole save.
	void WrongType(const BsonIterator &iterator)
	{
		std::fprintf(stderr, "Wrong type for %s\n", iterator.Key());
	}

	// Type, subtype and length of an element that should have been a user binary, for the
	// diagnostics; non-binaries have neither subtype nor length.
	struct BinaryShape
	{
		int type;
		int subtype;
		int length;
	};

	BinaryShape ShapeOf(const BsonIterator &iterator)
	{
		BinaryShape shape{ int(static_cast<signed char>(*iterator.cur)), 0, 0 };
		if (iterator.Type() == BSON_BINDATA)
		{
			shape.subtype = iterator.BinaryType();
			shape.length = iterator.BinaryLength();
			// The old binary subtype 2 wraps its bytes in a second length word.
			if (shape.subtype == 2)
			{
				shape.length = 0;
				// With fewer than four bytes there is no inner length word to copy, and the length
				// stays 0.
				if (iterator.BinaryLength() >= 4)
				{
					int32_t inner;
					std::memcpy(&inner, iterator.BinaryData(), 4);
					shape.length = inner;
				}
			}
		}
		return shape;
	}

	bool IsUserBinary(const BsonIterator &iterator)
	{
		return iterator.Type() == BSON_BINDATA && iterator.BinaryType() == BSON_BIN_USER;
	}

	// Stores a pointer into the document buffer, not a copy, so the buffer must outlive the field.
	// An empty binary is refused like a wrong type; a field with data therefore has a length of at
	// least 1, and the decoders can test data alone for presence.
	void ReadBinaryField(const BsonIterator &iterator, SaveBinaryField &field)
	{
		if (IsUserBinary(iterator) && iterator.BinaryLength() > 0)
		{
			field.data = reinterpret_cast<const unsigned char *>(iterator.BinaryData());
			field.length = size_t(iterator.BinaryLength());
			return;
		}
		auto shape = ShapeOf(iterator);
		// Each bracket holds 1 or 0, telling whether the number before it was acceptable. A
		// string, type 2, prints 2[0] 0[0] 0[0].
		std::fprintf(stderr, "Invalid datatype for %s: %d[%d] %d[%d] %d[%d]\n", iterator.Key(),
			shape.type, shape.type == BSON_BINDATA, shape.subtype, shape.subtype == BSON_BIN_USER, shape.length, shape.length > 0);
		// When a key occurs twice, a bad second element also drops what the first one supplied.
		field = {};
	}

	// Calls read only once the type matches, so the conversion never runs on an element of another
	// type.
	template<class Value, class Read>
	void ReadTyped(const BsonIterator &iterator, int type, Value &target, Read read)
	{
		if (iterator.Type() == type)
		{
			target = read();
		}
		else
		{
			WrongType(iterator);
		}
	}

	// A setting read from the element of its key when the element has the setting's type.
	template<class Value>
	struct KeyedField
	{
		const char *key;
		// Refers to the member of the save itself, so a match writes straight into the record.
		Value &value;
	};

	// Returns true for a known key even when its type was wrong, which keeps the caller from
	// looking further for a meaning of that element.
	template<class Value, size_t count, class Read>
	bool ReadKeyed(const BsonIterator &iterator, const KeyedField<Value> (&fields)[count], int type, Read read)
	{
		bool matched = false;
		for (auto &field : fields)
		{
			if (KeyIs(iterator, field.key))
			{
				ReadTyped(iterator, type, field.value, read);
				matched = true;
			}
		}
		return matched;
	}

	// Consumes the iterator up to its end. Members that are absent or mistyped keep the starting
	// values: empty text, and 0 for the position and justification.
	Sign ReadSign(BsonIterator &signIterator, SaveVersion version)
	{
		Sign sign(String(), 0, 0, 0);
		while (int type = signIterator.Next())
		{
			if (KeyIs(signIterator, "text") && type == BSON_STRING)
			{
				auto text = CleanString(StringFromUtf8(signIterator.StringValue()), true, true, false);
				if (text.size() > maxSignText)
				{
					text.resize(maxSignText);
				}
				// The whole text has to match: "{t}" becomes "Temp: {t}", but "now {t}" is left
				// alone. The comparison needs the minor version too, which is why the caller
				// settles the version before it reads signs.
				if (version < SaveVersions::bareSignValues)
				{
					if (text == "{t}")
					{
						text = "Temp: {t}";
					}
					else if (text == "{p}")
					{
						text = "Pressure: {p}";
					}
				}
				sign.text = text;
			}
			else if (KeyIs(signIterator, "justification") && type == BSON_INT)
			{
				sign.ju = signIterator.IntValue();
			}
			else if (KeyIs(signIterator, "x") && type == BSON_INT)
			{
				sign.x = signIterator.IntValue();
			}
			else if (KeyIs(signIterator, "y") && type == BSON_INT)
			{
				sign.y = signIterator.IntValue();
			}
			else
			{
				// A known key with the wrong type ends up here as well, since the branches above
				// test both.
				std::fprintf(stderr, "Unknown sign property %s\n", signIterator.Key());
			}
		}
		return sign;
	}

	// Appends without clearing, and passes over entries that are not ints. Anything but an array
	// leaves the list as it was, without a message.
	void ReadFighterList(const BsonIterator &iterator, std::vector<unsigned int> &list)
	{
		if (iterator.Type() != BSON_ARRAY)
		{
			return;
		}
		auto items = iterator.Subiterator();
		while (int type = items.Next())
		{
			if (type == BSON_INT)
			{
				list.push_back(static_cast<unsigned int>(items.IntValue()));
			}
		}
	}

	// Unknown members are skipped silently, while a flag of the wrong type is reported and keeps
	// its value.
	void ReadStkm(const BsonIterator &iterator, StkmData &stkm)
	{
		auto members = iterator.Subiterator();
		while (members.Next())
		{
			auto readFlag = [&members](bool &flag) {
				ReadTyped(members, BSON_BOOL, flag, [&members] { return members.BoolValue() != 0; });
			};
			if (KeyIs(members, "rocketBoots1"))
			{
				readFlag(stkm.rocketBoots1);
			}
			else if (KeyIs(members, "rocketBoots2"))
			{
				readFlag(stkm.rocketBoots2);
			}
			else if (KeyIs(members, "fan1"))
			{
				readFlag(stkm.fan1);
			}
			else if (KeyIs(members, "fan2"))
			{
				readFlag(stkm.fan2);
			}
			else if (KeyIs(members, "rocketBootsFigh"))
			{
				ReadFighterList(members, stkm.rocketBootsFigh);
			}
			else if (KeyIs(members, "fanFigh"))
			{
				ReadFighterList(members, stkm.fanFigh);
			}
		}
	}

	void CheckMinimumVersion(const BsonIterator &iterator)
	{
		// Starting at INT_MAX makes a missing or mistyped major count as a requirement beyond the
		// running version, so the save is refused rather than let through. A missing minor only
		// matters when the majors are equal.
		int64_t major = INT_MAX;
		int64_t minor = INT_MAX;
		auto members = iterator.Subiterator();
		while (int type = members.Next())
		{
			if (type != BSON_INT)
			{
				continue;
			}
			if (KeyIs(members, "major"))
			{
				major = members.IntValue();
			}
			else if (KeyIs(members, "minor"))
			{
				minor = members.IntValue();
			}
		}
		auto latest = currentVersion;
		// The minor decides only between equal majors: if the latest were 99.2, then 99.3 would be
		// refused and 98.500 accepted.
		if (major > int64_t(latest.major) || (major == int64_t(latest.major) && minor > int64_t(latest.minor)))
		{
			throw ParseException(ParseException::NewerVersion, "Save from a newer version: Requires version " + StringFromUtf8(std::to_string(major) + "." + std::to_string(minor)));
		}
	}

	// Lowest byte first: starting at the last byte, each step shifts the value up by eight bits,
	// so the bytes 01 02 followed by six zeros give 513.
	uint64_t ReadUint64(const char *bytes)
	{
		uint64_t value = 0;
		for (int i = 7; i >= 0; i--)
		{
			value = value << 8 | static_cast<unsigned char>(bytes[i]);
		}
		return value;
	}
}

// Checks the header, decompresses the document and walks it twice: first for the minor version,
// then for everything else. The binary fields are only located during the second walk and decoded
// after it, so their order in the document does not matter.
void GameSave::ReadCurrentFormat(std::span<const char> data)
{
	// Declared first so that it covers both walks and is undone last.
	ReadErrorHandler errorHandler;
	auto header = reinterpret_cast<const unsigned char *>(data.data());
	// The header carries just the major version; the minor stays 0 unless the origin record
	// supplies one.
	version = { header[4], 0 };
	fromNewerVersion = false;
	if (header[5] != 4)
	{
		throw ParseException(ParseException::BadSize, "Incorrect CELL size");
	}
	// Single bytes, so neither dimension can be negative and only the upper limits need a test.
	int width = header[6];
	int height = header[7];
	if (width > maxSaveBlocksX || height > maxSaveBlocksY)
	{
		throw ParseException(ParseException::BadSize, "Save is of invalid size");
	}
	SetSize({ width, height });
	uint32_t statedSize = uint32_t(header[8]) | uint32_t(header[9]) << 8 | uint32_t(header[10]) << 16 | uint32_t(header[11]) << 24;
	// Tested before the reservation below, so that the stated size cannot ask for more than
	// maxDocumentSize.
	if (statedSize == 0 || statedSize > maxDocumentSize)
	{
		throw ParseException(ParseException::BadSize, "Save data too large, refusing");
	}

	// Reserved up front (the pages are only touched as data arrives) so that the buffer never
	// grows past the stated size while the stream is decompressed into it.
	std::vector<char> document;
	// The additional byte is room for the closing zero appended after decompression.
	document.reserve(size_t(statedSize) + 1);
	auto result = Bz2Decompress(document, data.data() + saveHeaderSize, data.size() - saveHeaderSize, statedSize);
	if (result == Bz2DecompressResult::DECOMPRESS_NOMEM)
	{
		throw ParseException(ParseException::CorruptData, "Cannot allocate memory");
	}
	if (result != Bz2DecompressResult::DECOMPRESS_OK)
	{
		throw ParseException(ParseException::CorruptData, "Cannot decompress: status " + StringFromNumber(int(result)));
	}
	// The walk runs to the end of the data, whatever the document's own length word says;
	// the extra zero ends it.
	document.push_back(0);

	{
		// A separate walk, because "origin" may stand after "signs", whose texts are converted
		// according to the full version.
		BsonIterator iterator(document.data(), document.size());
		while (iterator.Next())
		{
			if (!KeyIs(iterator, "origin"))
			{
				continue;
			}
			if (iterator.Type() != BSON_OBJECT)
			{
				WrongType(iterator);
				continue;
			}
			auto origin = iterator.Subiterator();
			while (int type = origin.Next())
			{
				if (type == BSON_INT && KeyIs(origin, "minorVersion"))
				{
					version.minor = uint64_t(int64_t(origin.IntValue()));
				}
			}
		}
	}
	// Only marks the save. Refusing it is left to CheckMinimumVersion, so a save from a newer
	// program still loads when it does not demand that version.
	fromNewerVersion = currentVersion < version;

	// These point into document, which therefore must not be changed or released before
	// ReadBlockMaps and ReadParticles are done.
	SaveBinaryFields fields;
	std::vector<Sign> readSigns;
	BsonIterator iterator(document.data(), document.size());
	while (int type = iterator.Next())
	{
		struct
		{
			const char *key;
			SaveBinaryField &field;
		} const binaryFields[] = {
			{ "parts", fields.parts },
			{ "partsPos", fields.partsPos },
			{ "wallMap", fields.wallMap },
			{ "pressMap", fields.pressMap },
			{ "vxMap", fields.vxMap },
			{ "vyMap", fields.vyMap },
			{ "ambientMap", fields.ambientMap },
			{ "blockAir", fields.blockAir },
			{ "gravity", fields.gravity },
			{ "fanMap", fields.fanMap },
			{ "soapLinks", fields.soapLinks },
		};
		bool handled = false;
		for (auto &binary : binaryFields)
		{
			if (KeyIs(iterator, binary.key))
			{
				ReadBinaryField(iterator, binary.field);
				handled = true;
			}
		}
		const KeyedField<bool> flags[] = {
			{ "legacyEnable", legacyEnable },
			{ "gravityEnable", gravityEnable },
			{ "aheat_enable", aheatEnable },
			{ "waterEEnabled", waterEEnabled },
			{ "paused", paused },
			{ "ensureDeterminism", ensureDeterminism },
		};
		const KeyedField<int> ints[] = {
			{ "gravityMode", gravityMode },
			{ "airMode", airMode },
			{ "edgeMode", edgeMode },
			{ "pmapbits", pmapbits },
		};
		const KeyedField<float> doubles[] = {
			{ "customGravityX", customGravityX },
			{ "customGravityY", customGravityY },
			{ "ambientAirTemp", ambientAirTemp },
		};
		const KeyedField<uint64_t> longs[] = {
			{ "frameCount", frameCount },
			{ "rngState0", rngState.first },
			{ "rngState1", rngState.second },
		};
		handled |= ReadKeyed(iterator, flags, BSON_BOOL, [&iterator] { return iterator.BoolValue() != 0; });
		handled |= ReadKeyed(iterator, ints, BSON_INT, [&iterator] { return iterator.IntValue(); });
		handled |= ReadKeyed(iterator, doubles, BSON_DOUBLE, [&iterator] { return float(iterator.DoubleValue()); });
		// Stored as a signed 64-bit number and cast back, so the upper half of the unsigned range
		// survives: a stored -1 reads as 2^64 - 1.
		handled |= ReadKeyed(iterator, longs, BSON_LONG, [&iterator] { return uint64_t(iterator.LongValue()); });
		if (handled)
		{
			continue;
		}
		if (KeyIs(iterator, "rngState"))
		{
			// Exactly two 64-bit words, at offsets 0 and 8; any other length is reported and
			// leaves hasRngState unset.
			if (IsUserBinary(iterator) && iterator.BinaryLength() == 16)
			{
				rngState = { ReadUint64(iterator.BinaryData()), ReadUint64(iterator.BinaryData() + 8) };
				hasRngState = true;
			}
			else
			{
				auto shape = ShapeOf(iterator);
				std::fprintf(stderr, "Invalid datatype for rngState: %d[%d] %d[%d] %d[%d]\n",
					shape.type, shape.type == BSON_BINDATA, shape.subtype, shape.subtype == BSON_BIN_USER, shape.length, shape.length > 0);
			}
		}
		else if (KeyIs(iterator, "signs"))
		{
			if (type != BSON_ARRAY)
			{
				WrongType(iterator);
				continue;
			}
			auto items = iterator.Subiterator();
			while (int itemType = items.Next())
			{
				// The items are recognised by the key "sign", not by an array index, and others
				// are passed over.
				if (!KeyIs(items, "sign"))
				{
					continue;
				}
				if (itemType != BSON_OBJECT)
				{
					WrongType(items);
					continue;
				}
				auto members = items.Subiterator();
				// Parsed even when the list is full, so a malformed sign beyond the limit still
				// fails the read.
				auto sign = ReadSign(members, version);
				// Only the first MAX_SIGNS can ever be kept.
				if (readSigns.size() < MAX_SIGNS)
				{
					readSigns.push_back(std::move(sign));
				}
			}
		}
		else if (KeyIs(iterator, "stkm"))
		{
			if (type == BSON_OBJECT)
			{
				ReadStkm(iterator, stkm);
			}
			else
			{
				WrongType(iterator);
			}
		}
		else if (KeyIs(iterator, "palette"))
		{
			// A later palette replaces an earlier one, and one that is not an array leaves the
			// palette empty.
			palette.clear();
			if (type == BSON_ARRAY)
			{
				auto items = iterator.Subiterator();
				while (int itemType = items.Next())
				{
					if (itemType != BSON_INT)
					{
						continue;
					}
					// One entry per element number is all a save can need; a longer list
					// would only cost time and memory.
					if (palette.size() >= size_t(PT_NUM))
					{
						throw ParseException(ParseException::CorruptData, "Palette too long: more than " + StringFromNumber(PT_NUM) + " entries");
					}
					// The key of the item is the element's identifier and its value the saved type
					// number.
					palette.push_back({ ByteString(items.Key()), items.IntValue() });
				}
			}
		}
		else if (KeyIs(iterator, "minimumVersion"))
		{
			if (type == BSON_OBJECT)
			{
				CheckMinimumVersion(iterator);
			}
			else
			{
				WrongType(iterator);
			}
		}
		else if (KeyIs(iterator, "authors"))
		{
			if (type == BSON_OBJECT)
			{
				ReadAuthorsRecord(iterator, authors);
			}
			else
			{
				WrongType(iterator);
			}
		}
	}

	// The type mask and the shifts of the id remap need a bit width that fits a 32-bit field.
	if (pmapbits < 1 || pmapbits > 31)
	{
		throw ParseException(ParseException::CorruptData, "Invalid element type bit width: " + StringFromNumber(pmapbits));
	}

	// Comes before the return to Read, whose RemapElementIds looks the identifiers up by their
	// present names.
	ReplacePaletteIdentifiers();
	ReadBlockMaps(*this, fields);
	ReadParticles(*this, fields, int(version.major));
	for (auto &sign : readSigns)
	{
		// readSigns is already capped; this also counts signs the record held before the read.
		if (signs.size() >= MAX_SIGNS)
		{
			break;
		}
		signs.push_back(std::move(sign));
	}
}
