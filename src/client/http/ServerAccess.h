// What every request class reads when it is built: the session user and the server bases,
// both from the online client when there is one.
#pragma once
#include "client/User.h"
#include "client/ServerNotification.h"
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

	// The notifications of a reply's list ("Text" decoded from UTF-8, "Link" as bytes), in
	// order: the first Client::maxNotificationsPerReply, each text cut to
	// Client::maxNotificationLength characters before it is decoded. The rest of the list is
	// never read; what is dropped is reported as Client::AddServerNotifications reports it.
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
