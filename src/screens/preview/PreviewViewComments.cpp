// The comment column of the save preview: the list of one page, the comment box with its
// wording warnings and animated height, submitting comments and filing reports.
#include "screens/preview/PreviewView.h"
#include "client/SaveInfo.h"
#include "client/http/ServerAccess.h"
#include "client/http/WriteRequests.h"
#include "common/RNG.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "interface/AvatarButton.h"
#include "interface/Button.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"
#include "interface/TextPrompt.h"
#include "interface/Textbox.h"
#include "screens/preview/PreviewController.h"
#include "screens/preview/PreviewModel.h"
#include "screens/profile/ProfileActivity.h"
#include <cctype>

namespace
{
	using HAlign = ui::ComponentStyle::HorizontalAlign;
	using VAlign = ui::ComponentStyle::VerticalAlign;

	constexpr int W = PreviewView::windowSize.x;
	constexpr int H = PreviewView::windowSize.y;

	// Takes the text by value, so the caller's copy keeps its capitals. Units outside A to Z,
	// accented letters included, pass through unchanged: "StOLEN" becomes "stolen".
	String LowerAscii(String text)
	{
		for (auto &unit : text)
		{
			if (unit >= 'A' && unit <= 'Z')
			{
				unit = unit - 'A' + 'a';
			}
		}
		return text;
	}

	// A plain substring test with no regard for word boundaries, so "devoted" counts as containing
	// "vote".
	bool Contains(const String &text, const String &word)
	{
		return text.find(word) != String::npos;
	}

	// The colour prefix of a comment author's name.
	String NamePrefix(const SaveComment &comment, const SaveInfo *save)
	{
		if (comment.authorElevation != UserElevation::None || comment.authorName == "Zorbot")
		{
			return "\bt";
		}
		if (comment.authorIsBanned)
		{
			return "\bg";
		}
		auto user = http::SessionUser();
		if (user.LoggedIn() && comment.authorName == user.Username)
		{
			return "\bo";
		}
		if (save && comment.authorName == save->userName)
		{
			return "\bl";
		}
		return "";
	}
}

// Components of the list must be added through here: the record in commentComponents is what
// ClearComments walks to remove them again, and the parent makes them scroll with the panel.
void PreviewView::AddCommentComponent(ui::Component *component)
{
	commentComponents.push_back(component);
	AddComponent(component);
	component->SetParent(commentsPanel);
}

void PreviewView::ClearComments()
{
	for (auto *component : commentComponents)
	{
		// Focus has to go before the delete, or focusedComponent would keep pointing at a
		// destroyed component.
		if (focusedComponent == component)
		{
			FocusComponent(nullptr);
		}
		commentsPanel->RemoveChild(component);
		delete component;
	}
	commentComponents.clear();
	// These pointers are the text labels already deleted above. DoDraw walks this list for the
	// separator lines, so it must be emptied together with the other one.
	commentTextComponents.clear();
	commentsPanel->innerSize = { 0, 0 };
}

// Rebuilds the whole column from the model's current page. With no comments to show, the old rows
// still go and the panel is left empty. The submit button comes back here after a refresh, unless
// a comment is still being sent.
void PreviewView::NotifyCommentsChanged(PreviewModel *sender)
{
	model = sender;
	ClearComments();
	isRefreshingComments = false;
	if (submitCommentButton)
	{
		submitCommentButton->enabled = !isSubmittingComment;
	}
	auto &comments = sender->GetComments();
	int y = 0;
	if (comments)
	{
		// Both layouts end at the same right edge: 31 + W - 345 and 5 + W - 319 are each W - 314.
		// The wider indent clears the avatar, which spans 2 to 28.
		int indent = showAvatars ? 31 : 5;
		int width = showAvatars ? W - 345 : W - 319;
		for (auto &comment : *comments)
		{
			if (showAvatars)
			{
				auto *avatar = new ui::AvatarButton({ 2, y + 7 }, { 26, 26 }, comment.authorName, 0);
				// The callback keeps its own copy of the name, since the comment it came from
				// belongs to the model and may be replaced while the button exists.
				ByteString name = comment.authorName;
				avatar->actionCallback = [name] {
					if (!name.empty())
					{
						// Nothing keeps the pointer, because the profile window shows itself and
						// deletes itself when it exits.
						new ProfileActivity(name);
					}
				};
				AddCommentComponent(avatar);
			}
			auto *nameLabel = new ui::Label({ indent, y + 8 }, { width, 14 }, NamePrefix(comment, sender->GetSaveInfo()) + StringFromUtf8(comment.authorName));
			nameLabel->style.horizontalAlign = HAlign::left;
			nameLabel->style.verticalAlign = VAlign::middle;
			AddCommentComponent(nameLabel);

			auto *textLabel = new ui::Label({ indent, y + 21 }, { width, -1 }, comment.comment);
			textLabel->style.horizontalAlign = HAlign::left;
			textLabel->style.verticalAlign = VAlign::top;
			textLabel->SetMultiline(true);
			textLabel->textColour = 0xFFB4B4B4;
			AddCommentComponent(textLabel);
			commentTextComponents.push_back(textLabel);

			// Uses the label's height after its text has been laid out over several lines. A first
			// comment 24 high covers 21 to 45, y becomes 44, and the next name starts at 52.
			y += 20 + textLabel->size.y;
		}
	}
	commentsPanel->innerSize = { commentsPanel->size.x, y + 4 };
	// MovePage sets this flag when going back a page, so that the earlier page opens scrolled down
	// and reading upwards continues. The offset and the viewport position hold the same scroll
	// with opposite signs, so both are written.
	if (commentsBegin)
	{
		commentsBegin = false;
		commentsPanel->offsetY = float(y);
		commentsPanel->viewportPosition.y = -y;
	}
}

