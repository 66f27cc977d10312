// What a server's reply may make the program keep: the largest reply body of each kind of
// request, and how long a text of each kind may be and what becomes of a longer one. The body bounds, in bytes,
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

	// How a kind of server text is kept when its reply is read.
	enum class TextRule
	{
		// Cut to the bound (CutUtf8: ending in "...") before it is decoded.
		cutAsRead,
		// Kept whole, since the program carries it on, and cut (CutText) where it is shown.
		cutWhereShown,
		// Never cut, since the program sends it back, compares it or stores it: a longer one
		// fails its reply as unreadable.
		refuseLonger,
		// As refuseLonger, for texts used as keys and addresses: the bound counts bytes.
		refuseLongerBytes,
	};

	struct ServerTextKind
	{
		// Characters, or bytes for refuseLongerBytes.
		size_t bound;
		TextRule rule;
	};

	// Every kind of text a server sends, by what the program does with it; the bounds are
	// generous for what a user writes or a server names. A text the table does not name is
	// read as otherText. A server's refusal is cut as its reply is checked, which every reply
	// passes (http::maxRefusalLength, as cutAsRead).
	inline constexpr ServerTextKind descriptionText{ 10000, TextRule::cutWhereShown };
	inline constexpr ServerTextKind tagText{ 100, TextRule::cutWhereShown };
	inline constexpr ServerTextKind commentText{ 5000, TextRule::cutAsRead };
	inline constexpr ServerTextKind messageOfTheDayText{ 2000, TextRule::cutAsRead };
	inline constexpr ServerTextKind changelogText{ 10000, TextRule::cutAsRead };
	// The profile's biography box takes no more.
	inline constexpr ServerTextKind biographyText{ 20000, TextRule::cutAsRead };
	inline constexpr ServerTextKind notificationText{ 1000, TextRule::cutAsRead };
	inline constexpr ServerTextKind otherText{ 1000, TextRule::cutAsRead };
	// User names and save titles.
	inline constexpr ServerTextKind nameText{ 100, TextRule::refuseLonger };
	// Session ids and keys, links, the update's package path, a profile's website.
	inline constexpr ServerTextKind keyOrAddressText{ 2000, TextRule::refuseLongerBytes };
}
