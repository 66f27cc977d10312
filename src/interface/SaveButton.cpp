/*
 * Draws a save's tile and obtains its picture lazily. Draw marks the tile as seen, and the next
 * Tick starts a render or a download if none was started, collects the result and clears the mark,
 * so a tile that is not drawn starts no work. Pointer moves set the author and history flags,
 * which choose both the highlight in Draw and the callback in OnMouseClick. Menu items, the
 * selection box and presses of other buttons reach the same callbacks and the same selection
 * toggle.
 */
#include "interface/SaveButton.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "client/ThumbnailTask.h"
#include "client/http/ReadRequests.h"
#include "client/http/ServerAccess.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/ContextMenu.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/Keys.h"
#include <algorithm>
#include <string>

namespace ui
{
	namespace
	{
		// Digit d is drawn with the unit voteDigitZero + d, so the ten digits take 0xE02F to
		// 0xE038.
		constexpr char32_t voteDigitZero = 0xE02F;
		constexpr char32_t voteFrameLeft = 0xE03B;
		constexpr char32_t voteFrameMiddle = 0xE03C;
		constexpr char32_t voteFrameRight1 = 0xE039;
		constexpr char32_t voteFrameRight2 = 0xE03A;
		// Subtracted from a frame unit to get its inner part: 0xE03B becomes 0xE02D.
		constexpr char32_t voteFrameInnerOffset = 14;
		constexpr char32_t historyGlyph = 0xE026;
		constexpr char32_t unpublishedGlyphBack = 0xE04D;
		constexpr char32_t unpublishedGlyphFront = 0xE04E;
		// The world's width to its height, 612 to 384.
		constexpr float worldAspect = 1.59375f;

		int TextWidth(const String &text)
		{
			return Graphics::TextSize(text).x;
		}
	}

	SaveButton::SaveButton(Vec2<int> position, Vec2<int> size, SaveInfo *newSave) :
		Component(position, size), save(newSave)
	{
		if (save)
		{
			SetName(save->title);
			author = FittedText(StringFromUtf8(save->userName));
			ComputeVotes();
		}
	}

	SaveButton::SaveButton(Vec2<int> position, Vec2<int> size, SaveFile *newFile) :
		Component(position, size), file(newFile)
	{
		if (file)
		{
			SetName(file->GetDisplayName());
		}
	}

	SaveButton::~SaveButton()
	{
		if (thumbnailTask)
		{
			thumbnailTask->Abandon();
		}
	}

	void SaveButton::SetName(const String &text)
	{
		name = FittedText(text);
	}

	String SaveButton::FittedText(const String &text) const
	{
		if (TextWidth(text) - 1 <= size.x)
		{
			return text;
		}
		// The cut leaves room for the dots, and 16 pixels more for an icon: a button 100 wide cuts
		// at 78, or at 62 with an icon. The style is read at the time of the call, so a name set
		// earlier is not cut again when the icon changes.
		int limit = style.icon != Icon::none ? size.x - 38 : size.x - 22;
		return text.substr(0, size_t(Graphics::CharIndexAtX(text, limit))) + "...";
	}

	void SaveButton::ComputeVotes()
	{
		// Both counts are widened before subtracting, so the difference of two ints cannot
		// overflow.
		score = std::int64_t(save->votesUp) - std::int64_t(save->votesDown);
		auto digits = std::to_string(score);
		votesText.clear();
		votesFrame.clear();
		votesFrame.push_back(voteFrameLeft);
		for (size_t i = 0; i < digits.size(); i++)
		{
			votesText.push_back(digits[i] == '-' ? U'-' : char32_t(voteDigitZero + (digits[i] - '0')));
			// One middle piece for each character after the first: a score of -12 gives three text
			// units and a frame of left, two middles and the two right pieces.
			if (i)
			{
				votesFrame.push_back(voteFrameMiddle);
			}
		}
		votesFrame.push_back(voteFrameRight1);
		votesFrame.push_back(voteFrameRight2);
		votesFrameInner = votesFrame;
		for (auto &unit : votesFrameInner)
		{
			unit -= voteFrameInnerOffset;
		}

		// A negative count is no count for the bars.
		int up = std::max(save->votesUp, 0);
		int down = std::max(save->votesDown, 0);
		int most = std::max(up, down);
		if (!most)
		{
			upBarLength = 0;
			downBarLength = 0;
			return;
		}
		// The larger count sets the scale, and fewer than 8 votes shrink it further, so that a few
		// votes do not fill the bar. With 3 up and 1 down, 33 / 3 / 5 is 2.2, giving lengths 5 and
		// 1; with 100 and 50 they are 32 and 15. A side with no votes comes to -1.
		float scale = 33.0f / float(most);
		if (most < 8)
		{
			scale /= float(8 - most);
		}
		upBarLength = int(float(up) * scale) - 1;
		downBarLength = int(float(down) * scale) - 1;
	}

