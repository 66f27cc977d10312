#pragma once
#include "common/String.h"
#include "simulation/ElementDefs.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Particle.h"
#include <array>
#include <cstdint>
#include <vector>

// Element colour as stored in the record: blue, green, red bytes. Definitions write it
// as 0xRRGGBB.
struct ElementColour
{
	uint8_t Blue = 0xFF;
	uint8_t Green = 0x00;
	uint8_t Red = 0xFF;

	constexpr ElementColour() = default;
	constexpr ElementColour(uint32_t rgb) :
		Blue(uint8_t(rgb)), Green(uint8_t(rgb >> 8)), Red(uint8_t(rgb >> 16))
	{
	}
	constexpr uint32_t Pack() const
	{
		return uint32_t(Red) << 16 | uint32_t(Green) << 8 | uint32_t(Blue);
	}
	constexpr bool operator==(const ElementColour &) const = default;
};

// The record of one particle type. Each element file defines one Element_XXXX member,
// which assigns the fields in which its type differs from the defaults below.
class Element
{
public:
	ByteString Identifier = "DEFAULT_INVALID";
	String Name;
	ElementColour Colour;
	int MenuVisible = 0;
	int MenuSection = 0;
	int Enabled = 0;

	float Advection = 0.0f;
	float AirDrag = -0.0f;
	float AirLoss = 1.0f;
	float Loss = 1.0f;
	float Collision = 0.0f;
	float Gravity = 0.0f;
	float NewtonianGravity = 1.0f;
	float Diffusion = 0.0f;
	float HotAir = 0.0f;
	int Falldown = 0;

	int Flammable = 0;
	int Explosive = 0;
	int Meltable = 0;
	int Hardness = 30;
	uint32_t PhotonReflectWavelengths = 0x3FFFFFFF;
	int Weight = 50;
	uint8_t HeatConduct = 128;
	// Latent heat of the type; carried along, nothing reads it.
	uint32_t LatentHeat = 0;
	String Description = "No description";

	uint32_t Properties = TYPE_SOLID;
	uint32_t CarriesTypeIn = 0;

	float LowPressure = IPL;
	int LowPressureTransition = NT;
	float HighPressure = IPH;
	int HighPressureTransition = NT;
	float LowTemperature = ITL;
	int LowTemperatureTransition = NT;
	float HighTemperature = ITH;
	int HighTemperatureTransition = NT;

	UpdateFunc Update = nullptr;
	// An Update callback that changes nothing and draws nothing while all eight neighbour
	// cells hold the particle's own type. The particle pass does not call Update then, as
	// long as Update is still this callback.
	UpdateFunc QuietAmongOwnKind = nullptr;
	GraphicsFunc Graphics = &Element::DefaultGraphics;
	// A Graphics callback whose look depends on its arguments alone: it draws nothing from
	// the context's generator, writes nothing but its outputs, reads neither the graphics
	// cache nor the context's extra words and calls no other callback. While Graphics is
	// still this callback, the renderer may work looks out on any thread in any order.
	GraphicsFunc OrderFreeGraphics = &Element::DefaultGraphics;
	CreateFunc Create = nullptr;
	CreateAllowedFunc CreateAllowed = nullptr;
	ChangeTypeFunc ChangeType = nullptr;
	CtypeDrawFunc CtypeDraw = nullptr;
	IconGeneratorFunc IconGenerator = nullptr;

	Particle DefaultProperties = DefaultParticle();

	// Whether Graphics may run on any thread in any order (no callback at all is so too).
	bool GraphicsOrderFree() const
	{
		return !Graphics || Graphics == OrderFreeGraphics;
	}

	Element() = default;

	// The script-visible record properties, in their fixed order. Identifier, the
	// callbacks and DefaultProperties are handled by the script host itself.
	static const std::vector<StructProperty> &GetProperties();

	// Glow for radioactive types, blur for liquids, a fire look for gases; the result
	// depends only on the type.
	static int DefaultGraphics(GRAPHICS_FUNC_ARGS);
	// The reactions of legacy mode (no heat simulation); always 0.
	static int LegacyUpdate(UPDATE_FUNC_ARGS);
	// Draw the type into the particle's ctype unless it is the particle's own type or has
	// PROP_NOCTYPEDRAW. The variants also store a life rule drawn as LIFE: in tmp, or in
	// the ctype bits above the low nine.
	static bool BasicCtypeDraw(Simulation *sim, int i, int t, int v);
	static bool CtypeDrawVInTmp(Simulation *sim, int i, int t, int v);
	static bool CtypeDrawVInCtype(Simulation *sim, int i, int t, int v);

#define ELEMENT_DECLARE_DEFINITION(name, id) void Element_##name();
	VORLIX_FOR_EACH_ELEMENT(ELEMENT_DECLARE_DEFINITION)
#undef ELEMENT_DECLARE_DEFINITION

private:
	static constexpr Particle DefaultParticle()
	{
		Particle part{};
		part.temp = 295.15f;
		return part;
	}
};

using ElementTable = std::array<Element, PT_NUM>;

// The stick-figure types: drawn from their Stickman record and not entered into pmap when
// they are created.
constexpr bool IsStickmanType(int type)
{
	return type == PT_STKM || type == PT_STKM2 || type == PT_FIGH;
}

// The table built from the element definitions, once, in ascending type order.
const ElementTable &GetElements();
