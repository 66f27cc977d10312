// How the online client tells the screens of what changed; every hook does nothing unless
// a listener overrides it. Listeners add themselves to Client when built and remove
// themselves before they are destroyed.
#pragma once
#include "client/ServerNotification.h"
#include <vector>

class Client;

class ClientListener
{
public:
	virtual ~ClientListener() = default;
	virtual void NotifyUpdateAvailable(Client *)
	{
	}
	virtual void NotifyAuthUserChanged(Client *)
	{
	}
	virtual void NotifyMessageOfTheDay(Client *)
	{
	}
	virtual void NotifyNewNotification(Client *, ServerNotification)
	{
	}
	// The notifications of one reply, in order; a listener that shows them can take the
	// batch at once. By default one NotifyNewNotification each.
	virtual void NotifyNewNotifications(Client *client, const std::vector<ServerNotification> &notifications)
	{
		for (auto &notification : notifications)
		{
			NotifyNewNotification(client, notification);
		}
	}
};
