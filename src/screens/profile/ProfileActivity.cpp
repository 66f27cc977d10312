/*
 * Fetches a user's profile, lays it out as rows in a scrolling panel and lets the session user
 * edit two of its fields. The constructor starts the request and builds only the bottom buttons;
 * OnTick collects the answer and hands it to setUserInfo, which builds the rows. Save copies the
 * edited text back into info and sends that, and OnTick closes the window on success. Errors from
 * loading and saving share one path: a flag and a text that OnTick turns into a message, whose
 * dismissal closes the window.
 */
#include "screens/profile/ProfileActivity.h"
#include "client/http/ReplyBounds.h"
#include "client/http/ServerAccess.h"
#include "client/http/WriteRequests.h"
#include "interface/AvatarButton.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/ErrorMessage.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"
#include "interface/Textbox.h"
#include "platform/system/Platform.h"
#include <sstream>
#include <utility>

namespace
{
	using HAlign = ui::ComponentStyle::HorizontalAlign;
	using VAlign = ui::ComponentStyle::VerticalAlign;

	constexpr int W = ProfileActivity::windowSize.x;
	constexpr int H = ProfileActivity::windowSize.y;
	constexpr std::uint32_t captionColour = 0xFFB4B4B4;

	const String notProvided = "\bgNot Provided";

	ui::Label *MakeLabel(Vec2<int> position, Vec2<int> size, const String &text)
	{
		auto *label = new ui::Label(position, size, text);
		label->style.horizontalAlign = HAlign::left;
		return label;
	}

	ui::Label *MakeCaption(Vec2<int> position, Vec2<int> size, const String &text)
	{
		auto *label = MakeLabel(position, size, text);
		label->textColour = captionColour;
		return label;
	}

	// Uses the stream's default format of six significant digits without trailing zeros: 12.5
	// gives "12.5" and 3 gives "3".
	String FloatText(float value)
	{
		std::ostringstream text;
		text << value;
		return StringFromUtf8(text.str());
	}
}

ProfileActivity::ProfileActivity(ByteString username) :
	ActivityWindow({ -1, -1 }, windowSize)
{
	auto user = http::SessionUser();
	// The names must match exactly, capitals included. This decides the whole layout, down to
	// whether location and bio are text boxes or labels.
	editable = user.LoggedIn() && user.Username == username;

	// With W at 236 the button is 119 wide when editable and Save starts at 118, so the two share
	// one column of border. Otherwise it takes the full width.
	auto *closeButton = new ui::Button({ 0, H - 15 }, { editable ? W / 2 + 1 : W, 15 }, "Close");
	closeButton->SetActionCallback({ [this] { Exit(); } });
	AddComponent(closeButton);
	if (editable)
	{
		saveButton = new ui::Button({ W / 2, H - 15 }, { W / 2, 15 }, "Save");
		saveButton->SetActionCallback({ [this] { Save(); } });
		AddComponent(saveButton);
	}

	// Stays set until the profile has arrived, and also if loading fails, so Save can never send
	// an empty info.
	loading = true;
	getUserInfoRequest = std::make_unique<UserInfoRequest>(username);
	getUserInfoRequest->Start();
}

// Defined here because the header only declares the request types, and the unique_ptr members need
// them complete to delete them.
ProfileActivity::~ProfileActivity() = default;

