#include "simulation/ElementCommon.h"
#include "simulation/ElementHooks.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/STOR.h"

ELEMENT_NUMBER(ARAY, 126)

static int Element_ARAY_Update(UPDATE_FUNC_ARGS);

void Element::Element_ARAY()
{
	Identifier = "DEFAULT_PT_ARAY";
	Name = "ARAY";
	Colour = 0xFFBB00;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Ray Emitter. Rays create points when they collide.";

	Update = &Element_ARAY_Update;
}

namespace
{
	constexpr std::uint32_t blackDecoration = 0xFF000000;

	// The ray of ARAY i at (x, y), fired along (dx, dy) by a spark from the conductor
	// source. longLife is the life of the collision points it makes and refreshes,
	// shortLife that of its own ray points.
	class Ray
	{
	public:
		Ray(Simulation *sim, int i, int source, int longLife, int shortLife) :
			sim(sim), parts(sim->parts), emitter(i), erase(source == PT_PSCN), instant(source == PT_INST),
			longLife(longLife), shortLife(shortLife)
		{
		}

		void Fire(int x, int y, int dx, int dy)
		{
			for (int k = 1;; k++)
			{
				int nx = x + k * dx;
				int ny = y + k * dy;
				if (!InGrid(nx, ny))
				{
					return;
				}
				int r = sim->pmap[ny][nx];
				bool carryOn;
				if (!r)
				{
					Point(nx, ny);
					carryOn = true;
				}
				else
				{
					carryOn = erase ? Erase(r) : Hit(r, nx, ny, k == 1);
				}
				if (!carryOn)
				{
					return;
				}
			}
		}

	private:
		Simulation *sim;
		Particle *parts;
		int emitter;
		bool erase;
		bool instant;
		int longLife;
		int shortLife;
		// The wavelengths the filters crossed so far have made.
		int colour = 0;
		// The last filter crossed was decorated plain black: the ray's points are too.
		bool blackDeco = false;

		void MarkBlack(Particle &part) const
		{
			if (blackDeco)
			{
				part.dcolour = blackDecoration;
			}
		}

		// The ray passes these without touching them.
		static bool PassesUnchanged(int type, const Particle &part)
		{
			switch (type)
			{
			case PT_INWR:
			case PT_WIFI:
			case PT_ARAY:
				return true;
			case PT_SPRK:
				return part.ctype == PT_INWR;
			case PT_SWCH:
				return part.life >= 10;
			}
			return false;
		}

		void Point(int nx, int ny)
		{
			int j = sim->CreateParticle(-1, nx, ny, PT_BRAY, -1);
			if (j < 0)
			{
				return;
			}
			Particle &point = parts[j];
			if (erase)
			{
				point.tmp = 2;
				point.life = 2;
			}
			else
			{
				point.ctype = colour;
				point.life = shortLife;
			}
			point.temp = parts[emitter].temp;
			MarkBlack(point);
		}

		// An erasing ray clears ray points and stores; false where it ends.
		bool Erase(int r)
		{
			Particle &part = parts[ID(r)];
			switch (TYP(r))
			{
			case PT_BRAY:
				part.tmp = 2;
				part.life = 1;
				MarkBlack(part);
				return true;
			case PT_STOR:
				part.tmp = 0;
				part.life = 0;
				return true;
			case PT_FILT:
				blackDeco = part.dcolour == blackDecoration;
				part.life = 2;
				return true;
			}
			return PassesUnchanged(TYP(r), part);
		}

		// A normal ray makes collision points, takes the colour of filters, empties stores
		// and sparks what it ends on; false where it ends. first: the cell next to the
		// emitter.
		bool Hit(int r, int nx, int ny, bool first)
		{
			Particle &part = parts[ID(r)];
			int type = TYP(r);
			switch (type)
			{
			case PT_BRAY:
				MarkBlack(part);
				if (part.tmp == 1)
				{
					part.life = longLife;
					return true;
				}
				if (part.tmp == 0 && !first)
				{
					part.life = longLife;
					part.tmp = 1;
					if (!part.ctype)
					{
						part.ctype = colour;
					}
				}
				return false;
			case PT_FILT:
				if (part.tmp != 6 && Element_FILT_ApplyFilter)
				{
					colour = Element_FILT_ApplyFilter(sim, part, colour);
					if (!colour)
					{
						return false;
					}
				}
				blackDeco = part.dcolour == blackDecoration;
				part.life = 4;
				return true;
			case PT_STOR:
				Release(part, nx, ny);
				return true;
			}
			if (PassesUnchanged(type, part))
			{
				return true;
			}
			if (!first)
			{
				sim->CreateParticle(-1, nx, ny, PT_SPRK, -1);
			}
			// A ray from instant conductor runs on through every conductor it sparks.
			const auto &elements = SimulationCatalog::Ref().elements;
			return instant && part.type == PT_SPRK && part.ctype > 0 && part.ctype < PT_NUM &&
				(elements[part.ctype].Properties & PROP_CONDUCTS);
		}

		// An empty store only rests; a full one sets its particle down.
		void Release(Particle &store, int nx, int ny)
		{
			if (!store.tmp)
			{
				store.life = 10;
				return;
			}
			Element_STOR_Release(sim, store, nx, ny);
		}
	};
}

// life above 0 sets the life of the points instead of the built-in lifetimes. A spark that
// has just arrived (life 3) fires a ray away from itself.
static int Element_ARAY_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	int life = parts[i].life;
	int longLife = life > 0 ? life : 1020;
	int shortLife = life > 0 ? life : 30;
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || TYP(r) != PT_SPRK || parts[ID(r)].life != 3)
			{
				continue;
			}
			Ray(sim, i, parts[ID(r)].ctype, longLife, shortLife).Fire(x, y, -rx, -ry);
		}
	}
	return 0;
}
