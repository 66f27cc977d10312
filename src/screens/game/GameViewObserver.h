// What the game model and its tools ask of a view: the Notify operations the model sends
// on every change, and the few things of the view that the model and the tools read.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include "graphics/renderer/RenderSettings.h"
#include <cstdint>
#include <memory>
#include <optional>

class GameModel;
class VideoBuffer;

class GameViewObserver
{
public:
	virtual ~GameViewObserver() = default;

	// Each takes the model that changed; a view overrides the ones it shows.
	virtual void NotifySaveChanged(GameModel *sender);
	virtual void NotifyMenuListChanged(GameModel *sender);
	virtual void NotifyActiveMenuToolListChanged(GameModel *sender);
	virtual void NotifyActiveToolsChanged(GameModel *sender);
	virtual void NotifyLastToolChanged(GameModel *sender);
	virtual void NotifyColourSelectorColourChanged(GameModel *sender);
	virtual void NotifyColourSelectorVisibilityChanged(GameModel *sender);
	virtual void NotifyColourPresetsChanged(GameModel *sender);
	virtual void NotifyColourActivePresetChanged(GameModel *sender);
	virtual void NotifyQuickOptionsChanged(GameModel *sender);
	virtual void NotifyBrushChanged(GameModel *sender);
	virtual void NotifyPausedChanged(GameModel *sender);
	virtual void NotifyInfoTipChanged(GameModel *sender);
	virtual void NotifyLogChanged(GameModel *sender, String entry);
	virtual void NotifyNotificationsChanged(GameModel *sender);
	virtual void NotifyUserChanged(GameModel *sender);
	virtual void NotifyPlaceSaveChanged(GameModel *sender);
	// preview is the rendered transformed place save, null when there is none to place.
	virtual void NotifyTransformedPlaceSaveChanged(GameModel *sender, std::unique_ptr<VideoBuffer> preview);

	// Returns once the view's render thread is idle, so the world may be replaced.
	virtual void WaitForRenderThread() = 0;
	// The find query for the tools now in hand, none when they give none.
	virtual std::optional<HighlightQuery> MakeHighlightQuery() = 0;
	// The frame shown last: 629 by 384 pixels of 0x00RRGGBB, row after row.
	virtual const std::uint32_t *GetLastFrame() const = 0;
	// The mouse position in window pixels.
	virtual Vec2<int> GetMousePosition() const = 0;
};
