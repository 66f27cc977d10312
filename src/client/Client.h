// The process-wide service of the online side: the message of the day, server
// notifications, the update on offer, the session user, the stamps, the author record of
// the world on screen and a few settings.
#pragma once
#include "client/ClientListener.h"
#include "client/ClientServices.h"
#include "client/ServerNotification.h"
#include "client/User.h"
#include "client/http/transport/ServerSettings.h"
#include "common/ExplicitSingleton.h"
#include "common/String.h"
#include <cstdint>
#include <functional>
#include <json/json.h>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CredentialStore;
class GameSave;
class PreferencesStore;
class SaveFile;
class StartupRequest;
struct StartupInfo;

enum class StartupRequestStatus
{
	notStarted = 0,
	inProgress = 1,
	succeeded = 2,
	failed = 3,
};

class Client : public ExplicitSingleton<Client>, public ClientServices
{
public:
	// Loads the session user from the global preferences and notes whether they had ever
	// been read or written (a first start).
	Client();
	~Client();

	// Once after construction: completes an update that the previous run installed, then
	// loads the stamp order from "stamps/stamps.json" (from the older "stamps/stamps.def"
	// when that file is missing or broken) and reconciles it with the stamp files, writing
	// the order file at most once, and starts the start-up requests when they are enabled.
	void Initialize();

	// Where Client reports what the user must see (a failed stamp rename): title and
	// message. The program shows them in an error window; without a reporter they go to
	// standard error.
	using ErrorReporter = std::function<void(const String &title, const String &message)>;
	void SetErrorReporter(ErrorReporter reporter);

	// Stamps: files "stamps/<id>.stm" in the data folder, ordered most recently used first.
	// One lock guards the order, the id generator and the order file, so a task may delete
	// stamps (the stamp browser does) while the main thread uses the store. AddStamp and
	// RenameStamp stay on the main thread: they read the world's author record and report
	// to the user.

	// The seconds since the epoch that new stamp ids are made from; the system clock by
	// default.
	using StampClock = std::function<int64_t()>;
	void SetStampClock(StampClock clock);

	std::vector<ByteString> GetStamps() const;
	// Writes the save as a new stamp (replacing its author record by the stamp's) and moves
	// it to the front. The new id, or the empty id when the save could not be serialised or
	// the file could not be written; the order is then unchanged.
	ByteString AddStamp(std::unique_ptr<GameSave> save);
	// The stamp's file loaded, named by the id; null when it does not exist. A name that is
	// no valid id may still be a path to a file directly in "stamps" ("stamps/<file>");
	// nothing outside that folder is read. Files from elsewhere (a dropped file, a path
	// given on the command line): LoadSaveFile.
	std::unique_ptr<SaveFile> GetStamp(const ByteString &id) const;
	// Removes every occurrence from the order, then the file; an id not in the order
	// changes nothing.
	void DeleteStamp(const ByteString &id);
	// Renames the file without replacing another one and the id in the order. Failures are
	// reported ("Error renaming stamp"): an existing stamp of the new name, a new or old
	// name that is no valid id, a failed rename. True when renamed.
	bool RenameStamp(const ByteString &oldId, const ByteString &newId);
	// Puts the id first (appending it when absent) and writes the order; nothing when it
	// is first already or no valid id.
	void MoveStampToFront(const ByteString &id);
	// Drops ids whose file vanished and appends the files the order lacks, in byte order.
	void RescanStamps();
	// Any save or stamp file: null when no regular file is at the path, else a SaveFile that
	// holds the parsed save or, with the reason on standard error, a loading error.
	static std::unique_ptr<SaveFile> LoadSaveFile(const ByteString &path);
	// Appends the ids of the older order file (10 bytes each) to the order.
	void ReadLegacyStamps();
	// Stores the order in the order file; an empty order is not written.
	void WriteStamps();
	// The id must be valid (IsValidStampId).
	static ByteString StampPath(const ByteString &id);
	static ByteString LegacyStampListPath();

	// Main thread and background tasks: a consistent copy of the session user.
	User GetAuthUser() const override;

