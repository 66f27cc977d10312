#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"
#include <cstdint>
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

	// The nine sample points of a HEAC particle (itself and the eight at four cells
	// distance) and the cells of the lines to them, as offsets: the line walk depends only on
	// the offset. Each cell of the union of the lines carries the bits of the lines it lies
	// on, so that a cell shared by several lines is tested once.
	struct SampleGeometry
	{
		int pointX[9];
		int pointY[9];
		int cellCount;
		// The cell's offset in a map of XRES columns.
		int cellOffset[81];
		std::uint16_t cellLines[81];
	};

	SampleGeometry BuildSampleGeometry()
	{
		SampleGeometry geometry{};
		std::uint16_t lines[9][9]{};
		int n = 0;
		for (int a = -1; a <= 1; a++)
		{
			for (int b = -1; b <= 1; b++)
			{
				geometry.pointX[n] = 4 * a;
				geometry.pointY[n] = 4 * b;
				WalkLine(0, 0, 4 * a, 4 * b, [&lines, n](int cx, int cy) {
					lines[cy + 4][cx + 4] |= std::uint16_t(1U << n);
					return false;
				});
				n++;
			}
		}
		for (int cy = 0; cy < 9; cy++)
		{
			for (int cx = 0; cx < 9; cx++)
			{
				if (lines[cy][cx])
				{
					int k = geometry.cellCount++;
					geometry.cellOffset[k] = (cy - 4) * XRES + (cx - 4);
					geometry.cellLines[k] = lines[cy][cx];
				}
			}
		}
		return geometry;
	}

	const SampleGeometry sampleGeometry = BuildSampleGeometry();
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
	const SampleGeometry &geometry = sampleGeometry;
	// A block of HEAC is the common case: its own type is told apart by the map alone.
	bool heacConducts = elements[PT_HEAC].HeatConduct != 0;
	auto stopsHeat = [&](int r) {
		if (!r)
		{
			return false;
		}
		return TYP(r) == PT_HEAC ? !heacConducts : IsHeatInsulatorIn(elements, parts[ID(r)]);
	};
	// Away from the edges every sample point lies in the world; near them only the lines to
	// points inside it are walked, so that no cell outside is read.
	bool inside = x >= 4 && y >= 4 && x < XRES - 4 && y < YRES - 4;
	unsigned open = 0x1FF;
	if (!inside)
	{
		open = 0;
		for (int n = 0; n < 9; n++)
		{
			if (InGrid(x + geometry.pointX[n], y + geometry.pointY[n]))
			{
				open |= 1U << n;
			}
		}
	}
	const int *centre = &pmap[y][x];
	for (int k = 0; k < geometry.cellCount; k++)
	{
		unsigned lines = geometry.cellLines[k];
		if (!inside && !(lines & open))
		{
			continue;
		}
		int r = centre[geometry.cellOffset[k]];
		if ((TYP(r) == PT_HEAC && heacConducts) || !r)
		{
			continue;
		}
		if (stopsHeat(r))
		{
			open &= ~lines;
		}
	}
	// Up to the matter and the energy particle of nine points.
	int counted[18];
	int count = 0;
	float sum = 0.0f;
	for (int n = 0; n < 9; n++)
	{
		if (!(open & (1U << n)))
		{
			continue;
		}
		int px = x + geometry.pointX[n];
		int py = y + geometry.pointY[n];
		int matter = pmap[py][px];
		if (matter && !stopsHeat(matter))
		{
			sum += parts[ID(matter)].temp;
			counted[count++] = ID(matter);
		}
		// With no energy particle anywhere the energy map holds only zeros.
		int energy = sim->photonsClear ? 0 : sim->photons[py][px];
		if (energy && !IsHeatInsulatorIn(elements, parts[ID(energy)]))
		{
			sum += parts[ID(energy)].temp;
			counted[count++] = ID(energy);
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
