// The tag editor's window: one row per tag, with a remove button where the user may
// remove tags, the new-tag field with "Add", and "Close".
#pragma once
#include "interface/Window.h"
#include <vector>

class TagsController;
class TagsModel;
namespace ui
{
	class Button;
	class Component;
	class Textbox;
}

class TagsView : public ui::Window
{
public:
	TagsView();
	~TagsView() override;
	void AttachController(TagsController *newController)
	{
		controller = newController;
	}

	void NotifyTagsChanged(TagsModel *sender);
	// Queues the typed tag, or refuses one shorter than 4 characters.
	void AddTag();
	// "Close" reads "Sending..." while the last changes go out.
	void ShowSending();

	void OnTick() override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	ui::Textbox *tagInput;
	ui::Button *addButton;
	ui::Button *closeButton;
	std::vector<ui::Component *> tags;

private:
	TagsController *controller = nullptr;
};
