// The save preview's tick, drawing and input hooks.
#include "screens/preview/PreviewView.h"
#include "client/http/WriteRequests.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/Button.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"
#include "interface/Textbox.h"
#include "screens/preview/PreviewController.h"
#include "screens/preview/PreviewModel.h"
#include <algorithm>

namespace
{
	constexpr int W = PreviewView::windowSize.x;
	constexpr int H = PreviewView::windowSize.y;
}

// The larger count fills 50 pixels and the other is scaled to match: 200 up and 50 down give 50
// and 12, the half pixel being dropped. Counting at least 10 as the maximum keeps a few votes from
// looking like many: 3 and 1 give 15 and 5.
std::pair<int, int> VoteBarLengths(int votesUp, int votesDown)
{
	float scale = 50.0f / float(std::max({ 10, votesUp, votesDown }));
	auto length = [scale](int votes) { return std::clamp(int(float(votes) * scale), 0, 50); };
	return { length(votesUp), length(votesDown) };
}

void PreviewView::OnTick()
{
	if (addCommentBox)
	{
		// Needed after any change of size: the selection and the text position are worked out from
		// the wrapped text, so the wrap is renewed first.
		auto relayout = [this] {
			addCommentBox->UpdateWrap();
			addCommentBox->UpdateSelection();
			addCommentBox->TextPosition(addCommentBox->displayWrapper.wrappedText);
		};
		addCommentBox->position.x = int(commentBoxPositionX.GetValue());
		addCommentBox->position.y = int(commentBoxPositionY.GetValue());
		int width = int(commentBoxSizeX.GetValue());
		if (width != addCommentBox->size.x)
		{
			addCommentBox->size.x = width;
			relayout();
			// The new width can change the line count, so the targets are set afresh before the
			// height is read below.
			CommentBoxAutoHeight();
			addCommentBox->UpdateCursorPosition();
		}
		int height = int(commentBoxSizeY.GetValue());
		if (height != addCommentBox->size.y)
		{
			addCommentBox->size.y = height;
			relayout();
		}
		// The comment list gives up height as the box grows upwards, ending just above it.
		commentsPanel->size.y = addCommentBox->position.y - 1;
	}

	controller->Update();
	// The controller may have closed the preview (the save is ready to open); the window
	// still exists until the opener deletes the controller on its next tick.

	if (doError)
	{
		// Nothing here clears doError, so this branch runs again on later ticks; errorMessageShown
		// is what keeps the message from being created each time.
		openButton->enabled = false;
		loadErrorButton->visible = true;
		LayOutErrorButtons();
		// A preview from a link draws nothing but its loading box: without the message it
		// would show "Loading save..." for ever. Dismissing the message ends the preview.
		if (model && model->GetFromUrl() && !errorMessageShown && !controller->HasExited())
		{
			errorMessageShown = true;
			new ErrorMessage("Error loading save", doErrorMessage, { [this] { controller->Exit(); } });
		}
	}

	PollReport();
	PollAddComment();
}

void PreviewView::DoDraw()
{
	auto &g = *ui::Engine::Ref().graphics;
	bool fromUrl = model && model->GetFromUrl();
	if (!fromUrl)
	{
		ui::Window::DoDraw();
		for (auto *label : commentTextComponents)
		{
			// Each separator sits 4 pixels below its comment's text and moves with the scroll.
			// Lines above the window's top or level with the comment box are left out, since these
			// are drawn over the finished window and nothing would clip them.
			int y = commentsPanel->viewportPosition.y + 4 + label->position.y + label->size.y;
			if (y > 0 && y < H - commentBoxHeight)
			{
				g.BlendLine(position + Vec2<int>(307, y), position + Vec2<int>(W - 2, y), 0x64FFFFFF);
			}
		}
	}
	if (model && model->GetDoOpen())
	{
		Vec2<int> centre = position + Vec2<int>(W / 2, H / 2);
		g.BlendFilledRect(Rect(centre - Vec2<int>(101, 26), Vec2<int>(202, 52)), 0xD2000000);
		g.BlendRect(Rect(centre - Vec2<int>(100, 25), Vec2<int>(200, 50)), 0xB4FFFFFF);
		String loading = "Loading save...";
		g.BlendText(centre + Vec2<int>(-(g.TextSize(loading).x - 1) / 2, -5), loading, 0xFF8C8CFF);
	}
	if (!fromUrl)
	{
		g.DrawRect(Rect(position, size), 0xFFFFFFFF);
	}
}

