// Uploading the world to the save server: the form (name, description, publish and paused
// boxes, thumbnail and help texts), or the small "Saving to server..." window that uploads
// at once on a task. Both hand the uploaded record, with its new id, to the callback.
#pragma once
#include "common/Task.h"
#include "common/TaskListener.h"
#include "interface/ActivityWindow.h"
#include "screens/game/Screens.h"
#include <functional>
#include <memory>

class SaveInfo;
class SaveUploadTask;
class ThumbnailTask;
class UploadSaveRequest;
class VideoBuffer;
namespace ui
{
	class Button;
	class Checkbox;
	class Label;
	class Textbox;
}

class ServerSaveActivity : public ActivityWindow, public TaskListener
{
public:
	using UploadedCallback = std::function<void(std::unique_ptr<SaveInfo>)>;

	// The form. The save must hold a GameSave.
	ServerSaveActivity(std::unique_ptr<SaveInfo> save, UploadedCallback onUploaded);
	// The immediate upload; saveNow only selects this form.
	ServerSaveActivity(std::unique_ptr<SaveInfo> save, bool saveNow, UploadedCallback onUploaded);
	// A running upload request is cancelled; a running upload task is left to end on its
	// own and takes the save with it.
	~ServerSaveActivity() override;

	void Save();
	void SaveUpload();
	void AddAuthorInfo();
	void CheckName(const String &name);
	void ShowPublishingInfo();
	void ShowRules();

	void OnTick() override;
	void OnDraw() override;
	void NotifyDone(Task *task) override;
	void NotifyError(Task *) override
	{
	}
	void NotifyProgress(Task *) override
	{
	}
	void NotifyStatus(Task *) override
	{
	}

	SaveInfo *GetSave() const
	{
		return save.get();
	}

	ui::Label *titleLabel = nullptr;
	ui::Textbox *nameField = nullptr;
	ui::Textbox *descriptionField = nullptr;
	ui::Checkbox *publishedCheckbox = nullptr;
	ui::Checkbox *pausedCheckbox = nullptr;
	ui::Button *saveButton = nullptr;

private:
	std::unique_ptr<UploadSaveRequest> saveUploadRequest;
	std::unique_ptr<VideoBuffer> saveToServerImage;
	// Abandoned, never deleted, when the window goes.
	ThumbnailTask *thumbnailRenderer = nullptr;
	std::unique_ptr<VideoBuffer> thumbnail;
	// Null while the upload task holds it.
	std::unique_ptr<SaveInfo> save;
	UploadedCallback onUploaded;
	// Abandoned, never deleted, when the window goes.
	SaveUploadTask *saveUploadTask = nullptr;
	// Set by the publish confirmation; the upload starts on the next tick.
	bool uploadConfirmed = false;
};

// The immediate upload's work: blocks its own thread on the upload request. It owns the
// save until the owner takes it back once the task is done.
class SaveUploadTask : public AbandonableTask
{
public:
	explicit SaveUploadTask(std::unique_ptr<SaveInfo> save);
	~SaveUploadTask() override;
	// Main thread, once Poll has seen the task done.
	std::unique_ptr<SaveInfo> TakeSave();

protected:
	bool doWork() override;

private:
	std::unique_ptr<SaveInfo> save;
};

// The help texts of the form's two buttons.
extern const char *const publishingInfoText;
extern const char *const uploadRulesText;

void RegisterServerSave(ScreenMakers &screens);
