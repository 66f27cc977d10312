/*
 * Builds the addresses of the reading requests from ids, paging numbers and search terms, and
 * turns the replies into saves, tags and comments. The address is complete before the base request
 * is constructed, so the server bases and an own-saves user name are those of that moment. The
 * Finish methods first check the reply and then convert it inside http::ReadReply, where a member
 * of an unsuitable JSON type becomes a RequestError. Save data and thumbnails come from the static
 * content base, the rest from the main one.
 */
#include "client/http/ReadRequests.h"
#include "client/SaveInfo.h"
#include "client/http/ReplyBounds.h"
#include "client/http/ServerAccess.h"
#include "common/Format.h"
#include <cassert>
#include <ctime>

namespace
{
	ByteString Number(std::int64_t value)
	{
		return std::to_string(value);
	}

	// The period's length in seconds; 0 for all time.
	std::int64_t PeriodSeconds(int period)
	{
		// A month counts as 31 days and a year as 365. An unknown period gives 0, which QueryText
		// takes as no date limit.
		switch (period)
		{
		case SearchSavesRequest::periodDay: return 86400;
		case SearchSavesRequest::periodWeek: return 604800;
		case SearchSavesRequest::periodMonth: return 2678400;
		case SearchSavesRequest::periodYear: return 31536000;
		default: return 0;
		}
	}

	ByteString SearchUri(int start, int count, const ByteString &queryText, int category)
	{
		auto uri = http::Servers().main + "/Browse.json?Start=" + Number(start) + "&Count=" + Number(count);
		// Favourites are chosen by an address parameter, while own saves are chosen by the "user:"
		// term that QueryText adds.
		if (category == SearchSavesRequest::categoryFavourites)
		{
			uri += "&Category=Favourites";
		}
		if (!queryText.empty())
		{
			// The one place where the query is encoded, so QueryText has to hand over plain text.
			uri += "&Search_Query=" + URLEncode(queryText);
		}
		return uri;
	}

	// "/" id, or "/" id "_" date when the date is set, then the suffix.
	ByteString StaticUri(int saveID, int saveDate, const char *suffix)
	{
		// Save 12 with date 34 and ".cps" gives "/12_34.cps" after the base; with date 0 it gives
		// "/12.cps".
		auto uri = http::Servers().staticContent + "/" + Number(saveID);
		if (saveDate)
		{
			uri += "_" + Number(saveDate);
		}
		return uri + suffix;
	}
}

SearchSavesRequest::SearchSavesRequest(int start, int count, ByteString query, int period, int sort, int category) :
	SearchSavesRequest(start, count, std::move(query), period, sort, category, std::int64_t(std::time(nullptr)))
{
}

// QueryText runs while the base is being initialised, which works because it is static and needs
// no member of the unfinished object.
SearchSavesRequest::SearchSavesRequest(int start, int count, ByteString query, int period, int sort, int category, std::int64_t now) :
	ApiRequest(SearchUri(start, count, QueryText(std::move(query), period, sort, category, now), category), authUse, false)
{
}

void SearchSavesRequest::AddTerm(ByteString &query, const ByteString &term)
{
	if (!query.empty())
	{
		query += " ";
	}
	query += term;
}

// The terms follow the typed text in a fixed order: period, sort, category. "fire" with all time,
// sortByDate and categoryOwn for a user "ann" gives "fire sort:date user:ann". Sorting by votes
// adds no term.
ByteString SearchSavesRequest::QueryText(ByteString query, int period, int sort, int category, std::int64_t now)
{
	if (auto seconds = PeriodSeconds(period))
	{
		// The term holds a date without a time of day. With now 864000 and periodDay, 777600 is
		// formatted, which falls on 1970-01-10 in UTC.
		AddTerm(query, "after:" + FormatDate(now - seconds, "%Y-%m-%d", true));
	}
	if (sort == sortByDate)
	{
		AddTerm(query, "sort:date");
	}
	if (category == categoryOwn)
	{
		auto user = http::SessionUser();
		assert(user.UserID);
		AddTerm(query, "user:" + user.Username);
	}
	return query;
}

std::pair<int, std::vector<std::unique_ptr<SaveInfo>>> SearchSavesRequest::Finish()
{
	auto result = ApiRequest::Finish();
	// A missing member reads as null, which jsoncpp converts to 0 or false, and a missing "Saves"
	// gives an empty page. A text where a number is wanted throws, and the whole page fails.
	return http::ReadReply([&result] {
		std::pair<int, std::vector<std::unique_ptr<SaveInfo>>> page;
		page.first = result["Count"].asInt();
		for (auto &save : result["Saves"])
		{
			auto info = std::make_unique<SaveInfo>(save["ID"].asInt(), save["Created"].asInt64(), save["Updated"].asInt64(),
				save["ScoreUp"].asInt(), save["ScoreDown"].asInt(), http::ReadBytes(save, "Username", http::nameText),
				http::ReadString(save, "Name", http::nameText));
			info->version = save["Version"].asInt();
			info->published = save["Published"].asBool();
			page.second.push_back(std::move(info));
		}
		return page;
	});
}

