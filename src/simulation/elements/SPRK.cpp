/*
 * Treats electricity as a temporary type laid over a conductor: ctype remembers the conductor and
 * life times the spark. An update runs the fire step, ends a spark whose life has run out, applies
 * the effects of its conductor, then visits the cells within two to switch, heat or conduct.
 * Conduct asks ConductionRule how the spark may pass and converts only an idle neighbour, one with
 * life 0. New sparks start at 4 or more and pass on below 4, an electrode's arc being the
 * exception, and EndSpark leaves a rest time in life that holds off the next spark.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/SparkHeating.h"
#include "simulation/elements/Combustion.h"
#include "simulation/elements/Electricity.h"
#include "simulation/elements/PipeAndSoapHooks.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

ELEMENT_NUMBER(SPRK, 15)

static int Element_SPRK_Update(Simulation *sim, int i, int x, int y, int surround_space, int nt, Particle *parts, int (*pmap)[XRES]);
static int Element_SPRK_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb);

void Element::Element_SPRK()
{
	Identifier = "DEFAULT_PT_SPRK";
	Name = "SPRK";
	Colour = 0xFFFF80;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = 0.001f;
	Hardness = 1;
	PhotonReflectWavelengths = 0x00000000;
	Weight = 100;
	HeatConduct = 251;
	Description = "Electricity. The basis of all electronics in VLX, travels along conductive elements.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	CarriesTypeIn = 0x4; // ctype: the conductor the spark stands in

	Update = &Element_SPRK_Update;
	Graphics = &Element_SPRK_Graphics;
	OrderFreeGraphics = &Element_SPRK_Graphics;
}

namespace
{
	// How a spark passes into a conductor.
	enum class Conduction
	{
		None,
		Plain,
		Water,
		Instant,
		Resist,
	};

	Conduction GeneralRule(int rt)
	{
		switch (rt)
		{
		case PT_WATR:
		case PT_SLTW:
			return Conduction::Water;
		case PT_INST:
			return Conduction::Instant;
		case PT_RSST:
			return Conduction::Resist;
		}
		return Conduction::Plain;
	}

	// The conductors whose own sparks reach only the few types of their row.
	Conduction OwnTypeRule(int ct, int rt, float sparkTemp, bool &decided)
	{
		// True means the row has settled the matter, even with None; false sends the caller on to
		// the rules of the receiving type.
		decided = true;
		switch (ct)
		{
		case PT_NTCT:
			// NTCT reaches NSCN only above 373 and PTCT only below it, so at exactly 373 neither
			// does.
			return rt == PT_PSCN || (rt == PT_NSCN && sparkTemp > 373.0f) ? Conduction::Plain : Conduction::None;
		case PT_PTCT:
			return rt == PT_PSCN || (rt == PT_NSCN && sparkTemp < 373.0f) ? Conduction::Plain : Conduction::None;
		case PT_ETRD:
			switch (rt)
			{
			case PT_METL:
			case PT_BMTL:
			case PT_BRMT:
			case PT_PSCN:
			case PT_RBDM:
			case PT_LRBD:
			case PT_NSCN:
				return Conduction::Plain;
			}
			return Conduction::None;
		case PT_INWR:
			return rt == PT_NSCN || rt == PT_PSCN ? Conduction::Plain : Conduction::None;
		case PT_INST:
			return rt == PT_NSCN ? Conduction::Plain : Conduction::None;
		case PT_SWCH:
			// This row only lists refusals; other targets leave the switch undecided and go
			// through the general rules.
			switch (rt)
			{
			case PT_WATR:
			case PT_SLTW:
			case PT_PSCN:
			case PT_NSCN:
			case PT_NTCT:
			case PT_PTCT:
			case PT_INWR:
				return Conduction::None;
			}
			break;
		}
		decided = false;
		return Conduction::None;
	}

	Conduction ConductionRule(const Simulation *sim, const Particle &spark, int ct, int rt, const Particle &n, int nx, int ny)
	{
		// Tested before the rows, so INWR passes to INWR although its row lists only NSCN and
		// PSCN. INST is kept out and its row then refuses itself, while QRTZ must still meet its
		// cold or pressure condition.
		if (rt == ct && rt != PT_INST && rt != PT_QRTZ)
		{
			return GeneralRule(rt);
		}
		bool decided;
		Conduction own = OwnTypeRule(ct, rt, spark.temp, decided);
		if (decided)
		{
			return own;
		}
		switch (rt)
		{
		case PT_PSCN:
			// This makes a diode of the pair: PSCN passes into NSCN, but not the other way.
			return ct == PT_NSCN ? Conduction::None : GeneralRule(rt);
		case PT_NTCT:
			// Here the receiver's temperature decides, whereas for a spark leaving NTCT or PTCT it
			// is the spark's own.
			return ct == PT_NSCN || (ct == PT_PSCN && n.temp > 373.0f) ? Conduction::Plain : Conduction::None;
		case PT_PTCT:
			return ct == PT_NSCN || (ct == PT_PSCN && n.temp < 373.0f) ? Conduction::Plain : Conduction::None;
		case PT_NBLE:
			return spark.tmp & 1 ? Conduction::None : Conduction::Plain;
		case PT_INWR:
			return ct == PT_PSCN || ct == PT_NSCN ? Conduction::Plain : Conduction::None;
		case PT_INST:
			return ct == PT_PSCN ? Conduction::Instant : Conduction::None;
		case PT_QRTZ:
			if ((ct == PT_PSCN || ct == PT_NSCN || ct == PT_METL || ct == PT_QRTZ) &&
				(double(n.temp) < 173.15 || sim->pressure[ny / CELL][nx / CELL] > 8.0f))
			{
				return Conduction::Plain;
			}
			return Conduction::None;
		}
		return GeneralRule(rt);
	}

	// Sets the neighbour's life and ctype, then makes it a spark; false when that removed it.
	bool Spark(Simulation *sim, int ri, int nx, int ny, int life, int ctype)
	{
		// Both fields are written before the type change, so nothing is written to a neighbour
		// that the change removed.
		sim->parts[ri].life = life;
		sim->parts[ri].ctype = ctype;
		return RetypeKeeps(sim, ri, nx, ny, PT_SPRK);
	}

	void Conduct(Simulation *sim, int i, int x, int y, int ct, int dx, int dy, int r)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		int rt = TYP(r);
		int ri = ID(r);
		// INST and QRTZ are let past the property test because ConductionRule has cases of its own
		// for them.
		if (!(elements[rt].Properties & PROP_CONDUCTS) && rt != PT_INST && rt != PT_QRTZ)
		{
			return;
		}
		// Cuts the four corners of the five by five square, such as 2, 2, unless a switch stands
		// at either end.
		if (std::abs(dx) + std::abs(dy) == 4 && ct != PT_SWCH && rt != PT_SWCH)
		{
			return;
		}
		Particle &spark = sim->parts[i];
		Particle &n = sim->parts[ri];
		int nx = x + dx;
		int ny = y + dy;
		switch (ConductionRule(sim, spark, ct, rt, n, nx, ny))
		{
		case Conduction::None:
			break;
		case Conduction::Resist:
			// A neighbour with life above 0 is still resting or otherwise busy and is left alone,
			// here and in the other cases.
			if (!n.life && spark.life < 4)
			{
				Spark(sim, ri, nx, ny, 5, PT_RSST);
			}
			break;
		case Conduction::Plain:
			if (n.life)
			{
				break;
			}
			// A new spark has life 4 and so waits until it has dropped to 3 before it passes on.
			if (spark.life >= 4)
			{
				// An arc's target hands its spark on once and is an electrode again.
				if (ct == PT_ETRD && spark.life == 5)
				{
					// Life 20 also fails the test above for the neighbours still to be visited, so
					// just one of them receives the spark.
					spark.life = 20;
					spark.ctype = 0;
					sim->ChangeParticleType(i, x, y, PT_ETRD);
					Spark(sim, ri, nx, ny, 4, rt);
				}
				break;
			}
			// Only a neighbour that survived the change is warmed, since otherwise its record no
			// longer belongs to a conductor.
			if (Spark(sim, ri, nx, ny, 4, rt))
			{
				WarmSparkedConductor(n.temp, rt, sim->legacyEnable);
			}
			break;
		case Conduction::Water:
			// Water takes a spark one step later than other conductors, below 3 instead of 4, and
			// its longer starting life slows the spark further.
			if (!n.life && spark.life < 3)
			{
				Spark(sim, ri, nx, ny, rt == PT_WATR ? 6 : 5, rt);
			}
			break;
		case Conduction::Instant:
			if (!n.life && spark.life < 4)
			{
				sim->FloodInstantSpark(nx, ny);
			}
			break;
		}
	}

	// The electrode's arc to the nearest idle electrode; true when it arced (the spark is
	// then an electrode again).
	bool ElectrodeArc(Simulation *sim, int i, int x, int y)
	{
		int target = Element_ETRD_FindNearest(sim, i);
		if (target == -1)
		{
			return false;
		}
		// Only the type at the midpoint is asked for, and either insulator there stops the arc
		// before anything has been changed.
		int between = sim->MidpointType(i, target, PT_INSL);
		if (between == PT_INSL || between == PT_RSSS)
		{
			return false;
		}
		Particle &spark = sim->parts[i];
		Particle &other = sim->parts[target];
		int tx = FloatToInt(other.x + 0.5f);
		int ty = FloatToInt(other.y + 0.5f);
		sim->CreateParticleLine(x, y, tx, ty, PT_PLSM);
		// At life 20 the old spark passes nothing on during the neighbour visit that follows in
		// the same update.
		spark.life = 20;
		if (RetypeKeeps(sim, i, x, y, PT_ETRD))
		{
			spark.ctype = 0;
		}
		if (RetypeKeeps(sim, target, tx, ty, PT_SPRK))
		{
			// The target starts at 9 and hands its spark on when life reaches 5, in the Plain case
			// of Conduct.
			other.life = 9;
			other.ctype = PT_ETRD;
		}
		return true;
	}

	// Ionisation of a noble gas spark; false when the plasma could not be made.
	bool Ionise(Simulation *sim, int i, int x, int y)
	{
		Particle &spark = sim->parts[i];
		spark.life = sim->rng.Between(50, 199);
		if (!RetypeKeeps(sim, i, x, y, PT_PLSM))
		{
			return false;
		}
		spark.ctype = PT_NBLE;
		// The heat must be tested before the next assignment, which sets the temperature to 3500
		// in either case.
		if (double(spark.temp) > 5273.15)
		{
			spark.tmp |= 4;
		}
		spark.temp = 3500.0f;
		sim->pressure[y / CELL][x / CELL] += 1.0f;
		return true;
	}

	void Electrolysis(Simulation *sim, int x, int y)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				int r = sim->pmap[y + dy][x + dx];
				int rt = TYP(r);
				if (!r || (rt != PT_WATR && rt != PT_DSTW && rt != PT_SLTW))
				{
					continue;
				}
				// The roll is 0 to 99: 0 gives oxygen and 1 or 2 give hydrogen, so 1 and 2
				// percent, the two to one ratio of water.
				int v = int((sim->rng.Next() & 0x7FFFFFFFULL) % 100);
				if (v == 0)
				{
					sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_O2);
				}
				else if (v < 3)
				{
					sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_H2);
				}
			}
		}
	}

	void TeslaLightning(Simulation *sim, int i, int x, int y)
	{
		Particle &spark = sim->parts[i];
		// The cap limits both the strength and the rarity of bolts, as the chance below is one in
		// 11 at tmp 10 and one in 4506 at 300.
		if (spark.tmp > 300)
		{
			spark.tmp = 300;
		}
		for (int ox = -1; ox <= 1; ox++)
		{
			for (int oy = -1; oy <= 1; oy++)
			{
				if ((!ox && !oy) || sim->pmap[y + oy][x + ox] || spark.tmp <= 4 ||
					!sim->rng.Chance(1, spark.tmp * spark.tmp / 20 + 6))
				{
					continue;
				}
				// The adjoining cell must be empty, but the bolt starts one cell further out in
				// the same direction.
				int p = sim->CreateParticle(-1, x + 2 * ox, y + 2 * oy, PT_LIGH, -1);
				if (p == -1)
				{
					continue;
				}
				Particle &bolt = sim->parts[p];
				// At tmp 300 this is 42 plus 0 to 22, so a life of 42 to 64.
				bolt.life = sim->rng.Between(0, spark.tmp / 15 + 2) + spark.tmp / 7;
				if (spark.life > 60)
				{
					spark.life = 60;
				}
				bolt.temp = ClampTemperature(float(double(bolt.life) * double(spark.tmp) * 0.4));
				bolt.tmp2 = 1;
				// About twice the angle in degrees, with oy negated because y grows downwards;
				// straight up comes to just under 180 and is cut to 179.
				bolt.tmp = int(std::atan2(-double(oy), double(ox)) * 114.59155583736408);
				bolt.dcolour = spark.dcolour;
				// Each bolt costs a fifth of the spark's temperature and twice its tmp, so several
				// bolts in one update cool it step by step.
				spark.temp = ClampTemperature(spark.temp - (float(2 * spark.tmp) + 0.2f * spark.temp));
				float &pressure = sim->pressure[y / CELL][x / CELL];
				double p0 = pressure;
				if (p0 != 0.0)
				{
					// Pressure moves 0.5 towards zero without crossing it: 1.2 becomes 0.7 and 0.3
					// becomes 0.
					pressure = float(std::fabs(p0) <= 0.5 ? 0.0 : (p0 > 0.0 ? p0 - 0.5 : p0 + 0.5));
				}
			}
		}
	}

	// The end of a spark: the conductor returns with its rest time. True when it was removed.
	bool EndSpark(Simulation *sim, int i, int x, int y, int ct)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		Particle &spark = sim->parts[i];
		switch (ct)
		{
		case PT_WATR:
		case PT_SLTW:
		case PT_PSCN:
		case PT_NSCN:
		case PT_ETRD:
		case PT_INWR:
			spark.temp = 295.15f;
			break;
		}
		// The default rest time; a conductor with life above 0 takes no spark, which keeps the
		// current from running straight back.
		spark.life = 4;
		spark.ctype = 0;
		if (ct > 0 && ct < PT_NUM && elements[ct].Enabled)
		{
			switch (ct)
			{
			case PT_WATR:
				spark.life = 64;
				break;
			case PT_SLTW:
				spark.life = 54;
				break;
			case PT_SWCH:
				spark.life = 14;
				break;
			case PT_RSST:
				sim->RemoveParticle(i);
				return true;
			}
		}
		else
		{
			// A ctype that is 0, out of range or disabled falls back to metal, so the particle
			// does not stay a spark.
			ct = PT_METL;
		}
		return sim->ChangeParticleType(i, x, y, ct);
	}
}

static int Element_SPRK_Update(Simulation *sim, int i, int x, int y, int surround_space, int nt, Particle *parts, int (*pmap)[XRES])
{
	// Taken before the fire step, and used from here on as the conductor even if ctype is
	// rewritten.
	int ct = parts[i].ctype;
	Element_FIRE_Update(UPDATE_FUNC_SUBCALL_ARGS);
	if (parts[i].life <= 0)
	{
		return EndSpark(sim, i, x, y, ct) ? 1 : 0;
	}

	switch (ct)
	{
	case PT_SPRK:
		sim->RemoveParticle(i);
		return 1;
	case PT_NTCT:
	case PT_PTCT:
		if (parts[i].temp > 295.0f)
		{
			parts[i].temp -= 2.5f;
		}
		break;
	case PT_ETRD:
		if (parts[i].life == 1 && ElectrodeArc(sim, i, x, y))
		{
			// The particle is an electrode again, so the neighbour visit must not treat it as a
			// sparked one.
			ct = 0;
		}
		break;
	case PT_NBLE:
		// Tried on the spark's last step; bit 1 of tmp prevents it, and a failure means the
		// particle is gone.
		if (parts[i].life == 1 && !(parts[i].tmp & 1) && !Ionise(sim, i, x, y))
		{
			return 1;
		}
		break;
	case PT_IRON:
		Electrolysis(sim, x, y);
		break;
	case PT_TESC:
		TeslaLightning(sim, i, x, y);
		break;
	case PT_TUNG:
		if (parts[i].temp < 3595.0f)
		{
			// The step averages 5.5 upwards, so a sparked filament heats unevenly until it reaches
			// 3595.
			parts[i].temp += float(sim->rng.Between(-4, 15));
		}
		break;
	}
	if (!parts[i].type)
	{
		return 1;
	}

	VisitNeighbours(pmap, x, y, 2, [&](int dx, int dy, int r) {
		int rt = TYP(r);
		Particle &n = parts[ID(r)];
		int between = sim->MidpointType(i, ID(r), PT_INSL);
		bool blocked = between == PT_INSL || between == PT_RSSS;
		// Read anew for each neighbour, because Conduct can turn an arc's target back into an
		// electrode with life 20 during this visit.
		int life = parts[i].life;
		switch (rt)
		{
		case PT_SPRK:
			if (!blocked && life < 4)
			{
				// An NSCN spark switches off even a switch that is carrying a spark, by restoring
				// its type with life 9.
				if (n.ctype == PT_SWCH && ct == PT_NSCN)
				{
					if (RetypeKeeps(sim, ID(r), x + dx, y + dy, PT_SWCH))
					{
						n.life = 9;
						n.ctype = 0;
					}
				}
				else if ((n.ctype == PT_NTCT || n.ctype == PT_PTCT) && ct == PT_METL)
				{
					n.temp = 473.0f;
				}
			}
			return false;
		case PT_NTCT:
		case PT_PTCT:
		case PT_INWR:
			if (ct != PT_METL)
			{
				break;
			}
			if (blocked)
			{
				return false;
			}
			if (life < 4)
			{
				// Metal heats these junctions instead of sparking them; 473 lies above 373, so it
				// opens the NTCT path to NSCN and shuts the PTCT one.
				n.temp = 473.0f;
				if (rt != PT_INWR)
				{
					return false;
				}
			}
			Conduct(sim, i, x, y, ct, dx, dy, r);
			return false;
		case PT_LCRY:
			if (std::abs(dx) <= 1 && std::abs(dy) <= 1 && life < 4)
			{
				if (ct == PT_PSCN && n.tmp == 0)
				{
					n.tmp = 2;
				}
				else if (ct == PT_NSCN && n.tmp == 3)
				{
					n.tmp = 1;
				}
			}
			return false;
		case PT_SWCH:
			if (blocked)
			{
				return false;
			}
			if (life < 4)
			{
				if (ct == PT_PSCN)
				{
					// The maximum keeps a longer life, such as the 14 a switch has after its own
					// spark.
					n.life = std::max(n.life, 10);
				}
				else if (ct == PT_NSCN)
				{
					n.life = 9;
					n.ctype = 0;
				}
			}
			// PSCN and NSCN sparks below 4 have just made life non-zero, so this call passes on
			// sparks of other conductors only.
			Conduct(sim, i, x, y, ct, dx, dy, r);
			return false;
		case PT_HSWC:
		case PT_PUMP:
		case PT_PBCN:
		case PT_GPMP:
			if (life < 4)
			{
				if (ct == PT_PSCN)
				{
					n.life = 10;
				}
				else if (ct == PT_NSCN && n.life >= 10)
				{
					n.life = 9;
				}
			}
			return false;
		case PT_EMP:
			// Life 220 blocks further triggers until it is back at 0, so one spark does not count
			// twice.
			if (!n.life && life >= 1 && life <= 3)
			{
				sim->empFlash = std::min(sim->empFlash + 3, 40);
				sim->empTriggerCount++;
				n.life = 220;
			}
			return false;
		case PT_PPIP:
			// The exact test for 3 picks one step of the spark, and the hook is called only if it
			// has been set.
			if (life == 3 && !blocked && (ct == PT_PSCN || ct == PT_NSCN || ct == PT_INST) && Element_PPIP_FloodTrigger)
			{
				Element_PPIP_FloodTrigger(sim, x + dx, y + dy, ct);
			}
			return false;
		}
		if (!blocked)
		{
			Conduct(sim, i, x, y, ct, dx, dy, r);
		}
		return false;
	});
	return 0;
}

static int Element_SPRK_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	// The glow takes half of each colour channel, so it stays dimmer than the spark itself.
	firea = 60;
	firer = colr / 2;
	fireg = colg / 2;
	fireb = colb / 2;
	pixel_mode |= FIRE_SPARK;
	return 1;
}
