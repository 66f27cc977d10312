/*
 * Checks the bytes a BSON builder writes, the return codes and flags it gives for bad input, and
 * how an iterator reads documents, including ones whose lengths lie. Builder tests finish a
 * document, copy it out and, in some cases, read it back. Iterator tests mostly use documents
 * written by hand, byte by byte. Read errors go to a handler that belongs to the thread; the tests
 * install one that throws, which ends the walk and makes the message available. Several documents
 * are also checked as fuzz seeds.
 */
#include "SaveTestSupport.h"
#include "client/save/Bson.h"
#include "fuzz/SeedFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace savetest;

namespace
{
	// Copies the bytes, so the result outlives the builder. Each caller finishes the builder
	// first, which is when the length word and the terminator are in place.
	std::vector<unsigned char> Bytes(const BsonBuilder &builder)
	{
		auto data = reinterpret_cast<const unsigned char *>(builder.data);
		return std::vector<unsigned char>(data, data + BsonSize(&builder));
	}

	std::vector<char> AsDocument(std::vector<unsigned char> bytes)
	{
		return std::vector<char>(bytes.begin(), bytes.end());
	}

	// Walks every element of the document and every subdocument below it.
	void WalkAll(BsonIterator iterator)
	{
		while (int type = iterator.Next())
		{
			if (type == BSON_OBJECT || type == BSON_ARRAY)
			{
				WalkAll(iterator.Subiterator());
			}
		}
	}

	// Returns the message that ended the walk, or an empty string if it reached the end. The
	// handler has to throw, since that is what leaves the nested WalkAll calls.
	std::string WalkError(const std::vector<char> &document)
	{
		ScopedThrowingHandler handler;
		try
		{
			WalkAll(BsonIterator(document.data(), document.size()));
		}
		catch (const std::runtime_error &e)
		{
			return e.what();
		}
		return "";
	}
}

TEST(BsonBuilderTest, EmptyDocumentIsFiveBytes)
{
	BsonBuilder builder;
	EXPECT_EQ(builder.Init(), 0);
	EXPECT_EQ(builder.capacity, 128);
	EXPECT_EQ(builder.Finish(), 0);
	// The smallest document: a four-byte little-endian length that counts itself, and the
	// terminator.
	EXPECT_EQ(Bytes(builder), (std::vector<unsigned char>{ 0x05, 0x00, 0x00, 0x00, 0x00 }));
	// A second finish changes nothing; appending afterwards fails with its flag.
	EXPECT_EQ(builder.Finish(), 0);
	EXPECT_EQ(builder.AppendInt("a", 1), -1);
	EXPECT_TRUE(builder.err & BSON_ALREADY_FINISHED);
	EXPECT_EQ(BsonSize(&builder), 5);
	EXPECT_EQ(BsonSize(nullptr), 0);
}

TEST(BsonBuilderTest, GrowthKeepsContents)
{
	BsonBuilder builder;
	builder.Init();
	std::vector<char> value(200);
	for (size_t i = 0; i < value.size(); i++)
	{
		value[i] = char(i);
	}
	// The element takes 1 + 2 + 5 + 200 = 208 bytes, more than the 128 a new builder has, so the
	// buffer must grow in the middle of the document.
	ASSERT_EQ(builder.AppendBinary("a", value.data(), int(value.size())), 0);
	EXPECT_EQ(builder.capacity, 504);
	ASSERT_EQ(builder.Finish(), 0);
	auto bytes = Bytes(builder);
	// Length word, type, key "a" with its NUL, data length with subtype, data, terminator: 213
	// bytes. The type is thus at 4, the subtype at 11 and the data from 12 on.
	ASSERT_EQ(bytes.size(), 4u + 1 + 2 + 5 + 200 + 1);
	EXPECT_EQ(bytes[4], BSON_BINDATA);
	EXPECT_EQ(bytes[11], BSON_BIN_USER);
	EXPECT_EQ(std::memcmp(bytes.data() + 12, value.data(), 200), 0);
}

