// Conversion of a save's authorship record between its JSON form and the "authors"
// subdocument. Linked records nest; beyond the depth and width limits only the save
// numbers found in them are kept.
#pragma once
#include <set>
#include <json/json.h>

class BsonBuilder;
class BsonIterator;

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
