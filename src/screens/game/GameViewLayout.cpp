// The game view's buttons: where they sit, what they do and how the model's notifications
// bring them up to date.
#include "screens/game/GameView.h"
#include "client/http/ReplyBounds.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "client/http/ServerAccess.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Engine.h"
#include "platform/system/BuildInfo.h"
#include "screens/game/DecorationTool.h"
#include "screens/game/Favorites.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/Menu.h"
#include "screens/game/QuickOption.h"
#include "screens/game/SplitButton.h"
#include "screens/game/ToolButton.h"
#include "simulation/Simulation.h"
#include "simulation/tools/Tool.h"

namespace
{
	constexpr int W = Graphics::Width;
	constexpr int H = Graphics::Height;
	// The row's buttons are 15 pixels high, so starting 16 above the bottom leaves one free pixel
	// below them.
	constexpr int bottomRowY = H - 16;
	constexpr std::uint32_t rowBackground = 0xFF000000;
	constexpr std::uint32_t rowBackgroundHover = 0xFF141414;

	// The arguments are added to a base of 1 above and below and 4 at the sides: MarginsPlus(0, 0,
	// 0, 2) gives 1, 4, 1, 6 in the order top, right, bottom, left.
	ui::ComponentStyle::Sides MarginsPlus(int top, int right, int bottom, int left)
	{
		return { 1 + top, 4 + right, 1 + bottom, 4 + left };
	}

	// Returns the button in its own type, so a SplitButton can be made here and assigned without a
	// cast.
	template<class Type>
	Type *MakeButton(Type *button, Icon icon, ui::ComponentStyle::Sides margin = MarginsPlus(0, 0, 0, 0))
	{
		button->style.margin = margin;
		if (icon != Icon::none)
		{
			button->SetIcon(icon);
		}
		return button;
	}

	// A quick-option button shows the state of its option.
	class QuickOptionToggle : public QuickOptionListener
	{
	public:
		explicit QuickOptionToggle(ui::Button *button) : button(button)
		{
		}

		void OnValueChanged(QuickOption *option) override
		{
			// Options of other kinds have no on or off state, so their buttons are left untouched.
			if (option->GetKind() == QuickOption::Kind::toggle)
			{
				button->isTogglable = true;
				button->toggle = option->GetToggle();
			}
		}

	private:
		// Not owned. The listener lives in the option, so it must be removed before the button is
		// deleted; NotifyQuickOptionsChanged does it in that order.
		ui::Button *button;
	};

	bool StartsWith(const ByteString &text, const char *prefix)
	{
		return text.rfind(prefix, 0) == 0;
	}
}

