// The process-wide service of the online side: the message of the day, server
// notifications, the update on offer, the session user, the author record of the world on
// screen and a few settings.
#pragma once
#include "client/ClientListener.h"
#include "client/ClientServices.h"
#include "client/ServerNotification.h"
#include "client/User.h"
#include "common/ExplicitSingleton.h"
#include "common/String.h"
#include <json/json.h>
#include <mutex>
#include <optional>
#include <vector>

class Client : public ExplicitSingleton<Client>, public ClientServices
{
public:
	// Loads the session user from the global preferences and notes whether they had ever
	// been read or written (a first start).
	Client();
	~Client();

	// Once after construction: completes an update that the previous run installed.
	void Initialize();

	// Main thread and background tasks: a consistent copy of the session user.
	User GetAuthUser() const override;

	// The author record of the current world: who made it and which saves and stamps went
	// into it. Main thread only.
	Json::Value GetAuthorInfo() const
	{
		return authors;
	}
	void SetAuthorInfo(const Json::Value &record) override;
	// Merges the record of a save or stamp loaded or pasted into the world.
	void MergeAuthorInfo(Json::Value record);
	// Appends every element not yet linked; stops at an element equal to the whole record.
	void AddAuthorLinks(const Json::Value &links);
	// Links the world's record into the record of a save, stamp or copy being made.
	void WriteAuthorsInto(Json::Value &target) const;

	String GetMessageOfTheDay() const
	{
		return messageOfTheDay;
	}
	// Stores the text and tells every listener.
	void SetMessageOfTheDay(String message);
	// Keeps a copy and tells every listener, each with its own copy.
	void AddServerNotification(ServerNotification notification);
	std::vector<ServerNotification> GetServerNotifications() const
	{
		return serverNotifications;
	}
	std::optional<UpdateInfo> GetUpdateInfo() const
	{
		return updateInfo;
	}

	bool GetAutoStartupRequest() const
	{
		return autoStartupRequest;
	}
	// The caller stores "AutoStartupRequest" itself.
	void SetAutoStartupRequest(bool newValue)
	{
		autoStartupRequest = newValue;
	}
	bool GetRedirectStd() const
	{
		return redirectStd;
	}
	// The caller stores "RedirectStd" itself.
	void SetRedirectStd(bool newValue)
	{
		redirectStd = newValue;
	}
	bool IsFirstRun() const
	{
		return firstRun;
	}

	void AddListener(ClientListener *listener);
	// Removes the first entry equal to listener; nothing when it is absent.
	void RemoveListener(ClientListener *listener);

private:
	void LoadUserFromPreferences();

	// Calls hook on each listener registered when the walk started, in registration order.
	template<class Hook>
	void NotifyListeners(Hook hook);

	bool autoStartupRequest = true;
	String messageOfTheDay = "The message of the day and notifications have not yet been fetched, you can enable this in Settings";
	std::vector<ServerNotification> serverNotifications;
	std::optional<UpdateInfo> updateInfo;
	bool firstRun = false;
	bool redirectStd = false;

	// Guards authUser: tasks copy it while the main thread may replace it.
	mutable std::mutex authUserMutex;
	User authUser{ 0, "" };
	Json::Value authors;

	std::vector<ClientListener *> listeners;
};
