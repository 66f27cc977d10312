// The game view's pictures on disk: screenshots of the window or of the world frame, and
// recordings of one picture per drawn frame.
#include "screens/game/GameView.h"
#include "common/Format.h"
#include "common/StringBuilder.h"
#include "graphics/Graphics.h"
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include "interface/Engine.h"
#include "platform/system/Platform.h"
#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace
{
	// Any entry counts, a dangling link too; a name that cannot be checked is not used.
	bool PathTaken(const ByteString &path)
	{
		std::error_code error;
		auto status = std::filesystem::symlink_status(std::filesystem::path(static_cast<const std::string &>(path)), error);
		return status.type() != std::filesystem::file_type::not_found;
	}

	// Names tried before a screenshot or recording gives up, so that a folder that cannot
	// be written does not keep the frame busy.
	constexpr int maxNameAttempts = 1000;

	bool WriteBMP(const VideoBuffer &picture, const ByteString &name)
	{
		auto size = picture.Size();
		SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel *>(picture.Data()), size.x, size.y, 32, 4 * size.x, SDL_PIXELFORMAT_ARGB8888);
		SDL_Surface *converted = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
		bool written = converted && SDL_SaveBMP_RW(converted, SDL_RWFromFile(name.c_str(), "wb"), 1) == 0;
		if (!written)
		{
			std::cerr << "SDL_SaveBMP failed: " << SDL_GetError() << std::endl;
		}
		SDL_FreeSurface(converted);
		SDL_FreeSurface(surface);
		return written;
	}
}

ByteString RecordingDirectory(int number)
{
	return ByteString("recordings/") + ByteString(std::to_string(number));
}

ByteString GameView::ScreenshotName(const ByteString &extension)
{
	std::int64_t t = wallClock();
	if (t == lastScreenshotTime)
	{
		screenshotCounter++;
	}
	else
	{
		screenshotCounter = 1;
	}
	lastScreenshotTime = t;
	ByteString base = "screenshot " + FormatDate(t, "%Y-%m-%d %H.%M.%S", true);
	auto named = [&] {
		return screenshotCounter == 1 ? base + extension : base + " (" + ByteString(std::to_string(screenshotCounter)) + ")" + extension;
	};
	// The local time repeats when the clock is put back, and an older picture of that
	// name must not be replaced: the counter moves on to a free name.
	for (int attempt = 1; attempt < maxNameAttempts && PathTaken(named()); attempt++)
	{
		screenshotCounter++;
	}
	return named();
}

ByteString GameView::TakeScreenshot(bool worldOnly, int format)
{
	std::unique_ptr<VideoBuffer> picture;
	if (worldOnly)
	{
		picture = std::make_unique<VideoBuffer>(RendererFrame::Width, RendererFrame::Height);
		std::memcpy(picture->Data(), GetLastFrame(), sizeof(Pixel) * RendererFrame::Width * RendererFrame::Height);
	}
	else
	{
		auto &g = *ui::Engine::Ref().graphics;
		picture = std::make_unique<VideoBuffer>(Graphics::Width, Graphics::Height);
		std::memcpy(picture->Data(), g.Data(), sizeof(Pixel) * Graphics::Width * Graphics::Height);
	}
	switch (format)
	{
	case 1:
	{
		ByteString name = ScreenshotName(".bmp");
		return WriteBMP(*picture, name) ? name : ByteString();
	}
	case 2:
	{
		ByteString name = ScreenshotName(".ppm");
		return Platform::WriteFile(EncodePPM(*picture), name) ? name : ByteString();
	}
	default:
	{
		ByteString name = ScreenshotName(".png");
		auto bytes = EncodePNG(*picture);
		return bytes && Platform::WriteFile(*bytes, name) ? name : ByteString();
	}
	}
}

int GameView::SetRecording(bool on)
{
	if (on && !recording)
	{
		Platform::MakeDirectory("recordings");
		int number = int(wallClock());
		// Two recordings started within one second, or a clock put back, would share a
		// folder: the recording takes the next number whose folder it could create.
		for (int attempt = 1; attempt < maxNameAttempts && !Platform::MakeDirectory(RecordingDirectory(number)); attempt++)
		{
			number++;
		}
		recordingNumber = number;
		recording = true;
		recordingFrame = 0;
	}
	else if (!on)
	{
		recording = false;
		recordingNumber = 0;
	}
	return recordingNumber;
}

void GameView::RecordFrame()
{
	VideoBuffer picture(RendererFrame::Width, RendererFrame::Height);
	std::memcpy(picture.Data(), GetLastFrame(), sizeof(Pixel) * RendererFrame::Width * RendererFrame::Height);
	int n = recordingFrame++;
	char frameName[32];
	std::snprintf(frameName, sizeof(frameName), "/frame_%06d.ppm", n);
	Platform::WriteFile(EncodePPM(picture), RecordingDirectory(recordingNumber) + frameName);
}
