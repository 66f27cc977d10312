// The stamp browser: pages through the stamps in the stamp store's order, renames and
// deletes them, and hands the stamp the user picks to the game screen.
#pragma once
#include "common/String.h"
#include "screens/game/Screens.h"
#include <functional>
#include <memory>

class Client;
class LocalBrowserModel;
class LocalBrowserView;
struct StampRemovalGuard;

class LocalBrowserController : public StampBrowserScreen
{
public:
	// Loads the first page; the opener shows the view. callback (may be empty) runs when
	// the browser closes, and takes the chosen stamp with TakeChosenFile.
	LocalBrowserController(Client &client, std::function<void()> callback);
	// Stops a removal task before its next stamp; closes and deletes the view without
	// running the callback.
	~LocalBrowserController() override;

	ui::Window *GetView() override;
	bool HasExited() const override
	{
		return hasExited;
	}
	std::unique_ptr<SaveFile> TakeChosenFile() override;
	bool GetMoveToFront() const override;

	// Closes the view and runs the callback.
	void Exit();
	void OpenStamp(int index);
	void Selected(const ByteString &id, bool selected);
	// Asks, then deletes the selected stamps in a task window.
	void RemoveSelected();
	// Asks for a new name for the one selected stamp.
	void RenameSelected();
	// Clears the selection and loads the page again.
	void RefreshSavesList();
	void RescanStamps();
	void SetPage(int page);
	// By offset, within the pages.
	void SetPageRelative(int offset);
	void PrevPage();
	void NextPage();
	void SetMoveToFront(bool moveToFront);

	LocalBrowserModel &GetModel() const
	{
		return *model;
	}
	LocalBrowserView &GetBrowserView() const
	{
		return *view;
	}

private:
	Client &client;
	std::unique_ptr<LocalBrowserModel> model;
	std::unique_ptr<LocalBrowserView> view;
	std::function<void()> callback;
	std::shared_ptr<StampRemovalGuard> removalGuard;
	bool hasExited = false;
};

// Lets the game screen open the stamp browser.
void RegisterStampBrowser(ScreenMakers &screens, Client &client);