// Builds the fixed buttons. Controller and model are not used directly here, only inside callbacks
// that read them at click time; menu, tool, preset and quick-option buttons come later with the
// model's notifications.
GameView::GameView() :
	ui::Window(Vec2<int>(0, 0), Vec2<int>(W, H)),
	toolTipFade(Fade::Linear{ 120, 60, true }, 0),
	bottomTipFade(Fade::Linear{ 120, 60, true }, 0),
	infoTipFade(Fade::Linear{ 60, 60, false }, 0),
	introFade(Fade::Linear{ 60, 60, false }, 2048)
{
	// The intro starts at 2048 and runs down to 0 by itself, unless a click, a key or an opened
	// save shortens it.
	introFade.SetTarget(0);
	measureTickRate = true;
	zoomEnabled = ui::Engine::Ref().graphics->zoomEnabled;

	scrollBar = new ui::Button(Vec2<int>(0, 405), Vec2<int>(612, 2));
	scrollBar->style.borderHover = 0xFFC8C8C8;
	scrollBar->style.borderActive = 0xFFC8C8C8;
	AddComponent(scrollBar);

	openButton = MakeButton(new ui::Button(Vec2<int>(1, bottomRowY), Vec2<int>(17, 15), "", "Find & open a simulation. Hold Ctrl to load offline saves."), Icon::open);
	openButton->SetActionCallback({ [this] {
		// The modifier is read when the button is clicked, so one callback serves both the local
		// and the online browser.
		if (ctrlHeld)
		{
			controller->OpenLocalBrowse();
		}
		else
		{
			controller->OpenSearch("");
		}
	} });
	AddComponent(openButton);

	reloadButton = MakeButton(new ui::Button(Vec2<int>(19, bottomRowY), Vec2<int>(17, 15), "", "Reload the simulation"), Icon::reload, MarginsPlus(0, 0, 0, 2));
	reloadButton->SetActionCallback({ [this] { controller->ReloadSave(); }, [this] { controller->OpenSavePreview(); } });
	AddComponent(reloadButton);

	saveButton = MakeButton(new SplitButton(Vec2<int>(37, bottomRowY), Vec2<int>(150, 15), "[untitled simulation]", "", ""), Icon::save);
	saveButton->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	// Saving goes to disk under Ctrl, when nobody is signed in, or while there is no model yet.
	// Both actions below keep their own copy of this lambda, because the local variable is gone
	// once the constructor returns.
	auto localSave = [this] { return ctrlHeld || !model || model->GetUser().UserID == 0; };
	saveButton->splitActionLeft = [this, localSave] {
		if (localSave())
		{
			controller->OpenLocalSaveWindow(true);
		}
		else
		{
			controller->SaveAsCurrent();
		}
	};
	saveButton->splitActionRight = [this, localSave] {
		if (localSave())
		{
			controller->OpenLocalSaveWindow(false);
		}
		else
		{
			controller->OpenSaveWindow();
		}
	};
	AddComponent(saveButton);
	// Works during construction because a missing model counts as not signed in.
	UpdateSaveButtonToolTips();

	upVoteButton = MakeButton(new ui::Button(Vec2<int>(188, bottomRowY), Vec2<int>(39, 15)), Icon::voteUp, MarginsPlus(2, 0, 0, 2));
	AddComponent(upVoteButton);
	downVoteButton = MakeButton(new ui::Button(Vec2<int>(226, bottomRowY), Vec2<int>(15, 15)), Icon::voteDown, MarginsPlus(0, 0, 2, 2));
	AddComponent(downVoteButton);
	ResetVoteButtons();

	tagsButton = MakeButton(new ui::Button(Vec2<int>(242, bottomRowY), Vec2<int>(227, 15), "[no tags set]", "Add simulation tags"), Icon::tag);
	tagsButton->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	tagsButton->SetActionCallback({ [this] { controller->OpenTags(); } });
	AddComponent(tagsButton);

	clearButton = MakeButton(new ui::Button(Vec2<int>(W - 159, bottomRowY), Vec2<int>(17, 15), "", "Erase everything"), Icon::newSimulation, MarginsPlus(0, 0, 0, 2));
	clearButton->SetActionCallback({ [this] { controller->ClearSim(); } });
	AddComponent(clearButton);

	loginButton = MakeButton(new SplitButton(Vec2<int>(W - 141, bottomRowY), Vec2<int>(92, 15), "[sign in]", "Sign into simulation server", "Edit Profile"), Icon::user);
	loginButton->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	loginButton->splitActionLeft = [this] { controller->OpenLogin(); };
	// The right half leads to the profile only for a signed-in user; for anyone else both halves
	// open the login.
	loginButton->splitActionRight = [this] {
		if (model && model->GetUser().UserID != 0)
		{
			controller->OpenProfile();
		}
		else
		{
			controller->OpenLogin();
		}
	};
	AddComponent(loginButton);

	settingsButton = MakeButton(new ui::Button(Vec2<int>(W - 48, bottomRowY), Vec2<int>(15, 15), "", "Settings"), Icon::simulationSettings, MarginsPlus(0, 0, 0, 2));
	settingsButton->SetActionCallback({ [this] { controller->OpenOptions(); } });
	AddComponent(settingsButton);

	rendererButton = MakeButton(new ui::Button(Vec2<int>(W - 32, bottomRowY), Vec2<int>(15, 15), "", "Renderer options"), Icon::renderer, MarginsPlus(0, 0, 0, 2));
	rendererButton->SetActionCallback({ [this] { controller->OpenRenderOptions(); } });
	AddComponent(rendererButton);

	pauseButton = MakeButton(new ui::Button(Vec2<int>(W - 16, bottomRowY), Vec2<int>(15, 15), "", "Pause/Resume the simulation"), Icon::pause);
	pauseButton->isTogglable = true;
	// The button's own toggle is handed to the model, and NotifyPausedChanged writes the model's
	// state back, so the space bar and the button stay in step.
	pauseButton->SetActionCallback({ [this] { model->SetPaused(pauseButton->toggle); } });
	AddComponent(pauseButton);

	elementSearchButton = new ui::Button(Vec2<int>(W - 16, 392), Vec2<int>(15, 15), String(1, char32_t(0xE065)), "Search for elements");
	elementSearchButton->style.margin = { 0, 2, 3, 2 };
	elementSearchButton->SetActionCallback({ [this] { controller->OpenElementSearch(); } });
	AddComponent(elementSearchButton);

	// Not added to the window here: it joins it only while the colour selector is visible. Until
	// then the view must delete it itself, as the destructor does.
	colourPickerButton = new ui::Button(Vec2<int>(298, toolRowY), Vec2<int>(16, 16), "", "Pick Colour");
	colourPickerButton->SetActionCallback({ [this] { controller->OpenColourPicker(); } });

	introText = BuildIntroText();
}

