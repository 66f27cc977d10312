// Where the session's two credentials live between runs: the desktop's keyring (the Secret
// Service on the session bus) when an unlocked default keyring is there, else an
// owner-only file beside the preferences. The preferences hold only a marker.
#pragma once
#include "common/String.h"
#include <cstdint>
#include <optional>

struct SessionCredentials
{
	ByteString sessionID;
	ByteString sessionKey;
};

class CredentialStore
{
public:
	virtual ~CredentialStore() = default;

	// Stores the user's credentials, replacing what was stored; the marker that names
	// where, or nothing when no place could take them.
	virtual std::optional<ByteString> Store(int32_t userID, const SessionCredentials &credentials) = 0;
	// The credentials the marker names, when they are there for the user.
	virtual std::optional<SessionCredentials> Load(const ByteString &marker, int32_t userID) = 0;
	// Forgets every stored session.
	virtual void Erase() = 0;
};

// The markers of the preferences' "User.SessionID" and "User.SessionKey".
constexpr const char *keyringCredentialMarker = "@keyring";
constexpr const char *fileCredentialMarker = "@file";
bool IsCredentialMarker(const ByteString &value);

// The keyring when it can be reached without starting a bus, without unlocking and within
// 2 s per call; else the file (said once on standard error). account tells the sessions
// of different servers apart.
class DesktopCredentialStore : public CredentialStore
{
public:
	DesktopCredentialStore(ByteString filePath, ByteString account);

	std::optional<ByteString> Store(int32_t userID, const SessionCredentials &credentials) override;
	std::optional<SessionCredentials> Load(const ByteString &marker, int32_t userID) override;
	void Erase() override;

	// A session bus is already there: its address is set or its socket exists.
	static bool SessionBusPresent();

private:
	std::optional<SessionCredentials> LoadFile(int32_t userID) const;
	bool StoreFile(int32_t userID, const SessionCredentials &credentials) const;

	ByteString filePath;
	ByteString account;
};

// The Secret Service calls; each returns within about 2 s, never prompts and never
// unlocks. False or nothing when the keyring is absent, locked or does not answer.
namespace keyring
{
	bool Store(const ByteString &account, int32_t userID, const ByteString &secret);
	std::optional<ByteString> Load(const ByteString &account, int32_t userID);
	void Erase(const ByteString &account);
}
