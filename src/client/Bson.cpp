/*
 * Writes and reads BSON, a binary format of typed, keyed elements. After Init, each typed append
 * goes through AppendHeader, which reserves room for the whole element, checks the key and writes
 * type and key before the value follows. A nested document leaves its length word open, with the
 * offset on a stack, until FinishObject fills it; Finish closes the outer document. On the reading
 * side, Next steps through the elements and Land checks each against the document's end before the
 * accessors read it. Malformed input and failed allocations end in Fatal, while builder errors set
 * bits in err and return -1.
 */
#include "client/Bson.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	// Held per thread: a handler set on one thread does not serve another.
	thread_local BsonErrorHandler errorHandler = nullptr;

	// A handler can leave by throwing. If it returns, the message is printed and the process
	// aborts, so callers may rely on not continuing after a failed check.
	[[noreturn]] void Fatal(const char *message)
	{
		if (errorHandler)
		{
			errorHandler(message);
		}
		std::fprintf(stderr, "error: %s\n", message);
		std::abort();
	}

	// Trailing bytes announced by each lead byte.
	constexpr int TrailingBytes(unsigned char lead)
	{
		// Continuation bytes (0x80 to 0xBF) also land here; as a sequence of one they are then
		// refused by LegalSequence.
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

	// The caller must have checked that length bytes are readable. The cases fall through from the
	// last byte to the lead, so each length also gets the checks of the shorter ones.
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
			// Some leads narrow the second byte: after 0xE0 or 0xF0 a low value would be an
			// overlong form, and after 0xF4 anything above 0x8F would exceed U+10FFFF.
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
			// Covers stray continuation bytes and the leads 0xC0 and 0xC1, which could only begin
			// overlong forms.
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
			// The length test comes first so that a sequence cut off by the end is not read: E2 82
			// alone needs 3 bytes but has 2, and is flagged.
			if (position + sequence > length || !LegalSequence(bytes + position, sequence))
			{
				return flags | BSON_NOT_UTF8;
			}
			position += sequence;
		}
		return flags;
	}

	// Copied with memcpy because a value can start at any address, aligned or not.
	int32_t ReadInt32(const char *at)
	{
		uint32_t value;
		std::memcpy(&value, at, 4);
		return int32_t(value);
	}

	int64_t ReadInt64(const char *at)
	{
		uint64_t value;
		std::memcpy(&value, at, 8);
		return int64_t(value);
	}
}

// Returns the old handler so that a caller can put it back afterwards.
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

// Frees any earlier buffer, so a builder can be used again. Writing starts at offset 4 because
// Finish stores the total length in the first four bytes.
int BsonBuilder::Init()
{
	std::free(data);
	data = static_cast<char *>(std::malloc(128));
	if (!data)
	{
		Fatal("malloc() failed");
	}
	capacity = 128;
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
	// Growth starts from capacity, not cur, so the result is more than enough: with capacity 128,
	// cur 120 and 20 bytes wanted, needed is 148 and the new capacity 222.
	int64_t needed = int64_t(capacity) + bytes;
	auto newCapacity = int64_t(double(needed) * 1.5);
	if (newCapacity > INT_MAX)
	{
		// If only the extra half overflows, the size is capped at INT_MAX; if the need itself
		// reaches that, the append fails and the buffer stays as it was.
		if (needed >= INT_MAX)
		{
			err |= BSON_SIZE_OVERFLOW;
			return -1;
		}
		newCapacity = INT_MAX;
	}
	auto *grown = static_cast<char *>(std::realloc(data, size_t(newCapacity)));
	if (!grown)
	{
		Fatal("realloc() failed");
	}
	data = grown;
	capacity = int(newCapacity);
	return 0;
}

// Does no bounds check: room must have been reserved through EnsureSpace.
void BsonBuilder::AppendBytes(const void *bytes, size_t count)
{
	std::memcpy(data + cur, bytes, count);
	cur += int(count);
}