GameView::~GameView()
{
	// The render thread is stopped first, before anything it might still use is destroyed.
	StopRenderThread();
	// A button that has a parent window is left to that window; deleting it here as well would
	// free it twice.
	if (!colourPickerButton->parentWindow)
	{
		delete colourPickerButton;
	}
	for (auto *button : colourPresetButtons)
	{
		if (!button->parentWindow)
		{
			delete button;
		}
	}
}

template<class Button>
void GameView::DeleteButtons(std::vector<Button *> &buttons)
{
	for (auto *button : buttons)
	{
		// The button leaves the window before it is deleted, so the window keeps no pointer to
		// freed memory. Clearing the list afterwards does the same for the view.
		RemoveComponent(button);
		delete button;
	}
	buttons.clear();
}

String GameView::BuildIntroText()
{
	ByteString text;
	text += "\bl\bUOrvane\bU - Version 1.5";
	text += ByteString(" - ") + BuildInfo::siteAddress + ", " + BuildInfo::chatAddress + ", " + BuildInfo::communityAddress + "\n\n\n";
	text += "\bgControl+C/V/X are Copy, Paste and cut respectively.\n";
	text += "\bgTo choose a material, hover over one of the icons on the right, it will show a selection of elements in that group.\n";
	text += "\bgPick your material from the menu using mouse left/right buttons.\n"
		"Draw freeform lines by dragging your mouse left/right button across the drawing area.\n"
		"Shift+drag will create straight lines of particles.\n"
		"Ctrl+drag will result in filled rectangles.\n"
		"Ctrl+Shift+click will flood-fill a closed area.\n"
		"Use the mouse scroll wheel, or '[' and ']', to change the tool size for particles.\n"
		"Middle click or Alt+Click to \"sample\" the particles.\n"
		"Ctrl+Z will act as Undo.\n\n";
	text += "\boUse 'Z' for a zoom tool. Click to make the drawable zoom window stay around. Use the wheel to change the zoom strength.\n"
		"The spacebar can be used to pause physics. Use 'F' to step ahead by one frame.\n"
		"Use 'S' to save parts of the window as 'stamps'. 'L' loads the most recent stamp, 'K' shows a library of stamps you saved.\n"
		"Use 'P' to take a screenshot and save it into the current directory.\n"
		"Use 'H' to toggle the HUD. Use 'D' to toggle debug mode in the HUD.\n\n";
	text += ByteString("\bgTo use online features such as saving, you need to register at: \br") + http::Servers().main + "/Register.html\n";
	text += "\n\bt" + BuildInfoText();
	return StringFromUtf8(text);
}

// Undoes the "Saving vote..." tip and the pulsing that a click on a vote button sets.
void GameView::ResetVoteButtons()
{
	upVoteButton->toolTip = "Like this save";
	downVoteButton->toolTip = "Dislike this save";
	upVoteButton->style.pulse = false;
	downVoteButton->style.pulse = false;
}

void GameView::UpdateSaveButtonToolTips()
{
	bool loggedIn = model && model->GetUser().UserID != 0;
	// The order of the cases matters: without a user both halves save to disk whatever is held,
	// then Ctrl decides, and only then does it matter whether the button is split.
	if (!loggedIn)
	{
		saveButton->SetToolTips("Overwrite the open simulation on your hard drive.", "Save the simulation to your hard drive. Login to save online.");
	}
	else if (ctrlHeld)
	{
		saveButton->SetToolTips("Overwrite the open simulation on your hard drive.", "Save the simulation to your hard drive.");
	}
	else if (saveButton->showSplit)
	{
		saveButton->SetToolTips("Re-upload the current simulation", "Modify simulation properties");
	}
	else
	{
		saveButton->SetToolTips("Re-upload the current simulation", "Upload a new simulation. Hold Ctrl to save offline.");
	}
}

