/*
 * Finds an idle electrode, one with life 0, for a spark to arc to, at a distance set by the
 * spark's tmp and tmp2. Setup builds a list of nearby offsets sorted by distance; the search tries
 * that list first when it is cheaper, then falls back to all particles. The full pass also fills
 * the idle count, which the type change hook keeps up to date and which lets later searches give
 * up at once.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Electricity.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

ELEMENT_NUMBER(ETRD, 50)

static void Element_ETRD_ChangeType(Simulation *sim, int i, int x, int y, int from, int to);

void Element::Element_ETRD()
{
	Identifier = "DEFAULT_PT_ETRD";
	Name = "ETRD";
	Colour = 0x404040;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Electrode. Creates plasma arcs with electricity. (Use sparingly)";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC;

	ChangeType = &Element_ETRD_ChangeType;
	Element_ETRD_BuildOffsetList();
}

std::array<ETRDOffset, ETRDOffsetCount> Element_ETRD_nearbyOffsets{};

// The idle count is a per-frame cache; it is kept only once a search has filled it.
static void Element_ETRD_ChangeType(Simulation *sim, int i, int, int, int from, int to)
{
	if (!sim->etrdCountValid)
	{
		return;
	}
	// Only electrodes with life 0 are counted, so the hook relies on life as it stands during the
	// type change.
	if (from == PT_ETRD && sim->parts[i].life == 0)
	{
		sim->etrdLife0Count--;
	}
	if (to == PT_ETRD && sim->parts[i].life == 0)
	{
		sim->etrdLife0Count++;
	}
}

// The length is cut to a whole number, so the offset 1, 1 has length 1 and 2, 2 has length 2.
static int OffsetLength(int dx, int dy)
{
	return int(std::hypot(double(dx), double(dy)));
}

void Element_ETRD_BuildOffsetList()
{
	int count = 0;
	for (int dy = -12; dy <= 12; dy++)
	{
		for (int dx = -12; dx <= 12; dx++)
		{
			// The diamond holds 2 * 12 * 13 + 1 = 313 offsets, the centre included; the array must
			// have room for them.
			if (std::abs(dx) + std::abs(dy) <= 12)
			{
				Element_ETRD_nearbyOffsets[count++] = { dx, dy, OffsetLength(dx, dy) };
			}
		}
	}
	// Ascending order is what allows the search to stop at the first offset that is too far away.
	std::stable_sort(Element_ETRD_nearbyOffsets.begin(), Element_ETRD_nearbyOffsets.begin() + count,
		[](const ETRDOffset &a, const ETRDOffset &b) { return a.d < b.d; });
}

int Element_ETRD_FindNearest(Simulation *sim, int i)
{
	const Particle *parts = sim->parts;
	const Particle &spark = parts[i];
	// There is nothing to find without electrodes, with a known idle count of zero, or when tmp
	// lies above a nonzero tmp2.
	if (!sim->elementCount[PT_ETRD] || (sim->etrdCountValid && sim->etrdLife0Count <= 0) ||
		(spark.tmp2 && spark.tmp > spark.tmp2))
	{
		return -1;
	}
	int xi = FloatToInt(spark.x);
	int yi = FloatToInt(spark.y);
	int maxD = OffsetLength(XRES, YRES);
	if (spark.tmp2)
	{
		maxD = std::min(maxD, spark.tmp2);
	}
	int best = -1;
	// The list pays off only if there are clearly more particles than offsets. Without a valid
	// count the full pass must run, since it is what fills it.
	if (sim->etrdCountValid && sim->lastActiveIndex > 2 * ETRDOffsetCount)
	{
		for (const ETRDOffset &offset : Element_ETRD_nearbyOffsets)
		{
			if (offset.d <= spark.tmp)
			{
				continue;
			}
			if (offset.d > maxD)
			{
				break;
			}
			int cx = xi + offset.dx;
			int cy = yi + offset.dy;
			if (!InGrid(cx, cy))
			{
				continue;
			}
			int r = sim->pmap[cy][cx];
			if (TYP(r) == PT_ETRD && ID(r) != i && !parts[ID(r)].life && offset.d < maxD)
			{
				best = ID(r);
				maxD = offset.d;
			}
		}
		if (best != -1)
		{
			return best;
		}
	}
	int idle = 0;
	for (int j = 0; j <= sim->lastActiveIndex; j++)
	{
		if (parts[j].type != PT_ETRD || parts[j].life)
		{
			continue;
		}
		idle++;
		if (j == i)
		{
			continue;
		}
		int d = OffsetLength(FloatToInt(parts[j].x) - xi, FloatToInt(parts[j].y) - yi);
		// Both bounds are exclusive: tmp 5 and tmp2 20 accept distances 6 to 19. Shrinking maxD
		// keeps the first of several equally distant electrodes.
		if (spark.tmp < d && d < maxD)
		{
			best = j;
			maxD = d;
		}
	}
	if (!sim->etrdCountValid)
	{
		sim->etrdLife0Count = idle;
		sim->etrdCountValid = true;
	}
	return best;
}