TEST(BsonBuilderTest, ValuesAreLittleEndianAndReadBack)
{
	BsonBuilder builder;
	builder.Init();
	builder.AppendInt("i", -2);
	builder.AppendLong("l", 0x0102030405060708);
	builder.AppendDouble("d", 2.5);
	builder.AppendBool("b", 7);
	builder.AppendString("s", "text");
	builder.StartObject("o");
	builder.AppendInt("inner", 3);
	builder.FinishObject();
	builder.StartArray("a");
	// FinishObject closes arrays as well as objects.
	builder.FinishObject();
	ASSERT_EQ(builder.Finish(), 0);
	auto document = AsDocument(Bytes(builder));
	ExpectFuzzSeed("BsonIterate", "every-type.bson", document);

	ScopedThrowingHandler handler;
	BsonIterator iterator(document.data(), document.size());
	ASSERT_EQ(iterator.Next(), BSON_INT);
	EXPECT_STREQ(iterator.Key(), "i");
	EXPECT_EQ(iterator.IntValue(), -2);
	ASSERT_EQ(iterator.Next(), BSON_LONG);
	EXPECT_EQ(iterator.LongValue(), 0x0102030405060708);
	// Read as an int, a long keeps its low 32 bits.
	EXPECT_EQ(iterator.IntValue(), 0x05060708);
	ASSERT_EQ(iterator.Next(), BSON_DOUBLE);
	EXPECT_EQ(iterator.DoubleValue(), 2.5);
	EXPECT_EQ(iterator.IntValue(), 2);
	ASSERT_EQ(iterator.Next(), BSON_BOOL);
	// The builder stored the 7 as 1.
	EXPECT_EQ(iterator.BoolValue(), 1);
	ASSERT_EQ(iterator.Next(), BSON_STRING);
	EXPECT_EQ(iterator.StringValue(), "text");
	// Reading a value as another type is no error: a string counts as true and as the number 0.
	EXPECT_EQ(iterator.BoolValue(), 1);
	EXPECT_EQ(iterator.IntValue(), 0);
	ASSERT_EQ(iterator.Next(), BSON_OBJECT);
	auto inner = iterator.Subiterator();
	ASSERT_EQ(inner.Next(), BSON_INT);
	EXPECT_EQ(inner.IntValue(), 3);
	EXPECT_EQ(inner.Next(), 0);
	// Walking the inner document did not move the outer iterator; its Next steps over the whole
	// object.
	ASSERT_EQ(iterator.Next(), BSON_ARRAY);
	EXPECT_EQ(iterator.Subiterator().Next(), 0);
	EXPECT_EQ(iterator.Next(), 0);
	// Next keeps returning 0 once the end is reached.
	EXPECT_EQ(iterator.Next(), 0);
}

TEST(BsonBuilderTest, DotAndDollarKeysAreOnlyFlagged)
{
	BsonBuilder builder;
	builder.Init();
	// Such keys are written and the call succeeds; only err remembers them. The flags add up, and
	// unlike the UTF-8 flag they do not make Finish fail.
	EXPECT_EQ(builder.AppendInt("a.b", 1), 0);
	EXPECT_EQ(builder.err, BSON_FIELD_HAS_DOT);
	EXPECT_EQ(builder.AppendInt("$x", 2), 0);
	EXPECT_EQ(builder.err, BSON_FIELD_HAS_DOT | BSON_FIELD_INIT_DOLLAR);
	ASSERT_EQ(builder.Finish(), 0);
	auto document = AsDocument(Bytes(builder));
	BsonIterator found;
	EXPECT_TRUE(Find(document, "a.b", found));
	EXPECT_TRUE(Find(document, "$x", found));
}

TEST(BsonBuilderTest, MalformedUtf8)
{
	struct Case
	{
		const char *bytes;
		bool valid;
	};
	const Case cases[] = {
		{ "plain", true },
		{ "\xC3\xA9", true },         // e with acute
		{ "\xE2\x82\xAC", true },     // euro sign
		{ "\xF0\x9F\x98\x80", true }, // four bytes
		{ "\xED\xA0\x80", true },     // an encoded surrogate is let through
		{ "\xC0\x80", false },        // overlong
		{ "\xE0\x80\x80", false },    // overlong
		{ "\xF4\x90\x80\x80", false }, // above U+10FFFF
		{ "\xF8\x88\x80\x80\x80", false }, // five bytes
		{ "\x80", false },            // lone continuation
		{ "\xE2\x82", false },        // cut short
	};
	for (auto &c : cases)
	{
		// A new builder for each case, because the flag of a failed append stays set and would
		// make later cases fail in Finish.
		BsonBuilder builder;
		builder.Init();
		int before = builder.cur;
		EXPECT_EQ(builder.AppendString("s", c.bytes), c.valid ? 0 : -1) << c.bytes;
		if (!c.valid)
		{
			EXPECT_EQ(builder.cur, before) << "nothing of the element is written";
			EXPECT_TRUE(builder.err & BSON_NOT_UTF8);
			EXPECT_EQ(builder.Finish(), -1);
		}
	}
}

TEST(BsonBuilderTest, MalformedKeyCallsTheHandler)
{
	ScopedThrowingHandler handler;
	BsonBuilder builder;
	builder.Init();
	// A malformed key reaches the error handler in addition to setting the flag, whereas the
	// malformed values above are reported by the return value.
	EXPECT_THROW(builder.AppendInt("\xC0\x80", 1), std::runtime_error);
	EXPECT_TRUE(builder.err & BSON_NOT_UTF8);
}