void GameView::SetSaveButtonEnabled()
{
	// Online saving needs a known user state and a save that permits it. Saving to disk needs
	// neither, so Ctrl enables the button in any case.
	saveButton->enabled = (userStateShown && saveAllowed) || ctrlHeld;
}

namespace
{
	void SetVoteLook(ui::Button *button, bool voted, std::uint32_t votedHover, std::uint32_t votedBackground)
	{
		button->style.backgroundHover = voted ? votedHover : rowBackgroundHover;
		button->style.backgroundInactive = voted ? votedBackground : rowBackground;
		// The disabled look copies the normal one, so a vote already cast stays visible on a
		// button that cannot be clicked.
		button->style.backgroundDisabled = button->style.backgroundInactive;
	}
}

void GameView::NotifySaveChanged(GameModel *sender)
{
	// Allowed until proven otherwise; without this reset, a save that forbids it would block all
	// those opened after it.
	saveAllowed = true;
	ResetVoteButtons();
	const User &user = sender->GetUser();
	bool loggedIn = user.UserID != 0;
	if (auto *save = sender->GetSave())
	{
		if (introFade.GetValue() > 50)
		{
			introFade.Restart(50);
		}
		saveButton->SetText(save->title);
		// Only the user's own save offers the two halves, re-uploading it and changing its
		// properties.
		saveButton->showSplit = save->userName == user.Username;
		reloadButton->enabled = true;
		// Voting needs a save with an id, a signed-in user and a save by somebody else.
		bool canVote = save->id != 0 && loggedIn && save->userName != user.Username;
		upVoteButton->enabled = canVote;
		downVoteButton->enabled = canVote;
		bool votedUp = save->id != 0 && loggedIn && save->ownVote == 1;
		bool votedDown = save->id != 0 && loggedIn && save->ownVote == -1;
		SetVoteLook(upVoteButton, votedUp, 0xFF14801E, 0xFF006C0A);
		SetVoteLook(downVoteButton, votedDown, 0xFF80141E, 0xFF6C000A);
		for (auto *button : { upVoteButton, downVoteButton })
		{
			button->style.borderDisabled = loggedIn ? button->style.borderInactive : 0xFF646464;
		}
		// The current vote is captured by value. The button takes its voted look and pulses at
		// once, before any answer, and the next NotifySaveChanged sets it from the save again.
		upVoteButton->SetActionCallback({ [this, votedUp] {
			SetVoteLook(upVoteButton, true, 0xFF14801E, 0xFF006C0A);
			upVoteButton->toolTip = "Saving vote...";
			upVoteButton->style.pulse = true;
			// A click on a vote already given withdraws it by sending 0; otherwise 1 is sent, or
			// -1 from the other button.
			controller->Vote(votedUp ? 0 : 1);
		} });
		downVoteButton->SetActionCallback({ [this, votedDown] {
			SetVoteLook(downVoteButton, true, 0xFF80141E, 0xFF6C000A);
			downVoteButton->toolTip = "Saving vote...";
			downVoteButton->style.pulse = true;
			controller->Vote(votedDown ? 0 : -1);
		} });
		tagsButton->enabled = save->id != 0;
		String tags;
		if (save->id != 0)
		{
			// One line of the button; a save may carry far more tags than it shows.
			for (auto &tag : save->GetTags())
			{
				// Stops as soon as the line is longer than can be shown. With a bound of 100, the
				// text may pass 100 by the last tag added, and the cut after the loop brings it
				// back.
				if (tags.size() > http::tagText.bound)
				{
					break;
				}
				if (!tags.empty())
				{
					tags += String(" ");
				}
				// Each tag is cut before it is converted, so a single huge tag costs no more than
				// the bound.
				tags += StringFromUtf8(CutUtf8(tag, http::tagText.bound));
			}
			tags = CutText(tags, http::tagText.bound);
		}
		tagsButton->SetText(tags.empty() ? String("[no tags set]") : tags);
		// saveKind tells the key handler what is open: 1 for an online save, 2 for a file from
		// disk, 0 for neither.
		saveKind = 1;
		// These two ids cannot be saved online again; their button works only under Ctrl.
		if (save->id == 404 || save->id == 2157797)
		{
			saveAllowed = false;
		}
	}
	else
	{
		if (auto *file = sender->GetSaveFile())
		{
			// A file from disk shows the split only under Ctrl, as SetCtrlLook does when the key
			// changes later.
			saveButton->showSplit = ctrlHeld;
			saveButton->SetText(file->GetDisplayName());
			reloadButton->enabled = true;
			saveKind = 2;
		}
		else
		{
			saveButton->showSplit = false;
			saveButton->SetText("[untitled simulation]");
			reloadButton->enabled = false;
			saveKind = 0;
		}
		for (auto *button : { upVoteButton, downVoteButton })
		{
			button->enabled = false;
			// Clears the colour that a vote on the previously opened save may have left behind.
			button->style.backgroundDisabled = 0xFF000000;
			button->style.borderDisabled = 0xFF646464;
		}
		tagsButton->enabled = false;
		tagsButton->SetText("[no tags set]");
	}
	// These two calls come last because they read saveAllowed and showSplit, which the branches
	// above have just settled.
	SetSaveButtonEnabled();
	UpdateSaveButtonToolTips();
}

