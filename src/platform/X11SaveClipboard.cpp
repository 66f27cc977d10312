/*
 * Offers the current save to other X11 programs and fetches theirs through the CLIPBOARD
 * selection. Announce only claims the selection for a hidden window; the bytes are made later,
 * when another program's request arrives through SDL's event watch and passes from Watch to Serve
 * and RenderSave. Get goes the other way: it asks the present owner to put its data in a property
 * of the hidden window, waits for the answer and has ReadProperty collect it.
 */
#include "platform/X11SaveClipboard.h"
#include "client/save/GameSave.h"
#include "platform/system/StaticData.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
	// How long a pull waits for the selection owner to answer.
	constexpr auto replyTimeout = std::chrono::milliseconds(1000);

	// A window of its own owns the selection and receives the requests, so SDL's text
	// clipboard, which answers for the visible window, never sees them. It lives on SDL's
	// display connection; SDL passes its events on as system window events.
	class X11SaveClipboard : public ClipboardBackend
	{
	public:
		explicit X11SaveClipboard(Display *display) : display(display)
		{
			owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
			clipboardAtom = XInternAtom(display, "CLIPBOARD", False);
			targetsAtom = XInternAtom(display, "TARGETS", False);
			saveAtom = XInternAtom(display, saveClipboardFormat.c_str(), False);
			propertyAtom = XInternAtom(display, "VORLIX_SAVE_TRANSFER", False);
			// SDL leaves system window events off by default; without this the watch would never
			// see a selection request.
			SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
			SDL_AddEventWatch(&X11SaveClipboard::Watch, this);
			std::fprintf(stderr, "save clipboard format registered\n");
		}

		~X11SaveClipboard() override
		{
			// The watch goes first, so that no event reaches this object while it is being taken
			// apart.
			SDL_DelEventWatch(&X11SaveClipboard::Watch, this);
			SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
			XDestroyWindow(display, owner);
			// Xlib buffers requests; the flush sends the destruction now.
			XFlush(display);
		}

		void Announce() override
		{
			XSetSelectionOwner(display, clipboardAtom, owner, CurrentTime);
			// XSetSelectionOwner reports no result, so asking for the owner is the way to learn
			// whether the claim held.
			if (XGetSelectionOwner(display, clipboardAtom) != owner)
			{
				std::fprintf(stderr, "cannot announce save on clipboard: XSetSelectionOwner failed\n");
				return;
			}
			std::fprintf(stderr, "announced save on clipboard\n");
		}

		ClipboardPullResult Get() override
		{
			auto current = XGetSelectionOwner(display, clipboardAtom);
			// The hidden window still owns the selection, so the save to paste is the one this
			// program announced, and no transfer is needed.
			if (current == owner)
			{
				std::fprintf(stderr, "not getting save from clipboard, data unchanged\n");
				return { ClipboardPullResult::Kind::unchanged, {} };
			}
			if (current == None)
			{
				std::fprintf(stderr, "not getting save from clipboard: no data\n");
				return { ClipboardPullResult::Kind::noData, {} };
			}
			// Removes what an earlier transfer may have left, so that it cannot be taken for the
			// new answer.
			XDeleteProperty(display, owner, propertyAtom);
			XConvertSelection(display, clipboardAtom, saveAtom, propertyAtom, owner, CurrentTime);
			XFlush(display);
			XEvent event;
			auto deadline = std::chrono::steady_clock::now() + replyTimeout;
			// Does not block, and takes only this window's answer from the queue, leaving other
			// events to SDL. The calling thread polls every 2 ms for about a second at most.
			while (!XCheckTypedWindowEvent(display, owner, SelectionNotify, &event))
			{
				if (std::chrono::steady_clock::now() > deadline)
				{
					std::fprintf(stderr, "cannot get save from clipboard: the owner did not answer\n");
					return { ClipboardPullResult::Kind::failed, {} };
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			}
			// The owner answered, but could not supply the save format.
			if (event.xselection.property == None)
			{
				std::fprintf(stderr, "not getting save from clipboard: no data\n");
				return { ClipboardPullResult::Kind::noData, {} };
			}
			return ReadProperty();
		}

		std::optional<String> Explanation() override
		{
			return String("On X11 a copied save stays on the clipboard only while this program runs.");
		}

	private:
		ClipboardPullResult ReadProperty()
		{
			Atom type;
			int format;
			unsigned long count, remaining;
			unsigned char *data = nullptr;
			// Length in 32-bit units: ask for everything at once.
			if (XGetWindowProperty(display, owner, propertyAtom, 0, 0x7FFFFFFF / 4, True, AnyPropertyType, &type, &format, &count, &remaining, &data) != Success)
			{
				std::fprintf(stderr, "cannot get save from clipboard: XGetWindowProperty failed\n");
				return { ClipboardPullResult::Kind::noData, {} };
			}
			ClipboardPullResult result{ ClipboardPullResult::Kind::noData, {} };
			// Format 8 means that count is in bytes, and nothing remaining means that the whole
			// property was read.
			if (type == saveAtom && format == 8 && remaining == 0)
			{
				result.kind = ClipboardPullResult::Kind::data;
				result.bytes.assign(reinterpret_cast<char *>(data), reinterpret_cast<char *>(data) + count);
			}
			else
			{
				// Incremental transfers and foreign types are not taken.
				std::fprintf(stderr, "not getting save from clipboard: no data\n");
			}
			if (data)
			{
				XFree(data);
			}
			return result;
		}

		// Answers one request. The reply starts out as a refusal, with property None, and names a
		// property only once data has been stored there. It is sent in either case, so that the
		// requestor is not left waiting.
		void Serve(const XSelectionRequestEvent &request)
		{
			XEvent reply;
			std::memset(&reply, 0, sizeof(reply));
			reply.xselection.type = SelectionNotify;
			reply.xselection.display = request.display;
			reply.xselection.requestor = request.requestor;
			reply.xselection.selection = request.selection;
			reply.xselection.target = request.target;
			reply.xselection.time = request.time;
			reply.xselection.property = None;
			// Requestors from before ICCCM 2 give no property.
			Atom property = request.property == None ? request.target : request.property;
			if (request.target == targetsAtom)
			{
				Atom targets[] = { targetsAtom, saveAtom };
				// For format 32 Xlib expects an array of longs, which is what Atom values are,
				// even where a long has 64 bits.
				XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char *>(targets), 2);
				reply.xselection.property = property;
			}
			else if (request.target == saveAtom)
			{
				if (RenderSave(request.requestor, property))
				{
					reply.xselection.property = property;
				}
			}
			XSendEvent(display, request.requestor, False, NoEventMask, &reply);
			XFlush(display);
		}

		// Serialises the save at the moment of the request, so the requestor gets its current
		// state. False makes Serve send a refusal.
		bool RenderSave(Window requestor, Atom property)
		{
			if (!clipboardSave)
			{
				std::fprintf(stderr, "cannot transfer save data: no data to transfer\n");
				return false;
			}
			// Empty when the save could not be written.
			auto bytes = clipboardSave->Serialise().second;
			if (bytes.empty())
			{
				std::fprintf(stderr, "cannot transfer save data: the save could not be serialised\n");
				return false;
			}
			// Larger transfers would need the incremental protocol.
			auto limit = XExtendedMaxRequestSize(display) ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
			// The limit counts units of 4 bytes, and 1024 bytes are kept free for the request
			// itself. A limit of 65535 units is 262140 bytes, so up to 261116 bytes of save fit.
			if (bytes.size() + 1024 > std::size_t(limit) * 4)
			{
				std::fprintf(stderr, "cannot transfer save data: save too large for the selection\n");
				return false;
			}
			XChangeProperty(display, requestor, property, saveAtom, 8, PropModeReplace, reinterpret_cast<unsigned char *>(bytes.data()), int(bytes.size()));
			std::fprintf(stderr, "transferred save data\n");
			return true;
		}

		static int SDLCALL Watch(void *userdata, SDL_Event *event)
		{
			// The type is tested first, as syswm.msg is meaningful only for system window events.
			if (event->type != SDL_SYSWMEVENT || event->syswm.msg->subsystem != SDL_SYSWM_X11)
			{
				return 1;
			}
			auto *self = static_cast<X11SaveClipboard *>(userdata);
			auto &xevent = event->syswm.msg->msg.x11.event;
			// Requests for SDL's own window are left to SDL.
			if (xevent.type == SelectionRequest && xevent.xselectionrequest.owner == self->owner)
			{
				self->Serve(xevent.xselectionrequest);
			}
			return 1;
		}

		// Borrowed from SDL, so this object has to be destroyed before SDL closes the connection.
		Display *display;
		Window owner;
		Atom clipboardAtom;
		Atom targetsAtom;
		Atom saveAtom;
		Atom propertyAtom;
	};
}

std::unique_ptr<ClipboardBackend> MakeX11SaveClipboard(SDL_Window *window)
{
	SDL_SysWMinfo info;
	// SDL requires the caller's version in the structure and fails the query without it.
	SDL_VERSION(&info.version);
	// Null is returned when the window is not on X11, for example under Wayland.
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
	{
		return nullptr;
	}
	return std::make_unique<X11SaveClipboard>(info.info.x11.display);
}
