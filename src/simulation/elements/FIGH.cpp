#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/StickmanController.h"
#include "simulation/StickmanHooks.h"
#include <cstdint>

ELEMENT_NUMBER(FIGH, 158)

static int Element_FIGH_Update(UPDATE_FUNC_ARGS);
static bool Element_FIGH_CreateAllowed(Simulation *sim, int i, int x, int y, int t);
static void Element_FIGH_ChangeType(Simulation *sim, int i, int x, int y, int from, int to);
static int AllocateFighter(Simulation *sim);

void Element::Element_FIGH()
{
	Identifier = "DEFAULT_PT_FIGH";
	Name = "FIGH";
	Colour = 0xFFE0A0;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	Advection = 0.5f;
	AirLoss = 0.2f;
	NewtonianGravity = 0.0f;
	Hardness = 0;
	HeatConduct = 0;
	Description = "Fighter. Tries to kill stickmen. You must first give it an element to kill him with.";

	Properties = PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4;

	HighTemperature = 620.0f;
	HighTemperatureTransition = PT_FIRE;

	Update = &Element_FIGH_Update;
	Graphics = &Element_STKM_Graphics;
	OrderFreeGraphics = &Element_STKM_Graphics;
	CreateAllowed = &Element_FIGH_CreateAllowed;
	ChangeType = &Element_FIGH_ChangeType;
	::Element_FIGH_Allocate = &AllocateFighter;

	DefaultProperties.life = 100;
	DefaultProperties.temp = 309.75f;
}

namespace
{
	// The slot a fighter particle's tmp names, or -1 for any value outside the table.
	int SlotOf(const Particle &part)
	{
		return unsigned(part.tmp) < unsigned(MAX_FIGHTERS) ? part.tmp : -1;
	}

	// Whether the element the fighter holds can hurt a stickman: so it only uses that.
	bool Harms(int element)
	{
		if (element <= 0 || element >= PT_NUM)
		{
			return false;
		}
		if (element == PT_LIGH || element == PT_NEUT)
		{
			return true;
		}
		const Element &record = SimulationCatalog::Ref().elements[element];
		return (record.Properties & (PROP_DEADLY | PROP_RADIOACTIVE)) || record.DefaultProperties.temp >= 323.0f ||
			record.DefaultProperties.temp <= 243.0f;
	}

	// The stickman the fighter at (x, y) hunts: the nearer of the two that are spawned, the
	// first on a tie; null when none is.
	const Stickman *Target(const Simulation *sim, int x, int y)
	{
		const Stickman &first = sim->stickman1;
		const Stickman &second = sim->stickman2;
		if (first.spawned && second.spawned)
		{
			auto distance = [x, y](const Stickman &figure) {
				float dx = figure.legPoints[2] - float(x);
				float dy = figure.legPoints[3] - float(y);
				return dx * dx + dy * dy;
			};
			return distance(second) < distance(first) ? &second : &first;
		}
		if (first.spawned)
		{
			return &first;
		}
		return second.spawned ? &second : nullptr;
	}

	// Leg coordinates truncated to cells; NaN or huge ones (from a script) give a cell
	// outside the world, which nothing can enter.
	int LegCell(float value)
	{
		return FloatToInt(value, -1000);
	}