void GameView::NotifyUserChanged(GameModel *sender)
{
	const User &user = sender->GetUser();
	if (user.UserID != 0)
	{
		loginButton->SetText(StringFromUtf8(user.Username));
		loginButton->showSplit = true;
		loginButton->toolTip2 = "Edit profile";
	}
	else
	{
		loginButton->SetText("[sign in]");
		loginButton->showSplit = false;
		loginButton->toolTip2 = "Sign in to simulation server";
	}
	// Stays true from the first notification on; before it the save button is disabled unless Ctrl
	// is held.
	userStateShown = true;
	// Voting rights, the split of the save button and its tips all depend on the user, so the
	// save's buttons are brought up to date too.
	NotifySaveChanged(sender);
}

void GameView::NotifyMenuListChanged(GameModel *sender)
{
	DeleteButtons(menuButtons);
	// The tool buttons go as well, since they hold plain pointers to tools of the old menus.
	DeleteButtons(toolButtons);
	auto menus = sender->GetMenuList();
	int y = menuColumnBottom;
	// The column is filled from the bottom up, so the last menu sits lowest. Hidden menus are
	// skipped before y moves and leave no gap.
	for (int index = int(menus.size()) - 1; index >= 0; index--)
	{
		Menu *menu = menus[index];
		if (!menu->visible)
		{
			continue;
		}
		String tip = menu->description;
		// Exists() is asked before Ref(), so the hint is built only when there is a favourites
		// object to ask.
		if (index == SC_FAVORITES && Favorites::Exists() && Favorites::Ref().GetFavoritesList().empty())
		{
			tip += String(" (Use ctrl+shift+click to toggle the favorite status of an element)");
		}
		auto *button = new MenuButton(Vec2<int>(W - 16, y), Vec2<int>(15, 15), String(1, menu->icon), tip);
		button->style.margin = { 0, 2, 3, 2 };
		// The index in the full list, not the visible position, so hidden menus do not shift the
		// numbers.
		button->menuID = index;
		// The decoration menu opens by click only, even when the other menus open on hover.
		button->needsClick = index == SC_DECO;
		button->isTogglable = true;
		auto hover = [this, button] {
			// A held mouse button blocks the switch, so a stroke dragged across the column does
			// not change menus.
			if (!button->needsClick && !model->GetMouseClickRequired() && !mouseHeld)
			{
				// The switch is left to the next OnMouseMove, so the tool buttons are not rebuilt
				// inside a button's hover callback.
				pendingMenu = button->menuID;
			}
		};
		button->SetActionCallback({ [this, button, hover] {
			if (button->needsClick || model->GetMouseClickRequired())
			{
				controller->SetActiveMenu(button->menuID);
			}
			else
			{
				hover();
			}
		}, nullptr, hover });
		AddComponent(button);
		menuButtons.push_back(button);
		y -= 16;
	}
}



void GameView::SetToolButtonSelections()
{
	const ToolSet &tools = model->GetActiveTools();
	for (auto *button : toolButtons)
	{
		int selection = -1;
		// The first matching slot wins: a tool chosen for both slot 0 and slot 2 shows the mark of
		// slot 0. A tool in no slot gets -1.
		for (int slot = 0; slot < 4; slot++)
		{
			if (tools[slot] == button->tool)
			{
				selection = slot;
				break;
			}
		}
		button->SetSelectionState(selection);
	}
}

