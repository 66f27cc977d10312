/*
 * Fills the table of screen makers, through which callers open screens without naming the concrete
 * classes. Three makers are set here and the rest by the Register functions called at the end.
 */
#include "platform/OnlineScreens.h"
#include "graphics/VideoBuffer.h"
#include "screens/game/Screens.h"
#include "screens/login/LoginController.h"
#include "screens/preview/PreviewController.h"
#include "screens/profile/ProfileActivity.h"
#include "screens/save/ServerSaveActivity.h"
#include "screens/search/SearchController.h"
#include "screens/tags/TagsController.h"

void RegisterOnlineScreens(ScreenMakers &screens)
{
	screens.preview = [](int id, int date, SavePreviewType type, ScreenMakers::Done done) -> std::unique_ptr<PreviewScreen> {
		return std::make_unique<PreviewController>(id, date, type, std::move(done), nullptr);
	};
	screens.login = [](ScreenMakers::Done done) -> std::unique_ptr<ScreenController> {
		return std::make_unique<LoginController>(std::move(done));
	};
	// Unlike the two makers above, this one hands nothing back to its caller.
	screens.profile = [](ByteString userName) {
		new ProfileActivity(std::move(userName));
	};
	RegisterSearch(screens);
	RegisterServerSave(screens);
	RegisterTags(screens);
}
