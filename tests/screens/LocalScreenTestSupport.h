// Shared set-up of the local screens' tests: an interface engine on a hand-driven clock in
// a fresh data folder (the working directory), background tasks held until the test runs
// them, and helpers that read windows, type and answer dialogues.
#pragma once
#include "../interface/SaveButtonTestSupport.h"
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "interface/Button.h"
#include "interface/ErrorMessage.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/Panel.h"
#include "interface/TextPrompt.h"
#include "interface/Textbox.h"
#include "platform/system/Platform.h"
#include "platform/TestDirectory.h"
#include "preferences/PreferencesStore.h"
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace local_screens_test
{
	inline void CollectLabelTexts(const std::vector<ui::Component *> &components, std::vector<String> &texts, bool visibleOnly)
	{
		for (auto *component : components)
		{
			if (visibleOnly && !component->visible)
			{
				continue;
			}
			if (auto *label = dynamic_cast<ui::Label *>(component); label && !dynamic_cast<ui::Textbox *>(component))
			{
				texts.push_back(label->GetText());
			}
			if (auto *panel = dynamic_cast<ui::Panel *>(component))
			{
				CollectLabelTexts(panel->children, texts, visibleOnly);
			}
		}
	}

	// The texts of a window's labels (text boxes aside) in component order: a dialogue's
	// title, then its message.
	inline std::vector<String> LabelTexts(ui::Window *window, bool visibleOnly = false)
	{
		std::vector<String> texts;
		if (window)
		{
			CollectLabelTexts(window->components, texts, visibleOnly);
		}
		return texts;
	}

	// The bytes of a small valid save: a 4 by 4 block world, empty.
	inline std::string SaveBytes()
	{
		auto bytes = GameSave(Vec2<int>(4, 4)).Serialise().second;
		return std::string(bytes.begin(), bytes.end());
	}

	// Every entry under the folder, recursively, with its kind and, for files, its bytes:
	// two listings are equal exactly when nothing was created, written, renamed or removed.
	inline std::map<std::string, std::string> Snapshot(const ByteString &folder)
	{
		namespace fs = std::filesystem;
		std::map<std::string, std::string> entries;
		for (auto &entry : fs::recursive_directory_iterator(static_cast<const std::string &>(folder)))
		{
			auto name = fs::relative(entry.path(), static_cast<const std::string &>(folder)).string();
			if (entry.is_symlink())
			{
				entries[name] = "link to " + fs::read_symlink(entry.path()).string();
			}
			else if (entry.is_directory())
			{
				entries[name] = "folder";
			}
			else
			{
				entries[name] = "file " + TakeFile(entry.path().string());
			}
		}
		return entries;
	}

	class LocalScreenTest : public interface_test::InterfaceTest
	{
	protected:
		void SetUp() override
		{
			previousDirectory = Platform::GetCwd();
			ASSERT_TRUE(Platform::ChangeDir(data.Path()));
			// No keyring of whoever runs the tests.
			unsetenv("DBUS_SESSION_BUS_ADDRESS");
			setenv("XDG_RUNTIME_DIR", data.Path().c_str(), 1);
			base = new interface_test::ProbeWindow("base", log, { 0, 0 }, { Graphics::Width, Graphics::Height });
			engine.ShowWindow(base);
			Frame();
		}

		void TearDown() override
		{
			// The windows still open go with the engine; none of them uses the client then.
			// The held listings and thumbnails end in the data folder.
			threads.RunAll();
			client.reset();
			prefs.reset();
			Platform::ChangeDir(previousDirectory);
		}

		// The preferences and the client over the data folder, without start-up requests;
		// the client's failures show as error windows, as in the program.
		void StartClient()
		{
			PutFile(data / "vorlix.pref", "{}");
			prefs = std::make_unique<GlobalPrefs>();
			client = std::make_unique<Client>();
			client->SetAutoStartupRequest(false);
			client->SetErrorReporter([](const String &title, const String &message) { new ErrorMessage(title, message); });
			client->Initialize();
		}

		// One interface frame: the tick, then the drawing.
		void Frame()
		{
			engine.Tick();
			engine.Draw();
		}

		// Runs the held tasks, then lets the active window see them finish.
		void FinishTasks()
		{
			threads.RunAll();
			Frame();
			Frame();
		}

		// The clock reaches ms and the active window ticks with it.
		void AdvanceTo(std::uint32_t ms)
		{
			now = ms;
			Frame();
			Frame();
		}

		// A press and release at the point of the buffer, the pointer resting there first.
		void ClickAt(Vec2<int> point, unsigned button = ui::MouseButtonLeft)
		{
			Frame();
			engine.UpdateMousePosition(point.x, point.y);
			engine.UpdateMousePosition(point.x, point.y);
			engine.MouseDown(point.x, point.y, button);
			engine.MouseUp(point.x, point.y, button);
		}

		void Click(ui::Component *component, Vec2<int> offset = { 2, 2 }, unsigned button = ui::MouseButtonLeft)
		{
			Vec2<int> origin = component->parentWindow->position + component->position;
			if (component->parentPanel)
			{
				origin = component->parentPanel->ContentScreenOrigin() + component->position;
			}
			ClickAt(origin + offset, button);
		}

		void Key(int key, bool ctrl = false)
		{
			Frame();
			engine.KeyPress(key, 0, false, false, ctrl, false);
		}

		void KeyUp(int key)
		{
			engine.KeyRelease(key, 0, false, false, false, false);
		}

		// Text typed into the focused component of the active window.
		void Type(const String &text)
		{
			Frame();
			engine.TextInput(text);
		}

		// The active window is a text prompt: its text becomes text, then Return.
		void AnswerPrompt(const String &text)
		{
			auto *prompt = dynamic_cast<TextPrompt *>(engine.activeWindow);
			ASSERT_TRUE(prompt);
			prompt->textField->SetText(text);
			Key(ui::KeyReturn);
		}

		interface_test::HeldTaskThreads threads;
		TestDirectory data;
		std::unique_ptr<GlobalPrefs> prefs;
		std::unique_ptr<Client> client;
		ByteString previousDirectory;
		interface_test::ProbeWindow *base = nullptr;
	};
}