void GameView::NotifyActiveMenuToolListChanged(GameModel *sender)
{
	int activeMenu = sender->GetActiveMenu();
	for (auto *button : menuButtons)
	{
		button->toggle = button->menuID == activeMenu;
	}
	DeleteButtons(toolButtons);
	// The positions 0, -31, -62 and so on only fix the spacing, with the first tool rightmost;
	// UpdateToolRowLayout then moves the whole row into place.
	int x = 0;
	for (Tool *tool : sender->GetToolList())
	{
		std::unique_ptr<VideoBuffer> icon;
		if (activeMenu == SC_DECO)
		{
			// A tool of this menu that is not a decoration tool gets no icon and is shown by its
			// name.
			if (auto *decorationTool = dynamic_cast<DecorationTool *>(tool))
			{
				icon = decorationTool->GetIcon(tool->id, Vec2<int>(26, 14));
			}
		}
		else
		{
			icon = tool->GetTexture(Vec2<int>(26, 14));
		}
		// The name is the fallback for a missing icon. This must be decided before the icon is
		// moved into the style below, after which the pointer is empty.
		auto *button = new ToolButton(Vec2<int>(x, toolRowY), Vec2<int>(30, 18), icon ? String() : tool->name, tool->identifier, tool->description);
		// A long row reaches past both ends of its strip; the clip rectangle hides what lies
		// outside.
		button->clipRect = Rect(1, toolRowY, 611, 18);
		button->tool = tool;
		button->SetActionCallback({ [this, button] { OnToolButtonClicked(button); } });
		button->style.texture = std::move(icon);
		button->style.backgroundInactive = RGBA(tool->colour.red, tool->colour.green, tool->colour.blue, 255).Pack();
		button->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::centre;
		button->style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
		toolButtons.push_back(button);
		AddComponent(button);
		x -= 31;
	}
	SetToolButtonSelections();
	if (activeMenu != SC_DECO)
	{
		// Remembers where to return when the B key closes the decoration menu.
		lastMenu = activeMenu;
	}
	UpdateToolRowLayout();
}

void GameView::UpdateToolRowLayout()
{
	// Keeps the division below from meeting a total of 0 and the code from reading a first button
	// that does not exist.
	if (toolButtons.empty())
	{
		return;
	}
	// Each button takes its width and one pixel of gap: 20 buttons of 30 pixels need 620.
	int total = (toolButtons[0]->size.x + 1) * int(toolButtons.size());
	// The bar shrinks as the row grows: a total of 620 gives 571, and shorter rows are capped at
	// 611.
	int barWidth = std::min(354025 / total, 611);
	int offset = toolRowStart;
	// 19 buttons need 589 pixels and stay put; 20 need 620 and scroll.
	if (total > 597)
	{
		scrollBar->visible = true;
		float mx = float(std::min(mouseRaw.x, 612));
		// The bar runs with the pointer: at a width of 571, x 0 puts it at 1 and x 612 at 42.
		scrollBar->position.x = 1 + int(mx * float(612 - barWidth) / 612.0f);
		// The row moves against the pointer. With a total of 620, x 1 shifts it right by 25 and
		// brings the last tools into view; at x 610 the shift is 0 and the first tools show.
		offset = toolRowStart + int(float(total - 595) * (610.0f - mx) / 609.0f);
	}
	else
	{
		scrollBar->visible = false;
	}
	scrollBar->size.x = barWidth - 1;
	// Measured on the first button and applied to all, so the spacing survives and a second call
	// with the same pointer changes nothing.
	int shift = offset - toolButtons[0]->position.x;
	for (auto *button : toolButtons)
	{
		button->position.x += shift;
	}
	auto *first = toolButtons[0];
	// The buttons may have slid beneath a resting pointer, so enter and leave are raised by hand.
	// The mouseInside flag makes sure each is sent only on a change.
	if (mouseRaw.y > first->position.y && mouseRaw.y < first->position.y + first->size.y)
	{
		for (auto *button : toolButtons)
		{
			bool over = mouseRaw.x > button->position.x && mouseRaw.x < button->position.x + button->size.x;
			auto local = mouseRaw - button->position;
			if (over && !button->mouseInside)
			{
				button->mouseInside = true;
				button->OnMouseEnter(local.x, local.y);
			}
			else if (!over && button->mouseInside)
			{
				button->mouseInside = false;
				button->OnMouseLeave(local.x, local.y);
			}
		}
	}
}

