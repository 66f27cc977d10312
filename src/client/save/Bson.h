// The BSON codec of the save document: a builder that writes one document into a growing
// buffer and an iterator that walks a document element by element. Both report failures by
// result codes; fatal conditions go to this thread's error handler.
#pragma once
#include <cstdint>
#include <cstddef>
#include <string_view>

enum BsonType
{
	BSON_EOO = 0,
	BSON_DOUBLE = 1,
	BSON_STRING = 2,
	BSON_OBJECT = 3,
	BSON_ARRAY = 4,
	BSON_BINDATA = 5,
	BSON_UNDEFINED = 6,
	BSON_OID = 7,
	BSON_BOOL = 8,
	BSON_DATE = 9,
	BSON_NULL = 10,
	BSON_REGEX = 11,
	BSON_DBREF = 12,
	BSON_CODE = 13,
	BSON_SYMBOL = 14,
	BSON_CODEWSCOPE = 15,
	BSON_INT = 16,
	BSON_TIMESTAMP = 17,
	BSON_LONG = 18,
};

// The subtype of every binary the save code writes.
constexpr int BSON_BIN_USER = 0x80;

// Open subdocuments and arrays a builder can hold, and the nesting an iterator will enter.
constexpr int BSON_MAX_DEPTH = 32;

// Builder error flags.
constexpr int BSON_SIZE_OVERFLOW = 0x01;
constexpr int BSON_NOT_UTF8 = 0x02;
constexpr int BSON_FIELD_HAS_DOT = 0x04;
constexpr int BSON_FIELD_INIT_DOLLAR = 0x08;
constexpr int BSON_ALREADY_FINISHED = 0x10;
// StartObject or StartArray with BSON_MAX_DEPTH levels already open, or FinishObject with none.
constexpr int BSON_BAD_NESTING = 0x20;

// Receives the message of a fatal codec condition. The save code installs handlers that
// throw; a handler that returns makes the codec print the message and abort.
using BsonErrorHandler = void (*)(const char *message);

// The handler of the calling thread; each thread has its own, null until set.
// Returns the handler it replaces.
BsonErrorHandler SetBsonErrorHandler(BsonErrorHandler handler);
// Reports a fatal codec condition to this thread's handler; when there is none, or it
// returns, prints the message and aborts.
[[noreturn]] void BsonFatal(const char *message);

class BsonBuilder
{
public:
	char *data = nullptr;
	// Write position: offset into data.
	int cur = 0;
	int capacity = 0;
	int finished = 0;
	// Offsets of the length words of the subdocuments and arrays still open.
	int stack[BSON_MAX_DEPTH] = {};
	int depth = 0;
	int err = 0;
	// Reserved; stays null.
	const char *errstr = nullptr;

	BsonBuilder() = default;
	BsonBuilder(const BsonBuilder &) = delete;
	BsonBuilder &operator=(const BsonBuilder &) = delete;
	~BsonBuilder();

	// Every operation returns 0 on success and -1 on failure.
	int Init();
	int AppendInt(const char *key, int32_t value);
	int AppendLong(const char *key, int64_t value);
	int AppendDouble(const char *key, double value);
	int AppendBool(const char *key, int value);
	int AppendString(const char *key, const char *value);
	int AppendStringN(const char *key, const char *value, int length);
	int AppendBinary(const char *key, const char *value, int length);
	int StartObject(const char *key);
	int StartArray(const char *key);
	int FinishObject();
	int Finish();

private:
	int EnsureSpace(int64_t bytes);
	int AppendHeader(const char *key, int type, int64_t valueSize);
	void AppendBytes(const void *bytes, size_t count);
	void AppendLittleEndian(uint64_t bits, int count);
	// Stores a length word at an offset already written.
	void WriteLength(int offset, uint32_t length);
	int StartNested(const char *key, int type);
};

// The length word at the start of the builder's buffer; 0 without a builder or buffer.
int32_t BsonSize(const BsonBuilder *builder);

// Walks the elements of one document. Every element it stops on lies wholly before end:
// keys, length words and values are checked against the bytes that are there, so the
// accessors never read past the document.
class BsonIterator
{
public:
	// The type byte of the current element.
	const char *cur = nullptr;
	// Next has not been called yet.
	int first = 1;
	// One past the last byte that may be read.
	const char *end = nullptr;
	// Nesting level: 0 for a top-level document.
	int depth = 0;

	BsonIterator() = default;
	// Positioned before the first element of the document at data, of which size bytes may
	// be read. Fewer than 5 bytes (a length word and a terminator) is fatal.
	BsonIterator(const char *data, size_t size);

	// The type of the element that is now current; 0 when the document has ended.
	int Next();
	int Type() const;
	const char *Key() const;
	// The current element's value, just after its key.
	const char *Value() const;

	int32_t IntValue() const;
	int64_t LongValue() const;
	double DoubleValue() const;
	int BoolValue() const;
	// The bytes of a string value, without its terminator.
	std::string_view StringValue() const;
	// For a binary: its length, subtype and first byte.
	int32_t BinaryLength() const;
	int BinaryType() const;
	const char *BinaryData() const;

	// An iterator over the subdocument or array that is the current element's value.
	// Entering deeper than BSON_MAX_DEPTH levels is fatal.
	BsonIterator Subiterator() const;

private:
	// Size of the current element, type byte and key included; known once it is checked.
	size_t elementSize = 0;

	int Land();
};