	Vec2<int> SaveButton::ThumbnailBox() const
	{
		// The 25 rows taken off hold the text lines and margins: a button 153 high gets a box of
		// 204 by 128.
		float height = float(size.y - 25);
		return { int(height * worldAspect), int(height) };
	}

	void SaveButton::AddContextMenu(int type)
	{
		// Cleared at once, so an unknown kind leaves no dangling pointer.
		delete menu;
		menu = nullptr;
		if (type != onlineMenu && type != fileMenu)
		{
			return;
		}
		menu = new ContextMenu(this);
		menu->AddItem(ContextMenuItem("Open", 0, true));
		if (type == onlineMenu)
		{
			// The numbers passed here are those OnContextMenuAction receives. Items 2 and 3 mean
			// different things in the two menus, so the owner must set callbacks that suit the
			// kind it chose.
			if (http::SessionUser().LoggedIn())
			{
				menu->AddItem(ContextMenuItem("Select", 1, true));
			}
			menu->AddItem(ContextMenuItem("View History", 2, true));
			menu->AddItem(ContextMenuItem("More by this user", 3, true));
		}
		else
		{
			menu->AddItem(ContextMenuItem("Rename", 2, true));
			menu->AddItem(ContextMenuItem("Delete", 3, true));
		}
	}

	void SaveButton::Run(const std::function<void()> &callback)
	{
		if (callback)
		{
			callback();
		}
	}

	void SaveButton::SelectionChanged()
	{
		if (menu)
		{
			menu->SetItem(1, selected ? String("Deselect") : String("Select"));
		}
		if (selectable)
		{
			Run(callbacks.selectedChanged);
		}
	}

	void SaveButton::ToggleSelected()
	{
		selected = !selected;
		SelectionChanged();
	}

	void SaveButton::OnContextMenuAction(int item)
	{
		switch (item)
		{
		case 0:
			Run(callbacks.action);
			break;
		case 1:
			ToggleSelected();
			break;
		case 2:
			Run(callbacks.secondAction);
			break;
		case 3:
			Run(callbacks.thirdAction);
			break;
		}
	}

	void SaveButton::WithdrawThumbnail()
	{
		// Only a pending download is dropped. Clearing thumbnailStarted lets Tick start it again;
		// a render in progress goes on, and a download that has already ended is not repeated.
		if (thumbnailRequest)
		{
			thumbnailRequest.reset();
			thumbnailStarted = false;
		}
	}

	void SaveButton::StartThumbnail(Vec2<int> box)
	{
		// A save already in memory is rendered here, which avoids a download.
		if (save && save->GetGameSave())
		{
			thumbnailTask = new ThumbnailTask(*save->GetGameSave(), box, 1, true);
		}
		else if (save && save->id)
		{
			thumbnailRequest = std::make_unique<ThumbnailRequest>(save->id, save->version, box);
			thumbnailRequest->Start();
			thumbnailStarted = true;
			return;
		}
		else if (file && file->GetGameSave())
		{
			thumbnailTask = new ThumbnailTask(*file->GetGameSave(), box, 1, false);
		}
		else
		{
			// Nothing is marked as started, so Tick tries again once there is a save to render.
			return;
		}
		thumbnailStarted = true;
		thumbnailTask->Start();
	}

