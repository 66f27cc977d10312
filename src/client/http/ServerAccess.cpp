/*
 * Looks up the session user and the server bases, and reads text members of parsed replies under
 * the bound of their kind. ReadText and ReadString both take a view from TextOf and let CutToKind
 * choose between a shortened copy, the whole text and an exception. That view points into the JSON
 * value or into the caller's local string, so both must stay alive and unchanged while it is used.
 */
#include "client/http/ServerAccess.h"
#include "client/Client.h"
#include <stdexcept>
#include <string>

namespace
{
	// The member's text: read in place for a string, so that a long one is never copied whole
	// to be cut, else its conversion, kept in converted.
	std::string_view TextOf(const Json::Value &value, std::string &converted)
	{
		// Begin and end pointers keep a text with embedded zero bytes whole.
		if (const char *begin, *end; value.isString() && value.getString(&begin, &end))
		{
			return std::string_view(begin, size_t(end - begin));
		}
		converted = value.asString();
		return converted;
	}

	[[noreturn]] void ThrowTooLong(const char *key, size_t bound, const char *unit)
	{
		throw std::runtime_error(std::string(key) + " is longer than " + std::to_string(bound) + " " + unit);
	}

	// The text as its kind keeps it: cut into kept (true), or whole (false).
	bool CutToKind(std::string_view text, const char *key, const http::ServerTextKind &kind, ByteString &kept)
	{
		switch (kind.rule)
		{
		case http::TextRule::cutWhereShown:
			return false;
		case http::TextRule::refuseLongerBytes:
			if (text.size() > kind.bound)
			{
				ThrowTooLong(key, kind.bound, "bytes");
			}
			return false;
		case http::TextRule::cutAsRead:
		case http::TextRule::refuseLonger:
			break;
		}
		// The bound counts characters and size() counts bytes, so the two cannot be compared
		// directly. An unchanged size is taken to mean that nothing was cut.
		kept = CutUtf8(text, kind.bound);
		if (kept.size() == text.size())
		{
			return false;
		}
		if (kind.rule == http::TextRule::refuseLonger)
		{
			ThrowTooLong(key, kind.bound, "characters");
		}
		return true;
	}
}

namespace http
{
	User SessionUser()
	{
		return Client::Exists() ? Client::Ref().GetAuthUser() : User(0, "");
	}

	ServerSettings Servers()
	{
		return Client::Exists() ? Client::Ref().GetServers() : ServerSettings::Defaults();
	}

	ServerText ReadText(const Json::Value &object, const char *key, const ServerTextKind &kind)
	{
		std::string converted;
		auto text = TextOf(object[key], converted);
		ServerText read;
		read.cut = CutToKind(text, key, kind, read.bytes);
		if (!read.cut)
		{
			// Needed even after CutUtf8 has run: for the kinds that return earlier, read.bytes is
			// still empty.
			read.bytes = ByteString(text);
		}
		return read;
	}

	ByteString ReadBytes(const Json::Value &object, const char *key, const ServerTextKind &kind)
	{
		return ReadText(object, key, kind).bytes;
	}

	String ReadString(const Json::Value &object, const char *key, const ServerTextKind &kind)
	{
		std::string converted;
		auto text = TextOf(object[key], converted);
		ByteString kept;
		// A whole text is decoded from the reply in place.
		return StringFromUtf8(CutToKind(text, key, kind, kept) ? std::string_view(kept) : text);
	}

	std::vector<ServerNotification> ReadNotifications(const Json::Value &list)
	{
		std::vector<ServerNotification> notifications;
		size_t cut = 0;
		for (auto &notification : list)
		{
			if (notifications.size() == Client::maxNotificationsPerReply)
			{
				break;
			}
			auto text = ReadText(notification, "Text", notificationText);
			cut += text.cut;
			// A link over its bound throws, which fails the whole reply and not just this
			// notification.
			notifications.push_back({ StringFromUtf8(text.bytes), ReadBytes(notification, "Link", keyOrAddressText) });
		}
		Client::ReportBoundedNotifications(notifications.size(), list.size(), cut);
		return notifications;
	}
}
