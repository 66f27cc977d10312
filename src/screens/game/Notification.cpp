/*
 * Decides what happens when a notification is acted on: the plain one does nothing, a link one
 * opens its link, and an update one asks for confirmation before the controller runs the updater.
 */
#include "screens/game/Notification.h"
#include "client/Client.h"
#include "interface/ConfirmPrompt.h"
#include "platform/system/BuildInfo.h"
#include "platform/system/Platform.h"
#include "screens/game/GameController.h"
#include <iostream>

void Notification::Action()
{
}

void LinkNotification::Action()
{
	Platform::OpenWebLink(link);
}

namespace
{
	String NumberText(std::int64_t number)
	{
		return StringFromUtf8(std::to_string(number));
	}
}

void UpdateNotification::Action()
{
	// Looked up at the time of the action, so it can be absent even though the notification
	// exists; then no prompt opens.
	auto update = Client::Ref().GetUpdateInfo();
	if (!update)
	{
		std::cerr << "odd, the update has disappeared" << std::endl;
		return;
	}
	String message = "Are you sure you want to run the updater? Please save any changes before updating.\n\nCurrent version:\n ";
	message += String("Mod ") + NumberText(BuildInfo::modification) + String(" ") + NumberText(BuildInfo::versionMajor) + String(".") + NumberText(BuildInfo::versionMinor) +
		String(" Stable, Build ") + NumberText(BuildInfo::versionBuild);
	message += String("\nNew version:\n ");
	// A snapshot is named by its build alone, the others by version and build, such as "9.2 Beta,
	// Build 40". An unlisted channel leaves the new version blank.
	switch (update->channel)
	{
	case UpdateInfo::channelBeta:
		message += NumberText(update->major) + String(".") + NumberText(update->minor) + String(" Beta, Build ") + NumberText(update->build);
		break;
	case UpdateInfo::channelSnapshot:
		message += String("Mod version ") + NumberText(update->build);
		break;
	case UpdateInfo::channelStable:
		message += NumberText(update->major) + String(".") + NumberText(update->minor) + String(" Stable, Build ") + NumberText(update->build);
		break;
	default:
		break;
	}
	if (!update->changelog.empty())
	{
		message += String("\n\nChangelog:\n") + update->changelog;
	}
	// The callback runs later, so it captures copies of the controller pointer and the update
	// rather than this notification, which may be gone by then. The controller itself must outlive
	// the prompt.
	auto *target = controller;
	auto offered = *update;
	new ConfirmPrompt("Run Updater", message, { [target, offered] { target->RunUpdater(offered); }, nullptr });
}
