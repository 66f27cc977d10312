// The start-up round: the main server decides whether the session still holds and adds
// its notifications; the update server of this build gives the message of the day, the
// update offer and its own notifications.
#include "client/Client.h"
#include "client/http/StartupRequest.h"

void Client::BeginStartupRequest()
{
	if (startupRequest)
	{
		return;
	}
	serverNotifications.clear();
	startupRequestError.reset();
	startupRequestStatus = StartupRequestStatus::inProgress;
	messageOfTheDay = "Fetching the message of the day...";
	startupRequest = std::make_unique<StartupRequest>(false);
	startupRequest->Start();
	alternateStartupRequest = std::make_unique<StartupRequest>(true);
	alternateStartupRequest->Start();
	usingAltUpdateServer = true;
}

void Client::TakeOfferAndMessage(const StartupInfo &info)
{
	// A reply without an offer withdraws an earlier one.
	updateInfo = info.updateInfo;
	SetMessageOfTheDay(info.messageOfTheDay);
}

bool Client::TakeMainStartupReply()
{
	bool tookUpdateInfo = false;
	if (startupRequest->StatusCode() == 618)
	{
		AddServerNotification({ "Failed to load SSL certificates", servers.main + "/FAQ.html" });
	}
	try
	{
		auto info = startupRequest->Finish();
		if (!info.sessionGood && GetAuthUser().UserID != 0)
		{
			SetAuthUser(User(0, ""));
		}
		if (!usingAltUpdateServer)
		{
			TakeOfferAndMessage(info);
			tookUpdateInfo = true;
		}
		AddServerNotifications(info.notifications);
	}
	catch (const http::RequestError &error)
	{
		// Kept also while the update server answers, so that the round does not read as
		// succeeded after a failed session check.
		startupRequestError = ByteString(error.what());
		if (!usingAltUpdateServer)
		{
			SetMessageOfTheDay("Error while fetching MotD: " + StringFromUtf8(error.what()));
		}
	}
	startupRequest.reset();
	return tookUpdateInfo;
}

bool Client::TakeUpdateStartupReply()
{
	bool tookUpdateInfo = false;
	try
	{
		auto info = alternateStartupRequest->Finish();
		TakeOfferAndMessage(info);
		tookUpdateInfo = true;
		AddServerNotifications(info.notifications);
	}
	catch (const http::RequestError &error)
	{
		startupRequestError = ByteString(error.what());
		SetMessageOfTheDay("Error while checking for updates: " + StringFromUtf8(error.what()));
	}
	alternateStartupRequest.reset();
	return tookUpdateInfo;
}

void Client::Tick()
{
	bool tookUpdateInfo = false;
	if (startupRequest && startupRequest->CheckDone())
	{
		tookUpdateInfo |= TakeMainStartupReply();
	}
	if (alternateStartupRequest && alternateStartupRequest->CheckDone())
	{
		tookUpdateInfo |= TakeUpdateStartupReply();
	}
	if (tookUpdateInfo && updateInfo)
	{
		NotifyListeners([this](ClientListener *listener) { listener->NotifyUpdateAvailable(this); });
	}
	if (startupRequestStatus != StartupRequestStatus::notStarted)
	{
		if (startupRequest || alternateStartupRequest)
		{
			startupRequestStatus = StartupRequestStatus::inProgress;
		}
		else
		{
			startupRequestStatus = startupRequestError ? StartupRequestStatus::failed : StartupRequestStatus::succeeded;
		}
	}
}
