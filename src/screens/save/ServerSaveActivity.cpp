/*
 * Uploads a save to the server along one of two paths that share a window class. The form copies
 * its fields into the save record, adds the author record and starts a request that OnTick checks
 * until it ends. The small window adds the author record at once and moves the save into a
 * SaveUploadTask, whose outcome comes back through NotifyDone while OnTick polls the task. Both
 * paths write the author data before the upload starts, so that it travels with the save. After a
 * successful upload the save is moved to the callback, if there is one, and the window no longer
 * holds it.
 */
#include "screens/save/ServerSaveActivity.h"
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "client/SaveInfo.h"
#include "client/ThumbnailTask.h"
#include "client/http/ReplyBounds.h"
#include "client/http/ServerAccess.h"
#include "client/http/WriteRequests.h"
#include "graphics/Graphics.h"
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include "interface/Button.h"
#include "interface/Checkbox.h"
#include "interface/Dialogue.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "interface/Label.h"
#include "interface/SaveIDMessage.h"
#include "interface/Textbox.h"
#include "screens/save/SaveToServerPicture.h"
#include <ctime>
#include <json/json.h>
#include <span>
#include <system_error>

namespace
{
	constexpr std::uint32_t titleColour = 0xFF8C8CFF;
	// Half of this, 220, is the width above which OnDraw adds the dividing line, so the form has
	// to stay wider than that to get it.
	constexpr int formWidth = 440;
	constexpr int formHeight = 200;

	using HAlign = ui::ComponentStyle::HorizontalAlign;
	using VAlign = ui::ComponentStyle::VerticalAlign;

	// The built-in bytes are viewed as chars without a copy. OnDraw checks the result for null, so
	// a picture that does not decode leaves the window usable.
	std::unique_ptr<VideoBuffer> DecodePicture()
	{
		return DecodePNG(std::span(reinterpret_cast<const char *>(saveToServerPicture), saveToServerPictureSize));
	}

	// The caller has to hand the returned button to AddComponent; until then nothing owns it.
	ui::Button *MakeButton(Vec2<int> position, Vec2<int> size, const String &text, HAlign align)
	{
		auto *button = new ui::Button(position, size, text);
		button->style.horizontalAlign = align;
		button->style.verticalAlign = VAlign::middle;
		return button;
	}
}

