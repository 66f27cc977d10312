/*
 * Sets up fire and runs the burning step, which also has rules for plasma, lava, sparks and
 * photons. An update first settles the particle's own state, then visits the neighbours within two
 * cells: thermite, coal and lava chemistry come first, and ignition last. Lava keeps in ctype the
 * element it is molten from, and most of the chemistry consists of rewriting that field. When
 * legacyEnable is set, a second pass adds melting and quenching that go by chance instead of
 * temperature.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Combustion.h"
#include <climits>

ELEMENT_NUMBER(FIRE, 4)

static int Element_FIRE_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb);
static void Element_FIRE_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_FIRE()
{
	Identifier = "DEFAULT_PT_FIRE";
	Name = "FIRE";
	Colour = 0xFF1000;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Gravity = -0.1f;
	HotAir = 0.001f;
	Falldown = 1;
	Hardness = 1;
	Weight = 2;
	HeatConduct = 88;
	Description = "Ignites flammable materials. Heats air.";

	// Life counts down and its end kills the flame, so a change into smoke or steam has to be made
	// at the last step, while life is still 1.
	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;
	HighTemperature = 2773.0f;
	HighTemperatureTransition = PT_PLSM;

	Update = &Element_FIRE_Update;
	Graphics = &Element_FIRE_Graphics;
	OrderFreeGraphics = &Element_FIRE_Graphics;
	Create = &Element_FIRE_Create;

	DefaultProperties.temp = 695.15f;
}

namespace
{
	// Returns a reference into the coarse air grid, so callers can add pressure through it as well
	// as read it.
	float &PressureAt(Simulation *sim, int x, int y)
	{
		return sim->pressure[y / CELL][x / CELL];
	}

	// The end of a flame whose two low tmp bits are set: steam that remembers the fire.
	void EndAsSteam(Simulation *sim, int i, int x, int y)
	{
		// The fields are written only when the retype reports that the particle is still there;
		// the same pattern guards the other retypes here.
		if (RetypeKeeps(sim, i, x, y, PT_WTRV))
		{
			sim->parts[i].ctype = PT_FIRE;
			sim->parts[i].life = 0;
		}
	}

	// The own-state rules that run before the neighbours are looked at.
	void OwnState(Simulation *sim, int i, int x, int y, int t)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		Particle &part = sim->parts[i];
		if (t == PT_FIRE && part.life <= 1)
		{
			if ((part.tmp & 3) == 3)
			{
				EndAsSteam(sim, i, x, y);
			}
			else if (part.temp < 625.0f && RetypeKeeps(sim, i, x, y, PT_SMKE))
			{
				// Only a flame cooler than 625 leaves smoke; a hotter one simply runs out.
				part.life = sim->rng.Between(250, 269);
			}
		}
		else if (t == PT_PLSM && part.life <= 1)
		{
			// Plasma made from NBLE turns back into it, and this is tested before the steam bits,
			// so it wins when both apply.
			if (part.ctype == PT_NBLE)
			{
				if (RetypeKeeps(sim, i, x, y, PT_NBLE))
				{
					part.life = 0;
				}
			}
			else if ((part.tmp & 3) == 3)
			{
				EndAsSteam(sim, i, x, y);
			}
		}
		else if (t == PT_LAVA)
		{
			float p = PressureAt(sim, x, y);
			if (part.ctype == PT_ROCK)
			{
				// Molten ROCK changes by pressure band: back to STNE at -9 or less, nothing up to
				// 25, then a rare roll whose result depends on the bands ending at 50, 75 and 100.
				// A band includes its upper end, so exactly 50 still gives BRMT or CNCT.
				if (p <= -9.0f)
				{
					part.ctype = PT_STNE;
				}
				else if (p >= 25.0f && sim->rng.Chance(1, 12500))
				{
					if (p <= 50.0f)
					{
						part.ctype = sim->rng.Chance(1, 2) ? PT_BRMT : PT_CNCT;
					}
					else if (p <= 75.0f)
					{
						part.ctype = p >= 73.0f || sim->rng.Chance(1, 8) ? PT_GOLD : PT_QRTZ;
					}
					else if (p <= 100.0f)
					{
						if (part.temp >= 5000.0f)
						{
							part.ctype = sim->rng.Chance(1, 5) ? PT_TTAN : PT_IRON;
						}
					}
					else if (part.temp >= 5000.0f && sim->rng.Chance(1, 5))
					{
						// Of the rolls won above 100 pressure and at 5000 degrees, four in five
						// change nothing. The rest split into URAN 1/25, PLUT 4/125 and TUNG
						// 16/125.
						if (sim->rng.Chance(1, 5))
						{
							part.ctype = PT_URAN;
						}
						else
						{
							part.ctype = sim->rng.Chance(1, 5) ? PT_PLUT : PT_TUNG;
						}
					}
				}
			}
			else if ((part.ctype == 0 || part.ctype == PT_STNE) && p >= 30.0f &&
				(part.temp > elements[PT_ROCK].HighTemperature || p < elements[PT_ROCK].HighPressure))
			{
				part.tmp2 = sim->rng.Between(0, 10);
				part.ctype = PT_ROCK;
			}
		}
	}

	// Lava chemistry with one neighbour; true when the neighbour is done with (no
	// ignition test).
	bool LavaReaction(Simulation *sim, int i, int x, int y, int dx, int r)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		Particle &part = sim->parts[i];
		Particle &neighbour = sim->parts[ID(r)];
		int rt = TYP(r);
		int c = part.ctype;
		float p = PressureAt(sim, x, y);
		if (c == PT_QRTZ && rt == PT_LAVA && neighbour.ctype == PT_CLST)
		{
			// Pressure raises the heat needed: at 20 it adds 200 degrees to CRMC's melting point
			// plus 50. Negative pressure counts as zero and doesn't lower it.
			if (part.temp >= std::max(10.0f * p, 0.0f) + elements[PT_CRMC].HighTemperature + 50.0f)
			{
				part.ctype = PT_CRMC;
				neighbour.ctype = PT_CRMC;
			}
		}
		else if (rt == PT_O2 && c == PT_SLCN)
		{
			switch (sim->rng.Between(0, 2))
			{
			case 0:
				part.ctype = PT_SAND;
				break;
			case 1:
				part.ctype = part.temp >= 3.0f * elements[PT_PQRT].HighTemperature ? PT_PQRT : PT_CLST;
				break;
			default:
				part.ctype = PT_STNE;
				break;
			}
			part.tmp = 0;
			sim->RemoveParticle(ID(r));
			// The oxygen is gone, so true keeps the caller from trying to ignite it through the
			// stale r.
			return true;
		}
		else if (rt == PT_LAVA && (neighbour.ctype == PT_METL || neighbour.ctype == PT_BMTL) && c == PT_SLCN)
		{
			part.tmp = 0;
			part.ctype = PT_NSCN;
			neighbour.ctype = PT_PSCN;
		}
		else if (rt == PT_HEAC && c == PT_HEAC)
		{
			if (neighbour.temp > elements[PT_HEAC].HighTemperature)
			{
				int nx = CellCoordinate(neighbour.x);
				int ny = CellCoordinate(neighbour.y);
				if (RetypeKeeps(sim, ID(r), nx, ny, PT_LAVA))
				{
					neighbour.ctype = PT_HEAC;
				}
			}
		}
		else if (c == PT_ROCK && rt == PT_LAVA && neighbour.ctype == PT_GOLD && neighbour.tmp == 0 && p >= 50.0f &&
			sim->rng.Chance(1, 10000))
		{
			part.ctype = PT_GOLD;
			// Gold made two columns away gets tmp 1, and the test above accepts only gold with tmp
			// 0, so it can't convert rock in turn. Gold at x 100 can turn rock at 102, which then
			// leaves rock at 104 alone.
			if (dx == -2 || dx == 2)
			{
				part.tmp = 1;
			}
		}
		else if (c == PT_SALT && rt == PT_GLAS && neighbour.life < 28080)
		{
			neighbour.life++;
		}
		return false;
	}

	// Tries to set one neighbour alight. Without empty space around the flame only explosive
	// elements can catch, and an element with zero Flammable never does.
	void Ignite(Simulation *sim, int x, int y, int emptyNeighbours, int t, int nx, int ny, int r)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		int rt = TYP(r);
		int f = elements[rt].Flammable;
		int e = elements[rt].Explosive;
		if ((!emptyNeighbours && !e) || !f)
		{
			return;
		}
		// The chance in 1000 is Flammable plus ten times the neighbour's pressure: 20 at pressure
		// 3 gives 50, or 5%. Low pressure can push it below zero, and an unusable float becomes
		// -1; both mean no ignition.
		int n = FloatToInt(float(f) + 10.0f * PressureAt(sim, nx, ny), -1);
		if (n < 0 || !sim->rng.Chance(n, 1000))
		{
			return;
		}
		Particle &neighbour = sim->parts[ID(r)];
		if ((t == PT_SPRK && (rt == PT_RBDM || rt == PT_LRBD || rt == PT_INSL)) || (t == PT_PHOT && rt == PT_INSL) ||
			(rt == PT_SPNG && neighbour.life != 0))
		{
			return;
		}
		if (RetypeKeeps(sim, ID(r), nx, ny, PT_FIRE))
		{
			// The integer half of Flammable is added to fire's default temperature. Clearing tmp
			// matters, because leftover low bits of 3 would make the new flame end as steam.
			neighbour.temp = ClampTemperature(elements[PT_FIRE].DefaultProperties.temp + float(f / 2));
			neighbour.life = sim->rng.Between(180, 259);
			neighbour.ctype = 0;
			neighbour.tmp = 0;
		}
		if (e)
		{
			// The push goes to the cell of the igniting particle, not to that of the neighbour.
			PressureAt(sim, x, y) += 0.25f;
		}
	}

	bool IsFlame(int t)
	{
		return t == PT_FIRE || t == PT_PLSM;
	}

	// Conductors and salts that legacy flames neither melt nor quench on.
	bool LegacyFlameProof(int t)
	{
		switch (t)
		{
		case PT_METL:
		case PT_SALT:
		case PT_BMTL:
		case PT_BRMT:
		case PT_PSCN:
		case PT_NSCN:
		case PT_NTCT:
		case PT_PTCT:
		case PT_ETRD:
		case PT_INWR:
		case PT_IRON:
			return true;
		}
		return false;
	}
}

int Element_FIRE_Update(UPDATE_FUNC_ARGS)
{
	// The type is read once, before the own-state rules, so a flame that has just become smoke
	// still acts as fire on its neighbours in this update.
	int t = parts[i].type;
	OwnState(sim, i, x, y, t);
	if (!parts[i].type)
	{
		return 0;
	}
	bool burner = t == PT_FIRE || t == PT_LAVA || t == PT_PLSM;
	VisitNeighbours(pmap, x, y, 2, [&](int dx, int dy, int r) {
		int rt = TYP(r);
		Particle &neighbour = parts[ID(r)];
		if (rt == PT_THRM && burner)
		{
			// One time in 500 thermite becomes molten BMTL with a burst of 50 pressure; otherwise
			// it becomes molten THRM. Either way it skips the ignition test.
			if (sim->rng.Chance(1, 500))
			{
				if (RetypeKeeps(sim, ID(r), x + dx, y + dy, PT_LAVA))
				{
					neighbour.ctype = PT_BMTL;
					neighbour.temp = 3500.0f;
				}
				PressureAt(sim, x + dx, y + dy) += 50.0f;
			}
			else if (RetypeKeeps(sim, ID(r), x + dx, y + dy, PT_LAVA))
			{
				neighbour.life = 400;
				neighbour.ctype = PT_THRM;
				neighbour.temp = 3500.0f;
				neighbour.tmp = 20;
			}
			return false;
		}
		if ((rt == PT_COAL || rt == PT_BCOL) && IsFlame(t))
		{
			// Coal at 100 or less is left alone; otherwise one at 40 would be put back to 99.
			if (neighbour.life > 100 && sim->rng.Chance(1, 500))
			{
				neighbour.life = 99;
			}
		}
		else if ((rt == PT_COAL || rt == PT_BCOL) && t == PT_LAVA && parts[i].ctype == PT_IRON && sim->rng.Chance(1, 500))
		{
			parts[i].ctype = PT_METL;
			// The coal is used up, so the visitor returns before anything else reads it.
			sim->RemoveParticle(ID(r));
			return false;
		}
		else if ((rt == PT_COAL || rt == PT_BCOL) && t == PT_LAVA && (parts[i].ctype == PT_STNE || parts[i].ctype == 0) &&
			sim->rng.Chance(1, 60))
		{
			parts[i].ctype = PT_SLCN;
			sim->RemoveParticle(ID(r));
			return false;
		}
		else if (t == PT_LAVA && LavaReaction(sim, i, x, y, dx, r))
		{
			return false;
		}
		Ignite(sim, x, y, surround_space, t, x + dx, y + dy, r);
		return false;
	});
	if (sim->legacyEnable && t != PT_SPRK)
	{
		Element_FIRE_UpdateLegacy(UPDATE_FUNC_SUBCALL_ARGS);
	}
	return 0;
}

// Reads the type afresh, since the main pass may have changed it. Returns 1 when the particle's
// own change ended the visit early.
int Element_FIRE_UpdateLegacy(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	int t = parts[i].type;
	auto visit = [&](int dx, int dy, int r) {
		int nx = x + dx;
		int ny = y + dy;
		int wall = sim->wallMap[ny / CELL][nx / CELL];
		if (wall && wall != WL_STREAM)
		{
			return false;
		}
		int rt = TYP(r);
		if (IsFlame(t) && LegacyFlameProof(rt))
		{
			return false;
		}
		Particle &neighbour = parts[ID(r)];
		// Pressure multiplies the melting chance and counts as at least 1: Meltable 5 at pressure
		// 12.7 gives 60 in 1000. The product is taken in long long and capped to stay within int.
		int lpv = std::max(FloatToInt(PressureAt(sim, nx, ny)), 1);
		int m = elements[rt].Meltable;
		if (m && !(t == PT_SPRK && (rt == PT_RBDM || rt == PT_LRBD)))
		{
			long long n = std::min<long long>((long long)m * lpv, INT_MAX);
			if (n >= 0 && sim->rng.Chance(int(n), 1000))
			{
				// Lava with no life left spends a won melting roll on turning to STNE itself
				// instead of melting the neighbour.
				if (t == PT_LAVA && parts[i].life <= 0)
				{
					parts[i].life = 0;
					parts[i].ctype = 0;
					sim->ChangeParticleType(i, x, y, PT_STNE);
					return true;
				}
				neighbour.ctype = rt == PT_BRMT ? PT_BMTL : (rt == PT_SAND ? PT_GLAS : rt);
				if (RetypeKeeps(sim, ID(r), nx, ny, PT_LAVA))
				{
					// A life above zero keeps the new lava from setting at its first won roll.
					neighbour.life = sim->rng.Between(240, 359);
				}
			}
		}
		if (rt == PT_ICEI || rt == PT_SNOW)
		{
			sim->ChangeParticleType(ID(r), nx, ny, PT_WATR);
			if (t == PT_FIRE)
			{
				sim->RemoveParticle(i);
				return true;
			}
			if (t == PT_LAVA)
			{
				parts[i].life = 0;
				if (!RetypeKeeps(sim, i, x, y, PT_STNE))
				{
					return true;
				}
			}
		}
		else if (rt == PT_WATR || rt == PT_DSTW || rt == PT_SLTW)
		{
			// Water vanishes and takes fire with it, while lava turns to STNE; plasma destroys the
			// water and carries on.
			sim->RemoveParticle(ID(r));
			if (t == PT_FIRE)
			{
				sim->RemoveParticle(i);
				return true;
			}
			if (t == PT_LAVA)
			{
				parts[i].life = 0;
				parts[i].ctype = 0;
				if (!RetypeKeeps(sim, i, x, y, PT_STNE))
				{
					return true;
				}
			}
		}
		return false;
	};
	if (VisitNeighbours(pmap, x, y, 2, visit))
	{
		return 1;
	}
	return 0;
}

void FlameLook(const std::vector<RGB> &table, int life, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	// An empty table has no entry to clamp to, so the colours stay as they were. Otherwise a life
	// past the end takes the last entry and a negative one the first.
	if (table.empty())
	{
		return;
	}
	RGB colour = table[std::clamp(life, 0, int(table.size()) - 1)];
	colr = firer = colour.red;
	colg = fireg = colour.green;
	colb = fireb = colour.blue;
	firea = 255;
}

static int Element_FIRE_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	FlameLook(Renderer::fireGradient, cpart->life, colr, colg, colb, firea, firer, fireg, fireb);
	// Assigned rather than combined, so the flame is drawn by the fire layer alone.
	pixel_mode = FIRE_ADD;
	return 0;
}

static void Element_FIRE_Create(Simulation *sim, int i, int, int, int, int)
{
	sim->parts[i].life = sim->rng.Between(120, 169);
}
