// The codec's per-thread error handler and the BSON builder.
#include "client/save/Bson.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	thread_local BsonErrorHandler errorHandler = nullptr;

	// Trailing bytes announced by each lead byte.
	constexpr int TrailingBytes(unsigned char lead)
	{
		// Continuation bytes (0x80 to 0xBF) also land here and count as single bytes;
		// LegalSequence then refuses them as leads.
		if (lead < 0xC0)
		{
			return 0;
		}
		if (lead < 0xE0)
		{
			return 1;
		}
		if (lead < 0xF0)
		{
			return 2;
		}
		if (lead < 0xF8)
		{
			return 3;
		}
		if (lead < 0xFC)
		{
			return 4;
		}
		return 5;
	}

	// Checks one sequence from its last byte back to its lead, each case falling into the next.
	// The caller must make sure that length bytes are readable.
	bool LegalSequence(const unsigned char *source, int length)
	{
		if (length > 4)
		{
			return false;
		}
		unsigned char lead = source[0];
		switch (length)
		{
		case 4:
			if (source[3] < 0x80 || source[3] > 0xBF)
			{
				return false;
			}
			[[fallthrough]];
		case 3:
			if (source[2] < 0x80 || source[2] > 0xBF)
			{
				return false;
			}
			[[fallthrough]];
		case 2:
		{
			unsigned char second = source[1];
			if (second > 0xBF)
			{
				return false;
			}
			// Some leads narrow the range of the second byte: after 0xE0 and 0xF0 a low one would
			// be an overlong form, and after 0xF4 a high one would pass U+10FFFF.
			switch (lead)
			{
			case 0xE0:
				if (second < 0xA0)
				{
					return false;
				}
				break;
			case 0xF0:
				if (second < 0x90)
				{
					return false;
				}
				break;
			case 0xF4:
				if (second > 0x8F)
				{
					return false;
				}
				break;
			default:
				if (second < 0x80)
				{
					return false;
				}
			}
		}
			[[fallthrough]];
		case 1:
			if (lead >= 0x80 && lead < 0xC2)
			{
				return false;
			}
		}
		return lead <= 0xF4;
	}

	// Returns the error flags that the bytes raise: BSON_NOT_UTF8 stops the walk, the key
	// flags are only collected.
	int ValidateUtf8(const char *text, size_t length, bool checkKey)
	{
		int flags = 0;
		auto *bytes = reinterpret_cast<const unsigned char *>(text);
		if (checkKey && length && bytes[0] == '$')
		{
			flags |= BSON_FIELD_INIT_DOLLAR;
		}
		size_t position = 0;
		while (position < length)
		{
			int sequence = TrailingBytes(bytes[position]) + 1;
			if (checkKey && bytes[position] == '.')
			{
				flags |= BSON_FIELD_HAS_DOT;
			}
			// The bounds test comes first, so a sequence cut off by the end is not read: lead 0xE2
			// at position 1 of 2 bytes needs 3, and 1 + 3 > 2.
			if (position + sequence > length || !LegalSequence(bytes + position, sequence))
			{
				return flags | BSON_NOT_UTF8;
			}
			position += sequence;
		}
		return flags;
	}
}

void BsonFatal(const char *message)
{
	if (errorHandler)
	{
		errorHandler(message);
	}
	std::fprintf(stderr, "error: %s\n", message);
	std::abort();
}

BsonErrorHandler SetBsonErrorHandler(BsonErrorHandler handler)
{
	auto previous = errorHandler;
	errorHandler = handler;
	return previous;
}

BsonBuilder::~BsonBuilder()
{
	std::free(data);
}

int BsonBuilder::Init()
{
	std::free(data);
	// The result goes straight into data, so if the handler throws on failure, the destructor
	// frees null and not the old buffer again.
	data = static_cast<char *>(std::malloc(128));
	if (!data)
	{
		BsonFatal("malloc() failed");
	}
	capacity = 128;
	// Leaves room for the document's length word, which Finish fills in. Without Init the first
	// element would be written in its place.
	cur = 4;
	finished = 0;
	depth = 0;
	err = 0;
	errstr = nullptr;
	return 0;
}

int BsonBuilder::EnsureSpace(int64_t bytes)
{
	if (int64_t(cur) + bytes <= capacity)
	{
		return 0;
	}
	// Growth is reckoned from capacity, not cur: with capacity 128, cur 120 and 20 more bytes,
	// needed is 148 and the new capacity 222.
	int64_t needed = int64_t(capacity) + bytes;
	auto newCapacity = int64_t(double(needed) * 1.5);
	if (newCapacity > INT_MAX)
	{
		if (needed >= INT_MAX)
		{
			err |= BSON_SIZE_OVERFLOW;
			return -1;
		}
		// Still enough, since needed is below INT_MAX here.
		newCapacity = INT_MAX;
	}
	// Kept apart from data until it is known to be good: a failed realloc leaves the old block
	// allocated, and data must still own it.
	auto *grown = static_cast<char *>(std::realloc(data, size_t(newCapacity)));
	if (!grown)
	{
		BsonFatal("realloc() failed");
	}
	data = grown;
	capacity = int(newCapacity);
	return 0;
}

void BsonBuilder::AppendBytes(const void *bytes, size_t count)
{
	// No bounds check here or in AppendLittleEndian: callers reserve the space first.
	std::memcpy(data + cur, bytes, count);
	cur += int(count);
}

void BsonBuilder::WriteLength(int offset, uint32_t length)
{
	for (int i = 0; i < 4; i++)
	{
		// Lowest byte first on any host: 300 is stored as 2C 01 00 00.
		data[offset + i] = char(length >> (8 * i));
	}
}