	// --- The session user and its credentials ---

	// Makes the user the session user (id 0 logs out), stores it, then tells every
	// listener; the store and the listeners run outside the lock that tasks copy through.
	void SetAuthUser(User user);
	// Where the two credentials are kept: the desktop's keyring when an unlocked one can be
	// reached, else an owner-only file beside the preferences.
	void SetCredentialStore(std::unique_ptr<CredentialStore> store);

	// --- The start-up requests ---

	// Starts the requests to the main server and to the update server of this build;
	// nothing while the main-server request still runs.
	void BeginStartupRequest();
	// About every 100 ms on the main thread: takes finished start-up replies.
	void Tick();
	StartupRequestStatus GetStartupRequestStatus() const
	{
		return startupRequestStatus;
	}
	std::optional<ByteString> GetStartupRequestError() const
	{
		return startupRequestError;
	}
	// The server bases of this run, from the build and the preferences.
	const ServerSettings &GetServers() const
	{
		return servers;
	}

	// --- The data folder migration ---

	// Moves the stamps, saves, scripts, screenshots, start-up script and preferences of an
	// older installation in oldDirectory into sharedDirectory without replacing anything
	// there, logs each step to oldDirectory's "migrationlog.txt", then works in
	// sharedDirectory. The result text for the user.
	String MigrateDataDirectory(ByteString oldDirectory, ByteString sharedDirectory);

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
	// The notifications of one server reply, in order: the first maxNotificationsPerReply,
	// each text cut to http::notificationText's bound (CutText; what is dropped is reported
	// in one line on standard error). Keeps them and tells every listener once; nothing for
	// none. The replies' readers already keep no more (http::ReadNotifications).
	void AddServerNotifications(std::vector<ServerNotification> notifications);
	// One line on standard error when a bound dropped notifications or cut texts of a reply.
	static void ReportBoundedNotifications(size_t kept, size_t received, size_t cut);
	// Far above what a server sends, and what the game screen can still lay out at once.
	static constexpr size_t maxNotificationsPerReply = 100;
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
	void SaveUserToPreferences(const User &user);
	CredentialStore &Credentials();
	// The main-server and update-server replies; true when update information was taken.
	bool TakeMainStartupReply();
	bool TakeUpdateStartupReply();
	void TakeOfferAndMessage(const StartupInfo &info);

	// Steps of Initialize: the stamp order from its files.
	void InitializeStamps();
	// The stamp operations with stampMutex held.
	void MoveStampToFrontLocked(const ByteString &id);
	void RescanStampsLocked();
	void ReadLegacyStampsLocked();
	void WriteStampsLocked();
	// The author record of a new stamp made at time.
	Json::Value StampAuthors(const ByteString &id, int64_t time) const;
	void ReportError(const String &title, const String &message) const;

	// Calls hook on each listener registered when the walk started, in registration order.
	// A listener may not add or remove listeners from inside a notification.
	template<class Hook>
	void NotifyListeners(Hook hook)
	{
		auto count = listeners.size();
		for (size_t i = 0; i < count && i < listeners.size(); ++i)
		{
			hook(listeners[i]);
		}
	}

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

	// Guards stampIDs, lastStampTime, lastStampName and stampsLib.
	mutable std::mutex stampMutex;
	std::vector<ByteString> stampIDs;
	int64_t lastStampTime = 0;
	int lastStampName = 0;
	std::unique_ptr<PreferencesStore> stampsLib;
	StampClock stampClock;

	ErrorReporter errorReporter;
	std::vector<ClientListener *> listeners;

	// --- The start-up requests and the session's store ---
	ServerSettings servers;
	std::unique_ptr<StartupRequest> startupRequest;
	std::unique_ptr<StartupRequest> alternateStartupRequest;
	bool usingAltUpdateServer = false;
	StartupRequestStatus startupRequestStatus = StartupRequestStatus::notStarted;
	std::optional<ByteString> startupRequestError;
	std::unique_ptr<CredentialStore> credentials;
};