// Lays out the form in two halves of 220 pixels: the fields on the left, the preview and help
// buttons on the right. Save is reachable only through the widgets made here, so their pointers
// are set before a click can arrive.
ServerSaveActivity::ServerSaveActivity(std::unique_ptr<SaveInfo> newSave, UploadedCallback newOnUploaded) :
	ActivityWindow({ -1, -1 }, { formWidth, formHeight }),
	saveToServerImage(DecodePicture()),
	save(std::move(newSave)),
	onUploaded(std::move(newOnUploaded))
{
	int w = size.x;
	int h = size.y;
	titleLabel = new ui::Label({ 4, 5 }, { w / 2 - 8, 16 }, String());
	titleLabel->textColour = titleColour;
	titleLabel->style.horizontalAlign = HAlign::left;
	AddComponent(titleLabel);
	// Needs only the label and the save, so it can set the heading before the name box exists.
	CheckName(save->title);

	auto *previewLabel = new ui::Label({ w / 2 + 4, 5 }, { w / 2 - 8, 16 }, "Preview:");
	previewLabel->textColour = titleColour;
	previewLabel->style.horizontalAlign = HAlign::left;
	AddComponent(previewLabel);

	// The boxes lay out at most what the preview shows, so that a hostile text is never laid
	// out whole; what they hold is what an upload sends.
	nameField = new ui::Textbox({ 8, 25 }, { w / 2 - 16, 16 }, CutTextWithoutMark(save->title, http::nameText.bound), "[save name]");
	nameField->style.horizontalAlign = HAlign::left;
	nameField->limit = 50;
	// Runs on edits of the name, so the heading switches between modifying and uploading as the
	// text starts or stops matching the save's title.
	nameField->SetActionCallback([this] { CheckName(nameField->GetText()); });
	AddComponent(nameField);
	FocusComponent(nameField);

	descriptionField = new ui::Textbox({ 8, 65 }, { w / 2 - 16, h - 85 }, CutTextWithoutMark(save->description, http::descriptionText.bound), "[save description]");
	descriptionField->inputType = ui::Textbox::InputType::MultilineText;
	descriptionField->SetMultiline(true);
	descriptionField->limit = 254;
	descriptionField->style.horizontalAlign = HAlign::left;
	descriptionField->style.verticalAlign = VAlign::top;
	AddComponent(descriptionField);

	auto user = http::SessionUser();
	publishedCheckbox = new ui::Checkbox({ 8, 45 }, { w / 2 - 80, 16 }, "Publish");
	// Starts ticked only for the user's own save that is already public. Somebody else's public
	// save starts unticked, so publishing it takes a deliberate click.
	publishedCheckbox->isChecked = user.Username == save->userName && save->published;
	AddComponent(publishedCheckbox);

	pausedCheckbox = new ui::Checkbox({ 160, 45 }, { 55, 16 }, "Paused");
	pausedCheckbox->isChecked = save->GetGameSave() && save->GetGameSave()->paused;
	AddComponent(pausedCheckbox);

	auto *cancel = MakeButton({ 0, h - 16 }, { w / 2 - 75, 16 }, "Cancel", HAlign::left);
	cancel->style.borderInactive = 0xFFC8C8C8;
	cancel->SetActionCallback({ [this] { Exit(); } });
	AddComponent(cancel);
	cancelButton = cancel;

	saveButton = MakeButton({ w / 2 - 76, h - 16 }, { 76, 16 }, "Save", HAlign::left);
	saveButton->style.textInactive = titleColour;
	saveButton->SetActionCallback({ [this] { Save(); } });
	AddComponent(saveButton);
	okayButton = saveButton;

	auto *publishingInfo = MakeButton({ w * 3 / 4 - 75, h - 42 }, { 150, 16 }, "Publishing Info", HAlign::centre);
	publishingInfo->style.textInactive = titleColour;
	publishingInfo->SetActionCallback({ [this] { ShowPublishingInfo(); } });
	AddComponent(publishingInfo);

	auto *rules = MakeButton({ w * 3 / 4 - 75, h - 22 }, { 150, 16 }, "Save Uploading Rules", HAlign::centre);
	rules->style.textInactive = titleColour;
	rules->SetActionCallback({ [this] { ShowRules(); } });
	AddComponent(rules);

	if (auto *gameSave = save->GetGameSave())
	{
		// The preview is rendered in the background from the game save, here with a size of 204 by
		// 84, and OnTick collects it.
		thumbnailRenderer = new ThumbnailTask(*gameSave, { w / 2 - 16, h / 2 - 16 }, 2, true);
		try
		{
			thumbnailRenderer->Start();
		}
		catch (const std::system_error &)
		{
			// No thread for the preview: the form works without one.
			thumbnailRenderer->Abandon();
			// Null tells OnTick and the destructor that there is no task left to poll or abandon.
			thumbnailRenderer = nullptr;
		}
	}
}

// The bool only picks this overload; its value is not read. The form's widgets stay null here, so
// Save, SaveUpload and CheckName must not be called on this window.
ServerSaveActivity::ServerSaveActivity(std::unique_ptr<SaveInfo> newSave, bool, UploadedCallback newOnUploaded) :
	ActivityWindow({ -1, -1 }, { 200, 50 }),
	saveToServerImage(DecodePicture()),
	save(std::move(newSave)),
	onUploaded(std::move(newOnUploaded))
{
	auto *label = new ui::Label({ 0, 0 }, size, "Saving to server...");
	label->textColour = titleColour;
	AddComponent(label);

	// Has to come before the save is moved into the task, since it reads and writes through the
	// save pointer, which is null afterwards.
	AddAuthorInfo();
	saveUploadTask = new SaveUploadTask(std::move(save));
	saveUploadTask->SetTaskListener(this);
	saveUploadTask->notifyProgressMain();
	saveUploadTask->notifyStatusMain();
	try
	{
		saveUploadTask->Start();
	}
	catch (const std::system_error &)
	{
		// The save is taken back before the task is abandoned, because the task may no longer
		// exist after Abandon. The pointer is then cleared so that the destructor does not abandon
		// it a second time.
		save = saveUploadTask->TakeSave();
		saveUploadTask->Abandon();
		saveUploadTask = nullptr;
		Exit();
		new ErrorMessage("Error", "Upload failed with error:\nCannot start the upload");
	}
}

