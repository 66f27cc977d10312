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
		for (auto &notification : list)
		{
			if (notifications.size() == Client::maxNotificationsPerReply)
			{
				break;
			}
			notifications.push_back({ StringFromUtf8(CutUtf8(notification["Text"].asString(), Client::maxNotificationLength)), notification["Link"].asString() });
		}
		return notifications;
	}
}