int BsonBuilder::AppendHeader(const char *key, int type, int64_t valueSize)
{
	if (finished)
	{
		err |= BSON_ALREADY_FINISHED;
		return -1;
	}
	size_t keyLength = std::strlen(key);
	// Reserves key, type and value together, so that once the header is written the value cannot
	// fail for lack of space and leave half an element.
	if (EnsureSpace(1 + int64_t(keyLength) + 1 + valueSize))
	{
		return -1;
	}
	int flags = ValidateUtf8(key, keyLength, true);
	// A leading dollar or a dot in the key is recorded in err but does not stop the append; only
	// invalid UTF-8 does.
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
	auto bits = uint32_t(value);
	// Low byte first, whatever the host's order: 258 is stored as 02 01 00 00.
	char bytes[4] = { char(bits), char(bits >> 8), char(bits >> 16), char(bits >> 24) };
	AppendBytes(bytes, 4);
	return 0;
}

int BsonBuilder::AppendLong(const char *key, int64_t value)
{
	if (AppendHeader(key, BSON_LONG, 8))
	{
		return -1;
	}
	auto bits = uint64_t(value);
	char bytes[8];
	for (int i = 0; i < 8; i++)
	{
		bytes[i] = char(bits >> (8 * i));
	}
	AppendBytes(bytes, 8);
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
	char bytes[8];
	for (int i = 0; i < 8; i++)
	{
		bytes[i] = char(bits >> (8 * i));
	}
	AppendBytes(bytes, 8);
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
	// Checked before the header so that a refused string leaves nothing in the buffer. A negative
	// length raises the same flag, which also makes Finish fail.
	if (length < 0 || (ValidateUtf8(value, size_t(length), false) & BSON_NOT_UTF8))
	{
		err |= BSON_NOT_UTF8;
		return -1;
	}
	if (AppendHeader(key, BSON_STRING, 4 + int64_t(length) + 1))
	{
		return -1;
	}
	// The stored length counts the terminator: "abc" stores 4, then the three letters and a zero.
	auto stored = uint32_t(length) + 1;
	char bytes[4] = { char(stored), char(stored >> 8), char(stored >> 16), char(stored >> 24) };
	AppendBytes(bytes, 4);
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
	if (AppendHeader(key, BSON_BINDATA, 5 + int64_t(length)))
	{
		return -1;
	}
	auto stored = uint32_t(length);
	char bytes[5] = { char(stored), char(stored >> 8), char(stored >> 16), char(stored >> 24), char(BSON_BIN_USER) };
	AppendBytes(bytes, 5);
	// With length 0 the value pointer is not touched.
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
	// An offset rather than a pointer, since a later realloc can move the buffer. It marks the
	// length word that FinishObject fills in.
	stack[depth++] = cur;
	char placeholder[4] = {};
	AppendBytes(placeholder, 4);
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
	// Reserved before the stack is popped, so a failure leaves the level open.
	if (EnsureSpace(1))
	{
		return -1;
	}
	char terminator = 0;
	AppendBytes(&terminator, 1);
	int start = stack[--depth];
	// The length includes its own four bytes and the terminator, so an empty object gives 5.
	auto length = uint32_t(cur - start);
	char bytes[4] = { char(length), char(length >> 8), char(length >> 16), char(length >> 24) };
	std::memcpy(data + start, bytes, 4);
	return 0;
}

int BsonBuilder::Finish()
{
	if (err & BSON_NOT_UTF8)
	{
		return -1;
	}
	// A repeated call changes nothing and returns 0 again.
	if (!finished)
	{
		if (EnsureSpace(1))
		{
			return -1;
		}
		char terminator = 0;
		AppendBytes(&terminator, 1);
		auto length = uint32_t(cur);
		char bytes[4] = { char(length), char(length >> 8), char(length >> 16), char(length >> 24) };
		std::memcpy(data, bytes, 4);
		finished = 1;
	}
	return 0;
}

