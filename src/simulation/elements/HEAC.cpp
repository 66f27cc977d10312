#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/LastElementsCallbacks.h"
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

ELEMENT_NUMBER(HEAC, 180)

static int Element_HEAC_Update(UPDATE_FUNC_ARGS);

void Element::Element_HEAC()
{
	Identifier = "DEFAULT_PT_HEAC";
	Name = "HEAC";
	Colour = 0xCB6351;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "Rapid heat conductor.";

	HighTemperature = 1887.15f;

	Update = &Element_HEAC_Update;
}

namespace
{
	// Visits the cells of the line from (x1, y1) to (x2, y2) as heat runs along it, from the
	// end with the lower main coordinate on; visit(x, y) returns true to stop. The result
	// says whether it did.
	template<typename Visit>
	bool WalkLine(int x1, int y1, int x2, int y2, Visit &&visit)
	{
		bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
		if (steep)
		{
			std::swap(x1, y1);
			std::swap(x2, y2);
		}
		if (x1 > x2)
		{
			std::swap(x1, x2);
			std::swap(y1, y2);
		}
		int dx = x2 - x1;
		int dy = std::abs(y2 - y1);
		float slope = dx ? float(dy) / float(dx) : 0.0f;
		float error = 0.0f;
		int step = y1 < y2 ? 1 : -1;
		int y = y1;
		for (int x = x1; x <= x2; x++)
		{
			if (steep ? visit(y, x) : visit(x, y))
			{
				return true;
			}
			error += slope;
			if (error >= 0.5f)
			{
				y += step;
				if ((step > 0 && y <= y2) || (step < 0 && y >= y2))
				{
					if (steep ? visit(y, x) : visit(x, y))
					{
						return true;
					}
				}
				error -= 1.0f;
			}
		}
		return false;
	}

	// A particle that stops heat on its way: no conduction, a switch that is off or a pipe
	// that is not closed.
	bool StopsHeat(const ElementTable &elements, const Simulation *sim, int x, int y)
	{
		int r = sim->pmap[y][x];
		return r && IsHeatInsulatorIn(elements, sim->parts[ID(r)]);
	}

	// The cells between a HEAC particle and each of its nine sample points (itself and the
	// eight at four cells distance), as offsets: the line walk depends only on the offset.
	struct SampleLine
	{
		int dx;
		int dy;
		int length;
		std::array<std::pair<int, int>, 12> cells;
	};

	std::array<SampleLine, 9> BuildSampleLines()
	{
		std::array<SampleLine, 9> lines{};
		int n = 0;
		for (int a = -1; a <= 1; a++)
		{
			for (int b = -1; b <= 1; b++)
			{
				SampleLine &line = lines[n++];
				line.dx = 4 * a;
				line.dy = 4 * b;
				WalkLine(0, 0, line.dx, line.dy, [&line](int cx, int cy) {
					line.cells[line.length++] = { cx, cy };
					return false;
				});
			}
		}
		return lines;
	}

	const std::array<SampleLine, 9> sampleLines = BuildSampleLines();
}

bool Element_HEAC_LineBlocked(Simulation *sim, int x1, int y1, int x2, int y2)
{
	const ElementTable &elements = SimulationCatalog::Ref().elements;
	return WalkLine(x1, y1, x2, y2, [&](int x, int y) {
		return InGrid(x, y) && StopsHeat(elements, sim, x, y);
	});
}

// HEAC evens out the temperatures of the conductors at its nine sample points whose line
// from it no insulator cuts, itself included.
static int Element_HEAC_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const ElementTable &elements = SimulationCatalog::Ref().elements;
	// Up to the matter and the energy particle of nine points.
	int counted[18];
	int count = 0;
	float sum = 0.0f;
	for (const SampleLine &line : sampleLines)
	{
		int px = x + line.dx;
		int py = y + line.dy;
		if (!InGrid(px, py))
		{
			continue;
		}
		bool blocked = false;
		for (int k = 0; k < line.length && !blocked; k++)
		{
			blocked = StopsHeat(elements, sim, x + line.cells[size_t(k)].first, y + line.cells[size_t(k)].second);
		}
		if (blocked)
		{
			continue;
		}
		for (int r : { pmap[py][px], sim->photons[py][px] })
		{
			if (r && !IsHeatInsulatorIn(elements, parts[ID(r)]))
			{
				sum += parts[ID(r)].temp;
				counted[count++] = ID(r);
			}
		}
	}
	if (count > 0)
	{
		float average = sum / float(count);
		parts[i].temp = average;
		for (int k = 0; k < count; k++)
		{
			parts[counted[k]].temp = average;
		}
	}
	return 0;
}
