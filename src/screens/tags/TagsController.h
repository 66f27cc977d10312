// The tag editor of the online save open in the game: its tags, adding tags and, for the
// author and moderators, removing them. The opener keeps the controller and deletes it
// once it has exited.
#pragma once
#include "screens/game/Screens.h"
#include <functional>
#include <memory>

class SaveInfo;
class TagsModel;
class TagsView;

class TagsController : public ScreenController
{
public:
	// save is not owned and must outlive the controller. The caller shows the view.
	TagsController(std::function<void()> onDone, SaveInfo *save);
	~TagsController() override;

	// "Close" and Escape: while changes are queued or on their way the editor reads
	// "Sending..." and exits once they are done; asked again, it exits at once.
	void CloseRequested();
	// Closes the view, runs onDone and marks the editor exited.
	void Exit();
	// From the view's tick.
	void Update();
	void AddTag(const ByteString &tag);
	void RemoveTag(const ByteString &tag);

	ui::Window *GetView() override;
	bool HasExited() const override
	{
		return exited;
	}
	TagsModel &GetModel() const
	{
		return *tagsModel;
	}
	TagsView &GetTagsView() const
	{
		return *tagsView;
	}

private:
	std::function<void()> onDone;
	std::unique_ptr<TagsView> tagsView;
	std::unique_ptr<TagsModel> tagsModel;
	bool exited = false;
	bool closing = false;
};

void RegisterTags(ScreenMakers &screens);
