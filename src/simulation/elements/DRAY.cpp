#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cstdint>

ELEMENT_NUMBER(DRAY, 178)

static int Element_DRAY_Update(UPDATE_FUNC_ARGS);

void Element::Element_DRAY()
{
	Identifier = "DEFAULT_PT_DRAY";
	Name = "DRAY";
	Colour = 0xFFAA22;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Duplicator ray. Replicates a line of particles in front of it.";

	CarriesTypeIn = 0x4;

	Update = &Element_DRAY_Update;
	Graphics = nullptr;
	CtypeDraw = &Element::CtypeDrawVInCtype;
}

namespace
{
	bool InWorld(std::int64_t x, std::int64_t y)
	{
		return x >= 0 && y >= 0 && x < XRES && y < YRES;
	}

	// One copy of duplicator i at (x, y) along (dx, dy), fired by a spark from source: the
	// cells up to the end marker (or the tmp cells) are copied gap cells beyond it.
	void Duplicate(Simulation *sim, int i, int x, int y, int dx, int dy, int source, std::int64_t length, std::int64_t gap)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		Particle *parts = sim->parts;
		const Particle &self = parts[i];
		int marker = self.ctype & PMAPMASK;
		int markerKind = self.ctype >> PMAPBITS;
		bool markerIsEnergy = marker && (elements[marker].Properties & TYPE_ENERGY);
		bool energyMode = false;
		bool decided = false;
		auto entryAt = [&](std::int64_t n) {
			std::int64_t cx = x + dx * n;
			std::int64_t cy = y + dy * n;
			return energyMode || markerIsEnergy ? sim->photons[cy][cx] : sim->pmap[cy][cx];
		};
		std::int64_t end = 0;
		for (std::int64_t n = 1;; n++)
		{
			std::int64_t cx = x + dx * n;
			std::int64_t cy = y + dy * n;
			if (!InWorld(cx, cy))
			{
				return;
			}
			if (!decided && (sim->pmap[cy][cx] || sim->photons[cy][cx]))
			{
				decided = true;
				energyMode = !sim->pmap[cy][cx];
			}
			if (length ? n == length : (TYP(entryAt(n)) == marker && (marker != PT_LIFE || parts[ID(entryAt(n))].ctype == markerKind)))
			{
				end = n;
				break;
			}
		}
		int (*map)[XRES] = energyMode ? sim->photons : sim->pmap;
		std::int64_t count = length ? length : end - 1;
		for (std::int64_t k = 1; k <= count; k++)
		{
			std::int64_t destination = end + gap + k - 1;
			std::int64_t tx = x + dx * destination;
			std::int64_t ty = y + dy * destination;
			if (!InWorld(tx, ty))
			{
				return;
			}
			int nx = int(tx);
			int ny = int(ty);
			if (source == PT_PSCN && map[ny][nx])
			{
				sim->RemoveParticle(ID(map[ny][nx]));
			}
			int r = map[y + dy * k][x + dx * k];
			int type = TYP(r);
			if (!type)
			{
				continue;
			}
			int n = sim->CreateParticle(-1, nx, ny, type == PT_SPRK ? PT_METL : type, -1);
			if (n < 0)
			{
				continue;
			}
			if (type == PT_SPRK)
			{
				sim->ChangeParticleType(n, nx, ny, PT_SPRK);
			}
			// A fighter keeps the slot its creation claimed: two particles never share one.
			int slot = parts[n].tmp;
			parts[n] = parts[ID(r)];
			if (type == PT_FIGH)
			{
				parts[n].tmp = slot;
			}
			parts[n].x = float(nx);
			parts[n].y = float(ny);
		}
	}
}

// A spark that has just arrived (life 3) copies the line in front of the duplicator: with
// tmp 0 everything up to the first particle of its ctype, else tmp cells, put tmp2 cells
// beyond the end. A PSCN spark clears the copy's cells first; INWR fires only straight.
static int Element_DRAY_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	if (self.tmp2 < 0)
	{
		self.tmp2 = 0;
	}
	if (self.tmp < 0)
	{
		self.tmp = 0;
	}
	std::int64_t length = self.tmp;
	std::int64_t gap = std::int64_t(self.tmp2) + (length > 0 ? 1 : 0);
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || TYP(r) != PT_SPRK || parts[ID(r)].life != 3)
			{
				continue;
			}
			int source = parts[ID(r)].ctype;
			if (source == PT_INWR && rx && ry)
			{
				continue;
			}
			Duplicate(sim, i, x, y, -rx, -ry, source, length, gap);
		}
	}
	return 0;
}