	void SaveButton::Tick()
	{
		if (!thumbnail)
		{
			auto box = ThumbnailBox();
			// A box without area gets no picture: no work is started for it.
			bool boxUsable = box.x >= 1 && box.y >= 1;
			// The limit on live render tasks holds back downloads as well. What cannot start now
			// is tried again on a later tick.
			if (boxUsable && !thumbnailStarted && drawnSinceTick && ThumbnailTask::LiveCount() < maxThumbnailTasks)
			{
				StartThumbnail(box);
			}
			if (thumbnailRequest && thumbnailRequest->CheckDone())
			{
				try
				{
					// After a failed download thumbnailStarted stays true, so the tile remains
					// without a picture and does not ask again on every tick.
					thumbnail = thumbnailRequest->Finish();
				}
				catch (const http::RequestError &)
				{
				}
				thumbnailRequest.reset();
			}
			if (thumbnailTask)
			{
				thumbnailTask->Poll();
				if (thumbnailTask->GetDone())
				{
					thumbnail = thumbnailTask->Finish();
					thumbnailTask = nullptr;
				}
			}
			if (thumbnail && file)
			{
				thumbnailSize = thumbnail->Size();
			}
		}
		// A file that can be loaded again gives up its parsed save while the tile is out of sight,
		// but not while a render started from it is still in progress.
		if (file && !drawnSinceTick && !thumbnailTask && file->LazyLoad())
		{
			file->SetGameSave(nullptr);
		}
		// Last, since the checks above need it; Draw must set it again before the next tick.
		drawnSinceTick = false;
	}

	void SaveButton::Draw(Vec2<int> p)
	{
		Component::Draw(p);
		drawnSinceTick = true;
		auto &g = *Engine::Ref().graphics;
		int w = size.x;
		int h = size.y;
		auto box = ThumbnailBox();
		bool online = save && save->id;

		if (selected && selectable)
		{
			g.BlendFilledRect(Rect(p, size), 0x6464AAFF);
		}
		if (thumbnail)
		{
			// An online tile moves 3 pixels left because the vote column adds 6 pixels to the
			// right of the box. The picture and the frame below use the same shift and must stay
			// aligned.
			auto corner = online ? Vec2<int>(p.x + (w - box.x) / 2 - 3, p.y + (h - 21 - box.y) / 2)
			                     : Vec2<int>(p.x + (w - thumbnailSize.x) / 2, p.y + (h - 21 - thumbnailSize.y) / 2);
			g.BlendImage(thumbnail->Data(), 255, Rect(corner, thumbnail->Size()), thumbnail->Size().x);
		}
		else if (file && !file->LazyLoadGameSave())
		{
			String error = "Error loading save";
			g.BlendText({ p.x + (w - TextWidth(error) + 1) / 2, p.y + (h - 28) / 2 }, error, 0xFFB4B4B4);
		}

		std::uint32_t frame = hovered ? 0xD2E6FF : 0xB4B4B4;
		if (save)
		{
			if (online)
			{
				int x = p.x + (w - box.x) / 2 - 3;
				int y = p.y + (h - box.y - 21) / 2;
				g.DrawRect({ x, y, box.x, box.y }, frame);
				g.DrawRect({ x + box.x - 1, y, 7, box.y }, frame);
				g.DrawFilledRect({ x + box.x, p.y + 1 + (h - box.y - 20) / 2, 5, (box.y + 1) / 2 - 1 }, 0x006B0A);
				g.DrawFilledRect({ x + box.x, p.y + (h - 20) / 2, 5, box.y / 2 - 1 }, 0x6B0A00);
				// The up bar grows upwards and the down bar downwards from the same middle row,
				// each inset by one pixel in its background.
				g.DrawFilledRect({ x + box.x + 1, p.y + (h - 20) / 2 - upBarLength, 3, upBarLength }, 0x39BB39);
				g.DrawFilledRect({ x + box.x + 1, p.y + (h - 20) / 2, 3, downBarLength }, 0xBB3939);
			}
			else
			{
				g.DrawRect({ p.x + (w - box.x) / 2, p.y + (h - box.y - 21) / 2, box.x, box.y }, frame);
			}

			// The name loses its highlight while the pointer is on the author line, showing that a
			// click there does something else.
			g.BlendText({ p.x + (w - TextWidth(name) + 1) / 2, p.y + h - 21 }, name, hovered && !mouseOverAuthor ? 0xFFFFFFFF : 0xFFB4B4B4);
			g.BlendText({ p.x + (w - TextWidth(author) + 1) / 2, p.y + h - 10 }, author, mouseOverAuthor ? 0xFFC8E6FF : 0xFF6482A0);
			if (showVotes)
			{
				int x = p.x + (w - box.x) / 2 + box.x - TextWidth(votesFrame) - 6;
				int y = p.y + (h - box.y) / 2 + box.y - 23;
				g.BlendText({ x, y }, votesFrame, 0xFF104810);
				g.BlendText({ x, y }, votesFrameInner, 0xFFC0C0C0);
				g.BlendText({ x + 3, y }, votesText, 0xFFFFFFFF);
			}
			if (hovered)
			{
				// With a box height of h - 25 this is row h - 28, the first row OnMouseMoved
				// accepts for the icon. Moving one means moving the other.
				int y0 = p.y + (h - box.y) / 2 + box.y - 15;
				g.DrawFilledRect({ p.x + 1, y0 + 1, 7, 8 }, 0xFFFFFF);
				g.BlendChar({ p.x, y0 }, historyGlyph, mouseOverHistory ? 0xFFC86450 : 0xFFA04632);
			}
			if (!save->published)
			{
				g.BlendChar({ p.x, p.y - 2 }, unpublishedGlyphBack, 0xFFFFFFFF);
				g.BlendChar({ p.x, p.y - 2 }, unpublishedGlyphFront, 0xFFD49751);
			}
		}
		else
		{
			g.DrawRect({ p.x + (w - box.x) / 2, p.y + (h - box.y - 21) / 2, box.x, box.y }, frame);
			// The size is known only once the file's picture has arrived.
			if (thumbnailSize.x)
			{
				g.XorDottedRect({ p.x + (w - thumbnailSize.x) / 2, p.y + (h - thumbnailSize.y - 21) / 2, thumbnailSize.x, thumbnailSize.y });
			}
			g.BlendText({ p.x + (w - TextWidth(name) + 1) / 2, p.y + h - 21 }, name, hovered ? 0xFFFFFFFF : 0xFFB4B4B4);
		}

		if (hovered && selectable)
		{
			// The fill goes first because its last row and column lie under the frame.
			// OnMouseClick tests the same corner with its own numbers.
			g.DrawFilledRect({ p.x + w - 19, p.y + 7, 13, 13 }, 0x000000);
			g.DrawRect({ p.x + w - 20, p.y + 6, 14, 14 }, 0xFFFFFF);
			if (selected)
			{
				g.DrawFilledRect({ p.x + w - 18, p.y + 8, 10, 10 }, 0xFFFFFF);
			}
		}
	}

