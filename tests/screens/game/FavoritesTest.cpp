/*
 * Tests a favourites list that lives in the preferences: a duplicate add is ignored, a removal
 * writes the file even when nothing matched, and a load replaces the list in memory. The fixture
 * builds a store on a temporary file and a Favorites object on top of that store. Written()
 * deletes the file as it looks, so a call reports just the writes made since the one before.
 */
#include "preferences/PreferencesStore.h"
#include "screens/game/Favorites.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
	// Preferences in a file of the test's own; whether the file exists shows whether it
	// was written since it was last removed.
	class FavoritesTest : public ::testing::Test
	{
	protected:
		// The process id in the name keeps test processes that run at the same time off each
		// other's file.
		std::filesystem::path path = std::filesystem::temp_directory_path() / ("vorlix-favorites-" + std::to_string(getpid()) + ".pref");
		std::unique_ptr<PreferencesStore> prefs;
		std::unique_ptr<Favorites> favorites;

		void SetUp() override
		{
			std::filesystem::remove(path);
			// The file was removed a moment ago, so whatever the store prints on opening is kept
			// out of the test output.
			testing::internal::CaptureStderr();
			prefs = std::make_unique<PreferencesStore>(path.string());
			testing::internal::GetCapturedStderr();
			favorites = std::make_unique<Favorites>(*prefs);
		}

		void TearDown() override
		{
			favorites.reset();
			std::filesystem::remove(path);
		}

		bool Written()
		{
			bool exists = std::filesystem::exists(path);
			std::filesystem::remove(path);
			return exists;
		}
	};
}

TEST_F(FavoritesTest, AddingTwiceKeepsOneEntryAndWritesOnce)
{
	favorites->AddFavorite("DEFAULT_PT_DUST");
	EXPECT_TRUE(Written());
	favorites->AddFavorite("DEFAULT_PT_DUST");
	EXPECT_FALSE(Written());
	EXPECT_EQ(favorites->GetFavoritesList(), std::vector<ByteString>{ "DEFAULT_PT_DUST" });
	EXPECT_TRUE(favorites->IsFavorite("DEFAULT_PT_DUST"));
	// Identifiers are compared with case: the lower-case ending is a different favourite.
	EXPECT_FALSE(favorites->IsFavorite("DEFAULT_PT_dust"));
}

TEST_F(FavoritesTest, RemovingKeepsTheOrderAndAlwaysWrites)
{
	for (const char *identifier : { "DEFAULT_PT_DUST", "DEFAULT_TOOL_HEAT", "DEFAULT_WL_FAN" })
	{
		favorites->AddFavorite(identifier);
	}
	// Throws away the file from the three adds, so the next check sees the removal alone.
	Written();
	favorites->RemoveFavorite("DEFAULT_PT_NONE");
	EXPECT_TRUE(Written());
	favorites->RemoveFavorite("DEFAULT_TOOL_HEAT");
	EXPECT_TRUE(Written());
	EXPECT_EQ(prefs->GetByteStringList("Favorites", {}), (std::vector<ByteString>{ "DEFAULT_PT_DUST", "DEFAULT_WL_FAN" }));
}

TEST_F(FavoritesTest, LoadReplacesTheListWithTheStoredOne)
{
	Favorites::Ref().AddFavorite("DEFAULT_PT_WATR");
	prefs->SetByteStringList("Favorites", { "DEFAULT_PT_SAND", "DEFAULT_UI_SIGN" });
	favorites->Load();
	EXPECT_EQ(favorites->GetFavoritesList(), (std::vector<ByteString>{ "DEFAULT_PT_SAND", "DEFAULT_UI_SIGN" }));
	// A value that is not a list of texts gives an empty list.
	prefs->SetInt("Favorites", 3);
	favorites->Load();
	EXPECT_TRUE(favorites->GetFavoritesList().empty());
}
