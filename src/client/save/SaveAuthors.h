// A save's authorship record: how one is made, and its conversion between the JSON form
// and the "authors" subdocument. Linked records nest; beyond the depth and width limits
// only the save numbers found in them are kept.
#pragma once
#include "common/String.h"
#include <optional>
#include <set>
#include <json/json.h>

class BsonBuilder;
class BsonIterator;

// A new record of what was made ("type": "save", "localsave", "stamp" or "clipboard"), by
// whom ("username") and when ("date", seconds since 1970), with a "title" when one is
// given; callers add their kind's other members and the links. The date keeps the JSON
// integer type the caller gives it, because that decides how a save stores it: a signed
// one as a 32-bit int, an unsigned one as a 64-bit long.
Json::Value NewAuthorRecord(const char *type, const ByteString &username, const Json::Value &date, const std::optional<ByteString> &title = std::nullopt);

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
