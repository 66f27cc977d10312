// A save's authorship record: how one is made, and its conversion between the JSON form
// and the "authors" subdocument. Linked records nest; beyond the depth and width limits
// only the save numbers found in them are kept.
#pragma once
#include "common/String.h"
#include <cstdint>
#include <optional>
#include <set>
#include <json/json.h>

class BsonBuilder;
class BsonIterator;

// A record's date, seconds since 1970, in the integer form the record keeps it in: a save
// stores a signed date as a 32-bit int and an unsigned one as a 64-bit long, so the form is
// part of the saved bytes. Only the two exact types make one; any other type, an integer of
// another width or signedness included, does not compile rather than choose a form by
// conversion.
class AuthorDate
{
public:
	AuthorDate(std::int64_t seconds);
	AuthorDate(std::uint64_t seconds);
	template<class Seconds>
	AuthorDate(Seconds) = delete;

	// The date as the record's "date" member: a signed or an unsigned JSON integer.
	const Json::Value &AsJson() const;

private:
	Json::Value value;
};

// A new record of what was made ("type": "save", "localsave", "stamp" or "clipboard"), by
// whom ("username") and when ("date"), with a "title" when one is given; callers add their
// kind's other members and the links.
Json::Value NewAuthorRecord(const char *type, const ByteString &username, const AuthorDate &date, const std::optional<ByteString> &title = std::nullopt);

// Appends the members of the object to the subdocument the caller has opened.
void ConvertJsonToBson(BsonBuilder &builder, const Json::Value &object, int depth);
// Real authorship records are a few kilobytes with a dozen members to an object; these
// bounds keep a crafted record from costing more than its bytes.
constexpr int maxAuthorsMembers = 256;
constexpr int maxAuthorsBytes = 1 << 20;

// Adds the elements of the subdocument the iterator walks to the JSON object. An object
// with more than maxAuthorsMembers elements throws ParseException.
void ConvertBsonToJson(BsonIterator &iterator, Json::Value &object, int depth);
// Replaces authors by the record of the "authors" element the iterator stands on. A record
// of more than maxAuthorsBytes, or with an object beyond the member bound, throws
// ParseException before it is converted further.
void ReadAuthorsRecord(const BsonIterator &element, Json::Value &authors);
// The "id" numbers of the object and of the records linked from it.
std::set<int> CollectIds(const Json::Value &object);
