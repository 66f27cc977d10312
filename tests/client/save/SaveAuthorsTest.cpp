/*
 * Sends author records through a save and checks both the stored form and the form read back.
 * RoundTrip covers the outer path, with a Json record going into GameSave, out through Serialise
 * and back through Parse, while Shape stops at the written document and lists the items of one
 * array. Other tests call NewAuthorRecord, ConvertJsonToBson and CollectIds directly, and the last
 * one builds a document by hand so that the limits of the reader are tested apart from those of
 * the writer.
 */
#include "SaveTestSupport.h"
#include "client/save/SaveAuthors.h"
#include <gtest/gtest.h>

using namespace savetest;

namespace
{
	// The authors record after a trip through a save.
	Json::Value RoundTrip(const Json::Value &authors)
	{
		GameSave save(Vec2<int>(1, 1));
		save.authors = authors;
		return Parse(save.Serialise().second)->authors;
	}

	// The authors subdocument of a written save, walked as key, type pairs at the top level.
	std::vector<std::pair<std::string, int>> Shape(const Json::Value &authors, const char *arrayKey)
	{
		GameSave save(Vec2<int>(1, 1));
		save.authors = authors;
		auto document = Document(save.Serialise().second);
		BsonIterator found;
		EXPECT_TRUE(Find(document, "authors", found));
		ScopedThrowingHandler handler;
		auto members = found.Subiterator();
		std::vector<std::pair<std::string, int>> shape;
		while (members.Next())
		{
			if (!std::strcmp(members.Key(), arrayKey))
			{
				auto items = members.Subiterator();
				while (int itemType = items.Next())
				{
					// An integer item yields its value and any other item its negated type code,
					// so a nested object shows up as -BSON_OBJECT and cannot be mistaken for a
					// small positive id.
					shape.emplace_back(items.Key(), itemType == BSON_INT ? items.IntValue() : -itemType);
				}
			}
		}
		return shape;
	}
}

TEST(SaveAuthorsTest, RecordWithLinks)
{
	Json::Value authors(Json::objectValue);
	authors["type"] = "stamp";
	authors["username"] = "maker";
	authors["date"] = 1700000000;
	Json::Value inner(Json::objectValue);
	inner["id"] = 5;
	inner["links"] = Json::Value(Json::arrayValue);
	authors["links"].append(inner);
	authors["links"].append(7);
	// The item key tells the two kinds of link apart: a linked record is written as an object
	// named "part", a bare id as an integer named "saveID".
	EXPECT_EQ(Shape(authors, "links"), (std::vector<std::pair<std::string, int>>{ { "part", -BSON_OBJECT }, { "saveID", 7 } }));

	auto read = RoundTrip(authors);
	EXPECT_EQ(read["type"].asString(), "stamp");
	EXPECT_EQ(read["username"].asString(), "maker");
	EXPECT_EQ(read["date"].asInt(), 1700000000);
	ASSERT_EQ(read["links"].size(), 2u);
	EXPECT_EQ(read["links"][0]["id"].asInt(), 5);
	EXPECT_EQ(read["links"][0]["links"], Json::Value(Json::arrayValue));
	EXPECT_EQ(read["links"][1].asInt(), 7);
}

TEST(SaveAuthorsTest, ValueKinds)
{
	Json::Value authors(Json::objectValue);
	authors["flag"] = true;
	authors["double"] = 1.5;
	authors["null"] = Json::Value();
	authors["object"] = Json::Value(Json::objectValue);
	authors["object"]["x"] = 1;
	authors["unsigned"] = Json::UInt64(5000000000ULL);
	authors["signed"] = -3;
	authors["big"] = Json::Int64(5000000000LL);
	authors["sources"].append(9);
	auto read = RoundTrip(authors);
	EXPECT_EQ(read["flag"], Json::Value(1)) << "booleans come back as 0 or 1";
	// Doubles, nulls and objects outside an array are dropped without failing the save, so a
	// caller cannot rely on such members surviving.
	EXPECT_FALSE(read.isMember("double"));
	EXPECT_FALSE(read.isMember("null"));
	EXPECT_FALSE(read.isMember("object"));
	EXPECT_EQ(read["unsigned"].asUInt64(), 5000000000ULL);
	EXPECT_EQ(read["signed"].asInt(), -3);
	EXPECT_EQ(read["big"].asUInt64(), 5000000000ULL) << "a signed number beyond 32 bits is kept as a long";
	EXPECT_FALSE(read.isMember("sources"));
	EXPECT_EQ(read["links"][0].asInt(), 9) << "any array comes back under links";
}

