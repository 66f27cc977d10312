// The right-click menu a component owns; choosing an entry reports its id back to the
// component.
#pragma once
#include "interface/ComponentStyle.h"
#include "interface/Window.h"
#include <vector>

namespace ui
{
	struct ContextMenuItem
	{
		ContextMenuItem(const String &text, int id, bool enabled) : id(id), text(text), enabled(enabled)
		{
		}

		int id;
		String text;
		bool enabled;
	};

	// Owned by its source component through its menu field and reused for every showing.
	class ContextMenu : public Window
	{
	public:
		explicit ContextMenu(Component *source);
		// Detaches from the source: at shutdown the engine deletes a menu still on its stack
		// before the window of the menu's source.
		~ContextMenu() override;

		void AddItem(ContextMenuItem item);
		// The first item with the id.
		void RemoveItem(int id);
		void SetItem(int id, const String &text);
		// Rebuilds the entries and shows the menu at position, moved to stay in the buffer.
		void Show(Vec2<int> position);

		void OnDraw() override;
		// A press not strictly inside the menu closes it (without deleting it).
		void OnMouseDown(int x, int y, unsigned button) override;

		// Currently shown; owned by the window's component list.
		std::vector<Button *> buttons;
		std::vector<ContextMenuItem> items;
		Component *source;
		// The source's look, copied into every entry.
		ComponentStyle style;
	};

	// For a press of a button that offers its menu on the right button: true when the press
	// was the right one, after showing the owner's menu (when it has one) at the press's
	// point, given as OnMouseDown receives it.
	bool ShowMenuOnRightPress(Component &owner, int x, int y, unsigned button);
}
