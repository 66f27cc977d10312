/*
 * Fetches a user's picture in the background and shows it as a clickable component. The first tick
 * with a name and a usable size starts the request, later ticks poll it, and drawing blends the
 * picture once it has arrived. A click needs a press noted earlier on the component, unless that
 * press opened the context menu.
 */
#include "interface/AvatarButton.h"
#include "client/http/ImageRequest.h"
#include "client/http/ServerAccess.h"
#include "common/Format.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/ContextMenu.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include <string>

namespace ui
{
	AvatarButton::AvatarButton(Vec2<int> position, Vec2<int> size, ByteString newUserName, int newAvatarSize) :
		Component(position, size), userName(std::move(newUserName)), avatarSize(newAvatarSize)
	{
	}

	// Defined here because the header only declares ImageRequest and VideoBuffer, and the owning
	// pointers need the full types to delete them.
	AvatarButton::~AvatarButton() = default;

	ByteString AvatarButton::AvatarUri(const ByteString &userName, int avatarSize)
	{
		// The name is the server's; encoded, it stays one path segment under "/avatars/".
		auto uri = http::Servers().staticContent + "/avatars/" + URLEncode(userName);
		// For the name "bob", a size of 64 ends the address in bob.64.png and 0 in bob.png.
		if (avatarSize)
		{
			uri += "." + std::to_string(avatarSize);
		}
		return uri + ".png";
	}

	void AvatarButton::Tick()
	{
		// A side below 1 would ask for a picture of no size: no download then.
		bool usable = size.x >= 1 && size.y >= 1;
		if (!avatar && !requested && !userName.empty() && usable)
		{
			// Stays set after a failure too, which is what stops the next tick from trying again.
			requested = true;
			avatarRequest = std::make_unique<ImageRequest>(AvatarUri(userName, avatarSize), size);
			avatarRequest->Start();
		}
		if (avatarRequest && avatarRequest->CheckDone())
		{
			try
			{
				avatar = avatarRequest->Finish();
			}
			catch (const http::RequestError &)
			{
			}
			// Dropped after success and failure alike, so that Finish is called once; after a
			// failure avatar stays null and just the base is drawn.
			avatarRequest.reset();
		}
	}

	void AvatarButton::Draw(Vec2<int> p)
	{
		Component::Draw(p);
		if (avatar)
		{
			Engine::Ref().graphics->BlendImage(avatar->Data(), 255, Rect(p, avatar->Size()), avatar->Size().x);
		}
	}

	void AvatarButton::OnMouseDown(int x, int y, unsigned button)
	{
		if (!mouseDownInside)
		{
			return;
		}
		if (ShowMenuOnRightPress(*this, x, y, button))
		{
			return;
		}
		pressed = true;
	}

	void AvatarButton::OnMouseClick(int, int, unsigned button)
	{
		if (button == MouseButtonLeft && pressed)
		{
			// Cleared before the callback, so that nothing of the button is touched after it.
			pressed = false;
			if (actionCallback)
			{
				actionCallback();
			}
		}
	}

	void Separator::Draw(Vec2<int> p)
	{
		Component::Draw(p);
		Engine::Ref().graphics->BlendRect(Rect(p, size), 0xB4FFFFFF);
	}
}