ServerSaveActivity::~ServerSaveActivity()
{
	if (thumbnailRenderer)
	{
		thumbnailRenderer->Abandon();
	}
	if (saveUploadTask)
	{
		// The task keeps the save until its request ends (at shutdown the request worker
		// ends it), then deletes itself.
		saveUploadTask->SetTaskListener(nullptr);
		// With the listener removed first, a task that outlives the window cannot call back into
		// it.
		saveUploadTask->Abandon();
	}
}

// Picks the heading only; it does not decide how the upload is made. A save titled "Castle" by the
// signed-in user reads as a modification while the box says "Castle", and as a new upload once it
// says "Castle 2".
void ServerSaveActivity::CheckName(const String &name)
{
	bool own = !name.empty() && name == save->title && http::SessionUser().Username == save->userName;
	titleLabel->SetText(own ? String("Modify simulation properties:") : String("Upload new simulation:"));
}

// Checks the form, then uploads or asks first. The comparison of user names has to happen before
// SaveUpload, which overwrites the save's user name with that of the session.
void ServerSaveActivity::Save()
{
	if (nameField->GetText().empty())
	{
		new ErrorMessage("Error", "You must specify a save name.");
		return;
	}
	if (http::SessionUser().Username != save->userName && publishedCheckbox->isChecked)
	{
		// Confirming only sets a flag and leaves the upload to OnTick; the other choice has no
		// action, so the form stays as it was.
		new ConfirmPrompt("Publish",
			"This save was created by " + StringFromUtf8(save->userName) + ", you're about to publish this under your own name; If you haven't been given permission by the author to do so, please uncheck the publish box, otherwise continue",
			{ [this] { uploadConfirmed = true; }, nullptr }, "Confirm");
		return;
	}
	SaveUpload();
}

// Moves the form's state into the save and starts the request. The game save's paused flag and
// author record are changed in place, so both must be set before the request is built from the
// save.
void ServerSaveActivity::SaveUpload()
{
	// Stays disabled until OnTick sees the request end, so a second click cannot replace a request
	// that is still running.
	saveButton->enabled = false;
	save->title = nameField->GetText();
	save->description = descriptionField->GetText();
	save->published = publishedCheckbox->isChecked;
	save->userName = http::SessionUser().Username;
	// The id of an earlier upload is dropped; the new one comes from the request's Finish.
	// AddAuthorInfo runs after this, so the author record of a form upload carries id 0.
	save->id = 0;
	if (auto *gameSave = save->GetGameSave())
	{
		gameSave->paused = pausedCheckbox->isChecked;
	}
	AddAuthorInfo();
	saveUploadRequest = std::make_unique<UploadSaveRequest>(*save);
	saveUploadRequest->Start();
}

// Builds a record from the save's current fields, lets the client add the authors it knows of, and
// stores it in the game save. Call it after the fields have their final values, as later changes
// do not reach the record. Without a game save the record is discarded.
void ServerSaveActivity::AddAuthorInfo()
{
	Json::Value record = NewAuthorRecord("save", http::SessionUser().Username, std::int64_t(std::time(nullptr)), StringToUtf8(save->title));
	record["id"] = save->id;
	record["description"] = StringToUtf8(save->description);
	record["published"] = save->published;
	Client::Ref().WriteAuthorsInto(record);
	if (auto *gameSave = save->GetGameSave())
	{
		gameSave->authors = record;
	}
}

void ServerSaveActivity::ShowPublishingInfo()
{
	new InformationMessage("Publishing Info", StringFromUtf8(publishingInfoText), true);
}

void ServerSaveActivity::ShowRules()
{
	new InformationMessage("Save Uploading Rules", StringFromUtf8(uploadRulesText), true);
}

