/*
 * Asks one server for start-up information and turns the reply into a StartupInfo, with an update
 * only if its number and path pass the checks. The constructor fixes the server and which identity
 * is sent; Finish checks the reply and reads it within http::ReadReply.
 */
#include "client/http/StartupRequest.h"
#include "client/http/ReplyBounds.h"
#include "client/http/ServerAccess.h"
#include <cctype>
#include <cstdio>

// base keeps the server chosen now, so Finish can put the package path behind it without asking
// http::Servers() again.
StartupRequest::StartupRequest(bool newAlternate) :
	Request((newAlternate ? http::Servers().update : http::Servers().main) + "/Startup.json"), alternate(newAlternate),
	base(newAlternate ? http::Servers().update : http::Servers().main)
{
	LimitResponseSize(http::maxJsonReplyBytes);
	auto user = http::SessionUser();
	if (!user.LoggedIn())
	{
		return;
	}
	if (alternate)
	{
		// The update server learns the name alone, never a credential.
		AddAuthHeaders(user.Username, "");
	}
	else
	{
		AddAuthHeaders(std::to_string(user.UserID), user.SessionID);
	}
}

bool StartupRequest::IsSafeUpdatePath(const ByteString &path)
{
	// Two dots are refused anywhere, so "/a..b" fails as well as "/../b".
	if (!path.starts_with("/") || path.find("..") != ByteString::npos)
	{
		return false;
	}
	// The unsigned type matters: std::isalnum is undefined for negative values other than EOF,
	// which a plain char can hold.
	for (unsigned char c : path)
	{
		if (!std::isalnum(c) && c != '-' && c != '.' && c != '_' && c != '~' && c != '/')
		{
			return false;
		}
	}
	return true;
}

StartupInfo StartupRequest::Finish()
{
	auto [status, body] = Request::Finish();
	auto reply = http::HandleJsonResponse(body, status, http::responseJson);
	return http::ReadReply([this, &reply] {
		StartupInfo info;
		info.sessionGood = reply["Session"].asBool();
		info.messageOfTheDay = http::ReadString(reply, "MessageOfTheDay", http::messageOfTheDayText);
		info.notifications = http::ReadNotifications(reply["Notifications"]);
		auto &updates = reply["Updates"];
		// Tested for an object first, because isMember on another type such as an array throws;
		// this way such a value means no offer.
		if (updates.isObject() && updates.isMember("Snapshot") && !updates["Snapshot"].isNull())
		{
			auto &channel = updates["Snapshot"];
			// A number that is no unsigned 32-bit number offers nothing.
			auto &number = channel["Snapshot"];
			// With buildSnapshot 8, an offered 8 is passed over and 9 goes on to the path check.
			if (channel.isMember("Snapshot") && number.isUInt() && number.asUInt() > buildSnapshot)
			{
				auto file = http::ReadBytes(channel, "File", http::keyOrAddressText);
				if (IsSafeUpdatePath(file))
				{
					UpdateInfo update;
					update.channel = UpdateInfo::channelSnapshot;
					update.file = base + file;
					update.changelog = http::ReadString(channel, "Changelog", http::changelogText);
					update.major = channel["Major"].asInt();
					update.minor = channel["Minor"].asInt();
					update.build = number.asUInt();
					info.updateInfo = update;
				}
				else
				{
					// A refused path costs only the offer; the session state, message and
					// notifications are still returned.
					std::fprintf(stderr, "ignoring the update offer: its package path is not a plain path on the update server\n");
				}
			}
		}
		return info;
	});
}
