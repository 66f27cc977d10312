/*
 * Builds the preview window's widgets and refreshes them from the model's notices. The constructor
 * creates the lasting parts; the comment box, or the login button in its place, is rebuilt when
 * NotifyCommentBoxEnabledChanged arrives. The notices also store the model pointer. Opening and
 * favouriting just record a wish in the model, which the controller's next Update acts on.
 * Coordinates are pixels in a window of 516 by 342, so a y above H lies below its frame.
 */
#include "screens/preview/PreviewView.h"
#include "client/Client.h"
#include "client/SaveInfo.h"
#include "client/http/ReadRequests.h"
#include "client/http/ReplyBounds.h"
#include "client/http/ServerAccess.h"
#include "client/http/WriteRequests.h"
#include "common/Format.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/AvatarButton.h"
#include "interface/Button.h"
#include "interface/CopyTextButton.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"
#include "interface/Textbox.h"
#include "screens/preview/PreviewController.h"
#include "screens/preview/PreviewModel.h"
#include "screens/profile/ProfileActivity.h"
#include "simulation/SavePreviewRenderer.h"

namespace
{
	using HAlign = ui::ComponentStyle::HorizontalAlign;
	using VAlign = ui::ComponentStyle::VerticalAlign;

	// The remaining distance shrinks to 0.8 to the power 60 per second (float bits
	// 0x35CDB029); closer than half a pixel it snaps.
	constexpr Fade::Exponential commentBoxFade{ 1.532496e-6f, 0.5f };

	constexpr int W = PreviewView::windowSize.x;
	constexpr int H = PreviewView::windowSize.y;

	ui::Button *MakeButton(Vec2<int> position, Vec2<int> size, const String &text, Icon icon, HAlign align)
	{
		auto *button = new ui::Button(position, size, text);
		button->style.horizontalAlign = align;
		button->style.verticalAlign = VAlign::middle;
		if (icon != Icon::none)
		{
			button->SetIcon(icon);
		}
		return button;
	}

	ui::Label *MakeLabel(Vec2<int> position, Vec2<int> size, const String &text, HAlign align, VAlign valign)
	{
		auto *label = new ui::Label(position, size, text);
		label->style.horizontalAlign = align;
		label->style.verticalAlign = valign;
		return label;
	}

	bool LoggedIn()
	{
		return http::SessionUser().LoggedIn();
	}

	void OpenProfile(const ByteString &userName)
	{
		// The avatar button has an empty name until NotifySaveChanged fills it; a click before
		// that does nothing.
		if (!userName.empty())
		{
			new ProfileActivity(userName);
		}
	}
}

