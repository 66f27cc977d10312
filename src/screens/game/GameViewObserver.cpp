/*
 * Gives each Notify operation an empty body, so a view overrides just the changes it shows and
 * ignores the rest at no cost.
 */
#include "screens/game/GameViewObserver.h"
#include "graphics/VideoBuffer.h"

void GameViewObserver::NotifySaveChanged(GameModel *)
{
}

void GameViewObserver::NotifyMenuListChanged(GameModel *)
{
}

void GameViewObserver::NotifyActiveMenuToolListChanged(GameModel *)
{
}

void GameViewObserver::NotifyActiveToolsChanged(GameModel *)
{
}

void GameViewObserver::NotifyLastToolChanged(GameModel *)
{
}

void GameViewObserver::NotifyColourSelectorColourChanged(GameModel *)
{
}

void GameViewObserver::NotifyColourSelectorVisibilityChanged(GameModel *)
{
}

void GameViewObserver::NotifyColourPresetsChanged(GameModel *)
{
}

void GameViewObserver::NotifyColourActivePresetChanged(GameModel *)
{
}

void GameViewObserver::NotifyQuickOptionsChanged(GameModel *)
{
}

void GameViewObserver::NotifyBrushChanged(GameModel *)
{
}

void GameViewObserver::NotifyPausedChanged(GameModel *)
{
}

void GameViewObserver::NotifyInfoTipChanged(GameModel *)
{
}

void GameViewObserver::NotifyLogChanged(GameModel *, String)
{
}

void GameViewObserver::NotifyNotificationsChanged(GameModel *)
{
}

void GameViewObserver::NotifyUserChanged(GameModel *)
{
}

void GameViewObserver::NotifyPlaceSaveChanged(GameModel *)
{
}

// The preview is passed by value, so ownership comes with the call and an ignored picture is
// destroyed along with the parameter. An override that wants to keep it must move it out.
// Destroying it needs the complete VideoBuffer type, hence the include above.
void GameViewObserver::NotifyTransformedPlaceSaveChanged(GameModel *, std::unique_ptr<VideoBuffer>)
{
}
