// A JSON document kept in memory and in one file, addressed by dotted keys.
#pragma once
#include "common/ExplicitSingleton.h"
#include "common/String.h"
#include "common/UserElevation.h"
#include <json/json.h>
#include <cstdint>
#include <vector>

// "a.b.c" names member c of object b of object a of the root; each dot is one level and the
// text between dots is used exactly. Reads fall back to their default when the value is
// missing, null or of another type; every Set writes the whole file at once unless a
// DeferWrite scope is open. Main thread only.
class PreferencesStore
{
public:
	// Reads the file at once (see Read).
	explicit PreferencesStore(ByteString path);
	virtual ~PreferencesStore() = default;
	PreferencesStore(const PreferencesStore &) = delete;
	PreferencesStore &operator=(const PreferencesStore &) = delete;

	// Batches writes: the file is written once, when the outermost scope ends, and only when
	// something was set in between.
	class DeferWrite
	{
	public:
		explicit DeferWrite(PreferencesStore &store);
		~DeferWrite();
		DeferWrite(const DeferWrite &) = delete;
		DeferWrite &operator=(const DeferWrite &) = delete;

	private:
		PreferencesStore &store;
	};

	// The largest file Read takes, far above any store the program writes; the other small
	// files that the program reads and writes back (the older stamp order, the credentials)
	// take the same bound.
	static constexpr std::uint64_t maxFileBytes = std::uint64_t(64) << 20;

	// Loads the file, after removing the temporary files that killed writers of it left. A
	// missing file leaves the store empty (the file reader reports it); an empty file prints
	// "no json data". A file that exists but cannot be read whole, that is no regular file
	// (a folder, a FIFO, a device, or a link to one; never waited on), that is a link to
	// nothing, or that holds more than maxFileBytes (never read), is left alone and the
	// store starts from defaults with its writes blocked for this run. A file that does not
	// parse, or whose top level is no object, is moved aside to the first free name of its
	// path plus ".bad", ".bad.1", ".bad.2", ... and the store starts from defaults; when it
	// cannot be moved it is left alone and writes are blocked. Standard error says what
	// happened; in all of these cases the store is not loaded.
	void Read();
	// Stores the file when nothing defers it and something changed; the file is created
	// readable by its owner alone.
	void Write();
	void EndDeferWrite();

	// True once the file was parsed or written; false means a first start.
	bool IsLoaded() const
	{
		return loaded;
	}

	// A copy of the value under the dotted key of node, null when a level is missing or not
	// an object. Never changes node.
	static Json::Value GetValue(const Json::Value &node, ByteString key);
	// Stores value under the dotted key, replacing every level on the way that is not an
	// object by an empty one.
	static void SetValue(Json::Value &node, ByteString key, Json::Value value);

	Json::Value GetValue(ByteString key) const;
	// Stores any JSON value under the key and writes the file like the typed Sets. A value
	// that is or holds an infinite or NaN number has no JSON form: it is not stored (the old
	// value stays) and standard error says so. Every Set goes through here.
	void SetValue(ByteString key, Json::Value value);

	int GetInt(ByteString key, int defaultValue) const;
	unsigned int GetUInt(ByteString key, unsigned int defaultValue) const;
	float GetFloat(ByteString key, float defaultValue) const;
	bool GetBool(ByteString key, bool defaultValue) const;
	ByteString GetByteString(ByteString key, ByteString defaultValue) const;
	// Stored as UTF-8.
	String GetString(ByteString key, String defaultValue) const;
	// The lists must be stored as arrays; anything else gives the default.
	std::vector<String> GetStringList(ByteString key, std::vector<String> defaultValue) const;
	std::vector<ByteString> GetByteStringList(ByteString key, std::vector<ByteString> defaultValue) const;
	std::vector<unsigned int> GetUIntList(ByteString key, std::vector<unsigned int> defaultValue) const;

	void SetInt(ByteString key, int value);
	void SetUInt(ByteString key, unsigned int value);
	void SetFloat(ByteString key, float value);
	void SetBool(ByteString key, bool value);
	void SetByteString(ByteString key, ByteString value);
	// Throws ConversionError, storing nothing, for a text that has no UTF-8 form.
	void SetString(ByteString key, String value);
	void SetStringList(ByteString key, std::vector<String> value);
	void SetByteStringList(ByteString key, std::vector<ByteString> value);
	void SetUIntList(ByteString key, std::vector<unsigned int> value);
	// Stored by name; a value outside the table is stored as "None".
	void SetUserElevation(ByteString key, UserElevation value);

private:
	Json::Value root;
	int deferWriteLevel = 0;
	bool loaded = false;
	bool changed = false;
	ByteString path;
	// Set when a file that was not read stays under the path: it is then never overwritten.
	bool writeBlocked = false;
};

// The process-wide preferences in "vorlix.pref" of the data directory.
class GlobalPrefs : public PreferencesStore, public ExplicitSingleton<GlobalPrefs>
{
public:
	GlobalPrefs() : PreferencesStore("vorlix.pref")
	{
	}
};
