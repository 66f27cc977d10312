// The tile of one save in the save browsers: its thumbnail, rendered from the save or
// downloaded once the tile is on screen, its name, for online saves the author and the vote
// bar, a selection box and a context menu whose items run the owner's callbacks.
#pragma once
#include "interface/Component.h"
#include <cstdint>
#include <functional>
#include <memory>

class SaveFile;
class SaveInfo;
class ThumbnailRequest;
class ThumbnailTask;
class VideoBuffer;

namespace ui
{
	// Empty members are skipped.
	struct SaveButtonCallbacks
	{
		// Opens the save.
		std::function<void()> action;
		// Menu item 2, or a click on the history icon.
		std::function<void()> secondAction;
		// Menu item 3, or a click on the author line.
		std::function<void()> thirdAction;
		std::function<void()> selectedChanged;
	};

	// Neither the save nor the file is owned; both must outlive the button.
	class SaveButton : public Component
	{
	public:
		// Context menu kinds of AddContextMenu.
		static constexpr int onlineMenu = 0;
		static constexpr int fileMenu = 1;
		// Thumbnail work in progress across all buttons and screens that holds new work back.
		static constexpr int maxThumbnailTasks = 10;

		SaveButton(Vec2<int> position, Vec2<int> size, SaveInfo *save);
		SaveButton(Vec2<int> position, Vec2<int> size, SaveFile *file);
		// Lets a running render go (it ends on its own thread) and cancels a download.
		~SaveButton() override;

		// Replaces the menu: onlineMenu or fileMenu; other kinds leave no menu.
		void AddContextMenu(int type);
		// After every change of selected: the menu's item 1 follows, then selectedChanged
		// runs for a selectable button.
		void SelectionChanged();
		// The thumbnail's box for the button's height; a side below 1 means no picture.
		Vec2<int> ThumbnailBox() const;
		// Sets name to text, cut with "..." to fit the width, leaving room for the style's
		// icon when it has one; the constructors use it.
		void SetName(const String &text);
		// The text as a line of the button shows it: cut as SetName cuts.
		String FittedText(const String &text) const;
		// The button goes out of sight for a while (its window closed): a download of the
		// thumbnail is cancelled, and starts again once the button is drawn again.
		void WithdrawThumbnail();

		void OnContextMenuAction(int item) override;
		void Tick() override;
		void Draw(Vec2<int> screenPosition) override;
		void OnMouseMoved(int x, int y) override;
		void OnMouseEnter(int x, int y) override;
		void OnMouseLeave(int x, int y) override;
		void OnMouseDown(int x, int y, unsigned button) override;
		void OnMouseClick(int x, int y, unsigned button) override;

		SaveFile *file = nullptr;
		SaveInfo *save = nullptr;
		std::unique_ptr<VideoBuffer> thumbnail;
		// A file button's thumbnail size, recorded when it arrives; 0, 0 for online saves.
		Vec2<int> thumbnailSize;
		String name;
		// An online save's author name, cut as the name is.
		String author;
		// The score in the font's vote digits, its frame and the frame's inner part.
		String votesText;
		String votesFrame;
		String votesFrameInner;
		// Up minus down votes; 64 bits, as a server may send any two counts.
		std::int64_t score = 0;
		// Pixels; a length below 1 draws no bar.
		int upBarLength = 0;
		int downBarLength = 0;
		// Drawn since the last tick, that is on screen.
		bool drawnSinceTick = false;
		bool thumbnailStarted = false;
		bool mouseOverAuthor = false;
		bool mouseOverHistory = false;
		bool showVotes = false;
		// Rendering in progress; abandoned, never deleted, by the button.
		ThumbnailTask *thumbnailTask = nullptr;
		std::unique_ptr<ThumbnailRequest> thumbnailRequest;
		SaveButtonCallbacks callbacks;
		bool pressed = false;
		bool hovered = false;
		bool selected = false;
		bool selectable = false;

	private:
		void ComputeVotes();
		void StartThumbnail(Vec2<int> box);
		void ToggleSelected();
		static void Run(const std::function<void()> &callback);
	};
}