// Meaningful only after Finish, which writes the length word read here; without a buffer the size
// is 0.
int32_t BsonSize(const BsonBuilder *builder)
{
	if (!builder || !builder->data)
	{
		return 0;
	}
	return ReadInt32(builder->data);
}

// The end comes from size, not from the document's own length word. The first flag makes the first
// Next land on cur without moving.
BsonIterator::BsonIterator(const char *data, size_t size) : cur(data + 4), first(1), end(data + size)
{
	if (size < 5)
	{
		Fatal("document shorter than its length word and terminator");
	}
}

// Checks the element at cur against end and remembers its size; returns its type.
int BsonIterator::Land()
{
	if (cur >= end)
	{
		return 0;
	}
	int type = static_cast<unsigned char>(*cur);
	if (type == BSON_EOO)
	{
		return 0;
	}
	size_t room = size_t(end - cur);
	// The search begins after the type byte, hence one byte less than room.
	auto keyEnd = static_cast<const char *>(std::memchr(cur + 1, 0, room - 1));
	if (!keyEnd)
	{
		Fatal("element key runs past the end of its document");
	}
	const char *value = keyEnd + 1;
	size_t left = size_t(end - value);
	// Value sizes are computed in 64 bits from lengths read as unsigned, so a negative or
	// huge length can only come out too large, never wrap.
	auto lengthWord = [&](uint64_t extra) -> uint64_t {
		if (left < 4)
		{
			Fatal("element runs past the end of its document");
		}
		return uint64_t(uint32_t(ReadInt32(value))) + extra;
	};
	uint64_t size = 0;
	switch (type)
	{
	case BSON_DOUBLE:
	case BSON_DATE:
	case BSON_TIMESTAMP:
	case BSON_LONG:
		size = 8;
		break;
	case BSON_STRING:
	case BSON_CODE:
	case BSON_SYMBOL:
		// Four bytes of length word plus the stored length. A stored 0 gives 4 and is refused,
		// since StringValue subtracts 1 for the terminator.
		size = lengthWord(4);
		if (size < 5)
		{
			Fatal("string without terminator");
		}
		break;
	case BSON_OBJECT:
	case BSON_ARRAY:
	case BSON_CODEWSCOPE:
		// A subdocument's length already counts its own word, so nothing is added.
		size = lengthWord(0);
		if (size < 5)
		{
			Fatal("subdocument shorter than its length word and terminator");
		}
		break;
	case BSON_BINDATA:
		size = lengthWord(5);
		break;
	case BSON_UNDEFINED:
	case BSON_NULL:
		size = 0;
		break;
	case BSON_OID:
		size = 12;
		break;
	case BSON_BOOL:
		size = 1;
		break;
	case BSON_INT:
		size = 4;
		break;
	case BSON_REGEX:
	{
		// Two zero-terminated strings in a row; the second search starts behind the first
		// terminator and stops at end.
		auto pattern = static_cast<const char *>(std::memchr(value, 0, left));
		const char *options = pattern ? static_cast<const char *>(std::memchr(pattern + 1, 0, size_t(end - pattern - 1))) : nullptr;
		if (!options)
		{
			Fatal("element runs past the end of its document");
		}
		size = uint64_t(options + 1 - value);
		break;
	}
	case BSON_DBREF:
		size = lengthWord(16);
		break;
	default:
		Fatal(("unknown type: " + std::to_string(type)).c_str());
	}
	// The accessors do no bounds checks of their own and depend on this one.
	if (size > left)
	{
		Fatal("element runs past the end of its document");
	}
	elementSize = size_t(value - cur) + size_t(size);
	return type;
}

int BsonIterator::Next()
{
	if (first)
	{
		first = 0;
		return Land();
	}
	if (cur >= end || *cur == BSON_EOO)
	{
		return 0;
	}
	// Uses the size that the last Land stored: an int under the key "a" takes 1 + 2 + 4 = 7 bytes.
	cur += elementSize;
	elementSize = 0;
	return Land();
}

int BsonIterator::Type() const
{
	return cur < end ? static_cast<unsigned char>(*cur) : int(BSON_EOO);
}

