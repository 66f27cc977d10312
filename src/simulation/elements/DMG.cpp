#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Explosives.h"
#include <cmath>

ELEMENT_NUMBER(DMG, 163)

static int Element_DMG_Update(UPDATE_FUNC_ARGS);

void Element::Element_DMG()
{
	Identifier = "DEFAULT_PT_DMG";
	Name = "DMG";
	Colour = 0x88FF88;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 1;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	Description = "Generates damaging pressure and breaks any elements it hits.";

	Properties = TYPE_PART | PROP_SPARKSETTLE;

	Update = &Element_DMG_Update;
	QuietAmongOwnKind = &Element_DMG_Update;
	Graphics = &Element_BOMB_Graphics;
	OrderFreeGraphics = &Element_BOMB_Graphics;

	DefaultProperties.temp = 293.15f;
}

namespace
{
	// What a damage bomb touches without going off.
	bool LeavesIntact(int type)
	{
		return type == PT_DMG || type == PT_EMBR || type == PT_DMND || type == PT_CLNE || type == PT_PCLN || type == PT_BCLN;
	}

	// The broken form of a type without a pressure transition of its own; 0 for none.
	int BrokenForm(int type)
	{
		switch (type)
		{
		case PT_BMTL:
		case PT_TUNG:
			return PT_BRMT;
		case PT_GLAS:
			return PT_BGLA;
		case PT_COAL:
			return PT_BCOL;
		case PT_QRTZ:
			return PT_PQRT;
		case PT_WOOD:
			return PT_SAWD;
		}
		return 0;
	}

	constexpr int blastRadius = 25;
}

// On touching something the bomb is gone: every particle out to a distance below 26
// cells is thrown outward at speed 7 with the air of its block, the air there gains
// pressure, and the particle breaks the way high pressure breaks it.
static int Element_DMG_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	if (!VisitNeighbours(pmap, x, y, 1, [](int, int, int r) { return !LeavesIntact(TYP(r)); }))
	{
		return 0;
	}
	const auto &elements = SimulationCatalog::Ref().elements;
	sim->RemoveParticle(i);
	for (int dy = -blastRadius; dy <= blastRadius; dy++)
	{
		for (int dx = -blastRadius; dx <= blastRadius; dx++)
		{
			int nx = x + dx;
			int ny = y + dy;
			if ((!dx && !dy) || !InGrid(nx, ny) || int(std::sqrt(double(dx * dx + dy * dy))) > blastRadius)
			{
				continue;
			}
			int r = pmap[ny][nx];
			if (!r)
			{
				continue;
			}
			double angle = std::atan2(double(dy), double(dx));
			double pushX = 7.0 * std::cos(angle);
			double pushY = 7.0 * std::sin(angle);
			Particle &part = parts[ID(r)];
			part.vx = float(part.vx + pushX);
			part.vy = float(part.vy + pushY);
			float &airX = sim->velocityX[ny / CELL][nx / CELL];
			float &airY = sim->velocityY[ny / CELL][nx / CELL];
			airX = float(airX + pushX);
			airY = float(airY + pushY);
			sim->pressure[ny / CELL][nx / CELL] += 1.0f;
			int type = TYP(r);
			int transition = elements[type].HighPressureTransition;
			if (transition >= 0 && transition < PT_NUM)
			{
				sim->ChangeParticleType(ID(r), nx, ny, transition);
			}
			else if (int broken = BrokenForm(type))
			{
				if (!sim->ChangeParticleType(ID(r), nx, ny, broken) && type == PT_TUNG)
				{
					part.ctype = PT_TUNG;
				}
			}
		}
	}
	return 1;
}
