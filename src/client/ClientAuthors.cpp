// The author record of the world on screen: merged from loaded and pasted saves, linked
// into the saves made from the world. Records come from files and servers, so any JSON
// type may turn up where an object or an array belongs; such a value counts as empty.
#include "client/Client.h"
#include "client/save/SaveAuthors.h"

namespace
{
	// No members or elements: null, an empty object or array, any text or number.
	bool IsEmptyRecord(const Json::Value &record)
	{
		return !(record.isObject() || record.isArray()) || record.empty();
	}

	// A member read without adding it; absent members and non-objects read as null.
	const Json::Value &Member(const Json::Value &record, const char *name)
	{
		static const Json::Value null;
		if (!record.isObject())
		{
			return null;
		}
		const Json::Value *found = record.find(name, name + std::char_traits<char>::length(name));
		return found ? *found : null;
	}

	// The record's "links" as an array to append to: anything else becomes an empty array
	// first, so that a crafted record cannot make the append throw.
	Json::Value &LinksForAppend(Json::Value &record)
	{
		if (!record.isObject())
		{
			record = Json::Value(Json::objectValue);
		}
		Json::Value &links = record["links"];
		if (!links.isArray())
		{
			links = Json::Value(Json::arrayValue);
		}
		return links;
	}

	// The links of a record as an array; a non-array counts as none.
	const Json::Value &LinksOf(const Json::Value &record)
	{
		static const Json::Value none(Json::arrayValue);
		const Json::Value &links = Member(record, "links");
		return links.isArray() ? links : none;
	}
}

void Client::SetAuthorInfo(const Json::Value &record)
{
	authors = record;
}

void Client::MergeAuthorInfo(Json::Value record)
{
	if (IsEmptyRecord(record))
	{
		return;
	}
	if (IsEmptyRecord(authors))
	{
		authors = record;
		return;
	}
	const Json::Value &links = LinksOf(record);
	if (links.size() == 1 && links[0] == authors)
	{
		return;
	}
	if (Member(authors, "username") != Member(record, "username"))
	{
		Json::Value single(Json::arrayValue);
		single.append(record);
		AddAuthorLinks(single);
	}
	else if (!links.empty())
	{
		AddAuthorLinks(links);
	}
}

void Client::AddAuthorLinks(const Json::Value &links)
{
	if (!links.isArray())
	{
		return;
	}
	for (const Json::Value &link : links)
	{
		if (link == authors)
		{
			return;
		}
		const Json::Value &existing = LinksOf(authors);
		bool known = false;
		for (const Json::Value &element : existing)
		{
			if (element == link)
			{
				known = true;
				break;
			}
		}
		if (!known)
		{
			LinksForAppend(authors).append(link);
		}
	}
}

void Client::WriteAuthorsInto(Json::Value &target) const
{
	if (IsEmptyRecord(authors))
	{
		return;
	}
	if (Member(authors, "username") != Member(target, "username"))
	{
		LinksForAppend(target).append(authors);
	}
	else if (!LinksOf(authors).empty())
	{
		if (!target.isObject())
		{
			target = Json::Value(Json::objectValue);
		}
		target["links"] = LinksOf(authors);
	}
}

Json::Value Client::StampAuthors(const ByteString &id, int64_t time) const
{
	Json::Value record = NewAuthorRecord("stamp", GetAuthUser().Username, std::uint64_t(time));
	record["name"] = id;
	if (!IsEmptyRecord(authors))
	{
		Json::Value links(Json::arrayValue);
		links.append(authors);
		record["links"] = links;
	}
	return record;
}
