// A user's avatar, downloaded once from the static content server, that runs a callback
// when clicked; and a faint outline that divides parts of a window.
#pragma once
#include "interface/Component.h"
#include <functional>
#include <memory>

class ImageRequest;
class VideoBuffer;

namespace ui
{
	class AvatarButton : public Component
	{
	public:
		// avatarSize is the size variant asked of the server; 0 asks for the plain picture.
		AvatarButton(Vec2<int> position, Vec2<int> size, ByteString userName, int avatarSize);
		// Cancels a download in progress.
		~AvatarButton() override;

		// The static base, "/avatars/", the URL-encoded name, "." and the size unless it is
		// 0, then ".png".
		static ByteString AvatarUri(const ByteString &userName, int avatarSize);

		void Tick() override;
		void Draw(Vec2<int> screenPosition) override;
		void OnMouseDown(int x, int y, unsigned button) override;
		void OnMouseClick(int x, int y, unsigned button) override;

		std::unique_ptr<VideoBuffer> avatar;
		// UTF-8.
		ByteString userName;
		int avatarSize;
		// Set once the download started; a failed one is not retried.
		bool requested = false;
		// Run on a left click.
		std::function<void()> actionCallback;
		std::unique_ptr<ImageRequest> avatarRequest;
		bool pressed = false;
	};

	class Separator : public Component
	{
	public:
		using Component::Component;

		void Draw(Vec2<int> screenPosition) override;
	};
}