SearchTagsRequest::SearchTagsRequest(int start, int count, ByteString query) :
	ApiRequest(http::Servers().main + "/Browse/Tags.json?Start=" + Number(start) + "&Count=" + Number(count) +
			(query.empty() ? ByteString() : "&Search_Query=" + URLEncode(query)),
		authOmit, false)
{
}

std::vector<std::pair<ByteString, int>> SearchTagsRequest::Finish()
{
	auto result = ApiRequest::Finish();
	return http::ReadReply([&result] {
		std::vector<std::pair<ByteString, int>> tags;
		for (auto &tag : result["Tags"])
		{
			// tagText is cutWhereShown, so a long tag arrives here whole.
			tags.emplace_back(http::ReadBytes(tag, "Tag", http::tagText), tag["Count"].asInt());
		}
		return tags;
	});
}

SaveInfoRequest::SaveInfoRequest(int saveID, int saveDate) :
	Request(http::Servers().main + "/Browse/View.json?ID=" + Number(saveID) + (saveDate ? "&Date=" + Number(saveDate) : ByteString()))
{
	LimitResponseSize(http::maxJsonReplyBytes);
	// The equivalent of authUse, done by hand because this class derives from Request directly.
	auto user = http::SessionUser();
	if (user.LoggedIn())
	{
		AddAuthHeaders(Number(user.UserID), user.SessionID);
	}
}

std::unique_ptr<SaveInfo> SaveInfoRequest::Finish()
{
	auto [status, body] = Request::Finish();
	http::HandleResponse(body, status, http::responseNone);
	// Parsing happens inside the lambda too, so an exception from ParseJson gets the same "Could
	// not read response" form as a bad member.
	return http::ReadReply([&body = body] {
		auto save = http::ParseJson(body);
		std::list<ByteString> tags;
		for (auto &tag : save["Tags"])
		{
			// The entries are plain values without a key, so ReadBytes does not fit; tagText would
			// keep them whole anyway.
			tags.push_back(tag.asString());
		}
		// The two times are named "DateCreated" and "Date" here, but "Created" and "Updated" in a
		// search reply.
		auto info = std::make_unique<SaveInfo>(save["ID"].asInt(), save["DateCreated"].asInt64(), save["Date"].asInt64(),
			save["ScoreUp"].asInt(), save["ScoreDown"].asInt(), save["ScoreMine"].asInt(), http::ReadBytes(save, "Username", http::nameText),
			http::ReadString(save, "Name", http::nameText), http::ReadString(save, "Description", http::descriptionText), save["Published"].asBool(),
			std::move(tags));
		info->comments = save["Comments"].asInt();
		info->favourite = save["Favourite"].asBool();
		info->views = save["Views"].asInt();
		info->version = save["Version"].asInt();
		return info;
	});
}

SaveDataRequest::SaveDataRequest(int saveID, int saveDate) : Request(StaticUri(saveID, saveDate, ".cps"))
{
	LimitResponseSize(http::maxSaveDataReplyBytes);
}

ThumbnailRequest::ThumbnailRequest(int saveID, int saveDate, Vec2<int> size) : ImageRequest(StaticUri(saveID, saveDate, "_small.png"), size)
{
}

CommentsRequest::CommentsRequest(int saveID, int start, int newCount) :
	ApiRequest(http::Servers().main + "/Browse/Comments.json?ID=" + Number(saveID) + "&Start=" + Number(start) + "&Count=" + Number(newCount), authOmit, false),
	count(newCount)
{
}

std::vector<SaveComment> CommentsRequest::Finish()
{
	auto result = ApiRequest::Finish();
	// Taken when the reply is read, not when the request was built, so authorIsSelf follows the
	// session of that later moment.
	auto user = http::SessionUser();
	return http::ReadReply([this, &result, &user] {
		std::vector<SaveComment> comments;
		for (auto &entry : result)
		{
			// Tested before the entry is read, so a surplus entry cannot fail the reply, and a
			// count of 0 or less gives no comments.
			if (int(comments.size()) >= count)
			{
				break;
			}
			SaveComment comment;
			// A name longer than its bound throws and loses the whole page, whereas a long comment
			// text is merely shortened.
			comment.authorName = http::ReadBytes(entry, "Username", http::nameText);
			comment.authorElevation = UserElevationFromName(http::ReadBytes(entry, "Elevation", http::otherText));
			comment.authorIsSelf = comment.authorName == user.Username;
			comment.authorIsBanned = entry["IsBanned"].asBool();
			comment.comment = http::ReadString(entry, "Text", http::commentText);
			comments.push_back(std::move(comment));
		}
		return comments;
	});
}
