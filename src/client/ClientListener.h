// How the online client tells the screens of what changed; every hook does nothing unless
// a listener overrides it. Listeners add themselves to Client when built and remove
// themselves before they are destroyed.
#pragma once
#include "client/ServerNotification.h"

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
};
