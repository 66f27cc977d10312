// The requests that read from the save server: searches, one save's details, data and
// thumbnail, its comments and the tag list.
#pragma once
#include "client/http/ApiRequest.h"
#include "client/http/ImageRequest.h"
#include "common/UserElevation.h"
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class SaveInfo;

struct SaveComment
{
	ByteString authorName;
	UserElevation authorElevation = UserElevation::None;
	// The author is the logged-in user.
	bool authorIsSelf = false;
	bool authorIsBanned = false;
	String comment;
};

class SearchSavesRequest : public ApiRequest
{
public:
	enum Period
	{
		periodAllTime = 0,
		periodDay = 1,
		periodWeek = 2,
		periodMonth = 3,
		periodYear = 4,
	};
	enum Sort
	{
		sortByVotes = 0,
		sortByDate = 1,
	};
	enum Category
	{
		categoryNone = 0,
		categoryOwn = 1,
		categoryFavourites = 2,
	};

	// query is the UTF-8 of what the user typed. The own-saves category needs a logged-in
	// user.
	SearchSavesRequest(int start, int count, ByteString query, int period, int sort, int category);
	// The same with "now" (seconds since the epoch) for the period's "after:" date.
	SearchSavesRequest(int start, int count, ByteString query, int period, int sort, int category, std::int64_t now);

	// Appends one term, with a space before it unless the query is empty.
	static void AddTerm(ByteString &query, const ByteString &term);
	// The query text with the period, sort and category terms, before encoding.
	static ByteString QueryText(ByteString query, int period, int sort, int category, std::int64_t now);

	// The total count and this page of saves.
	std::pair<int, std::vector<std::unique_ptr<SaveInfo>>> Finish();
};

class SearchTagsRequest : public ApiRequest
{
public:
	SearchTagsRequest(int start, int count, ByteString query);

	// (tag, count) in reply order.
	std::vector<std::pair<ByteString, int>> Finish();
};

class SaveInfoRequest : public Request
{
public:
	// date 0: the current version.
	SaveInfoRequest(int saveID, int saveDate);

	std::unique_ptr<SaveInfo> Finish();
};

// The caller checks the reply and reads the body as a save.
class SaveDataRequest : public Request
{
public:
	SaveDataRequest(int saveID, int saveDate);
};

class ThumbnailRequest : public ImageRequest
{
public:
	ThumbnailRequest(int saveID, int saveDate, Vec2<int> size);
};

class CommentsRequest : public ApiRequest
{
public:
	CommentsRequest(int saveID, int start, int count);

	// The page asked for, in reply order: at most count comments, whatever the reply
	// holds; each text read as http::commentText, each author name as http::nameText.
	std::vector<SaveComment> Finish();

private:
	int count;
};
