// The stamp browser's window: a page of up to 20 stamp buttons, the page controls and the
// buttons that act on the selected stamps.
#pragma once
#include "common/String.h"
#include "interface/Window.h"
#include <cstdint>
#include <utility>
#include <vector>

class LocalBrowserController;
class LocalBrowserModel;
namespace ui
{
	class Button;
	class Label;
	class SaveButton;
	class Textbox;
}

class LocalBrowserView : public ui::Window
{
public:
	static constexpr int columns = 5;
	static constexpr int rows = 4;
	// Milliseconds after the last edit of the page number before that page is shown.
	static constexpr std::uint32_t pageChangeDelay = 600;

	LocalBrowserView();
	void AttachController(LocalBrowserController *newController)
	{
		controller = newController;
	}

	void NotifySavesListChanged(LocalBrowserModel *sender);
	void NotifyPageChanged(LocalBrowserModel *sender);
	void NotifySelectedChanged(LocalBrowserModel *sender);

	// A chosen stamp closes the browser; a page number typed a while ago is shown.
	void OnTick() override;
	void OnMouseWheel(int x, int y, int d) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	ui::Button *previousButton;
	ui::Button *nextButton;
	ui::Button *rescanButton;
	ui::Label *pageLabel;
	ui::Label *pageCountLabel;
	ui::Textbox *pageTextbox;
	ui::Button *removeSelected;
	ui::Button *renameSelected;
	// Each with the id of the stamp it shows; owned through the window.
	std::vector<std::pair<ui::SaveButton *, ByteString>> stampButtons;
	bool pageChanged = false;
	// In the engine's milliseconds.
	std::uint32_t pageChangeDeadline = 0;
	int pageCount = 1;

private:
	void DeleteStampButtons();
	void SetPageControlsVisible(bool shown);
	void PageNumberEdited();

	LocalBrowserController *controller = nullptr;
	LocalBrowserModel *model = nullptr;
};
