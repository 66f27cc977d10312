// What every request class reads when it is built: the session user and the server bases,
// both from the online client when there is one.
#pragma once
#include "client/User.h"
#include "client/ServerNotification.h"
#include "client/http/ReplyBounds.h"
#include "client/http/transport/JsonReply.h"
#include "client/http/transport/Request.h"
#include "client/http/transport/ServerSettings.h"
#include <exception>
#include <vector>

namespace http
{
	// A copy of the session user; nobody is logged in while there is no online client.
	User SessionUser();
	// The online client's bases, or the build's while there is none.
	ServerSettings Servers();

	struct ServerText
	{
		ByteString bytes;
		// Whether the kind's bound cut it.
		bool cut = false;
	};
	// The text under key of a reply's object as its kind keeps it; a missing member reads as
	// the empty text, a number or a boolean as its text, and only as much of a long text is
	// copied as is kept. A text of a kind that is refused longer than its bound throws
	// std::runtime_error "<key> is longer than <bound> characters" (or "bytes").
	ServerText ReadText(const Json::Value &object, const char *key, const ServerTextKind &kind);
	ByteString ReadBytes(const Json::Value &object, const char *key, const ServerTextKind &kind);
	// ReadBytes decoded from UTF-8.
	String ReadString(const Json::Value &object, const char *key, const ServerTextKind &kind);

	// The notifications of a reply's list ("Text" decoded from UTF-8, "Link" as bytes), in
	// order: the first Client::maxNotificationsPerReply, each text read as notificationText,
	// each link as keyOrAddressText. The rest of the list is never read; what is dropped is
	// reported as Client::AddServerNotifications reports it.
	std::vector<ServerNotification> ReadNotifications(const Json::Value &list);

	// Runs read; any exception becomes RequestError "Could not read response: " and its text.
	template<class Read>
	auto ReadReply(Read read) -> decltype(read())
	{
		try
		{
			return read();
		}
		catch (const std::exception &e)
		{
			throw RequestError(ByteString("Could not read response: ") + e.what());
		}
	}
}