void GameView::OnToolButtonClicked(ToolButton *button)
{
	int selection = button->GetSelectionState();
	if (shiftHeld && ctrlHeld && !altHeld)
	{
		// The click put its slot's border on the button, but selects nothing.
		SetToolButtonSelections();
		ToggleFavouriteOrRemove(button->toolIdentifier, selection);
		return;
	}
	// Ctrl+Alt puts an element into slot 3, which no mouse button selects by itself. Identifiers
	// without "_PT_" are not elements and keep the slot of the button clicked.
	if (ctrlHeld && altHeld && !shiftHeld && button->toolIdentifier.find("_PT_") != ByteString::npos)
	{
		button->SetSelectionState(3);
		selection = 3;
	}
	// A button without a selection reports -1, which must not be used as a slot.
	if (selection >= 0 && selection <= 3)
	{
		controller->SetActiveTool(selection, button->tool);
	}
}

// A selection of 0 adds or removes the favourite, 1 only removes; other slots do nothing. The
// menus are rebuilt only after an actual change.
void GameView::ToggleFavouriteOrRemove(ByteString identifier, int selection)
{
	// The identifier is a copy: rebuilding the menus deletes the clicked button.
	auto &favorites = Favorites::Ref();
	if (selection == 0)
	{
		if (favorites.IsFavorite(identifier))
		{
			favorites.RemoveFavorite(identifier);
		}
		else
		{
			favorites.AddFavorite(identifier);
		}
		model->BuildMenus();
	}
	else if (selection == 1)
	{
		if (favorites.IsFavorite(identifier))
		{
			favorites.RemoveFavorite(identifier);
			model->BuildMenus();
		}
		else if (StartsWith(identifier, customGolToolPrefix))
		{
			// sizeof counts the terminating zero, hence the - 1. This works only as long as the
			// prefix is declared as an array and not as a pointer.
			auto name = StringFromUtf8(identifier.substr(sizeof(customGolToolPrefix) - 1));
			GameModel *owner = model;
			// The prompt outlives this call, so it keeps the model's pointer and its own copy of
			// the identifier instead of referring to the view or the button.
			new ConfirmPrompt("Remove custom GOL type", "Are you sure you want to remove " + name + "?", { [owner, identifier] { owner->RemoveCustomGol(identifier); }, nullptr });
		}
	}
}

void GameView::NotifyActiveToolsChanged(GameModel *sender)
{
	SetToolButtonSelections();
	Tool *left = sender->GetActiveTool(0);
	// Follows the left slot here, while OnMouseDown sets it from the slot whose button was
	// pressed.
	decorationToolInUse = left && StartsWith(left->identifier, "DEFAULT_DECOR_");
}

void GameView::NotifyLastToolChanged(GameModel *sender)
{
	// Without a last tool the flags keep their former values.
	if (Tool *tool = sender->GetLastTool())
	{
		toolBlocky = tool->blocky;
		// Tools of this family never flood-fill; ModeFor turns Ctrl+Shift into free drawing for
		// them.
		noFloodFill = StartsWith(tool->identifier, "DEFAULT_TOOL_");
	}
}

void GameView::NotifyQuickOptionsChanged(GameModel *sender)
{
	// The buttons' listeners go with the buttons.
	for (auto &option : sender->GetQuickOptions())
	{
		option->ClearListeners();
	}
	DeleteButtons(quickOptionButtons);
	int i = 0;
	for (auto &option : sender->GetQuickOptions())
	{
		// The column starts one pixel from the top, and each button takes 15 pixels and one of
		// gap.
		auto *button = new ui::Button(Vec2<int>(W - 16, 1 + 16 * i), Vec2<int>(15, 15), option->GetIcon(), option->GetDescription());
		button->isTogglable = true;
		// The callback keeps a plain pointer, so these buttons have to be rebuilt whenever the
		// model replaces its options.
		QuickOption *raw = option.get();
		button->SetActionCallback({ [raw] { raw->Perform(); } });
		option->AddListener(std::make_unique<QuickOptionToggle>(button));
		AddComponent(button);
		quickOptionButtons.push_back(button);
		i++;
	}
}

