/*
 * Keeps a login between runs as a small JSON text, placed either in the desktop keyring or in a
 * file. Store tries the keyring first and returns a marker for the place that took the text; the
 * caller hands that marker back to Load, which looks only there. The user's ID travels inside the
 * text, and Decode checks it whichever place the text came from. Erase needs no marker and clears
 * both places.
 */
#include "client/CredentialStore.h"
#include "platform/system/Platform.h"
#include "preferences/PreferencesStore.h"
#include <json/json.h>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

namespace
{
	ByteString Encode(int32_t userID, const SessionCredentials &credentials)
	{
		Json::Value value;
		value["ID"] = userID;
		value["SessionID"] = credentials.sessionID;
		value["SessionKey"] = credentials.sessionKey;
		Json::StreamWriterBuilder builder;
		return Json::writeString(builder, value);
	}

	// Gives credentials only when the text is a JSON object with the right types and the expected
	// user: a text with ID 7 asked for as user 8 yields nothing. The isObject test must come
	// first, because looking up a name in an array or a string throws. A missing name reads as
	// null and fails its type test.
	std::optional<SessionCredentials> Decode(const ByteString &text, int32_t userID)
	{
		Json::Value value;
		std::istringstream stream(text);
		Json::CharReaderBuilder builder;
		std::string errors;
		if (!Json::parseFromStream(builder, stream, &value, &errors) || !value.isObject())
		{
			return std::nullopt;
		}
		if (!value["ID"].isInt() || value["ID"].asInt() != userID || !value["SessionID"].isString() || !value["SessionKey"].isString())
		{
			return std::nullopt;
		}
		return SessionCredentials{ value["SessionID"].asString(), value["SessionKey"].asString() };
	}
}

bool IsCredentialMarker(const ByteString &value)
{
	return value == keyringCredentialMarker || value == fileCredentialMarker;
}

DesktopCredentialStore::DesktopCredentialStore(ByteString newFilePath, ByteString newAccount) :
	filePath(std::move(newFilePath)), account(std::move(newAccount))
{
}

// Asked before each keyring call so that libsecret is not left to start a bus. A set address
// counts without being tried; otherwise "bus" in the runtime directory must exist and be a socket.
bool DesktopCredentialStore::SessionBusPresent()
{
	auto *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
	if (address && *address)
	{
		return true;
	}
	auto *runtime = std::getenv("XDG_RUNTIME_DIR");
	if (!runtime || !*runtime)
	{
		return false;
	}
	struct stat info;
	return stat((ByteString(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::optional<ByteString> DesktopCredentialStore::Store(int32_t userID, const SessionCredentials &credentials)
{
	if (SessionBusPresent() && keyring::Store(account, userID, Encode(userID, credentials)))
	{
		// One place only: an older file copy goes.
		Platform::RemoveFile(filePath);
		return ByteString(keyringCredentialMarker);
	}
	if (!StoreFile(userID, credentials))
	{
		return std::nullopt;
	}
	// Static, so the notice appears once per process, however many stores exist or logins are
	// saved.
	static bool told = false;
	if (!told)
	{
		told = true;
		std::fprintf(stderr, "No unlocked keyring: the login is kept in %s, readable by you alone\n", filePath.c_str());
		std::fflush(stderr);
	}
	return ByteString(fileCredentialMarker);
}

std::optional<SessionCredentials> DesktopCredentialStore::Load(const ByteString &marker, int32_t userID)
{
	if (marker == fileCredentialMarker)
	{
		return LoadFile(userID);
	}
	// A keyring marker never falls back to the file: with no bus, no answer or no item, the result
	// is nothing, as it is for an unknown marker.
	if (marker == keyringCredentialMarker && SessionBusPresent())
	{
		if (auto secret = keyring::Load(account, userID))
		{
			return Decode(*secret, userID);
		}
	}
	return std::nullopt;
}

void DesktopCredentialStore::Erase()
{
	if (SessionBusPresent())
	{
		keyring::Erase(account);
	}
	Platform::RemoveFile(filePath);
}

std::optional<SessionCredentials> DesktopCredentialStore::LoadFile(int32_t userID) const
{
	if (!Platform::Stat(filePath))
	{
		return std::nullopt;
	}
	std::vector<char> data;
	// One past the bound is not read: it stays as it is, and the user is logged out for this
	// run.
	if (Platform::ReadRegularFile(data, filePath, PreferencesStore::maxFileBytes) != Platform::ReadOutcome::read)
	{
		return std::nullopt;
	}
	return Decode(ByteString(data.begin(), data.end()), userID);
}

bool DesktopCredentialStore::StoreFile(int32_t userID, const SessionCredentials &credentials) const
{
	auto text = Encode(userID, credentials);
	return Platform::WriteFile(std::span<const char>(text.data(), text.size()), filePath, true);
}