// A record's date is made from one of the two exact integer types; no other type chooses a
// form for it by conversion.
template<class Date>
concept DatesAnAuthorRecord = requires(Date date) { NewAuthorRecord("localsave", ByteString(), date); };
static_assert(DatesAnAuthorRecord<std::int64_t>);
static_assert(DatesAnAuthorRecord<std::uint64_t>);
static_assert(!DatesAnAuthorRecord<int>);
static_assert(!DatesAnAuthorRecord<unsigned int>);
static_assert(!DatesAnAuthorRecord<double>);
static_assert(!DatesAnAuthorRecord<Json::Value>);

TEST(SaveAuthorsTest, NewRecordsKeepTheirDatesIntegerTypeThroughASave)
{
	struct Case
	{
		const char *name;
		AuthorDate date;
		std::optional<ByteString> title;
		// The date's type in the record, and how it reads back: a signed date was stored as
		// an int, an unsigned one as a long.
		Json::ValueType recordType;
		Json::ValueType readType;
	};
	// Both dates hold the same number, which fits in 32 bits, so the size of the value cannot
	// explain the different types read back; the integer type chosen by the caller has to survive
	// by itself.
	const Case cases[] = {
		{ "signed, titled", std::int64_t(1700000000), ByteString("Saves/a.cps"), Json::intValue, Json::intValue },
		{ "unsigned, untitled", std::uint64_t(1700000000), std::nullopt, Json::uintValue, Json::uintValue },
	};
	for (auto &c : cases)
	{
		Json::Value record = NewAuthorRecord("localsave", "maker", c.date, c.title);
		EXPECT_EQ(record["date"].type(), c.recordType) << c.name;
		auto read = RoundTrip(record);
		EXPECT_EQ(read["type"].asString(), "localsave") << c.name;
		EXPECT_EQ(read["username"].asString(), "maker") << c.name;
		EXPECT_EQ(read["date"].type(), c.readType) << c.name;
		EXPECT_EQ(read["date"].asInt64(), 1700000000) << c.name;
		EXPECT_EQ(read.isMember("title"), bool(c.title)) << c.name;
		if (c.title)
		{
			EXPECT_EQ(read["title"].asString(), *c.title) << c.name;
		}
	}
}

TEST(SaveAuthorsTest, WideArraysKeepOnlyIds)
{
	Json::Value authors(Json::objectValue);
	for (int i = 0; i < 45; i++)
	{
		Json::Value link(Json::objectValue);
		// Links 0 to 40 get distinct ids from 1000 to 1040. Links 41 to 44 get 9, 10, 9, 10, so
		// the tail has both repeats and a descending pair.
		link["id"] = i < 41 ? 1000 + i : 10 - i % 2;
		authors["links"].append(link);
	}
	auto shape = Shape(authors, "links");
	ASSERT_EQ(shape.size(), 43u);
	for (int i = 0; i < 41; i++)
	{
		EXPECT_EQ(shape[size_t(i)].first, "part");
	}
	// The four links past the 41st shrink to bare ids, gathered without duplicates and in
	// ascending order: 9, 10, 9, 10 becomes 9 then 10, which gives 41 + 2 = 43 items.
	EXPECT_EQ(shape[41], (std::pair<std::string, int>{ "saveID", 9 }));
	EXPECT_EQ(shape[42], (std::pair<std::string, int>{ "saveID", 10 }));
}

