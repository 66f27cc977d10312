/*
 * Runs a bomb that probes one random cell within two cells of itself per update and stays idle if
 * that cell is empty or holds a resistant type. A hit lights the fuse kept in life, destroys,
 * converts or heats the target, and raises the pressure in the bomb's own block. Hits also shorten
 * the fuse, so the more it breaks, the sooner it is spent.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(DEST, 89)

static int Element_DEST_Update(UPDATE_FUNC_ARGS);
static int Element_DEST_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_DEST()
{
	Identifier = "DEFAULT_PT_DEST";
	Name = "DEST";
	Colour = 0xFF3311;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = -0.05f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.4f;
	Falldown = 1;
	Hardness = 0;
	Weight = 101;
	HeatConduct = 150;
	Description = "More destructive Bomb, can break through virtually anything.";

	Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

	Update = &Element_DEST_Update;
	Graphics = &Element_DEST_Graphics;
	OrderFreeGraphics = &Element_DEST_Graphics;
}

static int Element_DEST_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	int dx = sim->rng.Between(-2, 2);
	int dy = sim->rng.Between(-2, 2);
	int nx = x + dx;
	int ny = y + dy;
	int r = pmap[ny][nx];
	int t = TYP(r);
	if (!r || t == PT_DMND || t == PT_PCLN || t == PT_DEST || t == PT_BCLN || t == PT_CLNE || t == PT_PBCN)
	{
		return 0;
	}
	int n = ID(r);
	float &pressure = sim->pressure[y / CELL][x / CELL];
	// A life outside 1 to 37 counts as not yet lit. A roll of 38 to 49 is therefore rolled again,
	// with another 60 of pressure, if a hit comes before it has dropped to 37.
	if (!(self.life >= 1 && self.life <= 37))
	{
		self.life = sim->rng.Between(30, 49);
		pressure += 60.0f;
	}
	if (t == PT_PLUT || t == PT_DEUT)
	{
		pressure += 20.0f;
		if (!(sim->rng() & 1))
		{
			int j = sim->CreateParticle(n, nx, ny, PT_NEUT, -1);
			if (j >= 0)
			{
				parts[j].temp = MAX_TEMP;
			}
			pressure += 10.0f;
			self.life -= 4;
		}
	}
	else if (t == PT_INSL)
	{
		sim->CreateParticle(n, nx, ny, PT_PLSM, -1);
	}
	else if (sim->rng.Chance(1, 3))
	{
		sim->RemoveParticle(n);
		// Solids cost three times as much fuse as other matter.
		self.life -= elements[t].Properties & TYPE_SOLID ? 12 : 4;
		if (self.life <= 0)
		{
			// Zero or less would read as unlit and start the fuse afresh: 10 less 12 is -2, which
			// becomes 1.
			self.life = 1;
		}
	}
	else if (!IsHeatInsulatorIn(elements, parts[n]))
	{
		parts[n].temp = MAX_TEMP;
	}
	self.temp = MAX_TEMP;
	// Reached by every hit, whatever became of the target, on top of the amounts added above.
	pressure += 80.0f;
	return 0;
}

static int Element_DEST_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &, int &, int &, int &, int &, int &, int &)
{
	pixel_mode |= cpart->life ? PMODE_LFLARE : PMODE_SPARK;
	return 0;
}