TEST(BsonBuilderTest, NestingIsBounded)
{
	BsonBuilder builder;
	builder.Init();
	for (int i = 0; i < BSON_MAX_DEPTH; i++)
	{
		ASSERT_EQ(builder.StartObject("o"), 0);
	}
	EXPECT_EQ(builder.StartObject("o"), -1);
	EXPECT_EQ(builder.StartArray("a"), -1);
	EXPECT_TRUE(builder.err & BSON_BAD_NESTING);
	// The refused starts opened nothing, so exactly BSON_MAX_DEPTH closes succeed and one more
	// fails. Finish still works afterwards, although the nesting flag was set.
	for (int i = 0; i < BSON_MAX_DEPTH; i++)
	{
		ASSERT_EQ(builder.FinishObject(), 0);
	}
	EXPECT_EQ(builder.FinishObject(), -1);
	EXPECT_EQ(builder.Finish(), 0);
}

TEST(BsonIteratorTest, BoolValueOfStoredByte)
{
	// Written by hand because AppendBool would store 1. The iterator hands back the stored byte as
	// it is.
	std::vector<char> document = { 9, 0, 0, 0, BSON_BOOL, 'b', 0, 2, 0 };
	ScopedThrowingHandler handler;
	BsonIterator iterator(document.data(), document.size());
	ASSERT_EQ(iterator.Next(), BSON_BOOL);
	EXPECT_EQ(iterator.BoolValue(), 2);
}

// Documents whose lengths point past the bytes that are there, each with the message that
// ends the walk.
TEST(BsonIteratorTest, LyingLengthsAreErrors)
{
	struct Case
	{
		const char *name;
		std::vector<unsigned char> document;
		const char *message;
	};
	// In most rows the document's own length is right and a length inside it is wrong. The long
	// binary claims 16 bytes where one is left before the terminator; the negative one reads as -1
	// and must not move the walk backwards. A string's length counts its NUL, so 0 leaves no room
	// for one.
	const std::vector<Case> cases = {
		{ "unknown type 0xFF", { 8, 0, 0, 0, 0xFF, 'k', 0, 0 }, "unknown type: 255" },
		{ "unknown type 0x13", { 8, 0, 0, 0, 0x13, 'k', 0, 0 }, "unknown type: 19" },
		{ "key without end", { 7, 0, 0, 0, BSON_INT, 'k', 'e' }, "element key runs past the end of its document" },
		{ "int cut short", { 9, 0, 0, 0, BSON_INT, 'k', 0, 1, 2 }, "element runs past the end of its document" },
		{ "binary longer than the data", { 14, 0, 0, 0, BSON_BINDATA, 'k', 0, 0x10, 0, 0, 0, 0x80, 1, 0 }, "element runs past the end of its document" },
		{ "negative binary length", { 14, 0, 0, 0, BSON_BINDATA, 'k', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 1, 0 }, "element runs past the end of its document" },
		{ "string longer than the data", { 13, 0, 0, 0, BSON_STRING, 'k', 0, 9, 0, 0, 0, 'a', 0 }, "element runs past the end of its document" },
		{ "string of length 0", { 12, 0, 0, 0, BSON_STRING, 'k', 0, 0, 0, 0, 0, 0 }, "string without terminator" },
		{ "subdocument longer than its parent", { 13, 0, 0, 0, BSON_OBJECT, 'k', 0, 0x20, 0, 0, 0, 0, 0 }, "element runs past the end of its document" },
		{ "subdocument shorter than 5 bytes", { 12, 0, 0, 0, BSON_ARRAY, 'k', 0, 3, 0, 0, 0, 0 }, "subdocument shorter than its length word and terminator" },
		{ "length word cut short", { 9, 0, 0, 0, BSON_STRING, 'k', 0, 1, 0 }, "element runs past the end of its document" },
		{ "document of 4 bytes", { 4, 0, 0, 0 }, "document shorter than its length word and terminator" },
		{ "no bytes at all", {}, "document shorter than its length word and terminator" },
	};
	for (auto &c : cases)
	{
		EXPECT_EQ(WalkError(AsDocument(c.document)), c.message) << c.name;
		std::string seedName = c.name;
		// Seed files are named after the case, so "int cut short" becomes int-cut-short.bson.
		std::replace(seedName.begin(), seedName.end(), ' ', '-');
		ExpectFuzzSeed("BsonIterate", seedName + ".bson", AsDocument(c.document));
	}
}

