// Small fixed scenes drawn in several modes and compared pixel for pixel with the pictures
// in tests/data/graphics/render. When a change of the picture is intended, regenerate them
// with tools/regenerate-render-goldens.sh (it runs these tests with
// VORLIX_REGENERATE_GOLDENS=1, which writes the pictures instead of comparing), then look
// at every changed picture before committing it.
#include "RenderTestSupport.h"
#include "graphics/GoldenPictureSupport.h"
#include "graphics/renderer/RenderPresets.h"
#include "graphics/VideoBuffer.h"
#include <cmath>
#include <string>

namespace
{
	std::string GoldenPath(const std::string &name)
	{
		return std::string(VORLIX_TEST_DATA_DIR) + "/graphics/render/" + name + ".png";
	}

	// Like a burning gas: additive fire that the fire layer spreads.
	int Flame(ElementGraphicsContext &context, const Particle *, int, int, int &pixelMode, int &cola, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
	{
		// The shade is drawn anew on each call, so green runs from 80 to 119. Like Sparkle this
		// returns 0, while Linked, whose result hangs on the type alone, returns 1.
		int shade = int(context.rng() % 40);
		pixelMode = PMODE_NONE | FIRE_ADD | PMODE_ADD;
		cola = 120;
		colr = 255;
		colg = 80 + shade;
		colb = 20;
		firea = 255;
		firer = 255;
		fireg = 80 + shade;
		fireb = 20;
		return 0;
	}

	// Soap that asks for the lines to its neighbour, portals that ask for their orbits.
	int Linked(ElementGraphicsContext &, const Particle *part, int, int, int &pixelMode, int &, int &, int &, int &, int &, int &, int &, int &)
	{
		// Types other than soap and PT_PRTI fall to the last branch, which is meant for PT_PRTO.
		// The colour and fire arguments stay as the caller set them.
		pixelMode = PMODE_FLAT | (part->type == PT_SOAP ? int(EFFECT_LINES) : part->type == PT_PRTI ? int(EFFECT_GRAVIN | EFFECT_DBGLINES) : int(EFFECT_GRAVOUT | EFFECT_DBGLINES));
		return 1;
	}

	int Sparkle(ElementGraphicsContext &, const Particle *part, int, int, int &pixelMode, int &, int &, int &, int &, int &, int &, int &, int &)
	{
		// The value of tmp picks the effect: 0 a spark, 1 a flare, anything else the PMODE_LFLARE
		// one.
		pixelMode = PMODE_FLAT | (part->tmp == 0 ? PMODE_SPARK : part->tmp == 1 ? PMODE_FLARE : PMODE_LFLARE);
		return 0;
	}
}

// Each test places particles or fills the cell maps, draws, and hands part of the frame to Check
// under a picture name. The scene stays in place between draws, so one test can pin several modes
// of it.
class GoldenPictureTest : public RenderTest
{
protected:
	// Compares the area of the frame with the stored picture, or stores it when regenerating.
	void Check(const std::string &name, Rect area)
	{
		VideoBuffer picture(area.Size());
		// The source pointer starts at the top left of the area, but rows are a full frame apart,
		// hence the frame width as the last argument. The area has to lie inside the frame.
		picture.DrawImage(renderer->frame.Data() + area.y * RendererFrame::Width + area.x, picture.Size().OriginRect(), RendererFrame::Width);
		CheckGoldenPicture(picture, GoldenPath(name), name);
	}

	// A pile of powder, a pool of liquid, radioactive grains, gas, photons and decorations.
	void MixedScene()
	{
		for (int x = 10; x < 50; x++)
		{
			// The slope falls one row for every two columns from the peak: column 30 is filled
			// from row 40 and column 10 from row 50, both down to row 59.
			for (int y = 40 + std::abs(x - 30) / 2; y < 60; y++)
			{
				Place(PT_DUST, float(x), float(y));
			}
		}
		for (int x = 55; x < 90; x++)
		{
			for (int y = 50; y < 60; y++)
			{
				Place(PT_WATR, float(x), float(y));
			}
		}
		for (int k = 0; k < 12; k++)
		{
			Place(PT_URAN, float(60 + 2 * k), float(30 + (k % 3) * 4));
		}
		for (int k = 0; k < 30; k++)
		{
			// 7 and 30 share no factor, so the 30 grains land in 30 different columns, 15 to 44,
			// and none share a pixel.
			Place(PT_GAS, float(15 + (k * 7) % 30), float(10 + (k * 3) % 20));
		}
		for (int k = 0; k < 8; k++)
		{
			Place(PT_PHOT, float(60 + 4 * k), 12.0f);
		}
		for (int k = 0; k < 10; k++)
		{
			// Red climbs by 25 per particle, from 0 to 225, over a fixed green of 0x40 and blue of
			// 0xA0; the last colour is 0xFFE140A0.
			state->parts[Place(PT_DMND, float(20 + k), 62.0f)].dcolour = 0xFF000000 | std::uint32_t(k * 25) << 16 | 0x40A0;
		}
	}

