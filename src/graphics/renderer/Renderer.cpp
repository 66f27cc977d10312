/*
 * Draws a whole picture of a simulation state. DrawSimulationFrame applies the settings, lends the
 * state to the renderer through sim, then runs Clear, DrawAir and RenderSimulation in that order.
 * Clear prepares the frame and settles heatMin and heatMax before any layer is drawn, and
 * RenderSimulation puts the later layers on top of the earlier ones. The fire arrays and
 * persistentFrame outlive a frame, while the gradient tables are static and shared by all
 * renderers.
 */
#include "graphics/renderer/Renderer.h"
#include "simulation/ParticleMath.h"
#include "graphics/Graphics.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

std::vector<RGB> Renderer::fireGradient;
std::vector<RGB> Renderer::plasmaGradient;
std::vector<RGB> Renderer::heatGradient;
std::vector<RGB> Renderer::coldFlameGradient;
std::vector<RGB> Renderer::fireworksGradient;

Renderer::Renderer()
{
	BuildColourTables();
	ClearAccumulation();
	BuildFireSprite();
}

void Renderer::ApplySettings(const RenderSettings &newSettings)
{
	// Compared before settings is overwritten. Only switching a mode off clears, so that old glow
	// or trails do not reappear when it is switched on again.
	bool fireOff = (settings.renderMode & FIREMODE) && !(newSettings.renderMode & FIREMODE);
	bool persistenceOff = (settings.displayMode & DISPLAY_PERS) && !(newSettings.displayMode & DISPLAY_PERS);
	if (fireOff || persistenceOff)
	{
		ClearAccumulation();
	}
	settings = newSettings;
}

void Renderer::ClearAccumulation()
{
	std::memset(fireR, 0, sizeof(fireR));
	std::memset(fireG, 0, sizeof(fireG));
	std::memset(fireB, 0, sizeof(fireB));
	persistentFrame.Fill(0);
}

void Renderer::Clear()
{
	if (settings.displayMode & DISPLAY_PERS)
	{
		frame.CopyFrom(persistentFrame);
	}
	else
	{
		frame.Fill(0);
	}
	UpdateHeatRange();
}

void Renderer::UpdateHeatRange()
{
	heatRangeFound = false;
	// The bounds start crossed, so the first sample sets both. If nothing is sampled and both
	// limits are automatic, high stays 0 and the clamping below makes the range 0 to 0.
	float low = 9999.0f;
	float high = 0.0f;
	const HeatDisplayLimits &limits = settings.heatDisplayLimits;
	if ((!limits.minimum || !limits.maximum) && sim)
	{
		const Rect &area = settings.heatDisplayAutoArea;
		auto sample = [&](float temperature) {
			heatRangeFound = true;
			low = std::min(low, temperature);
			high = std::max(high, temperature);
		};
		if (settings.colourMode & COLOUR_HEAT)
		{
			const auto &elements = SimulationCatalog::Ref().elements;
			for (int i = 0; i <= sim->lastActiveIndex; i++)
			{
				const Particle &part = sim->parts[i];
				if (part.type <= 0 || part.type >= PT_NUM || !elements[part.type].HeatConduct)
				{
					continue;
				}
				if (area.Contains({ CellCoordinate(part.x), CellCoordinate(part.y) }))
				{
					sample(part.temp);
				}
			}
		}
		if (sim->aheat_enable && (settings.displayMode & DISPLAY_AIRH))
		{
			for (int row = 0; row < YCELLS; row++)
			{
				for (int column = 0; column < XCELLS; column++)
				{
					// A block counts by its top left pixel alone, so one that only partly overlaps
					// the area may be left out.
					if (area.Contains({ column * CELL, row * CELL }))
					{
						sample(sim->ambientHeat[row][column]);
					}
				}
			}
		}
	}
	float minimum = limits.minimum ? *limits.minimum : low;
	float maximum = limits.maximum ? *limits.maximum : high;
	if (std::isnan(minimum))
	{
		minimum = 0.0f;
	}
	if (std::isnan(maximum) || maximum > 9999.0f)
	{
		maximum = 9999.0f;
	}
	if (maximum < 0.0f)
	{
		maximum = 0.0f;
	}
	heatMax = maximum;
	// The maximum has to be settled first, because std::clamp needs its lower bound not to exceed
	// the upper. Limits of 500 and 300 end as 300 and 300.
	heatMin = std::clamp(minimum, 0.0f, heatMax);
}

void Renderer::RenderSimulation()
{
	if (settings.gravityFieldEnabled)
	{
		DrawGravityField();
	}
	DrawWalls();
	RenderParticles();
	if (settings.displayMode & DISPLAY_PERS)
	{
		FadePersistentFrame();
	}
	if (settings.renderMode & FIREMODE)
	{
		RenderFire();
	}
	DrawEmpFlash();
	if (settings.gravityZonesShown)
	{
		DrawCellOverlay();
	}
	DrawSigns();
	if (settings.displayMode & DISPLAY_WARP)
	{
		// Signs and fire are already in the frame here, so they are part of the picture handed
		// over in warpFrame.
		warpFrame.CopyFrom(frame);
		frame.Fill(0);
		GravityLensing();
	}
}