void BsonBuilder::AppendLittleEndian(uint64_t bits, int count)
{
	for (int i = 0; i < count; i++)
	{
		data[cur++] = char(bits >> (8 * i));
	}
}

int BsonBuilder::AppendHeader(const char *key, int type, int64_t valueSize)
{
	if (finished)
	{
		err |= BSON_ALREADY_FINISHED;
		return -1;
	}
	size_t keyLength = std::strlen(key);
	// Reserves the type byte, the key with its terminator and the whole value at once, so the
	// callers write their value without another check. On failure nothing has been written.
	if (EnsureSpace(1 + int64_t(keyLength) + 1 + valueSize))
	{
		return -1;
	}
	int flags = ValidateUtf8(key, keyLength, true);
	// A dot or a leading dollar sign is only recorded in err and the element is still written; bad
	// UTF-8 stops it.
	err |= flags;
	if (flags & BSON_NOT_UTF8)
	{
		if (errorHandler)
		{
			errorHandler("BSON error.");
		}
		return -1;
	}
	char typeByte = char(type);
	AppendBytes(&typeByte, 1);
	AppendBytes(key, keyLength + 1);
	return 0;
}

int BsonBuilder::AppendInt(const char *key, int32_t value)
{
	if (AppendHeader(key, BSON_INT, 4))
	{
		return -1;
	}
	AppendLittleEndian(uint32_t(value), 4);
	return 0;
}

int BsonBuilder::AppendLong(const char *key, int64_t value)
{
	if (AppendHeader(key, BSON_LONG, 8))
	{
		return -1;
	}
	AppendLittleEndian(uint64_t(value), 8);
	return 0;
}

int BsonBuilder::AppendDouble(const char *key, double value)
{
	if (AppendHeader(key, BSON_DOUBLE, 8))
	{
		return -1;
	}
	uint64_t bits;
	std::memcpy(&bits, &value, 8);
	AppendLittleEndian(bits, 8);
	return 0;
}

int BsonBuilder::AppendBool(const char *key, int value)
{
	if (AppendHeader(key, BSON_BOOL, 1))
	{
		return -1;
	}
	char byte = value ? 1 : 0;
	AppendBytes(&byte, 1);
	return 0;
}

int BsonBuilder::AppendString(const char *key, const char *value)
{
	return AppendStringN(key, value, int(std::strlen(value)));
}

int BsonBuilder::AppendStringN(const char *key, const char *value, int length)
{
	// Checked before the header is written, so a refused string leaves no half element behind.
	if (length < 0 || (ValidateUtf8(value, size_t(length), false) & BSON_NOT_UTF8))
	{
		err |= BSON_NOT_UTF8;
		return -1;
	}
	if (AppendHeader(key, BSON_STRING, 4 + int64_t(length) + 1))
	{
		return -1;
	}
	// The length word counts the terminator: "abc" stores 4 and takes 8 bytes after the key.
	AppendLittleEndian(uint32_t(length) + 1, 4);
	AppendBytes(value, size_t(length));
	char terminator = 0;
	AppendBytes(&terminator, 1);
	return 0;
}

int BsonBuilder::AppendBinary(const char *key, const char *value, int length)
{
	if (length < 0)
	{
		err |= BSON_SIZE_OVERFLOW;
		return -1;
	}
	// Four bytes of length and one of subtype come before the data; the length word counts the
	// data alone.
	if (AppendHeader(key, BSON_BINDATA, 5 + int64_t(length)))
	{
		return -1;
	}
	AppendLittleEndian(uint32_t(length), 4);
	AppendLittleEndian(BSON_BIN_USER, 1);
	// Lets value be null for an empty binary, since memcpy must not be given a null pointer even
	// for no bytes.
	if (length)
	{
		AppendBytes(value, size_t(length));
	}
	return 0;
}

int BsonBuilder::StartNested(const char *key, int type)
{
	if (depth >= BSON_MAX_DEPTH)
	{
		err |= BSON_BAD_NESTING;
		return -1;
	}
	if (AppendHeader(key, type, 5))
	{
		return -1;
	}
	// An offset and not a pointer, because a later realloc may move the buffer. The zero written
	// next is a placeholder that FinishObject overwrites.
	stack[depth++] = cur;
	AppendLittleEndian(0, 4);
	return 0;
}

int BsonBuilder::StartObject(const char *key)
{
	return StartNested(key, BSON_OBJECT);
}

int BsonBuilder::StartArray(const char *key)
{
	return StartNested(key, BSON_ARRAY);
}

int BsonBuilder::FinishObject()
{
	if (depth <= 0)
	{
		err |= BSON_BAD_NESTING;
		return -1;
	}
	// Reserved again because elements may have used the byte that StartNested asked for. Doing it
	// before the pop leaves the level open on failure.
	if (EnsureSpace(1))
	{
		return -1;
	}
	char terminator = 0;
	AppendBytes(&terminator, 1);
	int start = stack[--depth];
	// The length covers its own four bytes and the terminator, so an empty object has length 5.
	WriteLength(start, uint32_t(cur - start));
	return 0;
}

int BsonBuilder::Finish()
{
	if (err & BSON_NOT_UTF8)
	{
		return -1;
	}
	// A second call changes nothing and succeeds. An empty document comes out as five bytes: 05 00
	// 00 00 00.
	if (!finished)
	{
		if (EnsureSpace(1))
		{
			return -1;
		}
		char terminator = 0;
		AppendBytes(&terminator, 1);
		WriteLength(0, uint32_t(cur));
		finished = 1;
	}
	return 0;
}

int32_t BsonSize(const BsonBuilder *builder)
{
	if (!builder || !builder->data)
	{
		return 0;
	}
	uint32_t length;
	// Finish writes this word, so the value is the document's size only after it has succeeded.
	std::memcpy(&length, builder->data, 4);
	return int32_t(length);
}

