#include "simulation/ElementCommon.h"
#include "simulation/CoordStack.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PIPE.h"
#include "simulation/elements/PipeAndSoapHooks.h"
#include <cstdint>

ELEMENT_NUMBER(PPIP, 161)

static void FloodTrigger(Simulation *sim, int x, int y, int kind);

void Element::Element_PPIP()
{
	Identifier = "DEFAULT_PT_PPIP";
	Name = "PPIP";
	Colour = 0x444466;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirLoss = 0.95f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "Powered version of PIPE, use PSCN/NSCN to Activate/Deactivate.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	CarriesTypeIn = 0x4;

	Update = &Element_PIPE_Update;
	Graphics = &Element_PIPE_Graphics;

	Element_PPIP_FloodTrigger = &FloodTrigger;

	DefaultProperties.life = 60;
}

void (*Element_PPIP_FloodTrigger)(Simulation *sim, int x, int y, int kind) = nullptr;

namespace
{
	// The mark each kind of trigger leaves in tmp; 0 for a kind that leaves none.
	std::uint32_t TriggerBit(int kind)
	{
		switch (kind)
		{
		case PT_PSCN:
			return 0x80000000U;
		case PT_NSCN:
			return 0x40000000U;
		case PT_INST:
			return 0x20000000U;
		case PT_HEAC:
			return 0x1U;
		}
		return 0;
	}

	// The span of the flood's rows and columns.
	constexpr int floodLeft = 3;
	constexpr int floodRight = 608;
	constexpr int floodTop = 4;
	constexpr int floodBottom = 379;
}

// Marks the connected body of the pipe type at (x, y) span by span, rows joined also
// diagonally. The switch marks (PSCN, NSCN, INST) go only into PPIP and make the next frame
// settle them; the heat mark (kind HEAC) goes into PIPE and PPIP alike. A body whose start
// already has the mark, or cells that have it, stop the flood; so does a full stack,
// silently, leaving the cells marked so far.
static void FloodTrigger(Simulation *sim, int x, int y, int kind)
{
	if (!InGrid(x, y))
	{
		return;
	}
	int pipeType = TYP(sim->pmap[y][x]);
	std::uint32_t bit = TriggerBit(kind);
	if ((pipeType != PT_PIPE && pipeType != PT_PPIP) || !bit || (pipeType != PT_PPIP && kind != PT_HEAC))
	{
		return;
	}
	auto marked = [sim, bit](int cx, int cy) { return std::uint32_t(sim->parts[ID(sim->pmap[cy][cx])].tmp) & bit; };
	if (marked(x, y))
	{
		return;
	}
	auto isPipe = [sim, pipeType](int cx, int cy) { return TYP(sim->pmap[cy][cx]) == pipeType; };
	CoordStack &stack = CoordStack::Get();
	stack.Clear();
	stack.Push(x, y);
	while (stack.Size())
	{
		int cx, cy;
		stack.Pop(cx, cy);
		int x1 = cx;
		int x2 = cx;
		while (x1 > floodLeft && isPipe(x1 - 1, cy))
		{
			x1--;
		}
		while (x2 < floodRight && isPipe(x2 + 1, cy))
		{
			x2++;
		}
		for (int k = x1; k <= x2; k++)
		{
			Particle &part = sim->parts[ID(sim->pmap[cy][k])];
			if (!(std::uint32_t(part.tmp) & bit) && kind != PT_HEAC)
			{
				sim->pipeTriggerPending = true;
			}
			part.tmp = int(std::uint32_t(part.tmp) | bit);
		}
		for (int ny : { cy - 1, cy + 1 })
		{
			if ((ny == cy - 1 && cy <= floodTop) || (ny == cy + 1 && cy >= floodBottom))
			{
				continue;
			}
			for (int k = x1 - 1; k <= x2 + 1; k++)
			{
				if (!isPipe(k, ny) || marked(k, ny))
				{
					continue;
				}
				if (stack.Size() >= CoordStack::capacity)
				{
					stack.Clear();
					return;
				}
				stack.Push(k, ny);
			}
		}
	}
}