const char *BsonIterator::Key() const
{
	return cur + 1;
}

const char *BsonIterator::Value() const
{
	return cur + 1 + std::strlen(cur + 1) + 1;
}

int32_t BsonIterator::IntValue() const
{
	switch (Type())
	{
	case BSON_DOUBLE:
	{
		double value = DoubleValue();
		// Truncation toward zero; values outside the int range give their saturated value
		// instead of undefined behaviour.
		if (!(value > double(INT32_MIN) - 1.0))
		{
			// NaN fails every comparison, so the negated test lets it in here; it alone differs
			// from itself and gives 0.
			return value != value ? 0 : INT32_MIN;
		}
		if (!(value < double(INT32_MAX) + 1.0))
		{
			return INT32_MAX;
		}
		return int32_t(value);
	}
	case BSON_INT:
		return ReadInt32(Value());
	case BSON_LONG:
		// Keeps the low 32 bits instead of saturating as the double case does: 4294967297 gives 1.
		return int32_t(uint32_t(uint64_t(ReadInt64(Value()))));
	default:
		return 0;
	}
}

int64_t BsonIterator::LongValue() const
{
	switch (Type())
	{
	case BSON_INT:
		return ReadInt32(Value());
	case BSON_LONG:
	case BSON_DATE:
	case BSON_TIMESTAMP:
		return ReadInt64(Value());
	default:
		return 0;
	}
}

double BsonIterator::DoubleValue() const
{
	switch (Type())
	{
	case BSON_DOUBLE:
	{
		double value;
		std::memcpy(&value, Value(), 8);
		return value;
	}
	case BSON_INT:
		return ReadInt32(Value());
	case BSON_LONG:
		return double(ReadInt64(Value()));
	default:
		return 0;
	}
}

int BsonIterator::BoolValue() const
{
	switch (Type())
	{
	case BSON_EOO:
	case BSON_NULL:
		return 0;
	case BSON_DOUBLE:
		return DoubleValue() != 0;
	case BSON_BOOL:
		// Returns the stored byte itself, so a true value need not be 1.
		return static_cast<signed char>(*Value());
	case BSON_INT:
		return ReadInt32(Value()) != 0;
	case BSON_LONG:
		return ReadInt64(Value()) != 0;
	default:
		// Types without a case, such as strings and objects, count as true even when empty.
		return 1;
	}
}

// The view points into the document's bytes and is valid only as long as they are.
std::string_view BsonIterator::StringValue() const
{
	int type = Type();
	if (type != BSON_STRING && type != BSON_CODE && type != BSON_SYMBOL)
	{
		return {};
	}
	const char *value = Value();
	// Checked on landing: the stored length counts the terminator and fits the element.
	return std::string_view(value + 4, size_t(uint32_t(ReadInt32(value))) - 1);
}

int32_t BsonIterator::BinaryLength() const
{
	return Type() == BSON_BINDATA ? ReadInt32(Value()) : 0;
}

int BsonIterator::BinaryType() const
{
	return Type() == BSON_BINDATA ? static_cast<unsigned char>(Value()[4]) : 0;
}

const char *BsonIterator::BinaryData() const
{
	return Type() == BSON_BINDATA ? Value() + 5 : nullptr;
}

BsonIterator BsonIterator::Subiterator() const
{
	BsonIterator inner;
	inner.depth = depth + 1;
	int type = Type();
	if (type != BSON_OBJECT && type != BSON_ARRAY)
	{
		// Starting at the end makes the first Next return 0, so a caller can loop over a
		// non-document as if it were empty.
		inner.cur = inner.end = end;
		return inner;
	}
	if (inner.depth > BSON_MAX_DEPTH)
	{
		Fatal("documents nested too deeply");
	}
	const char *value = Value();
	inner.cur = value + 4;
	// Land has already checked this length against the outer document, so the inner end cannot lie
	// beyond the outer one.
	inner.end = value + uint32_t(ReadInt32(value));
	return inner;
}