// Builds the rows from top to bottom, each placed by the height of the one before. It adds a new
// panel on every call and removes no earlier one, so it is meant to run once per window.
void ProfileActivity::setUserInfo(UserInfo newInfo)
{
	info = std::move(newInfo);
	// The placeholder is written into info only for a profile that cannot be edited. In an
	// editable one it would appear in the boxes and be saved as the user's own text.
	if (!editable)
	{
		if (info.biography.empty())
		{
			info.biography = notProvided;
		}
		if (info.location.empty())
		{
			info.location = notProvided;
		}
	}
	String website = info.website.empty() ? notProvided : StringFromUtf8(info.website);

	scrollPanel = new ui::ScrollPanel({ 1, 1 }, { W - 2, H - 16 });
	AddComponent(scrollPanel);
	// Returns the plain component type, so settings that belong to a text box or label are made
	// before the component is passed in.
	auto add = [this](ui::Component *component) {
		AddComponent(component);
		component->SetParent(scrollPanel);
		return component;
	};

	add(MakeLabel({ 4, 5 }, { W - 139, 15 }, StringFromUtf8(info.username)));
	add(new ui::AvatarButton({ W - 48, 5 }, { 40, 40 }, info.username, 0));
	if (editable)
	{
		auto *editAvatar = new ui::Button({ W - 131, 5 }, { 75, 15 }, "Edit Avatar");
		editAvatar->SetActionCallback({ [] { Platform::OpenURI(http::Servers().main + "/Profile/Avatar.html"); } });
		add(editAvatar);
	}

	int y = 28;
	auto *ageCaption = add(MakeCaption({ 4, y }, { 23, 15 }, "Age:"));
	auto *age = add(MakeLabel({ ageCaption->size.x + 5, y }, { W - ageCaption->size.x - 56, 15 }, info.age ? StringFromNumber(info.age) : notProvided));

	// The same as moving down from 28 by the age row's height and a gap of 2: 15 + 30 = 45. The
	// location row, 17 high, then puts the website at 64.
	y = age->size.y + 30;
	auto *locationCaption = add(MakeCaption({ 4, y }, { 45, 15 }, "Location:"));
	if (editable)
	{
		auto *box = new ui::Textbox({ locationCaption->size.x + 5, y }, { W - locationCaption->size.x - 16, 17 }, info.location);
		box->style.horizontalAlign = HAlign::left;
		box->limit = 40;
		location = add(box);
	}
	else
	{
		location = add(MakeLabel({ locationCaption->size.x + 5, y }, { W - locationCaption->size.x - 14, 17 }, info.location));
	}

	y += location->size.y + 2;
	auto *websiteCaption = add(MakeCaption({ 1, y }, { 42, 15 }, "Website:"));
	auto *websiteLabel = add(MakeLabel({ websiteCaption->size.x + 2, y }, { W - websiteCaption->size.x - 16, 15 }, website));

	y += websiteLabel->size.y + 2;
	add(MakeCaption({ 4, y }, { 35, 15 }, "Saves:"));
	y += 15;
	// Adds one indented caption and value, then moves y down by the value's height, so the order
	// of the calls is the order on screen.
	auto addCount = [&](Vec2<int> captionSize, const String &caption, const String &value) {
		auto *captionLabel = add(MakeCaption({ 12, y }, captionSize, caption));
		auto *valueLabel = add(MakeLabel({ captionLabel->size.x + 13, y }, { W - captionLabel->size.x - 24, 15 }, value));
		y += valueLabel->size.y;
	};
	addCount({ 32, 15 }, "Count:", StringFromNumber(info.saveCount));
	addCount({ 72, 15 }, "Average Score:", FloatText(info.averageScore));
	addCount({ 71, 15 }, "Highest Score:", StringFromNumber(info.highestScore));

	y += 2;
	add(MakeCaption({ 4, y }, { 50, 15 }, "Biography:"));
	if (editable)
	{
		auto *box = new ui::Textbox({ 4, y + 17 }, { W - 12, -1 }, info.biography);
		box->style.horizontalAlign = HAlign::left;
		box->style.verticalAlign = VAlign::top;
		box->inputType = ui::Textbox::InputType::MultilineText;
		box->SetMultiline(true);
		box->limit = 20000;
		// The biography has no fixed height, so the scrollable area must be measured again as the
		// text changes.
		box->SetActionCallback([this] { ResizeArea(); });
		bio = add(box);
	}
	else
	{
		auto *label = MakeLabel({ 4, y + 17 }, { W - 12, -1 }, info.biography);
		label->style.verticalAlign = VAlign::top;
		label->SetMultiline(true);
		bio = add(label);
	}
	scrollPanel->innerSize = { W, bio->position.y + bio->size.y + 10 };
}