TEST(SaveAuthorsTest, DeepRecordsKeepOnlyIds)
{
	// A record holding a linked record with ids of its own, converted at depths 4 and 5.
	Json::Value linked(Json::objectValue);
	linked["id"] = 66;
	linked["links"].append(77);
	Json::Value record(Json::objectValue);
	record["links"].append(linked);
	// Takes the starting depth as an argument, so the change of form can be tested at its exact
	// boundary without building a deeply nested record.
	auto convert = [&record](int depth) {
		BsonBuilder builder;
		builder.Init();
		ConvertJsonToBson(builder, record, depth);
		builder.Finish();
		std::vector<char> document(builder.data, builder.data + BsonSize(&builder));
		ScopedThrowingHandler handler;
		BsonIterator iterator(document.data(), document.size());
		// The record has no member besides its links, so the first element must be that array.
		EXPECT_EQ(iterator.Next(), BSON_ARRAY);
		std::vector<std::pair<std::string, int>> items;
		auto inner = iterator.Subiterator();
		while (int type = inner.Next())
		{
			items.emplace_back(inner.Key(), type == BSON_INT ? inner.IntValue() : -type);
		}
		return items;
	};
	EXPECT_EQ(convert(4), (std::vector<std::pair<std::string, int>>{ { "part", -BSON_OBJECT } }));
	// One level deeper the linked record is no longer written as an object. Its own id 66 and the
	// id 77 nested in it become siblings in one flat list.
	EXPECT_EQ(convert(5), (std::vector<std::pair<std::string, int>>{ { "saveID", 66 }, { "saveID", 77 } }));

	// Read back, arrays at depth 5 and below are not followed.
	Json::Value authors(Json::objectValue);
	Json::Value level = record;
	for (int depth = 0; depth < 4; depth++)
	{
		Json::Value parent(Json::objectValue);
		parent["id"] = depth;
		parent["links"].append(level);
		level = parent;
	}
	authors["links"].append(level);
	auto read = RoundTrip(authors);
	// Following the first link five times passes the parents with ids 3, 2, 1 and 0 and ends at
	// the copy of record. That record did have links before the trip, so their absence shows where
	// reading stops.
	const Json::Value *node = &read;
	for (int depth = 1; depth <= 5; depth++)
	{
		ASSERT_TRUE((*node)["links"].isArray()) << depth;
		ASSERT_EQ((*node)["links"].size(), 1u) << depth;
		node = &(*node)["links"][0];
	}
	EXPECT_FALSE(node->isMember("links"));
}

TEST(SaveAuthorsTest, CollectIds)
{
	Json::Value record(Json::objectValue);
	record["id"] = 1;
	record["links"].append(2);
	Json::Value inner(Json::objectValue);
	inner["id"] = 3;
	inner["other"].append(4);
	record["links"].append(inner);
	record["name"] = "x";
	record["more"] = Json::Value(Json::arrayValue);
	// Ids are gathered from "id" members and from bare numbers in arrays, whatever the array is
	// called: 4 comes from "other". The string and the empty array add nothing.
	EXPECT_EQ(CollectIds(record), (std::set<int>{ 1, 2, 3, 4 }));
}

TEST(SaveAuthorsTest, ReadingIsBounded)
{
	DocumentWriter document;
	document.builder.StartObject("authors");
	// Neither array is called "links", yet both end up there on reading, the second appended after
	// the first.
	document.builder.StartArray("anything");
	for (int i = 0; i < 60; i++)
	{
		document.builder.AppendInt("saveID", i);
	}
	document.builder.FinishObject();
	document.builder.StartArray("parts");
	for (int i = 0; i < 45; i++)
	{
		document.builder.StartObject("part");
		document.builder.AppendInt("id", i);
		document.builder.FinishObject();
	}
	document.builder.FinishObject();
	document.builder.FinishObject();
	auto save = Parse(document.Save());
	auto &links = save->authors["links"];
	ASSERT_EQ(links.size(), 51u + 41u) << "51 elements of the first array, 41 parts of the second";
	EXPECT_EQ(links[50].asInt(), 50);
	// The limit counts per array and not for the merged list: the parts start at index 51, so the
	// last one kept, with id 40, sits at 51 + 40 = 91.
	EXPECT_EQ(links[91]["id"].asInt(), 40);
}
