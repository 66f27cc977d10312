// The four servers the program talks to. Each base is "https://" host[:port][/path]
// without a trailing slash; request URIs are the base followed by their own path.
#pragma once
#include "common/String.h"

class PreferencesStore;

struct ServerSettings
{
	// The save server: its JSON interface and pages.
	ByteString main;
	// Save files and thumbnails.
	ByteString staticContent;
	// The update server of this build.
	ByteString update;
	// Scripts offered for download: the script manager.
	ByteString scripts;

	// The build's bases.
	static ServerSettings Defaults();
	// The build's bases, each replaced by the preference "Server.Main", "Server.Static" or
	// "Server.Update" or "Server.Scripts" when it holds a valid base. A preference that is there but not valid
	// is ignored with one line on standard error.
	static ServerSettings FromPreferences(const PreferencesStore &prefs);
};

// True for "https://" followed by a host name, an IPv4 address or a bracketed IPv6
// address, an optional port from 1 to 65535 and an optional path of plain URI characters
// and %-escapes: no user, query or fragment.
bool IsValidServerBase(const ByteString &base);