// Keeps the view at the bottom if it was there before the text changed, so that someone typing at
// the end still sees the line.
void ProfileActivity::ResizeArea()
{
	int oldInnerHeight = scrollPanel->innerSize.y;
	// Must be worked out before the inner height changes. In a panel 284 high, 384 of content
	// scrolled to -100 is at the end; if the content grows to 396, the offset becomes 112 and the
	// viewport position -112.
	bool atEnd = oldInnerHeight + scrollPanel->viewportPosition.y == scrollPanel->size.y;
	scrollPanel->innerSize.y = bio->position.y + bio->size.y + 10;
	if (atEnd)
	{
		int offset = std::max(scrollPanel->innerSize.y - scrollPanel->size.y, 0);
		scrollPanel->offsetY = float(offset);
		scrollPanel->viewportPosition.y = -offset;
	}
}

void ProfileActivity::Save()
{
	// saving is never reset: a successful save closes the window, and so does dismissing the
	// message after a failure.
	if (loading || saving || !editable)
	{
		return;
	}
	// What arrived cut is not the user's whole text: sending it back would lose the rest.
	if (info.biographyCut || info.locationCut)
	{
		auto [field, bound] = info.biographyCut ? std::pair("biography", http::biographyText.bound) : std::pair("location", http::otherText.bound);
		doError = true;
		doErrorMessage = "Could not save user info: the " + StringFromUtf8(field) + " arrived cut to " + StringFromNumber(int(bound)) +
			" characters, and saving it would lose the rest";
		return;
	}
	saveButton->enabled = false;
	saveButton->SetText("Saving...");
	saving = true;
	// The casts hold only because setUserInfo builds text boxes when editable is set, which was
	// checked above together with loading.
	info.location = static_cast<ui::Textbox *>(location)->GetText();
	info.biography = static_cast<ui::Textbox *>(bio)->GetText();
	saveUserInfoRequest = std::make_unique<UpdateProfileRequest>(info);
	saveUserInfoRequest->Start();
}

void ProfileActivity::OnTick()
{
	if (errorDismissed)
	{
		Exit();
		return;
	}
	// Runs ahead of the request checks, so an error found below is shown on the next tick.
	// Clearing the flag first gives one message per error.
	if (doError)
	{
		doError = false;
		// The message covers this window, which ticks again once it has been dismissed:
		// exiting there lets the window delete itself at the end of its own tick.
		new ErrorMessage("Error", doErrorMessage, { [this] { errorDismissed = true; } });
	}
	if (saveUserInfoRequest && saveUserInfoRequest->CheckDone())
	{
		// Moved out of the member so that the request is finished only once, even when Finish
		// throws.
		auto request = std::move(saveUserInfoRequest);
		try
		{
			request->Finish();
			Exit();
		}
		catch (const http::RequestError &error)
		{
			doError = true;
			doErrorMessage = "Could not save user info: " + StringFromUtf8(error.what());
		}
	}
	if (getUserInfoRequest && getUserInfoRequest->CheckDone())
	{
		auto request = std::move(getUserInfoRequest);
		try
		{
			auto userInfo = request->Finish();
			// Reached only if Finish did not throw, so Save stays blocked after a failed load.
			loading = false;
			setUserInfo(std::move(userInfo));
		}
		catch (const http::RequestError &error)
		{
			doError = true;
			doErrorMessage = "Could not load user info: " + StringFromUtf8(error.what());
		}
	}
}

void ProfileActivity::OnDraw()
{
	ui::DrawStandardFrame(*this);
}

void ProfileActivity::OnTryExit(ui::TryExitReason)
{
	Exit();
}
