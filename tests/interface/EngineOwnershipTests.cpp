// Who deletes a window that leaves the stack because a window below it was closed: the
// engine deletes self-owned windows (once, after the outermost call has returned) and
// never one that an owner holds.
#include "InterfaceTestSupport.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Dialogue.h"
#include <map>

namespace interface_test
{
	using Deletions = std::map<std::string, int>;

	// Counts its deletions by name; its focus, blur and key hooks run test code.
	class CountedWindow : public ui::Window
	{
	public:
		CountedWindow(std::string name, Deletions &deletions, bool ownsItself) :
			ui::Window({ 0, 0 }, { 100, 100 }), name(std::move(name)), deletions(deletions)
		{
			selfOwned = ownsItself;
			deletions[this->name] = 0;
		}

		~CountedWindow() override
		{
			deletions[name]++;
		}

		void OnFocus() override
		{
			if (onFocus)
			{
				onFocus();
			}
		}

		void OnBlur() override
		{
			if (onBlur)
			{
				onBlur();
			}
		}

		void OnKeyPress(int, int, bool, bool, bool, bool) override
		{
			if (onKey)
			{
				onKey();
			}
			keysHeard++;
		}

		std::string name;
		Deletions &deletions;
		std::function<void()> onFocus;
		std::function<void()> onBlur;
		std::function<void()> onKey;
		int keysHeard = 0;
	};

	class OwnershipTest : public ::testing::Test
	{
	public:
		OwnershipTest() :
			engine([] { return 0u; }, std::make_unique<FakeTextInput>(textInput), std::make_unique<FakeClipboard>())
		{
			engine.graphics = std::make_unique<Graphics>();
		}

		~OwnershipTest() override
		{
			// What is left on the stack goes the way it would in the program: owned windows
			// are closed (their owners below delete them), self-owned ones close and delete
			// themselves.
			while (auto *top = engine.activeWindow)
			{
				engine.CloseWindow(top);
				if (top->selfOwned)
				{
					delete top;
				}
			}
		}

		// A window that a controller would hold; deleted by the fixture.
		CountedWindow *Owned(const std::string &name)
		{
			owned.push_back(std::make_unique<CountedWindow>(name, deletions, false));
			return owned.back().get();
		}

		// A window that belongs to itself, like a dialogue.
		CountedWindow *SelfOwned(const std::string &name)
		{
			return new CountedWindow(name, deletions, true);
		}

		CountedWindow *ShowOwned(const std::string &name)
		{
			auto *window = Owned(name);
			engine.ShowWindow(window);
			return window;
		}

		CountedWindow *ShowSelfOwned(const std::string &name)
		{
			auto *window = SelfOwned(name);
			engine.ShowWindow(window);
			return window;
		}

		// From the bottom: an owned view, a self-owned dialogue, owned middle and top.
		struct FourHigh
		{
			CountedWindow *view, *dialogue, *middle, *top;
		};

		FourHigh ShowFourHigh()
		{
			auto *view = ShowOwned("view");
			auto *dialogue = ShowSelfOwned("dialogue");
			auto *middle = ShowOwned("middle");
			return { view, dialogue, middle, ShowOwned("top") };
		}

		// Declared before the engine, which may still delete windows as it goes.
		Deletions deletions;
		TextInputLog textInput;
		ui::Engine engine;
		std::vector<std::unique_ptr<CountedWindow>> owned;
	};

	struct OwnershipCase
	{
		const char *name;
		// Builds the stack and acts on it.
		std::function<void(OwnershipTest &)> act;
		Deletions afterAct;
		// After one more interface frame.
		Deletions afterTick;
	};

