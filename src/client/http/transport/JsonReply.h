// Reading a server's JSON reply: one parse, bounded in the values it builds, with the
// reply check of HandleResponse on the parsed value.
#pragma once
#include "client/http/transport/Request.h"
#include <cstddef>
#include <json/json.h>

namespace http
{
	// Far above a page of saves, comments or tags; what the reader may build of a reply.
	inline constexpr size_t maxReplyValues = 100000;
	// Why a reply with more values is refused (after "Could not read response: "): "the
	// reply holds more than <maxReplyValues> values".
	ByteString TooManyValuesText();

	// The number of values of a JSON text: each container and each scalar, object keys not
	// included, comments skipped as the reader skips them. Counting stops once it passes
	// limit, so the result is at most limit + 1. Malformed text is counted as far as it
	// goes; the parse refuses it afterwards.
	size_t CountJsonValues(std::string_view text, size_t limit);

	// The body parsed with the reader's default settings. Throws std::runtime_error
	// TooManyValuesText before building anything when the body holds more than
	// maxReplyValues values, and the reader's exception when it is not JSON.
	Json::Value ParseJson(const ByteString &body);

	// HandleResponse for a reply whose value the caller reads (type responseJson or
	// responseNone), parsed once: a reply it cannot parse fails with "Could not read
	// response: " and the reason.
	Json::Value HandleJsonResponse(const ByteString &body, int status, ResponseType type);
}