// Picks the warning for the text now in the box. The order matters: a running submission hides all
// other warnings, then come the theft, vote and swearing tests. This sets only the words and
// commentHelpText; CommentBoxAutoHeight makes room for the label and shows it.
void PreviewView::CheckComment()
{
	if (!addCommentBox || !commentWarningLabel)
	{
		return;
	}
	// Only the box's text is lowered, so an entry of swearWords can match only if it is itself in
	// lower case.
	String text = LowerAscii(addCommentBox->GetText());
	if (addCommentRequest)
	{
		commentWarningLabel->SetText("Submitting comment...");
		commentHelpText = true;
		return;
	}
	if (!isAuthor && (Contains(text, "stolen") || Contains(text, "copied")))
	{
		// The wording is drawn at random, so it is chosen only when no warning is up yet. Without
		// this test it could flip between the two sentences at each check.
		if (!commentHelpText)
		{
			commentWarningLabel->SetText(GlobalRNG.Next() % 2 == 0 ? String("Please report stolen saves") : String("Stolen? Report the save instead"));
			commentHelpText = true;
		}
		return;
	}
	if (isAuthor && Contains(text, "vote"))
	{
		commentWarningLabel->SetText("Do not ask for votes");
		commentHelpText = true;
		return;
	}
	for (auto &word : swearWords)
	{
		if (Contains(text, word))
		{
			if (!commentHelpText)
			{
				commentWarningLabel->SetText(GlobalRNG.Next() % 2 == 0 ? String("Bad language may be deleted") : String("Please do not swear"));
				commentHelpText = true;
			}
			return;
		}
	}
	commentHelpText = false;
	commentWarningLabel->visible = false;
}

// Sets only where the box should end up. OnTick reads the moving values and applies them to the
// box, so its real position and size lag behind these.
void PreviewView::SetCommentBoxTargets(float x, float y, float width, float height)
{
	commentBoxPositionX.SetTarget(x);
	commentBoxPositionY.SetTarget(y);
	commentBoxSizeX.SetTarget(width);
	commentBoxSizeY.SetTarget(height);
}

// Chooses between a one-line box and a tall one that leaves room for the warning beneath. OnTick
// calls it again whenever the animated width changes, because the number of wrapped lines depends
// on that width.
void PreviewView::CommentBoxAutoHeight()
{
	if (!addCommentBox)
	{
		return;
	}
	int textWidth = ui::Engine::Ref().graphics->TextSize(addCommentBox->GetText()).x;
	// The 14 pixels are spare width beside the text. An active warning forces the tall layout even
	// when the text would fit on one line.
	if (!commentHelpText && textWidth + 14 <= W - 354)
	{
		commentBoxHeight = 20;
		addCommentBox->style.verticalAlign = VAlign::middle;
		SetCommentBoxTargets(310, H - 19, W - 354, 17);
		if (commentWarningLabel)
		{
			commentWarningLabel->visible = false;
		}
		return;
	}
	addCommentBox->style.verticalAlign = VAlign::top;
	TextWrapper wrapper;
	int lines = wrapper.Update(addCommentBox->GetText(), true, addCommentBox->size.x - addCommentBox->style.margin.left - addCommentBox->style.margin.right);
	// With h = 27 the box is 29 high and runs from H - 50 to H - 21, and commentBoxHeight is 51.
	// The lower edge stays at H - 21 for any number of lines, so the box grows upwards.
	int h = LineHeight * lines + 3;
	commentBoxHeight = h + 24;
	SetCommentBoxTargets(310, float(H - (h + 2) - 21), W - 314, float(h + 2));
	if (commentWarningLabel)
	{
		// Tests the box's present place, not its target: the one-line box ends at H - 2, so the
		// label waits until the box has moved up far enough not to cover it.
		commentWarningLabel->visible = commentHelpText && addCommentBox->position.y + addCommentBox->size.y < H - 14;
	}
}