TEST(BsonIteratorTest, SubdocumentIsBoundedByItsOwnLength)
{
	// The inner document claims 5 bytes but holds an element; its walk must stop at its end
	// instead of running into the parent's bytes.
	std::vector<unsigned char> bytes = { 0, 0, 0, 0, BSON_OBJECT, 'o', 0, 5, 0, 0, 0, BSON_INT, 'i', 0, 1, 0, 0, 0, 0, 0 };
	// The outer length is 20 and fits in one byte. The inner five bytes are 5, 0, 0, 0 and the
	// type of the element, so that type is the last byte in bounds and its key has no room.
	bytes[0] = static_cast<unsigned char>(bytes.size());
	auto document = AsDocument(bytes);
	ScopedThrowingHandler handler;
	BsonIterator iterator(document.data(), document.size());
	ASSERT_EQ(iterator.Next(), BSON_OBJECT);
	auto inner = iterator.Subiterator();
	// The inner document's last byte is not a terminator, and nothing beyond it is read.
	EXPECT_THROW(inner.Next(), std::runtime_error);
	EXPECT_EQ(WalkError(document), "element key runs past the end of its document");
}

TEST(BsonIteratorTest, EndInsideTheLastElement)
{
	BsonBuilder builder;
	builder.Init();
	builder.AppendInt("a", 1);
	builder.AppendInt("b", 2);
	builder.Finish();
	auto document = AsDocument(Bytes(builder));
	ScopedThrowingHandler handler;
	// The bound ends two bytes into the value of "b".
	BsonIterator iterator(document.data(), document.size() - 3);
	ASSERT_EQ(iterator.Next(), BSON_INT);
	// The document has 4 + 7 + 7 + 1 = 19 bytes and the bound is 16, while the value of "b" fills
	// bytes 14 to 17. Next itself refuses the element, before its value is asked for.
	EXPECT_THROW(iterator.Next(), std::runtime_error);
	// A bound just behind "a" ends the walk there.
	BsonIterator shorter(document.data(), 4 + 7);
	ASSERT_EQ(shorter.Next(), BSON_INT);
	// The bound of 11 wins over the length word, which says 19, and ending exactly between two
	// elements is no error even without a terminator.
	EXPECT_EQ(shorter.Next(), 0);
}

TEST(BsonIteratorTest, NestingDepthIsBounded)
{
	auto nested = [](int levels) {
		BsonBuilder builder;
		builder.Init();
		for (int i = 0; i < levels; i++)
		{
			builder.StartObject("o");
		}
		for (int i = 0; i < levels; i++)
		{
			builder.FinishObject();
		}
		builder.Finish();
		return AsDocument(Bytes(builder));
	};
	// The deepest document the builder can make is still readable, so both sides agree on the
	// limit.
	EXPECT_EQ(WalkError(nested(BSON_MAX_DEPTH)), "");
	ExpectFuzzSeed("BsonIterate", "deepest-nesting.bson", nested(BSON_MAX_DEPTH));

	// Deeper than any builder makes, written by hand: each level holds the next one.
	std::vector<unsigned char> bytes = { 5, 0, 0, 0, 0 };
	for (int level = 0; level < 40; level++)
	{
		std::vector<unsigned char> outer = { 0, 0, 0, 0, BSON_OBJECT, 'o', 0 };
		outer.insert(outer.end(), bytes.begin(), bytes.end());
		outer.push_back(0);
		// Each level adds eight bytes, so the last one is 5 + 40 * 8 = 325 bytes long. That no
		// longer fits in one byte: it is stored as 0x45, 0x01.
		outer[0] = static_cast<unsigned char>(outer.size());
		outer[1] = static_cast<unsigned char>(outer.size() >> 8);
		bytes = outer;
	}
	EXPECT_EQ(WalkError(AsDocument(bytes)), "documents nested too deeply");
	ExpectFuzzSeed("BsonIterate", "nested-too-deeply.bson", AsDocument(bytes));
}

TEST(BsonIteratorTest, HandlersArePerThread)
{
	// Each thread reports to the handler it installed, whatever the other one does.
	static thread_local int calls;
	auto handler = [](const char *) {
		calls++;
		throw std::runtime_error("handled");
	};
	auto run = [handler](int rounds, int &result) {
		calls = 0;
		SetBsonErrorHandler(handler);
		// The unknown type 0xFF brings one handler call per walk, so the count must equal the
		// number of rounds.
		std::vector<char> bad = { 8, 0, 0, 0, char(0xFF), 'k', 0, 0 };
		for (int i = 0; i < rounds; i++)
		{
			try
			{
				WalkAll(BsonIterator(bad.data(), bad.size()));
			}
			catch (const std::runtime_error &)
			{
			}
		}
		// Copied out while the thread still runs, since its counter ends with it.
		result = calls;
		SetBsonErrorHandler(nullptr);
	};
	int first = 0;
	int second = 0;
	std::thread a(run, 300, std::ref(first));
	std::thread b(run, 200, std::ref(second));
	a.join();
	b.join();
	EXPECT_EQ(first, 300);
	EXPECT_EQ(second, 200);
	// The call returns the handler installed before it; null means that neither thread's handler
	// showed up in this one.
	EXPECT_EQ(SetBsonErrorHandler(nullptr), nullptr) << "the test thread's handler is untouched";
}
