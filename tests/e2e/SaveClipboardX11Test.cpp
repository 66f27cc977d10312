// The X11 save clipboard against another X client on the same display: the program
// serves its held save under the save target and takes a save from another owner.
#include "client/save/GameSave.h"
#include "interface/Engine.h"
#include "platform/SaveClipboard.h"
#include "platform/SdlFrontEnd.h"
#include "platform/system/StaticData.h"
#include <gtest/gtest.h>
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
	using namespace std::chrono_literals;

	// A second X client with a window of its own and its own connection.
	class OtherClient
	{
	public:
		OtherClient()
		{
			display = XOpenDisplay(nullptr);
			if (display)
			{
				window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
				clipboard = XInternAtom(display, "CLIPBOARD", False);
				target = XInternAtom(display, saveClipboardFormat.c_str(), False);
				targets = XInternAtom(display, "TARGETS", False);
				property = XInternAtom(display, "OTHER_CLIENT_TRANSFER", False);
			}
		}

		~OtherClient()
		{
			if (display)
			{
				XCloseDisplay(display);
			}
		}

		// Asks the owner for the target, letting the program's event loop run meanwhile.
		std::optional<std::vector<unsigned char>> Request(Atom wanted)
		{
			XConvertSelection(display, clipboard, wanted, property, window, CurrentTime);
			XFlush(display);
			XEvent event;
			auto end = std::chrono::steady_clock::now() + 5s;
			while (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event))
			{
				if (std::chrono::steady_clock::now() > end)
				{
					return std::nullopt;
				}
				SDL_PumpEvents();
				std::this_thread::sleep_for(5ms);
			}
			if (event.xselection.property == None)
			{
				return std::nullopt;
			}
			Atom type;
			int format;
			unsigned long count, remaining;
			unsigned char *data = nullptr;
			XGetWindowProperty(display, window, property, 0, 0x7FFFFFFF / 4, True, AnyPropertyType, &type, &format, &count, &remaining, &data);
			std::vector<unsigned char> bytes(data, data + count * (format == 32 ? sizeof(long) : format / 8));
			XFree(data);
			return bytes;
		}

		// Owns the clipboard with bytes under the save target and serves them on a thread
		// until stopped.
		void Serve(std::vector<char> bytes)
		{
			XSetSelectionOwner(display, clipboard, window, CurrentTime);
			// Done before the program asks who owns it, over its own connection.
			XSync(display, False);
			server = std::thread([this, bytes] {
				while (!stop)
				{
					XEvent event;
					if (!XCheckTypedWindowEvent(display, window, SelectionRequest, &event))
					{
						std::this_thread::sleep_for(2ms);
						continue;
					}
					auto &request = event.xselectionrequest;
					XEvent reply{};
					reply.xselection.type = SelectionNotify;
					reply.xselection.requestor = request.requestor;
					reply.xselection.selection = request.selection;
					reply.xselection.target = request.target;
					reply.xselection.time = request.time;
					reply.xselection.property = None;
					if (request.target == target)
					{
						XChangeProperty(display, request.requestor, request.property, target, 8, PropModeReplace,
							reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size()));
						reply.xselection.property = request.property;
					}
					XSendEvent(display, request.requestor, False, NoEventMask, &reply);
					XFlush(display);
				}
			});
		}

		void StopServing()
		{
			stop = true;
			if (server.joinable())
			{
				server.join();
			}
			stop = false;
		}

		Display *display = nullptr;
		Window window = 0;
		Atom clipboard = 0;
		Atom target = 0;
		Atom targets = 0;
		Atom property = 0;
		std::thread server;
		std::atomic<bool> stop = false;
	};

	class SaveClipboardX11Test : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
			unsetenv("SDL_VIDEODRIVER");
			ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
			engine = std::make_unique<ui::Engine>();
			nativeClipboardEnabled = true;
			frontEnd = std::make_unique<SdlFrontEnd>(true);
			frontEnd->ApplyWindowSettings();
		}

		void TearDown() override
		{
			other.StopServing();
			clipboardBackend.reset();
			clipboardSave.reset();
			nativeClipboardEnabled = false;
			frontEnd.reset();
			engine.reset();
			SDL_Quit();
		}

		std::unique_ptr<ui::Engine> engine;
		std::unique_ptr<SdlFrontEnd> frontEnd;
		OtherClient other;
	};

	TEST_F(SaveClipboardX11Test, ServesTheHeldSaveAndTakesAnotherOwnersSave)
	{
		ASSERT_TRUE(clipboardBackend) << "an X11 window gets the X11 backend";
		ASSERT_TRUE(other.display);
		EXPECT_TRUE(clipboardBackend->Explanation());

		clipboardSave = std::make_unique<GameSave>(Vec2<int>(3, 2));
		auto expected = clipboardSave->Serialise().second;
		ClipboardPush();
		auto offered = other.Request(other.targets);
		ASSERT_TRUE(offered);
		ASSERT_EQ(offered->size() % sizeof(long), 0u);
		auto *atoms = reinterpret_cast<const long *>(offered->data());
		EXPECT_NE(std::find(atoms, atoms + offered->size() / sizeof(long), long(other.target)), atoms + offered->size() / sizeof(long));
		auto served = other.Request(other.target);
		ASSERT_TRUE(served);
		EXPECT_EQ(std::vector<char>(served->begin(), served->end()), expected);
		// Our own save is not read back.
		auto *held = clipboardSave.get();
		ClipboardPull();
		EXPECT_EQ(clipboardSave.get(), held);

		// Another owner with bytes that are no save: refused, nothing held.
		other.Serve({ 'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e' });
		::testing::internal::CaptureStderr();
		ClipboardPull();
		auto printed = ::testing::internal::GetCapturedStderr();
		other.StopServing();
		EXPECT_NE(printed.find("got bad save from clipboard: "), std::string::npos) << printed;
		EXPECT_FALSE(clipboardSave);

		// Another owner with a save.
		auto save = GameSave(Vec2<int>(5, 4)).Serialise().second;
		other.Serve(save);
		ClipboardPull();
		other.StopServing();
		ASSERT_TRUE(clipboardSave);
		EXPECT_EQ(clipboardSave->blockSize, Vec2<int>(5, 4));
	}
}