// An empty box turns the button into a refresh of page 1. One to three characters are refused, and
// four or more are sent.
void PreviewView::SubmitComment()
{
	if (!addCommentBox || !controller)
	{
		return;
	}
	String comment = addCommentBox->GetText();
	if (comment.empty())
	{
		model->UpdateComments(1);
		// Set after the call, because a notification sent from inside UpdateComments would clear
		// it again.
		isRefreshingComments = true;
	}
	else if (comment.size() < 4)
	{
		new ErrorMessage("Error", "Comment is too short");
	}
	else
	{
		isSubmittingComment = true;
		FocusComponent(nullptr);
		addCommentRequest = std::make_unique<AddCommentRequest>(controller->GetSaveID(), comment);
		addCommentRequest->Start();
		// Must follow the creation of the request: CheckComment shows "Submitting comment..." only
		// while addCommentRequest is set.
		CheckComment();
	}
	if (submitCommentButton)
	{
		submitCommentButton->enabled = !isRefreshingComments && !isSubmittingComment;
	}
}

void PreviewView::PollAddComment()
{
	if (!addCommentRequest || !addCommentRequest->CheckDone())
	{
		return;
	}
	// Taking the request out of the member first leaves the member empty even if Finish throws, so
	// the next tick does not poll a finished request and the "Submitting comment..." state can
	// end.
	auto request = std::move(addCommentRequest);
	try
	{
		request->Finish();
		if (addCommentBox)
		{
			addCommentBox->SetText("");
		}
		model->CountAddedComment();
		model->UpdateComments(1);
	}
	catch (const http::RequestError &error)
	{
		// The text stays in the box for another try.
		new ErrorMessage("Error submitting comment", StringFromUtf8(error.what()));
	}
	isSubmittingComment = false;
	if (submitCommentButton)
	{
		submitCommentButton->enabled = !isRefreshingComments;
	}
	CommentBoxAutoHeight();
	CheckComment();
}

void PreviewView::ShowReportPrompt()
{
	String message = "Things to consider when reporting:\n\bw1)\bg When reporting stolen saves, please include the ID of the original save.\n\bw2)\bg Do not ask for saves to be removed from front page unless they break the rules.\n\bw3)\bg You may report saves for comments or tags too (including your own saves)";
	new TextPrompt("Report Save", message, "", "[reason]", true, { [this](const String &reason) {
		// Only one report may be under way. PollReport collects the answer and empties the member,
		// after which another can be sent.
		if (reportSaveRequest || !controller)
		{
			return;
		}
		reportSaveRequest = std::make_unique<ReportSaveRequest>(controller->GetSaveID(), reason);
		reportSaveRequest->Start();
	}, nullptr });
}

void PreviewView::PollReport()
{
	if (!reportSaveRequest || !reportSaveRequest->CheckDone())
	{
		return;
	}
	auto request = std::move(reportSaveRequest);
	try
	{
		request->Finish();
		// The preview closes only once the report has been accepted. After a failure it stays
		// open, so the user can try again.
		controller->Exit();
		new InformationMessage("Information", "Report submitted", false);
	}
	catch (const http::RequestError &error)
	{
		new ErrorMessage("Error", "Unable to file report: " + StringFromUtf8(error.what()));
	}
}

void PreviewView::ShowMissingCustomElements()
{
	String text = "This save uses custom elements that are not currently available. Make sure that you use the mod and/or have all the scripts the save requires to fully load.";
	// A copy, because ids that have an identifier are struck from it below. With ids 200 and 201
	// and an identifier for 200 only, the first list names 200's identifier and the second shows
	// just 201.
	auto ids = missingElements.ids;
	if (!missingElements.identifiers.empty())
	{
		text += String("\n\nA list of identifiers of missing custom elements follows, which may help you determine how to fix this problem.\n");
		for (auto &[identifier, id] : missingElements.identifiers)
		{
			text += "\n - " + StringFromUtf8(identifier);
			ids.erase(id);
		}
	}
	if (!ids.empty())
	{
		text += String("\n\nA list of element IDs of missing custom elements with no identifier associated follows. This can only be fixed by the author of the save.\n");
		for (int id : ids)
		{
			text += "\n - " + StringFromNumber(id);
		}
	}
	new InformationMessage("Missing custom elements", text, true);
}
