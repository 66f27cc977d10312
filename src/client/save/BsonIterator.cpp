// Walking a BSON document: every element is checked against the bytes that are there
// before it becomes current.
#include "client/save/Bson.h"
#include <climits>
#include <cstring>
#include <string>

namespace
{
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

// A document too short for its length word gets no offset past its end (its data may
// even be null when it is empty).
BsonIterator::BsonIterator(const char *data, size_t size) : cur(data + (size < 5 ? size : 4)), first(1), end(data + size)
{
	if (size < 5)
	{
		BsonFatal("document shorter than its length word and terminator");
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
	auto keyEnd = static_cast<const char *>(std::memchr(cur + 1, 0, room - 1));
	if (!keyEnd)
	{
		BsonFatal("element key runs past the end of its document");
	}
	const char *value = keyEnd + 1;
	size_t left = size_t(end - value);
	// Value sizes are computed in 64 bits from lengths read as unsigned, so a negative or
	// huge length can only come out too large, never wrap.
	auto lengthWord = [&](uint64_t extra) -> uint64_t {
		if (left < 4)
		{
			BsonFatal("element runs past the end of its document");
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
		size = lengthWord(4);
		if (size < 5)
		{
			BsonFatal("string without terminator");
		}
		break;
	case BSON_OBJECT:
	case BSON_ARRAY:
	case BSON_CODEWSCOPE:
		size = lengthWord(0);
		if (size < 5)
		{
			BsonFatal("subdocument shorter than its length word and terminator");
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
		auto pattern = static_cast<const char *>(std::memchr(value, 0, left));
		const char *options = pattern ? static_cast<const char *>(std::memchr(pattern + 1, 0, size_t(end - pattern - 1))) : nullptr;
		if (!options)
		{
			BsonFatal("element runs past the end of its document");
		}
		size = uint64_t(options + 1 - value);
		break;
	}
	case BSON_DBREF:
		size = lengthWord(16);
		break;
	default:
		BsonFatal(("unknown type: " + std::to_string(type)).c_str());
	}
	if (size > left)
	{
		BsonFatal("element runs past the end of its document");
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
		return static_cast<signed char>(*Value());
	case BSON_INT:
		return ReadInt32(Value()) != 0;
	case BSON_LONG:
		return ReadInt64(Value()) != 0;
	default:
		return 1;
	}
}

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
		inner.cur = inner.end = end;
		return inner;
	}
	if (inner.depth > BSON_MAX_DEPTH)
	{
		BsonFatal("documents nested too deeply");
	}
	const char *value = Value();
	inner.cur = value + 4;
	inner.end = value + uint32_t(ReadInt32(value));
	return inner;
}
