// The save preview: one online save's picture, information and comments before it is
// opened. Owns its model and view; the opener keeps the controller and deletes it after
// it has exited.
#pragma once
#include "client/ClientListener.h"
#include "screens/game/Screens.h"
#include <functional>
#include <memory>

class LoginController;
class PreviewModel;
class PreviewView;
class SaveInfo;
class VideoBuffer;

class PreviewController : public ClientListener, public PreviewScreen
{
public:
	// saveDate 0 is the current version; thumbnail (may be null) is shown until the save
	// has been rendered; onDone (may be empty) runs when the preview exits. The caller shows
	// the view.
	PreviewController(int saveID, int saveDate, SavePreviewType previewType, std::function<void()> onDone, std::unique_ptr<VideoBuffer> thumbnail);
	// Cancels the requests still running, closes and deletes the view and a login screen
	// still held.
	~PreviewController() override;

	// From the view's tick: polls the model, drops a finished login screen and exits once
	// a save that is to be opened is ready.
	void Update();
	// Closes the view, marks the preview exited and runs onDone; later calls do nothing.
	void Exit();
	void OpenInBrowser();
	void NextCommentPage();
	// The login screen of the comment area.
	void ShowLogin();

	ui::Window *GetView() override;
	bool HasExited() const override
	{
		return hasExited;
	}
	bool GetDoOpen() const override;
	// Moves the loaded save out; null unless it holds its GameSave, so that an exit
	// before the data was ready never hands over a record without a world.
	std::unique_ptr<SaveInfo> GetSaveInfo() override;

	int GetSaveID() const
	{
		return saveId;
	}
	PreviewModel &GetModel() const
	{
		return *previewModel;
	}
	PreviewView &GetPreviewView() const
	{
		return *previewView;
	}

	void NotifyAuthUserChanged(Client *sender) override;

	// Opens the save's web page; the platform's opener unless a test replaces it.
	std::function<bool(ByteString)> openURI;

private:
	int saveId;
	std::unique_ptr<PreviewModel> previewModel;
	std::unique_ptr<PreviewView> previewView;
	std::unique_ptr<LoginController> loginWindow;
	std::function<void()> onDone;
	bool hasExited = false;
};
