/*
 * Keeps the identifiers in memory and writes the whole list to the preferences when one is added
 * or removed. Load has to run before the first change, because saving a list that was not loaded
 * would replace the stored one.
 */
#include "screens/game/Favorites.h"
#include "preferences/PreferencesStore.h"
#include <algorithm>

Favorites::Favorites(PreferencesStore &prefs) : prefs(prefs)
{
}

void Favorites::Load()
{
	favoriteIdentifiers = prefs.GetByteStringList("Favorites", {});
}

bool Favorites::IsFavorite(const ByteString &identifier) const
{
	return std::find(favoriteIdentifiers.begin(), favoriteIdentifiers.end(), identifier) != favoriteIdentifiers.end();
}

void Favorites::AddFavorite(const ByteString &identifier)
{
	if (IsFavorite(identifier))
	{
		return;
	}
	favoriteIdentifiers.push_back(identifier);
	Save();
}

void Favorites::RemoveFavorite(const ByteString &identifier)
{
	std::erase(favoriteIdentifiers, identifier);
	Save();
}

void Favorites::Save()
{
	prefs.SetByteStringList("Favorites", favoriteIdentifiers);
}
