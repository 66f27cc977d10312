/*
 * Converts authorship records between JSON trees and BSON subdocuments, and gathers the save
 * numbers in them. Writing and reading each recurse through nested records, passing a depth that
 * starts at 0 and narrows how many records an array may hold. On writing, records past the limits
 * are reduced to their ids, which go out as plain numbers after the full records. On reading,
 * surplus elements are ignored, while an oversized record or object throws.
 */
#include "client/save/SaveAuthors.h"
#include "client/save/Bson.h"
#include "client/save/SaveExceptions.h"
#include "common/String.h"
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
	// Arrays nest records up to this depth; deeper ones keep only their ids.
	constexpr int maxPartDepth = 4;
	// Elements read from one array.
	constexpr int maxArrayElements = 51;

	// Gives 40, 10, 4, 2 and 1 for depths 0 to 4. Writer and reader both let one more than this
	// through, 41 at depth 0, so a change to one test needs the same in the other.
	int PartLimit(int depth)
	{
		return 40 / ((depth + 1) * (depth + 1));
	}

	// Any integer in any array counts as an id, whatever the array's name, while a plain member
	// has to be called "id". Objects are entered only through arrays.
	void CollectIdsInto(const Json::Value &object, std::set<int> &ids)
	{
		for (auto &name : object.getMemberNames())
		{
			auto &member = object[name];
			if (name == "id" && member.isInt())
			{
				ids.insert(member.asInt());
			}
			else if (member.isArray() && !member.empty())
			{
				for (auto &item : member)
				{
					if (item.isInt())
					{
						ids.insert(item.asInt());
					}
					else if (item.isObject())
					{
						CollectIdsInto(item, ids);
					}
				}
			}
		}
	}

	// Objects go out at once as "part" elements; ids wait in a set and follow at the end, sorted
	// and without duplicates.
	void ConvertArray(BsonBuilder &builder, const Json::Value &array, int depth)
	{
		std::set<int> ids;
		int objectsBefore = 0;
		for (auto &item : array)
		{
			if (item.isInt())
			{
				ids.insert(item.asInt());
			}
			else if (item.isObject())
			{
				if (depth <= maxPartDepth && objectsBefore <= PartLimit(depth))
				{
					builder.StartObject("part");
					ConvertJsonToBson(builder, item, depth + 1);
					builder.FinishObject();
				}
				else
				{
					// Too deep or too many: the record itself is dropped, but the ids found at any
					// level below it are kept.
					CollectIdsInto(item, ids);
				}
				objectsBefore++;
			}
		}
		for (int id : ids)
		{
			builder.AppendInt("saveID", id);
		}
	}
}

std::set<int> CollectIds(const Json::Value &object)
{
	std::set<int> ids;
	CollectIdsInto(object, ids);
	return ids;
}

void ConvertJsonToBson(BsonBuilder &builder, const Json::Value &object, int depth)
{
	if (!object.isObject())
	{
		return;
	}
	for (auto &name : object.getMemberNames())
	{
		auto &member = object[name];
		switch (member.type())
		{
		case Json::stringValue:
		{
			auto text = member.asString();
			builder.AppendStringN(name.c_str(), text.data(), int(text.size()));
			break;
		}
		case Json::booleanValue:
			builder.AppendBool(name.c_str(), member.asBool());
			break;
		case Json::intValue:
			// A number beyond 32 bits would be cut; it keeps its value as a long instead.
			if (member.isInt())
			{
				builder.AppendInt(name.c_str(), member.asInt());
			}
			else
			{
				builder.AppendLong(name.c_str(), member.asInt64());
			}
			break;
		// Even a small unsigned number becomes a long, which the reader turns back into an
		// unsigned one; that keeps the two forms of a date apart.
		case Json::uintValue:
			// Longs are signed; a larger number has no faithful form and is left out.
			if (member.isInt64())
			{
				builder.AppendLong(name.c_str(), member.asInt64());
			}
			break;
		case Json::arrayValue:
			builder.StartArray(name.c_str());
			ConvertArray(builder, member, depth);
			builder.FinishObject();
			break;
		// Nulls, reals and objects held directly as members are not written.
		default:
			break;
		}
	}
}

void ConvertBsonToJson(BsonIterator &iterator, Json::Value &object, int depth)
{
	int members = 0;
	while (int type = iterator.Next())
	{
		if (++members > maxAuthorsMembers)
		{
			throw ParseException(ParseException::CorruptData, "Authors record too large: an object holds more than " + StringFromNumber(maxAuthorsMembers) + " members");
		}
		std::string key = iterator.Key();
		switch (type)
		{
		case BSON_STRING:
			object[key] = std::string(iterator.StringValue());
			break;
		case BSON_BOOL:
			object[key] = iterator.BoolValue() ? 1 : 0;
			break;
		case BSON_INT:
			object[key] = Json::Int(iterator.IntValue());
			break;
		case BSON_LONG:
			object[key] = Json::UInt64(iterator.LongValue());
			break;
		case BSON_ARRAY:
		{
			// Arrays below the depth limit are passed over whole, which also bounds the recursion.
			if (depth > maxPartDepth)
			{
				break;
			}
			// Elements of any array land in "links", whatever its key; a second array adds to the
			// same list.
			auto &links = object["links"];
			if (!links.isArray())
			{
				links = Json::Value(Json::arrayValue);
			}
			auto inner = iterator.Subiterator();
			int parts = 0;
			int elements = 0;
			while (int innerType = inner.Next())
			{
				std::string innerKey = inner.Key();
				if (innerKey == "part" && innerType == BSON_OBJECT)
				{
					Json::Value part(Json::objectValue);
					auto partIterator = inner.Subiterator();
					ConvertBsonToJson(partIterator, part, depth + 1);
					links.append(part);
					// Tested after the append, so the record that passes the limit is still kept
					// and the rest of the array is skipped.
					if (++parts > PartLimit(depth))
					{
						break;
					}
				}
				else if (innerKey == "saveID" && innerType == BSON_INT)
				{
					links.append(Json::Int(inner.IntValue()));
				}
				if (++elements >= maxArrayElements)
				{
					break;
				}
			}
			break;
		}
		default:
			break;
		}
	}
}

AuthorDate::AuthorDate(std::int64_t seconds) : value(Json::Int64(seconds))
{
}

AuthorDate::AuthorDate(std::uint64_t seconds) : value(Json::UInt64(seconds))
{
}

const Json::Value &AuthorDate::AsJson() const
{
	return value;
}

Json::Value NewAuthorRecord(const char *type, const ByteString &username, const AuthorDate &date, const std::optional<ByteString> &title)
{
	Json::Value record(Json::objectValue);
	record["type"] = type;
	record["username"] = username;
	if (title)
	{
		record["title"] = *title;
	}
	record["date"] = date.AsJson();
	return record;
}

// The iterator must stand on a subdocument. Its size is tested before authors is replaced, so an
// oversized record leaves the old value in place.
void ReadAuthorsRecord(const BsonIterator &element, Json::Value &authors)
{
	// The subdocument's own length word, checked against the document when the walk landed
	// on it.
	int32_t size;
	// Copied bytewise because the value may lie at any alignment inside the document.
	std::memcpy(&size, element.Value(), sizeof(size));
	if (size > maxAuthorsBytes)
	{
		throw ParseException(ParseException::CorruptData, "Authors record too large: more than " + StringFromNumber(maxAuthorsBytes) + " bytes");
	}
	authors = Json::Value(Json::objectValue);
	auto members = element.Subiterator();
	ConvertBsonToJson(members, authors, 0);
}
