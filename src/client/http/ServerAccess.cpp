#include "client/http/ServerAccess.h"
#include "client/Client.h"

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
			auto text = notification["Text"].asString();
			auto kept = CutUtf8(text, Client::maxNotificationLength);
			cut += kept.size() != text.size();
			notifications.push_back({ StringFromUtf8(kept), notification["Link"].asString() });
		}
		Client::ReportBoundedNotifications(notifications.size(), list.size(), cut);
		return notifications;
	}
}
