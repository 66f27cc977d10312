/*
 * Runs the program's loop: each step serves due timers, drains SDL's event queue into the front
 * end, then lets the pacer decide whether an interface frame, a simulation tick or both are due.
 * Input is thus handled before the ticks that use it, and drawing comes last so that a frame shows
 * their results. The step returns the pacer's wait, which the loop sleeps off before it shows any
 * deferred fault and steps again.
 */
#include "platform/MainLoop.h"
#include "graphics/Graphics.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Engine.h"
#include "interface/Window.h"
#include "platform/FaultScreen.h"
#include "platform/SdlFrontEnd.h"
#include "preferences/PreferencesStore.h"
#include <SDL.h>
#include <xmmintrin.h>

std::uint64_t MainLoop::SystemNanoseconds()
{
	// SDL counts whole milliseconds, so this clock advances in steps of 1,000,000.
	return SDL_GetTicks64() * 1'000'000;
}

MainLoop::MainLoop(Clock clock) : clock(std::move(clock))
{
}

std::optional<std::uint64_t> MainLoop::StepFrame()
{
	auto &engine = ui::Engine::Ref();
	auto &frontEnd = SdlFrontEnd::Ref();
	auto now = clock();
	if (pacer.ClientTickDue(now) && clientTick)
	{
		clientTick();
	}
	if (pacer.RateDisplayDue(now) && engine.activeWindow)
	{
		engine.activeWindow->fps = pacer.MeasuredRate();
	}
	if (largeScreenDialogArmed)
	{
		largeScreenDialogArmed = false;
		LargeScreenDialog(frontEnd.usableDisplay);
	}
	SDL_Event event;
	while (SDL_PollEvent(&event))
	{
		frontEnd.HandleSdlEvent(event);
	}
	// Event handlers and the client tick take time, so pacing uses a fresh reading.
	now = clock();
	auto drawCap = engine.GetEffectiveDrawCap();
	auto tickCap = engine.activeWindow ? std::optional<ui::TickCap>(engine.activeWindow->tickCap) : std::nullopt;
	auto due = pacer.Decide(now, drawCap, tickCap);
	if (due.frame)
	{
		engine.Tick();
	}
	if (due.tick)
	{
		// The tick above may have closed the window.
		bool measured = engine.activeWindow && engine.activeWindow->measureTickRate;
		pacer.TickDone(now, measured);
		engine.SimTick();
	}
	if (due.frame)
	{
		engine.Draw();
		pacer.FrameDone(now);
		frontEnd.ApplyWindowSettings();
		frontEnd.PresentFrame(engine.graphics->Data());
	}
	// Either tick may have closed or replaced the window, so its cap is read again.
	tickCap = engine.activeWindow ? std::optional<ui::TickCap>(engine.activeWindow->tickCap) : std::nullopt;
	return pacer.Wait(drawCap, tickCap);
}

void MainLoop::Run()
{
	auto &engine = ui::Engine::Ref();
	DeferSentFaults(true);
	while (engine.running)
	{
		ShowSentFault();
		auto wait = StepFrame();
		if (wait)
		{
			SDL_Delay(std::uint32_t(std::max<std::uint64_t>(*wait, 1)));
		}
	}
	DeferSentFaults(false);
}

int PickDefaultScale(const DisplaySize &usable)
{
	// The tighter direction decides: with a 629 by 424 buffer, 1920x1080 gives min(1890 / 629,
	// 1050 / 424) = min(3, 2) = 2.
	int scale = std::min((usable.width - 30) / Graphics::Width, (usable.height - 30) / Graphics::Height);
	return scale >= 1 && scale <= 10 ? scale : 1;
}

void LargeScreenDialog(const DisplaySize &usable)
{
	auto scale = ui::Engine::Ref().scale;
	auto message = ByteString("Switching to ") + std::to_string(scale) + "x size mode since your screen was determined to be large enough: " +
		std::to_string(usable.width) + "x" + std::to_string(usable.height) + " detected, " +
		std::to_string(scale * Graphics::Width) + "x" + std::to_string(scale * Graphics::Height) + " required" +
		"\nTo undo this, hit Cancel. You can change this in settings at any time.";
	new ConfirmPrompt("Large screen detected", StringFromUtf8(message), {
		nullptr,
		[] {
			if (GlobalPrefs::Exists())
			{
				GlobalPrefs::Ref().SetInt("Scale", 1);
			}
			ui::Engine::Ref().scale = 1;
		},
	}, "Confirm");
}

void FlushDenormals()
{
	_mm_setcsr(_mm_getcsr() | 0x8000);
	_mm_setcsr(_mm_getcsr() | 0x0040);
}
