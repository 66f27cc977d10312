// The user's favourite tools, by identifier, kept in the preferences under "Favorites".
#pragma once
#include "common/ExplicitSingleton.h"
#include "common/String.h"
#include <vector>

class PreferencesStore;

class Favorites : public ExplicitSingleton<Favorites>
{
public:
	// Starts empty; the game model fills it with Load when it is built.
	explicit Favorites(PreferencesStore &prefs);

	// Replaces the list with the stored one (an empty list when it is missing or broken).
	void Load();
	const std::vector<ByteString> &GetFavoritesList() const
	{
		return favoriteIdentifiers;
	}
	bool IsFavorite(const ByteString &identifier) const;
	// Appends and stores the list, unless the identifier is already there (no write then).
	void AddFavorite(const ByteString &identifier);
	// Removes every entry equal to it and stores the list, also when none was removed.
	void RemoveFavorite(const ByteString &identifier);
	void Save();

private:
	PreferencesStore &prefs;
	// In the order of adding.
	std::vector<ByteString> favoriteIdentifiers;
};