// Drives the window's background work: the preview, a confirmed publish, the form's request and
// the immediate upload's task.
void ServerSaveActivity::OnTick()
{
	if (thumbnailRenderer)
	{
		thumbnailRenderer->Poll();
		if (thumbnailRenderer->GetDone())
		{
			thumbnail = thumbnailRenderer->Finish();
			thumbnailRenderer = nullptr;
		}
	}
	if (uploadConfirmed)
	{
		// Cleared before the upload starts, so one confirmation gives one upload.
		uploadConfirmed = false;
		SaveUpload();
	}
	if (saveUploadRequest && saveUploadRequest->CheckDone())
	{
		// Done for success and failure alike; after a failure the form stays open and can be sent
		// again.
		saveButton->enabled = true;
		try
		{
			// Finish throws when the upload failed, which skips the closing of the form and the
			// callback, and leaves the save with the window.
			save->id = saveUploadRequest->Finish();
			saveUploadRequest.reset();
			Exit();
			// Reads the id before the callback below takes the save and leaves the pointer null.
			new SaveIDMessage(save->id);
			if (onUploaded)
			{
				onUploaded(std::move(save));
			}
		}
		catch (const http::RequestError &error)
		{
			saveUploadRequest.reset();
			new ErrorMessage("Error", "Upload failed with error:\n" + StringFromUtf8(error.what()));
		}
	}
	if (saveUploadTask)
	{
		// NotifyDone, from inside Poll, lets go of the task; it goes once Poll is over.
		auto *task = saveUploadTask;
		task->Poll();
		if (task->GetDone())
		{
			task->Abandon();
		}
	}
}

// Called from inside the task's Poll. The save is taken back first, on failure too, and the member
// is cleared so that the destructor leaves the abandoning to OnTick. The callback runs only on
// success.
void ServerSaveActivity::NotifyDone(Task *task)
{
	save = saveUploadTask->TakeSave();
	saveUploadTask = nullptr;
	if (!task->GetSuccess())
	{
		Exit();
		new ErrorMessage("Error", task->GetError());
		return;
	}
	if (onUploaded)
	{
		onUploaded(std::move(save));
	}
	Exit();
}

void ServerSaveActivity::OnDraw()
{
	auto &graphics = *ui::Engine::Ref().graphics;
	if (saveToServerImage)
	{
		// Placed by screen coordinates, not relative to the window, and drawn before the frame so
		// that the window covers it where they overlap.
		graphics.BlendRGBAImage(saveToServerImage->Data(), Rect({ -10, 0 }, saveToServerImage->Size()), saveToServerImage->Size().x);
	}
	ui::DrawStandardFrame(*this);
	// Tells the two windows apart: the form is 440 wide and gets a divider between its halves, the
	// immediate upload's window is 200 wide and does not.
	if (size.x > 220)
	{
		int x = position.x - 1 + size.x / 2;
		graphics.DrawLine({ x, position.y }, { x, position.y + size.y - 1 }, 0xFFFFFFFF);
	}
	if (thumbnail)
	{
		auto thumbnailSize = thumbnail->Size();
		// Centres the thumbnail in the right half. One 204 pixels wide starts at 220 + (220 - 204)
		// / 2 = 228 from the window's left edge.
		Rect rect({ position.x + size.x / 2 + (size.x / 2 - thumbnailSize.x) / 2, position.y + 25 }, thumbnailSize);
		graphics.BlendImage(thumbnail->Data(), 255, rect, thumbnailSize.x);
		graphics.DrawRect(rect, 0xFFB4B4B4);
	}
}

SaveUploadTask::SaveUploadTask(std::unique_ptr<SaveInfo> newSave) : save(std::move(newSave))
{
}

SaveUploadTask::~SaveUploadTask() = default;

// Leaves the task without a save, so doWork must not be running: it reads the save through this
// pointer.
std::unique_ptr<SaveInfo> SaveUploadTask::TakeSave()
{
	return std::move(save);
}

// Runs on the task's thread, where waiting does not hold up the window. The new id is written into
// the save, which the main thread takes back afterwards; a failed request passes its text to the
// error message and leaves the id unchanged.
bool SaveUploadTask::doWork()
{
	notifyProgress(-1);
	try
	{
		UploadSaveRequest request(*save);
		request.Start();
		request.Wait();
		save->id = request.Finish();
		return true;
	}
	catch (const http::RequestError &error)
	{
		notifyError(StringFromUtf8(error.what()));
		return false;
	}
}

void RegisterServerSave(ScreenMakers &screens)
{
	// Passes ownership of the save to the chosen window. The pointers from new are not kept here.
	screens.serverSave = [](std::unique_ptr<SaveInfo> save, bool uploadAtOnce, ServerSaveActivity::UploadedCallback done) {
		if (uploadAtOnce)
		{
			new ServerSaveActivity(std::move(save), true, std::move(done));
		}
		else
		{
			new ServerSaveActivity(std::move(save), std::move(done));
		}
	};
}