	void DrawPreset(int index)
	{
		// Starts from default settings each time, so nothing carries over from an earlier preset.
		RenderSettings settings;
		ApplyRenderPreset(RenderPresets()[index], settings);
		Draw(settings);
	}
};

TEST_F(GoldenPictureTest, MixedSceneInDefaultBlobAndFancyModes)
{
	MixedScene();
	Draw();
	Check("mixed_default", { 0, 0, 96, 72 });
	// Without this, what the last mode accumulated would show in the next picture.
	renderer->ClearAccumulation();
	DrawPreset(5);
	Check("mixed_blob", { 0, 0, 96, 72 });
	renderer->ClearAccumulation();
	DrawPreset(7);
	Check("mixed_fancy", { 0, 0, 96, 72 });
}

TEST_F(GoldenPictureTest, HeatGradientOverWarmAir)
{
	state->aheat_enable = 1;
	for (int row = 0; row < YCELLS; row++)
	{
		for (int column = 0; column < XCELLS; column++)
		{
			// The air warms to the right and downwards, 8 degrees per column and 4 per row,
			// starting from 273.15 in the corner.
			state->ambientHeat[row][column] = 273.15f + float(column) * 8.0f + float(row) * 4.0f;
		}
	}
	for (int x = 8; x < 88; x++)
	{
		for (int y = 20; y < 44; y++)
		{
			// The block runs from 0 at column 8 to 79 x 40 = 3160 at column 87.
			state->parts[Place(PT_DMND, float(x), float(y))].temp = float(x - 8) * 40.0f;
		}
	}
	DrawPreset(6);
	Check("heat_display", { 0, 0, 96, 64 });
	DrawPreset(11);
	Check("heat_dynamic", { 0, 0, 96, 64 });
}

TEST_F(GoldenPictureTest, AllWallTypes)
{
	// Type 0 is left out. Every other type gets its own even column, so an empty one separates
	// neighbours, with three cells unpowered from row 2 and three powered from row 7.
	for (int type = 1; type < UI_WALLCOUNT; type++)
	{
		for (int k = 0; k < 3; k++)
		{
			state->wallMap[2 + k][2 * type] = std::uint8_t(type);
			state->wallMap[7 + k][2 * type] = std::uint8_t(type);
			state->elecMap[7 + k][2 * type] = 1;
		}
	}
	// Gives the middle of the three unpowered stream cells some moving air; the air of the other
	// walls is left alone.
	state->velocityX[3][2 * WL_STREAM] = 6.0f;
	state->velocityY[3][2 * WL_STREAM] = 3.0f;
	Draw();
	Check("walls_default", { 0, 0, 160, 48 });
	DrawPreset(5);
	Check("walls_blob", { 0, 0, 160, 48 });
}

TEST_F(GoldenPictureTest, FireLayerBuildsUpOverFrames)
{
	// Flame takes the place of the element's graphics function, so the picture depends on the
	// values given above.
	SetGraphics(PT_FIRE, Flame);
	for (int x = 20; x < 76; x += 3)
	{
		for (int y = 40; y < 56; y += 2)
		{
			Place(PT_FIRE, float(x), float(y));
		}
	}
	// Nothing is cleared between the draws, so the fire layer grows from frame to frame and the
	// picture belongs to exactly eight of them.
	for (int frame = 0; frame < 8; frame++)
	{
		Draw();
	}
	Check("fire_layer", { 0, 0, 96, 72 });
}

TEST_F(GoldenPictureTest, PressureAndVelocityDisplays)
{
	for (int row = 0; row < 18; row++)
	{
		for (int column = 0; column < 24; column++)
		{
			float dx = float(column - 12);
			float dy = float(row - 9);
			// Pressure peaks at 10 in cell (12, 9) and drops 1.5 per cell of distance. It turns
			// negative past 6.7 cells and reaches 10 - 22.5 = -12.5 at cell (0, 0), so both signs
			// are drawn.
			state->pressure[row][column] = 10.0f - std::sqrt(dx * dx + dy * dy) * 1.5f;
			// The velocity is the offset from the centre turned by a right angle, a whirl that
			// gets faster outwards.
			state->velocityX[row][column] = dy * 0.8f;
			state->velocityY[row][column] = -dx * 0.8f;
		}
	}
	Place(PT_DUST, 48, 36);
	DrawPreset(2);
	Check("air_pressure", { 0, 0, 96, 72 });
	DrawPreset(1);
	Check("air_velocity", { 0, 0, 96, 72 });
	DrawPreset(0);
	Check("air_combined", { 0, 0, 96, 72 });
}

TEST_F(GoldenPictureTest, SignsGridAndGravityZones)
{
	// Starting from a cleared mask, the block of 4 rows by 8 columns set below is all that differs
	// from 0.
	state->gravityInput.mask.Fill(0);
	for (int row = 12; row < 16; row++)
	{
		for (int column = 2; column < 10; column++)
		{
			state->gravityInput.mask[row][column] = 0xFFFFFFFF;
		}
	}
	state->signs = {
		Sign("Hello", 30, 10, JUSTMODE_LEFT),
		Sign("{b|Push}", 60, 40, JUSTMODE_MIDDLE),
		Sign("Right", 90, 60, JUSTMODE_RIGHT),
	};
	RenderSettings settings;
	settings.gridSize = 2;
	settings.gravityZonesShown = true;
	Draw(settings);
	Check("signs_grid_zones", { 0, 0, 112, 72 });
}

TEST_F(GoldenPictureTest, SparksAndFlares)
{
	SetGraphics(PT_SPRK, Sparkle);
	for (int k = 0; k < 3; k++)
	{
		int i = Place(PT_SPRK, float(20 + 30 * k), 30.0f);
		// Sparkle reads tmp, so the three particles show its three branches from left to right.
		state->parts[i].tmp = k;
		state->parts[i].life = 3;
		state->parts[i].vx = 1.5f;
	}
	Draw();
	Check("sparks_flares", { 0, 0, 112, 60 });
}

TEST_F(GoldenPictureTest, GravityFieldAndLensing)
{
	for (int x = 4; x < 92; x += 6)
	{
		for (int y = 4; y < 68; y++)
		{
			// Dust makes upright lines and, with the coordinates swapped, diamond makes level
			// ones. On straight lines a shift of pixels is easy to see.
			Place(PT_DUST, float(x), float(y));
			Place(PT_DMND, float(y + 14), float(x - 2));
		}
	}
	// A pull toward the cell (12, 9), strongest near it.
	for (int row = 0; row < 18; row++)
	{
		for (int column = 0; column < 24; column++)
		{
			float dx = float(12 - column);
			float dy = float(9 - row);
			// Adding 1 avoids dividing by zero in the centre cell, where the force is 0. At
			// distance d it is 12d / (d + 1)^2, greatest at d = 1 with 3.
			float distance = std::sqrt(dx * dx + dy * dy) + 1.0f;
			state->gravityOutput.forceX[row][column] = dx / distance * 12.0f / distance;
			state->gravityOutput.forceY[row][column] = dy / distance * 12.0f / distance;
		}
	}
	RenderSettings settings;
	settings.gravityFieldEnabled = true;
	Draw(settings);
	Check("gravity_field", { 0, 0, 96, 72 });
	settings.gravityFieldEnabled = false;
	settings.displayMode = DISPLAY_WARP;
	Draw(settings);
	Check("gravity_lensing", { 0, 0, 96, 72 });
}

TEST_F(GoldenPictureTest, LinesOrbitsAndDebugLines)
{
	SetGraphics(PT_SOAP, Linked);
	SetGraphics(PT_PRTI, Linked);
	SetGraphics(PT_PRTO, Linked);
	// A closed ring of soap, each linked forward to the next.
	constexpr int ringSize = 12;
	// Links point to slots that are not filled yet, so this relies on Place handing out
	// consecutive slots from nextSlot. Nothing else may be placed until the ring is complete.
	int first = nextSlot;
	for (int k = 0; k < ringSize; k++)
	{
		float angle = float(k) * 6.2831853f / float(ringSize);
		int i = Place(PT_SOAP, 30.0f + 14.0f * std::cos(angle), 30.0f + 14.0f * std::sin(angle));
		state->parts[i].ctype = 3;
		// The remainder closes the ring: particle 11 links back to slot first.
		state->parts[i].tmp = first + (k + 1) % ringSize;
	}
	int in = Place(PT_PRTI, 70, 20);
	state->parts[in].life = 0x30507090;
	state->parts[in].ctype = 0x10408020;
	state->parts[in].temp = 373.15f;
	for (int k = 0; k < 3; k++)
	{
		int out = Place(PT_PRTO, float(60 + 12 * k), 55.0f);
		// The outer two share the 373.15 of the portal above and the middle one differs, so both a
		// match and a mismatch are in the scene.
		state->parts[out].temp = k == 1 ? 1000.0f : 373.15f;
	}
	RenderSettings settings;
	settings.debugMode = true;
	// Exactly on the PT_PRTI particle placed at (70, 20).
	settings.mousePosition = { 70, 20 };
	Draw(settings);
	Check("lines_orbits", { 0, 0, 96, 64 });
}

TEST_F(GoldenPictureTest, HeatGradientShadingAndHotGlow)
{
	for (int x = 4; x < 92; x++)
	{
		for (int y = 8; y < 20; y++)
		{
			// Diamond runs from 297.15 at column 4 to 819.15 at column 91, and the metal below
			// from 448 to 1492.
			state->parts[Place(PT_DMND, float(x), float(y))].temp = 273.15f + float(x) * 6.0f;
		}
		for (int y = 28; y < 40; y++)
		{
			state->parts[Place(PT_METL, float(x), float(y))].temp = 400.0f + float(x) * 12.0f;
		}
	}
	Draw();
	Check("hot_glow", { 0, 0, 96, 48 });
	DrawPreset(9);
	Check("heat_gradient_shading", { 0, 0, 96, 48 });
}