	void SaveButton::OnMouseMoved(int x, int y)
	{
		// Both flags are dropped first, because a panel also forwards moves that are outside this
		// button.
		mouseOverAuthor = false;
		mouseOverHistory = false;
		if (!mouseInside)
		{
			return;
		}
		// The author line is drawn from row size.y - 10, the first row that passes.
		mouseOverAuthor = y > size.y - 11;
		if (size.y - 29 < y && y < size.y - 18)
		{
			mouseOverHistory = 1 <= x && x <= 8;
		}
	}

	void SaveButton::OnMouseEnter(int, int)
	{
		hovered = true;
	}

	void SaveButton::OnMouseLeave(int, int)
	{
		hovered = false;
		mouseOverAuthor = false;
		mouseOverHistory = false;
	}

	void SaveButton::OnMouseDown(int x, int y, unsigned button)
	{
		if (!mouseDownInside)
		{
			return;
		}
		// A press that opens the menu does not set pressed, so it cannot lead to a callback on
		// release.
		if (ShowMenuOnRightPress(*this, x, y, button))
		{
			return;
		}
		pressed = true;
		if (button != MouseButtonLeft && selectable)
		{
			ToggleSelected();
		}
	}

	void SaveButton::OnMouseClick(int x, int y, unsigned button)
	{
		if (button != MouseButtonLeft)
		{
			return;
		}
		// Tested before anything else: a file that cannot be loaded shows its error and can be
		// neither opened nor ticked.
		if (file && !file->LazyLoadGameSave())
		{
			new ErrorMessage("Error loading save", file->GetError());
			return;
		}
		// The selection box comes before the callbacks, so ticking it does not also open the save.
		if (selectable && size.x - 20 <= x && x <= size.x - 6 && 6 <= y && y <= 20)
		{
			ToggleSelected();
			return;
		}
		if (pressed)
		{
			pressed = false;
			if (mouseOverHistory)
			{
				Run(callbacks.secondAction);
			}
			else if (mouseOverAuthor)
			{
				Run(callbacks.thirdAction);
			}
			else
			{
				Run(callbacks.action);
			}
		}
	}
}