// The fades start at 0 as placeholders; NotifyCommentBoxEnabledChanged replaces them with the
// box's real geometry when it creates one.
PreviewView::PreviewView(std::unique_ptr<VideoBuffer> thumbnail) :
	ui::Window({ -1, -1 }, windowSize),
	commentBoxPositionX(commentBoxFade, 0),
	commentBoxPositionY(commentBoxFade, 0),
	commentBoxSizeX(commentBoxFade, 0),
	commentBoxSizeY(commentBoxFade, 0)
{
	if (thumbnail)
	{
		thumbnail->Resize(pictureSize);
		savePreview = std::move(thumbnail);
	}
	// Read once, because both the layout and the existence of avatarButton depend on it; later
	// code tests this copy before using the button.
	showAvatars = ui::Engine::Ref().showAvatars;

	// Open, Fav and Report step by 50 but are 51 wide, so neighbours share a pixel column: Open
	// covers x 0 to 50, Fav 50 to 100, Report 100 to 150.
	favButton = MakeButton({ 50, H - 19 }, { 51, 19 }, "Fav", Icon::favourite, HAlign::left);
	favButton->isTogglable = true;
	favButton->SetActionCallback({ [this] { FavouriteClicked(); } });
	// The first NotifySaveChanged disables the button again until a save is held.
	favButton->enabled = LoggedIn();
	AddComponent(favButton);

	reportButton = MakeButton({ 100, H - 19 }, { 51, 19 }, "Report", Icon::triangle, HAlign::left);
	reportButton->SetActionCallback({ [this] { ShowReportPrompt(); } });
	reportButton->enabled = LoggedIn();
	AddComponent(reportButton);

	openButton = MakeButton({ 0, H - 19 }, { 51, 19 }, "Open", Icon::open, HAlign::left);
	openButton->SetActionCallback({ [this] {
		if (model)
		{
			// Nothing opens here: the controller's Update exits once the GameSave is there, so a
			// click during loading takes effect when the save is ready.
			model->SetDoOpen(true);
		}
	} });
	AddComponent(openButton);

	browserOpen = MakeButton({ 199, H - 19 }, { 108, 19 }, "Open in browser", Icon::open, HAlign::left);
	browserOpen->SetActionCallback({ [this] {
		if (controller)
		{
			controller->OpenInBrowser();
		}
	} });
	AddComponent(browserOpen);

	// The position is provisional: LayOutErrorButtons places this button and the next one when
	// they are visible. The message is read at the click, so it is the latest one stored.
	loadErrorButton = MakeButton({ 0, 0 }, { 148, 19 }, "Error loading save", Icon::discMinus, HAlign::centre);
	loadErrorButton->SetActionCallback({ [this] { new ErrorMessage("Error loading save", doErrorMessage); } });
	loadErrorButton->visible = false;
	AddComponent(loadErrorButton);

	missingElementsButton = MakeButton({ 0, 0 }, { 148, 19 }, "Missing custom elements", Icon::triangle, HAlign::centre);
	missingElementsButton->SetActionCallback({ [this] { ShowMissingCustomElements(); } });
	missingElementsButton->visible = false;
	AddComponent(missingElementsButton);

	// The avatar covers x 4 to 37, so the labels beside it start at 39.
	if (showAvatars)
	{
		saveNameLabel = MakeLabel({ 39, 196 }, { 265, 16 }, "", HAlign::left, VAlign::middle);
	}
	else
	{
		saveNameLabel = MakeLabel({ 5, 196 }, { 300, 16 }, "", HAlign::left, VAlign::middle);
	}
	AddComponent(saveNameLabel);

	// Both variants end at the same height, 232 + (342 - 253) = 321 and 230 + (342 - 251) = 321,
	// just above the button row at 323.
	if (showAvatars)
	{
		saveDescriptionLabel = MakeLabel({ 5, 232 }, { 296, H - 253 }, "", HAlign::left, VAlign::top);
	}
	else
	{
		saveDescriptionLabel = MakeLabel({ 5, 230 }, { 296, H - 251 }, "", HAlign::left, VAlign::top);
	}
	saveDescriptionLabel->SetMultiline(true);
	saveDescriptionLabel->textColour = 0xFFB4B4B4;
	AddComponent(saveDescriptionLabel);

	if (showAvatars)
	{
		authorDateLabel = MakeLabel({ 39, 211 }, { 200, 16 }, "", HAlign::left, VAlign::middle);
	}
	else
	{
		authorDateLabel = MakeLabel({ 5, 211 }, { 220, 16 }, "", HAlign::left, VAlign::middle);
	}
	AddComponent(authorDateLabel);

	if (showAvatars)
	{
		avatarButton = new ui::AvatarButton({ 4, 196 }, { 34, 34 }, "", 0);
		avatarButton->actionCallback = [this] { OpenProfile(avatarButton->userName); };
		AddComponent(avatarButton);
	}

	viewsLabel = MakeLabel({ 218, 211 }, { 88, 16 }, "", HAlign::right, VAlign::middle);
	AddComponent(viewsLabel);

	pageInfo = MakeLabel({ 391, H + 1 }, { 70, 16 }, "Page 1 of 1", HAlign::centre, VAlign::middle);
	AddComponent(pageInfo);

	// Starts at y 1 and is 342 - 20 = 322 high, so it ends at 323, where the button row begins.
	commentsPanel = new ui::ScrollPanel({ 307, 1 }, { W - 308, H - commentBoxHeight });
	AddComponent(commentsPanel);

	// Words that draw the language warning; a blank at one end matches only at a word's
	// edge.
	swearWords = { " ass", "asshole", "bastard", "bitch", "cunt", "dick ", "fuck", "shit", "wanker" };
}

PreviewView::~PreviewView()
{
	// The login button and the comment box with its submit button exclude each other, so some of
	// these pointers are null.
	for (ui::Component *component : { static_cast<ui::Component *>(addCommentBox), static_cast<ui::Component *>(submitCommentButton), static_cast<ui::Component *>(loginButton) })
	{
		if (component)
		{
			RemoveComponent(component);
			delete component;
		}
	}
	addCommentRequest.reset();
	reportSaveRequest.reset();
}

