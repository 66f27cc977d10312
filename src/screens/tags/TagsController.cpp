/*
 * Connects the tag editor's model and view and decides when the editor closes. AddTag and
 * RemoveTag only queue a change; Update, driven by the view's tick, gets it sent. A close asked
 * for while the model is busy is remembered and carried out by a later Update.
 */
#include "screens/tags/TagsController.h"
#include "interface/Engine.h"
#include "screens/tags/TagsModel.h"
#include "screens/tags/TagsView.h"

TagsController::TagsController(std::function<void()> newOnDone, SaveInfo *save)
{
	tagsModel = std::make_unique<TagsModel>();
	tagsView = std::make_unique<TagsView>();
	// Must precede AddObserver, which notifies the view at once.
	tagsView->AttachController(this);
	tagsModel->AddObserver(tagsView.get());
	tagsModel->SetSave(save);
	onDone = std::move(newOnDone);
}

TagsController::~TagsController()
{
	tagsModel.reset();
	ui::Engine::Ref().CloseWindow(tagsView.get());
	tagsView.reset();
}

ui::Window *TagsController::GetView()
{
	return tagsView.get();
}

void TagsController::CloseRequested()
{
	if (closing || !tagsModel->Busy())
	{
		Exit();
		return;
	}
	closing = true;
	tagsView->ShowSending();
}

void TagsController::Exit()
{
	if (exited)
	{
		return;
	}
	ui::Engine::Ref().CloseWindow(tagsView.get());
	if (onDone)
	{
		onDone();
	}
	exited = true;
}

void TagsController::Update()
{
	tagsModel->Update();
	// Checked after the model's update, so the editor closes in the same tick that finishes the
	// last request.
	if (closing && !tagsModel->Busy())
	{
		Exit();
	}
}

void TagsController::AddTag(const ByteString &tag)
{
	tagsModel->AddTag(tag);
}

void TagsController::RemoveTag(const ByteString &tag)
{
	tagsModel->RemoveTag(tag);
}

void RegisterTags(ScreenMakers &screens)
{
	screens.tags = [](SaveInfo &save, ScreenMakers::Done done) -> std::unique_ptr<ScreenController> {
		return std::make_unique<TagsController>(std::move(done), &save);
	};
}
