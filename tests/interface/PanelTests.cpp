/*
 * Checks how a panel passes input, focus, drawing and ticks to its children while its content
 * scrolls. Coordinates nest: the window is at (10, 20), the panel at (50, 50) in it and the child
 * at (10, 10) in the content, which puts the child at (70, 80) in the buffer. Tests act through
 * the window or engine and read the child's log.
 */
#include "InterfaceTestSupport.h"
#include "interface/ContextMenu.h"
#include "interface/Label.h"
#include "interface/Panel.h"

namespace interface_test
{
	class PanelTest : public InterfaceTest
	{
	protected:
		PanelTest()
		{
			window = new ProbeWindow("w", log, { 10, 20 }, { 300, 200 });
			engine.ShowWindow(window);
			panel = new ui::Panel({ 50, 50 }, { 100, 100 });
			window->AddComponent(panel);
			child = new ProbeComponent("c", log, { 10, 10 }, { 20, 20 });
			// Setting the parent is what attaches the child; it is not added to the window as
			// well.
			child->SetParent(panel);
		}

		ProbeWindow *window;
		ui::Panel *panel;
		ProbeComponent *child;
	};

	TEST_F(PanelTest, ChildrenGetContentCoordinatesAndFocus)
	{
		// Window-relative (65, 65) is content (15, 15), inside the child.
		window->DoMouseDown(10 + 65, 20 + 65, ui::MouseButtonLeft);
		EXPECT_EQ(window->focusedComponent, child);
		window->DoMouseUp(10 + 65, 20 + 65, ui::MouseButtonLeft);
		// Press and release arrive in content coordinates, but the click is relative to the child:
		// 15 - 10 = 5. The click comes before the release.
		EXPECT_EQ(LogOf("c."), (std::vector<std::string>{ "c.Focus", "c.MouseDown 15,15", "c.Click 5,5", "c.MouseUp 15,15" }));
	}

	TEST_F(PanelTest, PressStartingOutsideThePanelNeverReachesItsChildren)
	{
		window->DoMouseDown(10 + 5, 20 + 5, ui::MouseButtonLeft);
		window->DoMouseUp(10 + 65, 20 + 65, ui::MouseButtonLeft);
		EXPECT_EQ(window->focusedComponent, nullptr);
		// The release is still reported, but without a press on the child there is no click and no
		// focus.
		EXPECT_EQ(LogOf("c."), (std::vector<std::string>{ "c.MouseUp 15,15" }));
	}

	TEST_F(PanelTest, ChildScrolledOutOfViewIsNotDrawnButTicks)
	{
		window->DoDraw();
		window->DoTick();
		EXPECT_EQ(LogOf("c."), (std::vector<std::string>{ "c.Draw 70,80", "c.Tick" }));
		ClearLog();

		// The child's top moves to 10 - 40 = -30 and its bottom to -10, above the panel's upper
		// edge.
		panel->viewportPosition.y = -40;
		window->DoDraw();
		window->DoTick();
		EXPECT_EQ(LogOf("c."), (std::vector<std::string>{ "c.Tick" }));
	}

	TEST_F(PanelTest, ContentMovingUnderThePointerEntersAndLeavesChildren)
	{
		engine.UpdateMousePosition(10 + 50 + 15, 20 + 50 + 15);
		EXPECT_TRUE(child->mouseInside);
		ClearLog();
		panel->viewportPosition.y = -30;
		// The pointer itself has not moved, so hover is worked out again by hand. It is now at
		// content y 15 + 30 = 45, hence 45 - 10 = 35 within the child.
		panel->UpdateChildrenHover();
		EXPECT_FALSE(child->mouseInside);
		EXPECT_EQ(LogOf("c."), (std::vector<std::string>{ "c.Leave 5,35" }));
	}

	TEST_F(PanelTest, RemovingAFocusedChildDefocusesIt)
	{
		window->DoMouseDown(10 + 65, 20 + 65, ui::MouseButtonLeft);
		ClearLog();
		panel->RemoveChild(child);
		EXPECT_EQ(window->focusedComponent, nullptr);
		EXPECT_EQ(LogOf("c."), (std::vector<std::string>{ "c.Defocus" }));
		// Once removed, the child belongs to the test.
		delete child;
	}

	TEST_F(PanelTest, LabelInAScrolledPanelOpensItsMenuAtThePointer)
	{
		auto *label = new ui::Label({ 0, 40 }, { 90, 16 }, "text");
		label->SetParent(panel);
		panel->viewportPosition.y = -30;
		// The label is shown at panel (0, 10), window (50, 60), buffer (60, 80).
		window->DoMouseDown(60 + 5, 80 + 3, ui::MouseButtonRight);
		ASSERT_EQ(engine.activeWindow, label->menu);
		EXPECT_EQ(label->menu->position, Vec2<int>(65, 83));
	}

	TEST_F(PanelTest, SetParentNullMovesTheChildBackToTheWindow)
	{
		child->SetParent(nullptr);
		EXPECT_TRUE(panel->children.empty());
		EXPECT_EQ(child->parentPanel, nullptr);
		EXPECT_EQ(window->components.back(), child);
	}
}