void PreviewView::AttachController(PreviewController *newController)
{
	// The controller must have its save id by now. A second call would add the labels and the id
	// box twice.
	controller = newController;
	auto &g = *ui::Engine::Ref().graphics;
	String copyHint = "Click the box below to copy the save ID";
	int w1 = g.TextSize(copyHint).x;
	// Centred in the window: for w1 = 181, x is (516 - 180 - 20) / 2 = 158 and the width 200,
	// which leaves 158 on the right as well.
	auto *copyLabel = MakeLabel({ (W - (w1 - 1) - 20) / 2, H + 5 }, { w1 + 19, 16 }, copyHint, HAlign::centre, VAlign::middle);
	copyLabel->textColour = 0xFF969696;
	AddComponent(copyLabel);

	String idText = StringFromNumber(controller->GetSaveID());
	int w2 = g.TextSize(idText).x;
	// Ends two pixels left of the id box: for w2 = 31 the label covers x 196 to 235 and the box
	// starts at 238.
	AddComponent(MakeLabel({ (W - (w2 - 1) - 20) / 2 - 37, H + 22 }, { 40, 16 }, "Save ID:", HAlign::centre, VAlign::middle));
	AddComponent(new CopyTextButton({ (W - (w2 - 1) - 10) / 2, H + 20 }, { w2 + 9, 18 }, idText, copyLabel));
}

void PreviewView::LayOutErrorButtons()
{
	int y = 170;
	if (missingElementsButton->visible)
	{
		missingElementsButton->position = { 303 - missingElementsButton->size.x, 170 };
		// With a button 19 high y becomes 148, so the error button above ends at 167 and leaves a
		// gap of 3 pixels.
		y = 167 - missingElementsButton->size.y;
	}
	if (loadErrorButton->visible)
	{
		loadErrorButton->position = { 303 - loadErrorButton->size.x, y };
	}
}

// Handles three states: no save, information without a GameSave, and a complete save. The middle
// one occurs when the data could not be parsed, or when a favourite request ended before the data
// came. It may run repeatedly for the same save.
void PreviewView::NotifySaveChanged(PreviewModel *sender)
{
	model = sender;
	// Ends the pulse started by FavouriteClicked; the toggle state is set again from the save
	// below.
	favButton->style.pulse = false;
	auto *save = sender->GetSaveInfo();
	if (!save)
	{
		votesUp = 0;
		votesDown = 0;
		saveNameLabel->SetText("");
		authorDateLabel->SetText("");
		saveDescriptionLabel->SetText("");
		favButton->toggle = false;
		favButton->enabled = false;
		if (!sender->GetCanOpen())
		{
			openButton->enabled = false;
		}
		return;
	}
	votesUp = save->votesUp;
	votesDown = save->votesDown;
	saveNameLabel->SetText(save->title);
	String dateWord = save->updatedDate == save->createdDate ? String("Created:") : String("Updated:");
	String dateText = StringFromUtf8(FormatRelativeDate(save->updatedDate));
	String author = StringFromUtf8(save->userName);
	if (showAvatars)
	{
		avatarButton->userName = save->userName;
		authorDateLabel->SetText("\bw" + author + " \bg" + dateWord + " \bw" + dateText);
	}
	else
	{
		authorDateLabel->SetText("\bgAuthor:\bw " + author + " \bg" + dateWord + " \bw" + dateText);
	}
	auto user = http::SessionUser();
	isAuthor = user.LoggedIn() && user.Username == save->userName;
	viewsLabel->SetText("\bgViews:\bw " + StringFromNumber(save->views));
	// The SaveInfo keeps the whole description: opening the save carries it on.
	saveDescriptionLabel->SetText(CutText(save->description, http::descriptionText.bound));
	favButton->toggle = save->favourite;
	// A favourite save keeps the button enabled without a login; FavouriteClicked checks the login
	// itself before it queues a change.
	favButton->enabled = save->favourite || user.LoggedIn();

	auto *gameSave = save->GetGameSave();
	if (!gameSave)
	{
		if (!sender->GetCanOpen())
		{
			openButton->enabled = false;
		}
		return;
	}
	// Copied, because TakeSaveInfo can hand the GameSave away while the window still exists.
	missingElements = gameSave->missingElements;
	RenderSettings settings;
	settings.renderMode = RENDER_DEFAULT;
	settings.decorationLevel = 2;
	// The service gives nothing once shutdown has stopped it: the thumbnail (or black)
	// stays then.
	if (auto picture = SavePreviewRenderer::Ref().Render(*gameSave, true, settings))
	{
		// The answer to a favourite request sends the same notice, so a loaded save is rendered
		// again then.
		picture->ResizeToFit(pictureSize);
		savePreview = std::move(picture);
	}
	missingElementsButton->visible = !missingElements.identifiers.empty() || !missingElements.ids.empty();
	// Must follow the change of visible, which decides the height at which the error button is
	// placed.
	LayOutErrorButtons();
}

