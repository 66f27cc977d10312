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
// Adds the elements of the subdocument the iterator walks to the JSON object.
void ConvertBsonToJson(BsonIterator &iterator, Json::Value &object, int depth);
// The "id" numbers of the object and of the records linked from it.
std::set<int> CollectIds(const Json::Value &object);
