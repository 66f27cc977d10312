// The window of the save preview: the rendered save with its information and buttons on
// the left, a page of comments and the comment box on the right, the page label and the
// copyable save id below.
#pragma once
#include "client/save/GameSave.h"
#include "interface/Fade.h"
#include "interface/Window.h"
#include <memory>
#include <set>
#include <vector>

class AddCommentRequest;
class PreviewController;
class PreviewModel;
class ReportSaveRequest;
class VideoBuffer;

namespace ui
{
	class AvatarButton;
	class Button;
	class Component;
	class Label;
	class ScrollPanel;
	class Textbox;
}

class PreviewView : public ui::Window
{
public:
	static constexpr Vec2<int> windowSize{ 516, 342 };
	// The picture area at the top left.
	static constexpr Vec2<int> pictureSize{ 306, 192 };

	// thumbnail may be null: the picture area stays black until the save is rendered.
	explicit PreviewView(std::unique_ptr<VideoBuffer> thumbnail);
	// Cancels the comment and report requests still running.
	~PreviewView() override;

	// Adds the save id box, which needs the controller's id.
	void AttachController(PreviewController *newController);

	void NotifySaveChanged(PreviewModel *sender);
	void NotifyCommentsChanged(PreviewModel *sender);
	void NotifyCommentsPageChanged(PreviewModel *sender);
	void NotifyCommentBoxEnabledChanged(PreviewModel *sender);
	// A download failed: "Open" is disabled and the error button offers the text.
	void SaveLoadingError(const String &text);

	void DoDraw() override;
	void OnTick() override;
	void OnDraw() override;
	void OnTryExit(ui::TryExitReason reason) override;
	void OnMouseUp(int x, int y, unsigned button) override;
	void OnMouseWheel(int x, int y, int d) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	// The warning under the comment box for what is being typed.
	void CheckComment();
	// Single-line or raised multi-line layout of the comment box, animated.
	void CommentBoxAutoHeight();
	void SubmitComment();
	void ShowReportPrompt();
	void ShowMissingCustomElements();

	// The favourite button's action.
	void FavouriteClicked();

	PreviewController *controller = nullptr;
	ui::Button *openButton;
	ui::Button *browserOpen;
	ui::Button *favButton;
	ui::Button *reportButton;
	ui::Button *submitCommentButton = nullptr;
	ui::Button *loginButton = nullptr;
	ui::Button *loadErrorButton;
	ui::Button *missingElementsButton;
	ui::Label *saveNameLabel;
	ui::Label *authorDateLabel;
	ui::Label *pageInfo;
	ui::Label *saveDescriptionLabel;
	ui::Label *viewsLabel;
	ui::Label *commentWarningLabel = nullptr;
	ui::Textbox *addCommentBox = nullptr;
	ui::AvatarButton *avatarButton = nullptr;
	ui::ScrollPanel *commentsPanel;
	std::vector<ui::Component *> commentComponents;
	std::vector<ui::Label *> commentTextComponents;
	std::unique_ptr<VideoBuffer> savePreview;
	MissingElements missingElements;
	int votesUp = 0;
	int votesDown = 0;
	bool isAuthor = false;
	bool commentsBegin = false;
	bool isSubmittingComment = false;
	bool isRefreshingComments = false;
	bool doError = false;
	String doErrorMessage;
	// A preview opened from a link has shown its download error.
	bool errorMessageShown = false;
	bool showAvatars;
	int commentBoxHeight = 20;
	Fade commentBoxPositionX;
	Fade commentBoxPositionY;
	Fade commentBoxSizeX;
	Fade commentBoxSizeY;
	bool commentHelpText = false;
	std::set<String> swearWords;
	std::unique_ptr<AddCommentRequest> addCommentRequest;
	std::unique_ptr<ReportSaveRequest> reportSaveRequest;

private:
	// Places the missing-elements and error buttons above the author line.
	void LayOutErrorButtons();
	void ClearComments();
	void AddCommentComponent(ui::Component *component);
	// The two page moves of the wheel and of a release at the panel's right edge.
	void MovePage(bool forwardAllowed, bool backwardAllowed);
	void PollReport();
	void PollAddComment();
	void SetCommentBoxTargets(float x, float y, float width, float height);

	PreviewModel *model = nullptr;
};

// The bars' lengths, each 0 to 50 pixels, for the vote counts; none for negative counts.
std::pair<int, int> VoteBarLengths(int votesUp, int votesDown);
