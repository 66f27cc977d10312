// The notifications of the game screen: a clickable line whose action depends on its kind.
#pragma once
#include "common/String.h"

class GameController;

class Notification
{
public:
	explicit Notification(String message) : message(std::move(message))
	{
	}
	virtual ~Notification() = default;

	// What a click on the line does; nothing in the base.
	virtual void Action();

	String message;
};

// A notification a server sent, with the address it points at.
class LinkNotification : public Notification
{
public:
	LinkNotification(String message, ByteString link) : Notification(std::move(message)), link(std::move(link))
	{
	}

	// Opens the link in the system's browser. The link comes from a server: only http and
	// https addresses are opened, never a file or another scheme.
	void Action() override;

	ByteString link;
};

// An update on offer; a click asks whether to run the updater.
class UpdateNotification : public Notification
{
public:
	UpdateNotification(GameController *controller, String message) : Notification(std::move(message)), controller(controller)
	{
	}

	void Action() override;

	GameController *controller;
};
