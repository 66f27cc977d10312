// What a server's reply may make the program keep: the largest reply body of each kind of
// request, and the longest text of each kind that is laid out. The body bounds, in bytes,
// lie far above what the servers send; a longer reply ends its transfer as soon as it
// passes the bound, as a failure that says the reply was too large. The update download
// keeps its own size rule (UpdateSettings).
#pragma once
#include "client/save/SaveFormat.h"
#include "client/http/transport/Request.h"
#include <cstddef>
#include <cstdint>

namespace http
{
	// The JSON interface of the main server (searches, details, comments, start-up,
	// login, profiles) and the plain-text replies of votes and uploads.
	inline constexpr std::uint64_t maxJsonReplyBytes = 16 * mebibyte;
	// Save thumbnails and avatars, PNG pictures of a few kilobytes.
	inline constexpr std::uint64_t maxPictureReplyBytes = 8 * mebibyte;
	// The script manager, one script.
	inline constexpr std::uint64_t maxScriptManagerReplyBytes = 16 * mebibyte;
	// A save's data: the largest file the save reader accepts.
	inline constexpr std::uint64_t maxSaveDataReplyBytes = maxSaveFileBytes;
	// What scripts fetch with their own requests: at most a save's data.
	inline constexpr std::uint64_t maxScriptRequestReplyBytes = maxSaveDataReplyBytes;

	// The most characters of each kind of server text that is laid out, generous for what a
	// user writes; a longer text is shown cut (CutUtf8, CutText: ending in "..."). Comments
	// and the message of the day are cut as the reply is read; a save's description and its
	// tags are kept whole in its SaveInfo, which the save carries on, and cut where they are
	// shown. Notifications: Client::maxNotificationLength; refusals:
	// http::maxRefusalLength.
	inline constexpr size_t maxDescriptionLength = 10000;
	inline constexpr size_t maxCommentLength = 5000;
	inline constexpr size_t maxMessageOfTheDayLength = 2000;
	inline constexpr size_t maxTagLength = 100;
}