	void PrintTo(const OwnershipCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	// A dialogue over a view whose key handler closes the view and, with thenItself, then
	// the dialogue the usual way. Either way the rest of the key's dispatch runs on a live
	// window.
	void KeyClosesTheViewBelow(OwnershipTest &t, bool thenItself)
	{
		auto *view = t.ShowOwned("view");
		auto *dialogue = t.ShowSelfOwned("dialogue");
		dialogue->onKey = [&t, view, dialogue, thenItself] {
			t.engine.CloseWindow(view);
			EXPECT_EQ(t.deletions["dialogue"], 0);
			if (thenItself)
			{
				// Deleted by its own Do operation, so not by the engine as well.
				ui::CloseSelf(*dialogue);
			}
		};
		t.engine.Tick();
		t.engine.KeyPress('a', 4, false, false, false, false);
	}

	class EngineOwnershipCases : public OwnershipTest, public ::testing::WithParamInterface<OwnershipCase>
	{
	};

	TEST_P(EngineOwnershipCases, DeletesSelfOwnedWindowsOnceAndNoOthers)
	{
		auto &param = GetParam();
		param.act(*this);
		EXPECT_EQ(deletions, param.afterAct);
		engine.Tick();
		EXPECT_EQ(deletions, param.afterTick);
	}

	INSTANTIATE_TEST_SUITE_P(Closing, EngineOwnershipCases, ::testing::Values(
		OwnershipCase{
			"SelfOwnedDialogueAboveAClosedView",
			[](OwnershipTest &t) {
				auto *view = t.ShowOwned("view");
				t.ShowSelfOwned("dialogue");
				t.engine.CloseWindow(view);
				EXPECT_EQ(t.engine.activeWindow, nullptr);
			},
			{ { "view", 0 }, { "dialogue", 1 } },
			{ { "view", 0 }, { "dialogue", 1 } },
		},
		OwnershipCase{
			"ControllerOwnedWindowsAboveAreOnlyClosed",
			[](OwnershipTest &t) {
				auto *view = t.ShowOwned("view");
				t.ShowOwned("options");
				t.ShowSelfOwned("dialogue");
				t.ShowOwned("preview");
				t.engine.CloseWindow(view);
			},
			{ { "view", 0 }, { "options", 0 }, { "dialogue", 1 }, { "preview", 0 } },
			{ { "view", 0 }, { "options", 0 }, { "dialogue", 1 }, { "preview", 0 } },
		},
		OwnershipCase{
			"ClosingTheSelfOwnedWindowItselfDeletesNothing",
			[](OwnershipTest &t) {
				t.ShowOwned("view");
				auto *activity = t.ShowSelfOwned("activity");
				// Hidden, not ended: it may be shown again.
				t.engine.CloseWindow(activity);
				t.engine.ShowWindow(activity);
			},
			{ { "view", 0 }, { "activity", 0 } },
			{ { "view", 0 }, { "activity", 0 } },
		},
		OwnershipCase{
			"HandlerClosesTheViewBelowThenItsOwnWindow",
			[](OwnershipTest &t) { KeyClosesTheViewBelow(t, true); },
			{ { "view", 0 }, { "dialogue", 1 } },
			{ { "view", 0 }, { "dialogue", 1 } },
		},
		OwnershipCase{
			"HandlerClosesOnlyTheViewBelow",
			[](OwnershipTest &t) { KeyClosesTheViewBelow(t, false); },
			{ { "view", 0 }, { "dialogue", 1 } },
			{ { "view", 0 }, { "dialogue", 1 } },
		},
		OwnershipCase{
			"ClosingButtonWhoseAnswerClosesTheViewBelow",
			[](OwnershipTest &t) {
				auto *view = t.ShowOwned("view");
				auto *dialogue = t.SelfOwned("dialogue");
				ui::AddClosingButton(*dialogue, { 0, 84 }, { 100, 16 }, "OK", [&t, view] { t.engine.CloseWindow(view); });
				t.engine.ShowWindow(dialogue);
				t.engine.Tick();
				t.engine.MouseDown(10, 90, 1);
				t.engine.MouseUp(10, 90, 1);
				EXPECT_EQ(t.engine.activeWindow, nullptr);
			},
			{ { "view", 0 }, { "dialogue", 1 } },
			{ { "view", 0 }, { "dialogue", 1 } },
		},
		OwnershipCase{
			"FocusHookBelowClosesTheView",
			[](OwnershipTest &t) {
				auto stack = t.ShowFourHigh();
				stack.middle->onFocus = [&t, view = stack.view] { t.engine.CloseWindow(view); };
				t.engine.CloseWindow(stack.top);
				EXPECT_EQ(t.engine.activeWindow, nullptr);
			},
			{ { "view", 0 }, { "dialogue", 1 }, { "middle", 0 }, { "top", 0 } },
			{ { "view", 0 }, { "dialogue", 1 }, { "middle", 0 }, { "top", 0 } },
		},
		OwnershipCase{
			"BlurHookClosesTheViewUnderANewDialogue",
			[](OwnershipTest &t) {
				auto *view = t.ShowOwned("view");
				view->onBlur = [&t, view] { t.engine.CloseWindow(view); };
				// The dialogue's constructor would still be running when the show returns,
				// so it is deleted by the next call into the windows.
				t.ShowSelfOwned("dialogue");
				EXPECT_EQ(t.engine.activeWindow, nullptr);
			},
			{ { "view", 0 }, { "dialogue", 0 } },
			{ { "view", 0 }, { "dialogue", 1 } },
		},
		OwnershipCase{
			"DialogueShownAgainBeforeTheDispatchEnds",
			[](OwnershipTest &t) {
				auto stack = t.ShowFourHigh();
				stack.middle->onFocus = [&t, stack] {
					t.engine.CloseWindow(stack.view);
					t.engine.ShowWindow(stack.dialogue);
				};
				t.engine.CloseWindow(stack.top);
				EXPECT_EQ(t.engine.activeWindow, stack.dialogue);
			},
			{ { "view", 0 }, { "dialogue", 0 }, { "middle", 0 }, { "top", 0 } },
			{ { "view", 0 }, { "dialogue", 0 }, { "middle", 0 }, { "top", 0 } },
		}),
		[](const ::testing::TestParamInfo<OwnershipCase> &info) { return std::string(info.param.name); });

	TEST(EngineOwnershipLifetimeTest, DestructionDeletesWaitingAndStackedSelfOwnedWindowsOnce)
	{
		Deletions deletions;
		TextInputLog textInput;
		CountedWindow view("view", deletions, false);
		{
			ui::Engine engine([] { return 0u; }, std::make_unique<FakeTextInput>(textInput), std::make_unique<FakeClipboard>());
			engine.graphics = std::make_unique<Graphics>();
			auto *notice = new CountedWindow("notice", deletions, true);
			engine.ShowWindow(notice);
			engine.ShowWindow(&view);
			view.onBlur = [&engine, &view] { engine.CloseWindow(&view); };
			// Left waiting: its constructor would still be running.
			engine.ShowWindow(new CountedWindow("dialogue", deletions, true));
			EXPECT_EQ(engine.activeWindow, notice);
			EXPECT_EQ(deletions, (Deletions{ { "view", 0 }, { "dialogue", 0 }, { "notice", 0 } }));
		}
		EXPECT_EQ(deletions, (Deletions{ { "view", 0 }, { "dialogue", 1 }, { "notice", 1 } }));
	}

	TEST_F(OwnershipTest, ConfirmPromptClosedFromBelowIsFreedWithoutAnswering)
	{
		auto *view = ShowOwned("view");
		int answers = 0;
		auto token = std::make_shared<int>(0);
		new ConfirmPrompt("Title", "Message", {
			[&answers, token] { answers++; },
			[&answers, token] { answers++; },
		}, "Confirm");
		// Held by the prompt's callback record and its buttons.
		EXPECT_GT(token.use_count(), 1);
		engine.CloseWindow(view);
		// Its callbacks went with it, unanswered.
		EXPECT_EQ(token.use_count(), 1);
		EXPECT_EQ(answers, 0);
		EXPECT_EQ(engine.activeWindow, nullptr);
	}
}
