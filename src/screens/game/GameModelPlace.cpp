// The save or stamp being placed and its turned and nudged copy.
#include "screens/game/GameModel.h"
#include "client/save/GameSave.h"
#include "graphics/VideoBuffer.h"
#include "screens/game/GameViewObserver.h"
#include "simulation/SavePreviewRenderer.h"

void GameModel::SetPlaceSave(std::unique_ptr<GameSave> save)
{
	// The old copy goes before the observers are told, so that none of them finds a turned copy of
	// the previous save.
	transformedPlaceSave.reset();
	placeSave = std::move(save);
	for (auto *observer : observers)
	{
		observer->NotifyPlaceSaveChanged(this);
	}
	if (placeSave && (!placeSave->missingElements.identifiers.empty() || !placeSave->missingElements.ids.empty()))
	{
		Log("Paste content has missing custom elements", false);
	}
}

void GameModel::TransformPlaceSave(Mat2<int> matrix, Vec2<int> nudge)
{
	if (placeSave)
	{
		// Starts from the unturned placeSave each time, so turns and nudges do not add up over
		// calls.
		transformedPlaceSave = std::make_unique<GameSave>(*placeSave);
		transformedPlaceSave->Transform(matrix, nudge);
	}
	for (auto *observer : observers)
	{
		// Each observer takes ownership of its preview, so one is rendered per observer; it stays
		// null when nothing is placed.
		std::unique_ptr<VideoBuffer> preview;
		if (transformedPlaceSave)
		{
			preview = SavePreviewRenderer::RenderIfRunning(*transformedPlaceSave, true, renderSettings);
		}
		observer->NotifyTransformedPlaceSaveChanged(this, std::move(preview));
	}
}