void PreviewView::OnDraw()
{
	auto &g = *ui::Engine::Ref().graphics;
	g.DrawFilledRect(Rect(position - Vec2<int>(1, 1), size + Vec2<int>(2, 2)), 0xFF000000);
	if (savePreview)
	{
		auto pictureSize = savePreview->Size();
		// Centres the picture in its area by half the difference: one 20 pixels narrower than the
		// area moves 10 to the right.
		Vec2<int> at = position + Vec2<int>(1, 1) + (PreviewView::pictureSize - pictureSize) / 2;
		g.BlendImage(savePreview->Data(), 255, Rect(at, pictureSize), pictureSize.x);
	}
	g.BlendRect(Rect(position, Vec2<int>(307, 193)), 0x64FFFFFF);
	g.DrawLine(position + Vec2<int>(306, 1), position + Vec2<int>(306, H - 2), 0x64C8C8C8);
	if (votesUp || votesDown)
	{
		// Both bars are anchored at x 302 and grow to the left. The longest, 50, starts at 252,
		// which leaves 2 pixels inside the frame at 250. A save without votes gets no frames
		// either.
		auto [up, down] = VoteBarLengths(votesUp, votesDown);
		g.DrawFilledRect(Rect(position + Vec2<int>(250, 195), Vec2<int>(54, 7)), 0x64006B0A);
		g.DrawRect(Rect(position + Vec2<int>(250, 195), Vec2<int>(54, 7)), 0x64808080);
		g.DrawFilledRect(Rect(position + Vec2<int>(250, 201), Vec2<int>(54, 7)), 0x646B0A00);
		g.DrawRect(Rect(position + Vec2<int>(250, 201), Vec2<int>(54, 7)), 0x64808080);
		g.DrawFilledRect(Rect(position + Vec2<int>(302 - up, 197), Vec2<int>(up, 3)), 0x6439BB39);
		g.DrawFilledRect(Rect(position + Vec2<int>(302 - down, 203), Vec2<int>(down, 3)), 0x64BB3939);
	}
}

void PreviewView::OnTryExit(ui::TryExitReason)
{
	controller->Exit();
}

// Turns the page when the list is already at its end in the allowed direction. With a maxOffset of
// 120, going forward needs a viewport position of -120 or lower, and a list standing at 0 never
// goes forward.
void PreviewView::MovePage(bool forwardAllowed, bool backwardAllowed)
{
	if (forwardAllowed && commentsPanel->viewportPosition.y != 0 && -commentsPanel->viewportPosition.y >= commentsPanel->maxOffset.y)
	{
		controller->NextCommentPage();
	}
	// Waiting for the comments to be loaded keeps quick wheel steps from skipping several pages
	// while one is still on its way.
	if (backwardAllowed && commentsPanel->viewportPosition.y == 0 && model->GetCommentsPageNum() > 1 && model->GetCommentsLoaded() && !model->GetDoOpen())
	{
		model->UpdateComments(model->GetCommentsPageNum() - 1);
		// Set after the request, since a notification sent from inside UpdateComments would use
		// the flag up before the earlier page had arrived.
		commentsBegin = true;
	}
}

void PreviewView::OnMouseWheel(int, int, int d)
{
	MovePage(d < 0, d > 0);
}

void PreviewView::OnMouseUp(int x, int, unsigned)
{
	if (x > commentsPanel->position.x + commentsPanel->size.x + position.x - 6)
	{
		// A release at the right edge does not tell which way the list was dragged, so both
		// directions are allowed and MovePage decides by where the list stands.
		MovePage(true, true);
	}
}

void PreviewView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	// Return typed in the comment box belongs to the text. The null test matters: with no box and
	// nothing focused, both pointers are null and the comparison alone would block the key. The
	// action is called directly, so the button's enabled state is checked here.
	if ((key == ui::KeyReturn || key == ui::KeyKeypadEnter) && !repeat && (!addCommentBox || focusedComponent != addCommentBox) && openButton->enabled)
	{
		openButton->actionCallback.action();
	}
}
