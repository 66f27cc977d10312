/*
 * Registers type 0, which stands for an empty cell, as a menu entry that erases, with an icon
 * drawn by its own generator.
 */
#include "simulation/ElementCommon.h"
#include "graphics/VideoBuffer.h"

ELEMENT_NUMBER(NONE, 0)

static std::unique_ptr<VideoBuffer> Element_NONE_IconGenerator(int toolId, Vec2<int> size);

void Element::Element_NONE()
{
	Identifier = "DEFAULT_PT_NONE";
	Name = "NONE";
	Colour = 0x000000;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Erases particles.";

	Properties = 0;
	IconGenerator = &Element_NONE_IconGenerator;

}

static std::unique_ptr<VideoBuffer> Element_NONE_IconGenerator(int, Vec2<int> size)
{
	auto texture = std::make_unique<VideoBuffer>(size);
	// The offsets are taken from the middle, so a 26 by 14 icon has its character at (9, 5).
	texture->BlendChar({ size.x / 2 - 4, size.y / 2 - 2 }, 0xE06C, 0xFFFF0000);
	return texture;
}