void Renderer::DrawEmpFlash()
{
	if (!(settings.renderMode & EFFECT) || sim->empFlash <= 0)
	{
		return;
	}
	// The flash stops growing at 40, where the channels are 100, 160 and 255 with an alpha of 92.
	double a = std::min(sim->empFlash, 40);
	auto channel = [](double value) {
		return std::min(int(value), 255);
	};
	std::uint32_t colour = RGBA(channel(a * 2.5), channel(a * 1.5 + 100), 255, channel(a * 2.318181818181818)).Pack();
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			frame(x, y) = BlendPixelValue(frame(x, y), colour);
		}
	}
}

RGB Renderer::HeatGradientColour(float temperature, float low, float high)
{
	// Equal limits would divide by zero; this also covers the 0 to 0 range of a frame without
	// samples.
	if (low == high)
	{
		return heatGradient[0];
	}
	float position = (temperature - low) / (high - low) * 1024.0f;
	// std::clamp lets NaN through, and converting NaN to int is undefined.
	if (std::isnan(position))
	{
		return heatGradient[0];
	}
	// A temperature equal to high gives 1024, one past the table, and is held at entry 1023;
	// halfway gives 512.
	int entry = int(std::clamp(position, 0.0f, 1023.0f));
	return heatGradient[entry];
}

Pixel Renderer::HeatColour(float temperature, float low, float high)
{
	RGB colour = HeatGradientColour(temperature, low, high);
	return PixelRGB(int(colour.red * 0.7f), int(colour.green * 0.7f), int(colour.blue * 0.7f));
}

void Renderer::BuildColourTables()
{
	// Renderers may be constructed on different threads. The first one fills the tables under the
	// lock, and later ones wait for it and then return.
	static std::mutex mutex;
	static bool built = false;
	std::lock_guard lock(mutex);
	if (built)
	{
		return;
	}
	built = true;
	using Stop = Graphics::GradientStop;
	fireGradient = Graphics::Gradient({
		Stop{ RGB(0, 0, 0), 0.0f },
		Stop{ RGB(96, 48, 15), 0.5f },
		Stop{ RGB(223, 191, 111), 0.9f },
		Stop{ RGB(175, 159, 15), 1.0f },
	}, 200);
	plasmaGradient = Graphics::Gradient({
		Stop{ RGB(0, 0, 0), 0.0f },
		Stop{ RGB(48, 16, 64), 0.25f },
		Stop{ RGB(48, 16, 96), 0.5f },
		Stop{ RGB(175, 255, 255), 0.9f },
		Stop{ RGB(175, 255, 255), 1.0f },
	}, 200);
	heatGradient = Graphics::Gradient({
		Stop{ RGB(43, 0, 255), 0.0f },
		Stop{ RGB(0, 60, 255), 0.01f },
		Stop{ RGB(0, 192, 255), 0.05f },
		Stop{ RGB(0, 255, 235), 0.08f },
		Stop{ RGB(0, 255, 20), 0.19f },
		Stop{ RGB(75, 255, 0), 0.25f },
		Stop{ RGB(200, 255, 0), 0.37f },
		Stop{ RGB(255, 220, 0), 0.45f },
		Stop{ RGB(255, 0, 0), 0.71f },
		Stop{ RGB(255, 0, 220), 1.0f },
	}, 1024);
	coldFlameGradient = Graphics::Gradient({
		Stop{ RGB(0, 0, 0), 0.0f },
		Stop{ RGB(10, 9, 23), 0.1f },
		Stop{ RGB(25, 22, 60), 0.2f },
		Stop{ RGB(40, 40, 94), 0.3f },
		Stop{ RGB(52, 62, 119), 0.4f },
		Stop{ RGB(73, 118, 154), 0.6f },
		Stop{ RGB(87, 160, 180), 0.8f },
		Stop{ RGB(94, 196, 198), 1.0f },
	}, 200);
	fireworksGradient = Graphics::Gradient({
		Stop{ RGB(255, 0, 255), 0.0f },
		Stop{ RGB(0, 0, 255), 0.2f },
		Stop{ RGB(0, 255, 255), 0.4f },
		Stop{ RGB(0, 255, 0), 0.6f },
		Stop{ RGB(255, 255, 0), 0.8f },
		Stop{ RGB(255, 0, 0), 1.0f },
	}, 200);
}

void DrawSimulationFrame(Renderer &renderer, const RenderSettings &settings, const SimulationState &state, const std::function<void()> &beforeDraw)
{
	// Takes the state pointer back on every way out, also when beforeDraw or a draw step throws,
	// so the renderer never keeps a pointer to a state that may be gone.
	struct StateScope
	{
		Renderer &renderer;
		~StateScope()
		{
			renderer.sim = nullptr;
		}
	} stateScope{ renderer };
	renderer.ApplySettings(settings);
	// Must precede Clear, which samples the state's temperatures for automatic limits.
	renderer.sim = &state;
	renderer.Clear();
	renderer.DrawAir();
	if (beforeDraw)
	{
		beforeDraw();
	}
	// Taken only after beforeDraw has run, so the callback does not execute under this lock. Being
	// declared last, it is released before sim is reset.
	auto lock = SimulationCatalog::Ref().LockRenderExclusive();
	renderer.RenderSimulation();
}
