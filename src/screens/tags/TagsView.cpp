/*
 * Shows the tags of a save and turns clicks and the Enter key into calls on the controller. The
 * constructor builds the fixed controls, while NotifyTagsChanged rebuilds the rows from the model.
 * The controller pointer starts out null, so AttachController has to run before the first tick or
 * click.
 */
#include "screens/tags/TagsView.h"
#include "client/SaveInfo.h"
#include "client/http/ReplyBounds.h"
#include "client/http/ServerAccess.h"
#include "interface/Button.h"
#include "interface/ErrorMessage.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/Textbox.h"
#include "screens/tags/TagsController.h"
#include "screens/tags/TagsModel.h"

namespace
{
	constexpr int windowWidth = 195;
	constexpr int windowHeight = 250;
	using HAlign = ui::ComponentStyle::HorizontalAlign;
	using VAlign = ui::ComponentStyle::VerticalAlign;
}

TagsView::TagsView() : ui::Window({ -1, -1 }, { windowWidth, windowHeight })
{
	auto *title = new ui::Label({ 5, 5 }, { 185, 28 }, "Manage tags:    \bgTags are only to \nbe used to improve search results");
	title->style.horizontalAlign = HAlign::left;
	title->style.verticalAlign = VAlign::top;
	title->SetMultiline(true);
	AddComponent(title);

	tagInput = new ui::Textbox({ 8, size.y - 40 }, { size.x - 60, 16 }, String(), "[new tag]");
	tagInput->style.icon = Icon::tag;
	tagInput->style.horizontalAlign = HAlign::left;
	tagInput->limit = 16;
	AddComponent(tagInput);
	FocusComponent(tagInput);

	// In a window 195 wide the field covers 8 to 143, so this button covers 147 to 187 and leaves
	// the same margin of 8 on the right.
	addButton = new ui::Button({ tagInput->position.x + tagInput->size.x + 4, size.y - 40 }, { 40, 16 }, "Add");
	addButton->SetIcon(Icon::discPlus);
	addButton->style.horizontalAlign = HAlign::left;
	addButton->SetActionCallback({ [this] { AddTag(); } });
	addButton->enabled = http::SessionUser().LoggedIn();
	AddComponent(addButton);

	closeButton = new ui::Button({ 0, size.y - 16 }, { size.x, 16 }, "Close");
	closeButton->style.horizontalAlign = HAlign::left;
	closeButton->SetActionCallback({ [this] { controller->CloseRequested(); } });
	AddComponent(closeButton);
	cancelButton = closeButton;
}

TagsView::~TagsView() = default;

void TagsView::NotifyTagsChanged(TagsModel *sender)
{
	// The list holds labels and remove buttons alike. Each one leaves the window before its
	// deletion, and a model without a save leaves the list empty.
	for (auto *component : tags)
	{
		RemoveComponent(component);
		delete component;
	}
	tags.clear();
	auto *save = sender->GetSave();
	if (!save)
	{
		return;
	}
	auto user = http::SessionUser();
	bool mayRemove = save->userName == user.Username || user.UserElevation == UserElevation::Admin || user.UserElevation == UserElevation::Mod;
	int y = 37;
	for (auto &tag : save->GetTags())
	{
		// Starting 2 higher centres the label, 16 high, on the button, 12 high: both have their
		// middle at 43 in the first row.
		auto *label = new ui::Label({ 35, y - 2 }, { 120, 16 }, StringFromUtf8(CutUtf8(tag, http::tagText.bound)));
		label->style.horizontalAlign = HAlign::left;
		tags.push_back(label);
		AddComponent(label);
		if (mayRemove)
		{
			auto *remove = new ui::Button({ 15, y }, { 11, 12 });
			remove->SetIcon(Icon::discMinus);
			remove->style.border = { 0, 0, 0, 0 };
			// The callback needs its own copy, as the loop's reference is gone by the time of a
			// click. It holds the whole tag, not the label's shortened text.
			ByteString name = tag;
			remove->SetActionCallback({ [this, name] { controller->RemoveTag(name); } });
			tags.push_back(remove);
			AddComponent(remove);
		}
		y += 16;
	}
}

void TagsView::AddTag()
{
	auto text = tagInput->GetText();
	// A refused text stays in the field to be corrected; only a queued one is cleared.
	if (text.size() < 4)
	{
		new ErrorMessage("Tag not long enough", "Must be at least 4 letters");
		return;
	}
	controller->AddTag(StringToUtf8(text));
	tagInput->SetText(String());
}

void TagsView::ShowSending()
{
	closeButton->SetText("Sending...");
}

void TagsView::OnTick()
{
	controller->Update();
}

void TagsView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	// Repeats of a held key are ignored: the first press empties the field, so a repeat would
	// bring up the length error.
	if (!repeat && (key == ui::KeyReturn || key == ui::KeyKeypadEnter) && focusedComponent == tagInput)
	{
		AddTag();
	}
}