	// The walking command towards a target at (tx, ty): turn back at a drop ahead, and jump
	// unless the way ahead is clear with ground beyond the front foot.
	std::uint8_t Walk(const Simulation *sim, const Stickman &f, int x, int y, int tx, int ty)
	{
		auto passable = [sim](int a, int b) {
			return sim->EvaluateMove(PT_FIGH, a, b) != 0;
		};
		int foot1x = LegCell(f.legPoints[4]);
		int foot1y = LegCell(f.legPoints[5]);
		int foot1px = LegCell(f.legPoints[6]);
		int foot2x = LegCell(f.legPoints[12]);
		int foot2y = LegCell(f.legPoints[13]);
		int foot2px = LegCell(f.legPoints[14]);
		std::uint8_t command;
		bool jump;
		if (tx < x)
		{
			command = !f.rocketBoots && passable(foot1x - 10, foot1y + 6) && passable(foot1x - 10, foot1y + 3) ? 2 : 1;
			jump = !(passable(foot1x - 4, foot1y - 1) && passable(foot2x - 4, foot2y - 1) &&
				!passable(2 * foot1x - foot1px, foot1y + 5));
		}
		else
		{
			command = !f.rocketBoots && passable(foot2x + 10, foot2y + 6) && passable(foot2x + 10, foot2y + 3) ? 1 : 2;
			jump = !(passable(foot1x + 4, foot1y - 1) && passable(foot2x + 4, foot2y - 1) &&
				!passable(2 * foot2x - foot2px, foot2y + 5));
		}
		if (!f.rocketBoots)
		{
			if (jump)
			{
				command |= 4;
			}
		}
		else if (ty < y)
		{
			command |= 4;
		}
		return command;
	}
}

static int AllocateFighter(Simulation *sim)
{
	if (sim->fighterCount >= MAX_FIGHTERS)
	{
		return -1;
	}
	for (int slot = 0; slot < MAX_FIGHTERS; slot++)
	{
		Stickman &figure = sim->fighters[slot];
		if (!figure.spawned)
		{
			figure.spawned = 1;
			figure.element = PT_DUST;
			sim->fighterCount++;
			return slot;
		}
	}
	return -1;
}

static bool Element_FIGH_CreateAllowed(Simulation *sim, int, int, int, int)
{
	return sim->fighterCount < MAX_FIGHTERS;
}

// A particle that becomes a fighter claims a slot in the table, one that stops being one
// frees it. A fighter changed into a fighter keeps the slot it holds.
static void Element_FIGH_ChangeType(Simulation *sim, int i, int, int, int from, int to)
{
	Particle &part = sim->parts[i];
	int slot = SlotOf(part);
	if (to == PT_FIGH)
	{
		if (from == PT_FIGH && slot >= 0 && sim->fighters[slot].spawned)
		{
			return;
		}
		part.tmp = AllocateFighter(sim);
		if (part.tmp >= 0)
		{
			Stickman &figure = sim->fighters[part.tmp];
			ResetStickmanLegs(sim, figure, i);
			figure.element = PT_DUST;
			figure.spawned = 1;
		}
		return;
	}
	if (slot >= 0 && sim->fighters[slot].spawned)
	{
		sim->fighters[slot].spawned = 0;
		sim->fighterCount--;
	}
}

// The fighter plays the keys of a stick figure: towards the nearer stickman, over the
// obstacles on the way, using what it holds only when that can hurt. tmp is its slot,
// tmp2 1 while it has a target.
static int Element_FIGH_Update(UPDATE_FUNC_ARGS)
{
	Particle &self = parts[i];
	// Before anything reads the slot: a tmp a script or save set beyond the table names no
	// fighter.
	int slot = SlotOf(self);
	if (slot < 0)
	{
		sim->RemoveParticle(i);
		return 1;
	}
	Stickman &f = sim->fighters[slot];
	self.tmp2 = 0;
	if (const Stickman *target = Target(sim, x, y))
	{
		self.tmp2 = 1;
		int tx = LegCell(target->legPoints[2]);
		int ty = LegCell(target->legPoints[3]);
		std::int64_t dx = std::int64_t(tx) - x;
		std::int64_t dy = std::int64_t(ty) - y;
		if (dx * dx + dy * dy < 600)
		{
			if (Harms(f.element))
			{
				f.command |= 8;
			}
		}
		else
		{
			f.command = Walk(sim, f, x, y, tx, ty);
		}
	}
	else
	{
		f.command = 0;
	}
	f.previousCommand = f.command;
	StickmanController(f, UPDATE_FUNC_SUBCALL_ARGS);
	return 0;
}