void PreviewView::NotifyCommentsPageChanged(PreviewModel *sender)
{
	model = sender;
	pageInfo->SetText("Page " + StringFromNumber(sender->GetCommentsPageNum()) + " of " + StringFromNumber(sender->GetCommentsPageCount()));
}

void PreviewView::NotifyCommentBoxEnabledChanged(PreviewModel *sender)
{
	model = sender;
	// Goes through the addresses of the pointers so that they can be set to null; a pointer left
	// behind would be deleted again by the next notice or the destructor.
	for (ui::Component **slot : { reinterpret_cast<ui::Component **>(&addCommentBox), reinterpret_cast<ui::Component **>(&submitCommentButton), reinterpret_cast<ui::Component **>(&loginButton) })
	{
		if (*slot)
		{
			RemoveComponent(*slot);
			delete *slot;
			*slot = nullptr;
		}
	}
	if (commentWarningLabel)
	{
		RemoveComponent(commentWarningLabel);
		delete commentWarningLabel;
		commentWarningLabel = nullptr;
	}
	if (!sender->GetCommentBoxEnabled())
	{
		loginButton = MakeButton({ 306, H - 19 }, { W - 306, 19 }, "Login to comment", Icon::none, HAlign::centre);
		// The first login button is built before AttachController has run, so the controller is
		// looked up at the click.
		loginButton->SetActionCallback({ [this] {
			if (controller)
			{
				controller->ShowLogin();
			}
		} });
		AddComponent(loginButton);
		return;
	}
	// Spans x 310 to 310 + (516 - 354) = 472, four pixels short of the submit button at 476.
	addCommentBox = new ui::Textbox({ 310, H - 19 }, { W - 354, 17 }, "", "Add Comment");
	addCommentBox->style.horizontalAlign = HAlign::left;
	addCommentBox->inputType = ui::Textbox::InputType::MultilineText;
	addCommentBox->SetMultiline(true);
	addCommentBox->limit = 1000;
	// New fades that start at the box's own geometry: it appears in place instead of gliding from
	// 0 or from where an earlier box stood.
	commentBoxPositionX = Fade(commentBoxFade, float(addCommentBox->position.x));
	commentBoxPositionY = Fade(commentBoxFade, float(addCommentBox->position.y));
	commentBoxSizeX = Fade(commentBoxFade, float(addCommentBox->size.x));
	commentBoxSizeY = Fade(commentBoxFade, float(addCommentBox->size.y));
	addCommentBox->SetActionCallback([this] {
		CheckComment();
		CommentBoxAutoHeight();
	});
	AddComponent(addCommentBox);

	submitCommentButton = MakeButton({ W - 40, H - 19 }, { 40, 19 }, "Submit", Icon::none, HAlign::centre);
	submitCommentButton->SetActionCallback({ [this] { SubmitComment(); } });
	AddComponent(submitCommentButton);

	commentWarningLabel = MakeLabel({ 310, H - 19 }, { W - 354, 16 }, "If you see this it is a bug", HAlign::left, VAlign::middle);
	commentWarningLabel->textColour = 0xFFFF0000;
	commentWarningLabel->visible = false;
	AddComponent(commentWarningLabel);
}

void PreviewView::SaveLoadingError(const String &text)
{
	// If data and information both fail in one tick, PollData reports first and the text from
	// PollInformation is the one that remains.
	doError = true;
	doErrorMessage = text;
}

void PreviewView::FavouriteClicked()
{
	// Shown as toggled whether the click adds or removes the favourite; the next NotifySaveChanged
	// restores the state held by the save.
	favButton->toggle = true;
	favButton->style.pulse = true;
	auto *save = model ? model->GetSaveInfo() : nullptr;
	if (save && LoggedIn())
	{
		// The target is the opposite of the stored flag, which changes when the request succeeds
		// and not at the click. PollFavourite sends it once no earlier request is running.
		model->SetFavouriteTarget(!save->favourite);
		model->SetFavouritePending(true);
	}
}
