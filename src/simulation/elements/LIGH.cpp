/*
 * Grows a bolt as a chain of straight segments whose cells heat, ignite and spark what surrounds
 * them. Element_LIGH_Create gives the head its strength and direction; the update acts on the 5 by
 * 5 cells around, then tmp2 decides whether the cell counts down, draws the next segment through
 * DrawSegment or is removed. The last cell of a segment gets a smaller life and a tmp2 that makes
 * it draw in turn, so the bolt goes on until life falls below 2.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

ELEMENT_NUMBER(LIGH, 87)

static int Element_LIGH_Update(UPDATE_FUNC_ARGS);
static int Element_LIGH_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_LIGH_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_LIGH()
{
	Identifier = "DEFAULT_PT_LIGH";
	Name = "LIGH";
	Colour = 0xFFFFC0;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Lightning. Change the brush size to set the size of the lightning.";

	Properties = TYPE_SOLID;

	Update = &Element_LIGH_Update;
	Graphics = &Element_LIGH_Graphics;
	OrderFreeGraphics = &Element_LIGH_Graphics;
	Create = &Element_LIGH_Create;
}

namespace
{
	// Truncation as the processor converts: a value outside the int range (or NaN) gives
	// INT_MIN, which the power relies on to turn negative instead of being undefined.
	int TruncateOrMin(float value)
	{
		// The upper bound is exclusive because 2147483648 is exact in float while INT_MAX is not;
		// NaN fails both comparisons.
		if (value >= -2147483648.0f && value < 2147483648.0f)
		{
			return int(value);
		}
		return INT_MIN;
	}

	float &PressureAt(Simulation *sim, int x, int y)
	{
		return sim->pressure[y / CELL][x / CELL];
	}

	// Places one cell of a segment; true when the line must stop here.
	bool Element_LIGH_CreateSegment(Simulation *sim, int x, int y, float temp, int life, int tmp, int tmp2, bool last, int parent)
	{
		// A cell that can't be created is skipped, and if that is the last cell of the line, the
		// bolt has no end to continue from there.
		int j = sim->CreateParticle(-1, x, y, PT_LIGH, -1);
		if (j >= 0)
		{
			Particle &segment = sim->parts[j];
			segment.temp = temp;
			segment.tmp = tmp;
			segment.dcolour = sim->parts[parent].dcolour;
			if (last)
			{
				// Each segment passes on two thirds of its life, less 0 or 1 at random: 20 becomes
				// 13 or 12. This shrinking is what ends the bolt.
				double shrunk = life * 0.6666666666666666 - sim->rng.Between(0, 1);
				segment.life = shrunk >= INT_MIN && shrunk < 2147483648.0 ? int(shrunk) : INT_MIN;
				if (segment.life > 1)
				{
					bool fork = sim->rng.Chance(7, 10);
					// Cells with a higher index than the parent get a tmp2 one larger, here and
					// below: an update pass in rising index order still reaches them in the same
					// frame and takes that one off. Ends drawn by a head (tmp2 4) go without it.
					if (j > parent && tmp2 != 4)
					{
						segment.tmp2 = fork ? 3 : 1;
					}
					else
					{
						segment.tmp2 = fork ? 2 : 0;
					}
					return false;
				}
			}
			else
			{
				segment.life = life;
			}
			segment.tmp2 = j > parent ? 8 : 7;
			return false;
		}
		if (x < 0 || y < 0 || x >= XRES || y >= YRES)
		{
			return true;
		}
		int r = sim->pmap[y][x];
		int rt = TYP(r);
		const Particle &occupant = sim->parts[ID(r)];
		// A powered void below life 10 counts as off, and the line runs on past it.
		if (rt == PT_PVOD && occupant.life < 10)
		{
			return false;
		}
		if (rt == PT_VOID || rt == PT_PVOD)
		{
			// A void without a ctype stops the line. With one, bit 0 of tmp inverts the filter:
			// ctype LIGH stops it when the bit is clear, another ctype when it is set.
			return !occupant.ctype || (occupant.ctype == PT_LIGH) != bool(occupant.tmp & 1);
		}
		// Black holes end the line too; other obstacles just leave a gap in it.
		return rt == PT_BHOL || rt == PT_NBHL;
	}

	// One bolt segment from (x1, y1) to (x2, y2), stepping along the longer axis.
	void Element_LIGH_CreateLine(Simulation *sim, int x1, int y1, int x2, int y2, float temp, int life, int tmp, int tmp2, int parent)
	{
		bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
		int a1 = steep ? y1 : x1;
		int a2 = steep ? y2 : x2;
		int b1 = steep ? x1 : y1;
		int b2 = steep ? x2 : y2;
		// The slope takes the sign of the walking direction, hence the mirrored tests on the error
		// in the two loops. From (0, 0) to (4, 2) it is 0.5 and y runs 0, 1, 1, 2, 2.
		float slope = a1 == a2 ? 0.0f : float(std::abs(b2 - b1)) / float(a2 - a1);
		int step = b1 < b2 ? 1 : -1;
		float error = 0.0f;
		int b = b1;
		auto place = [&](int a) {
			return steep ? Element_LIGH_CreateSegment(sim, b, a, temp, life, tmp, tmp2, a == a2, parent)
			             : Element_LIGH_CreateSegment(sim, a, b, temp, life, tmp, tmp2, a == a2, parent);
		};
		if (a1 <= a2)
		{
			for (int a = a1; a <= a2; a++)
			{
				if (place(a))
				{
					return;
				}
				error += slope;
				if (error >= 0.5f)
				{
					b += step;
					error -= 1.0f;
				}
			}
		}
		else
		{
			for (int a = a1; a >= a2; a--)
			{
				if (place(a))
				{
					return;
				}
				error += slope;
				if (error <= -0.5f)
				{
					b += step;
					error += 1.0f;
				}
			}
		}
	}

	// The end of a segment of length m in direction angle (degrees), from (x, y). Ends are
	// kept within a distance that no bolt inside the world can reach.
	void DrawSegment(Simulation *sim, int i, int x, int y, int angle, std::int64_t m)
	{
		const Particle &self = sim->parts[i];
		float radians = float(angle) * 0.017453294f;
		float length = float(std::min<std::int64_t>(m, 1 << 20));
		// Bounding the offsets before adding them keeps the ends within int. The y offset is
		// subtracted because rows count downwards: angle 90 with length 60 ends at y - 60.
		int ex = x + std::clamp(TruncateOrMin(std::cos(radians) * length), -(1 << 20), 1 << 20);
		int ey = y - std::clamp(TruncateOrMin(std::sin(radians) * length), -(1 << 20), 1 << 20);
		Element_LIGH_CreateLine(sim, x, y, ex, ey, self.temp, self.life, angle, self.tmp2, i);
	}
}

static int Element_LIGH_Update(Simulation *sim, int i, int x, int y, int surround_space, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	// The life factor is an integer division, so power steps at multiples of 40: life 30 at 4500
	// degrees gives about 2925, life 55 at 8250 about 10725.
	int power = TruncateOrMin(float(self.life / 40 + 1) * self.temp * 0.65f);

	if (sim->aheat_enable)
	{
		float &heat = sim->ambientHeat[y / CELL][x / CELL];
		float sum = heat + float(power / 50);
		heat = sum > MAX_TEMP || sum < 0.0f || std::isnan(sum) ? MAX_TEMP : sum;
	}

	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			int r = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !r)
			{
				continue;
			}
			int n = ID(r);
			int t = TYP(r);
			int nx = x + dx;
			int ny = y + dy;
			Particle &neighbour = parts[n];
			const Element &record = elements[t];
			// Explosives ignite even when enclosed, other fuels need surrounding space, and sponge
			// with life left does not burn.
			if ((surround_space || record.Explosive) && !(t == PT_SPNG && neighbour.life) && record.Flammable)
			{
				// Pressure shifts the odds by ten per unit: flammability 100 at pressure 5 gives
				// 150 in 1000. A negative sum means no ignition.
				std::int64_t k = std::int64_t(record.Flammable) + TruncateOrMin(10.0f * PressureAt(sim, nx, ny));
				if (k >= 0 && sim->rng.Chance(int(std::min<std::int64_t>(k, INT_MAX)), 1000))
				{
					if (RetypeKeeps(sim, n, nx, ny, PT_FIRE))
					{
						neighbour.temp = ClampTemperature(float(record.Flammable / 2) + elements[PT_FIRE].DefaultProperties.temp);
						neighbour.life = sim->rng.Between(180, 259);
						neighbour.ctype = 0;
						neighbour.tmp = 0;
					}
					if (record.Explosive)
					{
						PressureAt(sim, x, y) += 0.25f;
					}
				}
			}

			bool next = false;
			// Works on the type read before the ignition above, so a neighbour that has just
			// caught fire still gets the effects of its old type. Setting next skips the spark,
			// pressure and heat that follow the switch.
			switch (t)
			{
			case PT_FIRE:
			case PT_CLNE:
			case PT_DMND:
			case PT_THDR:
				neighbour.temp = ClampTemperature(neighbour.temp + float(power / 10));
				next = true;
				break;
			case PT_LIGH:
			case PT_TESC:
				next = true;
				break;
			case PT_PLUT:
			case PT_DEUT:
				neighbour.temp = ClampTemperature(neighbour.temp + float(power));
				PressureAt(sim, x, y) += float(power / 35);
				// The dice are rolled before the retype, so about one in three turns into a
				// neutron.
				if (sim->rng.Chance(1, 3) && RetypeKeeps(sim, n, nx, ny, PT_NEUT))
				{
					neighbour.life = sim->rng.Between(480, 959);
					neighbour.vx = float(sim->rng.Between(-5, 5));
					neighbour.vy = float(sim->rng.Between(-5, 5));
				}
				break;
			case PT_STKM:
			case PT_STKM2:
				// A stick figure that carries lightning itself is not hurt.
				if ((t == PT_STKM ? sim->stickman1 : sim->stickman2).element != PT_LIGH)
				{
					neighbour.life = WrappingAdd(neighbour.life, -(power / 100));
				}
				break;
			case PT_COAL:
			case PT_BCOL:
				if (neighbour.life > 100)
				{
					neighbour.life = 99;
				}
				break;
			case PT_HEAC:
				neighbour.temp = ClampTemperature(neighbour.temp + float(power / 10));
				if (neighbour.temp > elements[PT_HEAC].HighTemperature && RetypeKeeps(sim, n, nx, ny, PT_LAVA))
				{
					neighbour.ctype = PT_HEAC;
				}
				break;
			}
			if (next)
			{
				continue;
			}
			// A neighbour ignited above has a life of at least 180 by now and is not sparked.
			if ((record.Properties & PROP_CONDUCTS) && !neighbour.life)
			{
				sim->CreateParticle(n, nx, ny, PT_SPRK, -1);
			}
			PressureAt(sim, x, y) += float(power / 400);
			// The type is tested again because the steps above may have removed the neighbour.
			if (neighbour.type && !IsHeatInsulatorIn(elements, neighbour))
			{
				neighbour.temp = ClampTemperature(float(neighbour.temp + power * 0.7692307692307692));
			}
		}
	}

	// Odd values and 6 to 8 count down, 5 is the last step, while 0, 2 and 4 go on to draw. A
	// plain cell starting at 7 becomes 6, then 5, and is removed in its third update.
	switch (self.tmp2)
	{
	case 1:
	case 3:
	case 6:
	case 7:
	case 8:
		self.tmp2--;
		return 0;
	}
	if (self.tmp2 == 5 || self.life < 2)
	{
		sim->RemoveParticle(i);
		return 1;
	}
	int angle = WrappingAdd(self.tmp, sim->rng.Between(-30, 30)) % 360;
	// The length is one and a half to two and a half times life: 45 to 75 for life 30.
	std::int64_t m = std::int64_t(sim->rng.Between(0, self.life)) + std::int64_t(1.5 * self.life);
	DrawSegment(sim, i, x, y, angle, m);
	if (self.tmp2 == 2)
	{
		// The branch leaves up to 100 degrees to either side of the main segment and has the same
		// length.
		int fork = WrappingAdd(angle, sim->rng.Between(-100, 100)) % 360;
		DrawSegment(sim, i, x, y, fork, m);
	}
	// Having drawn, the cell fades like the plain ones and does not draw again.
	self.tmp2 = 7;
	return 0;
}

static int Element_LIGH_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	// The look depends on neither the particle nor the settings.
	firea = 120;
	firer = colr = 235;
	fireg = colg = 245;
	fireb = colb = 255;
	pixel_mode |= PMODE_GLOW | DECO_FIRE | FIRE_ADD;
	return 1;
}

// v is the brush size of a drawing, -1 from callers without one.
static void Element_LIGH_Create(Simulation *sim, int i, int x, int y, int, int v)
{
	Particle &self = sim->parts[i];
	self.life = v < 0 ? 30 : std::min(v, 55);
	// Heat follows size: 4500 for the default life of 30, 8250 for the cap of 55.
	self.temp = float(self.life) * 150.0f;
	Vec2<float> gravity = sim->GravityAt(x, y, 1.0f, 1.0f);
	float gx = gravity.x;
	float gy = gravity.y;
	// Where gravity is weaker than 0.04, a push in a random direction makes up the difference, so
	// weightless bolts start off any way.
	if (gx * gx + gy * gy < 0.0016f)
	{
		float angle = float(sim->rng.Between(0, 6283)) * 0.001f;
		float length = 0.04f - std::sqrt(gx * gx + gy * gy);
		gx += std::cos(angle) * length;
		gy += std::sin(angle) * length;
	}
	// The bolt follows gravity with up to 20 degrees of scatter. Straight down gives -90, stored
	// as 250 to 290; adding 360 keeps the remainder from going negative.
	self.tmp = (FloatToInt(std::atan2(-gy, gx) * 57.295776f) + sim->rng.Between(-20, 20) + 360) % 360;
	self.tmp2 = 4;
}