void GameView::NotifyColourPresetsChanged(GameModel *sender)
{
	DeleteButtons(colourPresetButtons);
	int i = 0;
	for (RGBA colour : sender->GetColourPresets())
	{
		auto *button = new ToolButton(Vec2<int>(5 + 31 * i, toolRowY), Vec2<int>(30, 18), "", "", "Decoration Presets.");
		button->style.backgroundInactive = colour.Pack();
		button->SetActionCallback({ [this, button, i] {
			controller->SetActiveColourPreset(i);
			// The colour is read from the button at click time and not captured, so the button's
			// background is the one place where it is kept.
			controller->SetColour(RGBA::Unpack(button->style.backgroundInactive));
		} });
		// While the selector is hidden the buttons exist without a parent window, and the view
		// remains their owner.
		if (sender->GetColourSelectorVisibility())
		{
			AddComponent(button);
		}
		colourPresetButtons.push_back(button);
		i++;
	}
	NotifyColourActivePresetChanged(sender);
}

void GameView::NotifyColourSelectorVisibilityChanged(GameModel *sender)
{
	for (auto *button : colourPresetButtons)
	{
		// Removing does not delete: the buttons are kept and added again below. Taking all of them
		// out first ensures that none is added twice.
		RemoveComponent(button);
	}
	RemoveComponent(colourPickerButton);
	if (sender->GetColourSelectorVisibility())
	{
		for (auto *button : colourPresetButtons)
		{
			AddComponent(button);
		}
		AddComponent(colourPickerButton);
		// Opening the selector starts with no preset chosen.
		controller->SetActiveColourPreset(-1);
	}
}

void GameView::NotifyColourActivePresetChanged(GameModel *sender)
{
	for (std::size_t i = 0; i < colourPresetButtons.size(); i++)
	{
		// The model counts presets from 1: a value of 1 marks the first button, and 0 marks none.
		bool active = sender->GetActiveColourPreset() == i + 1;
		colourPresetButtons[i]->SetSelectionState(active ? 0 : -1);
	}
}

void GameView::NotifyColourSelectorColourChanged(GameModel *sender)
{
	auto colour = sender->GetDecoColour().Pack();
	colourPickerButton->style.backgroundInactive = colour;
	colourPickerButton->style.backgroundHover = colour;
	// The tool row is built anew as well, which fetches the decoration tools' icons again.
	NotifyActiveMenuToolListChanged(sender);
}

void GameView::NotifyPausedChanged(GameModel *sender)
{
	pauseButton->toggle = sender->GetPaused();
	// The frame-rate cap is applied again after each change between paused and running.
	ApplyFpsCap();
}

void GameView::NotifyBrushChanged(GameModel *sender)
{
	// Points into the model and is not owned; it has to be set again whenever the model reports
	// another brush.
	currentBrush = &sender->GetBrush();
}

void GameView::NotifyInfoTipChanged(GameModel *sender)
{
	infoTipText = sender->GetInfoTip();
	// Restarted for every message, so a tip that replaces another is shown for its full time.
	infoTipFade.Restart(120);
}

void GameView::ToolTip(Vec2<int> origin, const String &text)
{
	// An origin in the bottom button row, or below it, uses the bottom line; all others use the
	// floating tip.
	if (origin.y > H - 17)
	{
		// While an area is being selected, the bottom line belongs to the instruction set by
		// BeginSelection, and other tips for it are dropped.
		if (selectMode == SelectMode::none || selectMode == SelectMode::placeSave)
		{
			bottomTipText = text;
			bottomTipRequested = true;
		}
		return;
	}
	toolTipText = text;
	toolTipRequested = true;
	int w = Graphics::TextSize(text).x;
	// Tips from the right-hand column stand level with their button, three pixels below its top,
	// and end 26 pixels from the right edge, clear of the column.
	if (origin.x > W - 17)
	{
		toolTipPosition = Vec2<int>(W - w - 26, origin.y + 3);
		// Keeps the tip above the tool row: an origin at H - 45 gives H - 42, whose lower edge
		// passes H - 40, so the tip moves up to H - 50.
		if (toolTipPosition.y + 10 > H - 40)
		{
			toolTipPosition.y = H - 50;
		}
	}
	else
	{
		toolTipPosition = Vec2<int>(W - w - 26, H - 50);
	}
}
