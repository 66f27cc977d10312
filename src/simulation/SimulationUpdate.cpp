// The particle update loop: per live slot the border and wall rules, the exchange with
// the air, gravity, heat conduction, temperature and pressure transitions, wall
// electricity, the element's own update and finally the movement step.
#include "simulation/Simulation.h"
#include "simulation/AirField.h"
#include "simulation/ParticleMath.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>

namespace
{
	// Simulation::GravityAt with the common case kept inline: plain downward gravity and no
	// Newtonian field.
	Vec2<float> GravityAtCell(const Simulation &sim, int x, int y, float gravity, float newtonianGravity)
	{
		if (sim.gravityMode == GRAV_VERTICAL && !sim.gravitySolver)
		{
			return { 0.0f, gravity };
		}
		return sim.GravityAt(x, y, gravity, newtonianGravity);
	}

	bool IsValidEnabled(const ElementTable &elements, int type)
	{
		return type > 0 && type < PT_NUM && elements[type].Enabled;
	}

	bool IsPipe(int type)
	{
		return type == PT_PIPE || type == PT_PPIP;
	}

	// Whether the wall of the particle's block destroys it: what a wall keeps out dies in
	// it, except that detectors only sense solids, and ABSRB destroys everything.
	bool WallDestroys(const Simulation &sim, int wall, int x, int y, int t)
	{
		return wall == WL_DESTROYALL || (wall != WL_DETECT && sim.IsWallBlocking(x, y, t));
	}

	bool FilterBlocksHeat(int type)
	{
		return type == PT_BRAY || type == PT_BIZR || type == PT_BIZRG;
	}

	// Whether the type takes part in any of the pairs that never exchange heat.
	bool HasHeatExclusions(int type)
	{
		switch (type)
		{
		case PT_FILT:
		case PT_BRAY:
		case PT_BIZR:
		case PT_BIZRG:
		case PT_PHOT:
		case PT_ELEC:
		case PT_DEUT:
		case PT_HSWC:
			return true;
		}
		return false;
	}

	// Pairs that never exchange heat, whatever their conductivity.
	bool HeatExcluded(int t, const Particle &part, int nt, const Particle &neighbour)
	{
		if ((t == PT_FILT && FilterBlocksHeat(nt)) || (nt == PT_FILT && FilterBlocksHeat(t)))
		{
			return true;
		}
		if (t == PT_PHOT && nt == PT_FILT)
		{
			return true;
		}
		if ((t == PT_ELEC && nt == PT_DEUT) || (t == PT_DEUT && nt == PT_ELEC))
		{
			return true;
		}
		if ((t == PT_HSWC && nt == PT_FILT && part.tmp == 1) || (t == PT_FILT && nt == PT_HSWC && neighbour.tmp == 1))
		{
			return true;
		}
		return false;
	}

	// The sum of the pressures that ceramic's melting point rises with.
	float CeramicPressure(const Simulation &sim, int x, int y)
	{
		return sim.pressure[y / CELL][x / CELL] + sim.pressure[(y - 2) / CELL][x / CELL] +
			sim.pressure[(y + 2) / CELL][x / CELL] + sim.pressure[y / CELL][(x - 2) / CELL] +
			sim.pressure[y / CELL][(x + 2) / CELL];
	}

	float CeramicMeltingPoint(const ElementTable &elements, const Simulation &sim, int x, int y)
	{
		return std::max(2.0f * CeramicPressure(sim, x, y), 0.0f) + elements[PT_CRMC].HighTemperature;
	}

	// The per-particle values that the steps of the update share.
	struct ParticleStep
	{
		Simulation &sim;
		const ElementTable &elements;
		int i;
		int t;
		int x;
		int y;
		int bx;
		int by;
		int neighbours[8];
		int emptyNeighbours = 0;
		int otherTypeNeighbours = 0;
		bool transitioned = false;

		Particle &Part() const
		{
			return sim.parts[i];
		}

		const Element &Record() const
		{
			return elements[t];
		}

		// Changes the particle's type as a transition; false when it was removed.
		bool Transition(int newType)
		{
			if (!newType)
			{
				sim.RemoveParticle(i);
				return false;
			}
			if (sim.ChangeParticleType(i, x, y, newType) || !Part().type)
			{
				return false;
			}
			t = Part().type;
			return true;
		}

		void AirAndGravity(Vec2<float> &gravity);
		// False when the particle was removed.
		bool Heat();
		int HighTemperatureTarget(float ch, float pt);
		int LowTemperatureTarget(float ch, float pt);
		bool WallElectricity();
		bool PressureExplosion();
		bool PressureTransition();
	};

	void ParticleStep::AirAndGravity(Vec2<float> &gravity)
	{
		Particle &part = Part();
		const Element &element = Record();
		float &airX = sim.velocityX[by][bx];
		float &airY = sim.velocityY[by][bx];
		airX = airX * element.AirLoss + element.AirDrag * part.vx;
		airY = airY * element.AirLoss + element.AirDrag * part.vy;

		if (element.HotAir != 0.0f)
		{
			bool below = y + CELL < YRES;
			bool right = x + CELL < XRES;
			float *affected[4] = { &sim.pressure[by][bx], below ? &sim.pressure[by + 1][bx] : nullptr,
				right ? &sim.pressure[by][bx + 1] : nullptr, below && right ? &sim.pressure[by + 1][bx + 1] : nullptr };
			bool pullsToward = t == PT_GAS || t == PT_NBLE;
			for (float *value : affected)
			{
				if (!value)
				{
					continue;
				}
				if (!pullsToward)
				{
					*value += element.HotAir;
				}
				else if (*value < 3.5f)
				{
					*value += (3.5f - *value) * element.HotAir;
				}
			}
		}

		if (sim.gravitySolver)
		{
			sim.gravityInput.mass[by][bx] += element.NewtonianGravity;
		}
		if (!(element.Properties & TYPE_SOLID) && (element.Gravity != 0.0f || element.NewtonianGravity != 0.0f))
		{
			gravity = GravityAtCell(sim, x, y, element.Gravity, element.NewtonianGravity);
		}

		if (!(t == PT_SPNG && (part.flags & FLAG_MOVABLE)))
		{
			part.vx *= element.Loss;
			part.vy *= element.Loss;
		}
		part.vx = airX * element.Advection + gravity.x + part.vx;
		part.vy = airY * element.Advection + gravity.y + part.vy;

		if (element.Diffusion != 0.0f)
		{
			part.vx += (sim.rng.Uniform01() * 2.0f - 1.0f) * element.Diffusion;
			part.vy += (sim.rng.Uniform01() * 2.0f - 1.0f) * element.Diffusion;
		}
	}

	int ParticleStep::HighTemperatureTarget(float ch, float pt)
	{
		Particle &part = Part();
		const Element &element = Record();
		int target = element.HighTemperatureTransition;
		if (target != ST)
		{
			return target;
		}
		switch (t)
		{
		case PT_ICEI:
		case PT_SNOW:
		{
			int c = part.ctype;
			if (!(c > 0 && c < PT_NUM && c != t))
			{
				return NT;
			}
			int frozen = elements[c].LowTemperatureTransition;
			bool melts = frozen == PT_ICEI || frozen == PT_SNOW ? pt >= elements[c].LowTemperature : pt >= 273.15f;
			if (!melts)
			{
				return NT;
			}
			part.life = 0;
			part.ctype = 0;
			return c;
		}
		case PT_SLTW:
			return sim.rng.Next() & 3 ? PT_WTRV : PT_SALT;
		case PT_BRMT:
			if (part.ctype == PT_TUNG)
			{
				if (ch < elements[PT_TUNG].HighTemperature)
				{
					return NT;
				}
				part.type = PT_TUNG;
			}
			return PT_LAVA;
		case PT_CRMC:
			return ch >= CeramicMeltingPoint(elements, sim, x, y) ? PT_LAVA : NT;
		case PT_RIME:
			if (part.tmp > 5)
			{
				part.life = int((unsigned(part.tmp) + 5U) * 5U);
				part.tmp = 0;
				return PT_ACID;
			}
			return PT_WATR;
		}
		return NT;
	}

	int ParticleStep::LowTemperatureTarget(float ch, float pt)
	{
		Particle &part = Part();
		int target = Record().LowTemperatureTransition;
		if (target != ST)
		{
			return target;
		}
		if (t == PT_WTRV)
		{
			return pt < 273.0f ? PT_RIME : PT_DSTW;
		}
		if (t != PT_LAVA)
		{
			return NT;
		}
		int c = part.ctype;
		if (!IsValidEnabled(elements, c) || c == PT_LAVA)
		{
			return pt < 973.0f ? PT_STNE : NT;
		}
		auto generalRule = [&]() {
			const Element &solid = elements[c];
			if (solid.HighTemperatureTransition == PT_LAVA || c == PT_HEAC)
			{
				return pt < solid.HighTemperature;
			}
			return pt < 973.0f;
		};
		bool solidifies;
		switch (c)
		{
		case PT_THRM:
			solidifies = pt < elements[PT_BMTL].HighTemperature && generalRule();
			break;
		case PT_VIBR:
		case PT_BVBR:
			solidifies = pt < 273.15f && generalRule();
			break;
		case PT_TUNG:
			solidifies = pt < elements[PT_TUNG].HighTemperature;
			break;
		case PT_CRMC:
			solidifies = ch < CeramicMeltingPoint(elements, sim, x, y);
			break;
		default:
			solidifies = generalRule();
			break;
		}
		if (!solidifies)
		{
			return NT;
		}
		part.ctype = 0;
		if (c == PT_THRM)
		{
			part.tmp = 0;
			return PT_BMTL;
		}
		if (c == PT_PLUT)
		{
			part.tmp = 0;
			return PT_LAVA;
		}
		return c;
	}

	bool ParticleStep::Heat()
	{
		Particle &part = Part();
		const Element &element = Record();
		float g = t == PT_GEL ? float(part.tmp) * 2.55f : 1.0f;

		if (element.Properties & TYPE_LIQUID)
		{
			if (t != PT_GEL || float(sim.rng() % 255U + 1U) < g)
			{
				Vec2<float> h = GravityAtCell(sim, x, y, -2.0f, -2.0f);
				int tx = std::clamp(CellCoordinate(float(x) + h.x), x - 1, x + 1);
				int ty = std::clamp(CellCoordinate(float(y) + h.y), y - 1, y + 1);
				if (tx != x || ty != y)
				{
					int r = sim.pmap[ty][tx];
					if (r && TYP(r) == t && sim.parts[ID(r)].temp < part.temp)
					{
						std::swap(sim.parts[ID(r)].temp, part.temp);
					}
				}
			}
		}

		int k = IsHeatInsulatorIn(elements, part) ? -1 : FloatToInt(float(element.HeatConduct) * g, -1);
		if (!(k >= 0 && sim.rng.Next() % 250U < std::uint64_t(k)))
		{
			std::uint8_t &heatBlock = sim.airField->heatBlockMap[by][bx];
			if (!(heatBlock & 8))
			{
				heatBlock++;
			}
			part.temp = ClampTemperature(part.temp);
			return true;
		}

		if (sim.aheat_enable && !(element.Properties & PROP_NOAMBHEAT))
		{
			float &ambient = sim.ambientHeat[by][bx];
			double c = (double(ambient) - double(part.temp)) * 0.04;
			c = std::isnan(c) ? -9999.0 : std::clamp(c, -9999.0, 9999.0);
			part.temp = float(part.temp + c);
			ambient = float(ambient - c);
		}

		int participants[8];
		int participantCount = 0;
		int count = 1;
		float sum = part.temp;
		if (IsPipe(t) && part.ctype)
		{
			sum += part.temp;
			count++;
		}
		bool exclusions = HasHeatExclusions(t);
		// The particle conducts (it got past the insulator test above), so a neighbour of its
		// own type conducts too unless that type's conduction depends on the particle.
		bool ownTypeConducts = t != PT_HSWC && !IsPipe(t);
		for (int n = 0; n < 8; n++)
		{
			int r = neighbours[n];
			if (!r)
			{
				continue;
			}
			int nt = TYP(r);
			const Particle &neighbour = sim.parts[ID(r)];
			bool insulator = !(ownTypeConducts && neighbour.type == t) && IsHeatInsulatorIn(elements, neighbour);
			if (insulator || (exclusions && HeatExcluded(t, part, nt, neighbour)))
			{
				continue;
			}
			participants[participantCount++] = ID(r);
			sum += neighbour.temp;
			count++;
			if (IsPipe(nt) && neighbour.ctype)
			{
				sum += neighbour.temp;
				count++;
			}
		}
		float average = ClampTemperature(sum / float(count));
		part.temp = average;
		for (int n = 0; n < participantCount; n++)
		{
			sim.parts[participants[n]].temp = average;
		}

		float ch = average;
		float cl = average;
		float blockPressure = sim.pressure[by][bx];
		int high = element.HighTemperatureTransition;
		int low = element.LowTemperatureTransition;
		if (((element.Properties & TYPE_LIQUID) && IsValidEnabled(elements, high) && (elements[high].Properties & TYPE_GAS)) ||
			t == PT_LNTG || t == PT_SLTW)
		{
			ch = average - 2.0f * blockPressure;
		}
		else if (((element.Properties & TYPE_GAS) && IsValidEnabled(elements, low) && (elements[low].Properties & TYPE_LIQUID)) ||
			t == PT_WTRV)
		{
			cl = average - 2.0f * blockPressure;
		}
		if ((t == PT_ICEI || t == PT_SNOW) &&
			(!IsValidEnabled(elements, part.ctype) || part.ctype == PT_ICEI || part.ctype == PT_SNOW))
		{
			part.ctype = PT_WATR;
		}

		int newType = NT;
		if (high != NT && ch >= element.HighTemperature)
		{
			newType = HighTemperatureTarget(ch, average);
		}
		else if (low != NT && cl < element.LowTemperature)
		{
			newType = LowTemperatureTarget(ch, average);
		}
		if (newType != NT)
		{
			if (newType == PT_LAVA || newType == PT_ICEI || newType == PT_SNOW)
			{
				part.ctype = part.type;
			}
			if (!(newType == PT_ICEI && part.ctype == PT_FRZW) && newType != PT_ACID)
			{
				part.life = 0;
			}
			if (newType == PT_FIRE)
			{
				part.tmp = 0;
			}
			if (newType > 0 && newType < PT_NUM && (elements[newType].Properties & TYPE_GAS) &&
				!(elements[part.type].Properties & TYPE_GAS))
			{
				sim.pressure[by][bx] += 0.5f;
			}
			if (!Transition(newType))
			{
				return false;
			}
			if (t == PT_FIRE || t == PT_PLSM || t == PT_HFLM)
			{
				part.life = int(sim.rng() % 50U + 120U);
			}
			if (t == PT_LAVA)
			{
				switch (part.ctype)
				{
				case PT_BRMT:
					part.ctype = PT_BMTL;
					break;
				case PT_SAND:
				case PT_BGLA:
					part.ctype = PT_GLAS;
					break;
				case PT_PQRT:
					part.ctype = PT_QRTZ;
					break;
				case PT_ROCK:
					if (part.tmp2 > 3)
					{
						part.ctype = PT_GLAS;
					}
					break;
				}
			}
			transitioned = true;
		}

		part.temp = ClampTemperature(part.temp);
		if (t == PT_LAVA)
		{
			part.life = int(std::clamp((part.temp - 700.0f) * 0.14285715f, 0.0f, 400.0f));
			if (part.ctype == PT_THRM && part.tmp > 0)
			{
				part.tmp--;
				part.temp = 3500.0f;
			}
			if (part.ctype == PT_PLUT && part.tmp > 0)
			{
				part.tmp--;
				part.temp = MAX_TEMP;
			}
		}
		return true;
	}

	bool ParticleStep::WallElectricity()
	{
		Particle &part = Part();
		if (!(Record().Properties & PROP_CONDUCTS) && t != PT_SPRK)
		{
			return true;
		}
		int nbx = x % CELL == 0 ? bx - 1 : (x % CELL == CELL - 1 ? bx + 1 : bx);
		int nby = y % CELL == 0 ? by - 1 : (y % CELL == CELL - 1 ? by + 1 : by);
		if (nbx < 0 || nby < 0 || nbx >= XCELLS || nby >= YCELLS)
		{
			return true;
		}
		int wall = sim.wallMap[nby][nbx];
		if (t == PT_SPRK)
		{
			if (wall != WL_STASIS && sim.IsConductiveWall(nbx, nby))
			{
				sim.FillWallCharge(nbx, nby);
			}
			return true;
		}
		if (!part.life && sim.elecMap[nby][nbx] == 12 && wall != WL_STASIS)
		{
			int old = t;
			if (sim.ChangeParticleType(i, x, y, PT_SPRK) || !part.type)
			{
				return false;
			}
			if (part.type == PT_SPRK)
			{
				part.life = 4;
				part.ctype = old;
			}
			t = part.type;
		}
		return true;
	}

	bool ParticleStep::PressureExplosion()
	{
		Particle &part = Part();
		const Element &element = Record();
		if (!(element.Explosive & 2) || !(sim.pressure[by][bx] > 2.5f))
		{
			return true;
		}
		part.life = int(sim.rng() % 80U + 180U);
		part.temp = ClampTemperature(float(element.Flammable / 2) + elements[PT_FIRE].DefaultProperties.temp);
		if (sim.ChangeParticleType(i, x, y, PT_FIRE) || !part.type)
		{
			return false;
		}
		t = part.type;
		sim.pressure[by][bx] += 0.25f;
		return true;
	}

	bool ParticleStep::PressureTransition()
	{
		Particle &part = Part();
		const Element &element = Record();
		int high = element.HighPressureTransition;
		int low = element.LowPressureTransition;
		if (high == NT && low == NT)
		{
			return true;
		}
		float blockPressure = sim.pressure[by][bx];
		float newtonian = std::fabs(sim.gravityOutput.forceX[by][bx]) + std::fabs(sim.gravityOutput.forceY[by][bx]);
		int newType = NT;
		if (high != NT && blockPressure > element.HighPressure)
		{
			newType = high;
			if (high == ST)
			{
				newType = t == PT_BMTL && (blockPressure > 2.5f || (blockPressure > 1.0f && part.tmp == 1)) ? PT_BRMT : NT;
			}
		}
		else if (low != NT && blockPressure < element.LowPressure && newtonian <= element.LowPressure * 0.25f)
		{
			newType = low == ST ? NT : low;
		}
		else if (high != NT && newtonian > element.HighPressure * 0.25f)
		{
			newType = high;
			if (high == ST)
			{
				newType = t == PT_BMTL && (newtonian > 0.625f || (newtonian > 0.25f && part.tmp == 1)) ? PT_BRMT : NT;
			}
		}
		if (newType == NT)
		{
			return true;
		}
		if (newType)
		{
			part.life = 0;
		}
		if (!Transition(newType))
		{
			return false;
		}
		if (t == PT_FIRE)
		{
			part.life = int(sim.rng() % 50U + 120U);
		}
		transitioned = true;
		return true;
	}

	void UpdateParticle(Simulation &sim, const ElementTable &elements, int i)
	{
		Particle &part = sim.parts[i];
		sim.lastUpdatedID = i;
		int x = CellCoordinate(part.x);
		int y = CellCoordinate(part.y);
		if (!InLiveArea(x, y))
		{
			sim.RemoveParticle(i);
			return;
		}
		ParticleStep step{ sim, elements, i, part.type, x, y, x / CELL, y / CELL, {} };
		int wall = sim.wallMap[step.by][step.bx];
		if (wall)
		{
			int charge = sim.elecMap[step.by][step.bx];
			if (WallDestroys(sim, wall, x, y, step.t) && !IsStickmanType(step.t))
			{
				sim.RemoveParticle(i);
				return;
			}
			if (wall == WL_STASIS && charge < 8)
			{
				return;
			}
			if (wall == WL_DETECT && charge < 8)
			{
				sim.FillWallCharge(step.bx, step.by);
			}
		}

		Vec2<float> gravity;
		step.AirAndGravity(gravity);

		// Column by column, top to bottom: the order that the heat step and the element
		// callbacks see.
		const int *above = &sim.pmap[y - 1][x];
		const int *row = &sim.pmap[y][x];
		const int *below = &sim.pmap[y + 1][x];
		const int entries[8] = { above[-1], row[-1], below[-1], above[0], below[0], above[1], row[1], below[1] };
		for (int n = 0; n < 8; n++)
		{
			int r = entries[n];
			step.neighbours[n] = r;
			step.emptyNeighbours += !r;
			step.otherTypeNeighbours += TYP(r) != step.t;
		}

		if (!sim.legacyEnable && !step.Heat())
		{
			return;
		}
		if (step.t == PT_LIFE)
		{
			part.temp = ClampTemperature(part.temp - 50.0f);
		}
		if (!step.WallElectricity() || !step.PressureExplosion() || !step.PressureTransition())
		{
			return;
		}

		const Element &element = elements[step.t];
		if (element.Update)
		{
			if (element.Update(&sim, i, x, y, step.emptyNeighbours, step.otherTypeNeighbours, sim.parts, sim.pmap))
			{
				return;
			}
			x = CellCoordinate(part.x);
			y = CellCoordinate(part.y);
		}
		if (sim.legacyEnable)
		{
			Element::LegacyUpdate(&sim, i, x, y, step.emptyNeighbours, step.otherTypeNeighbours, sim.parts, sim.pmap);
		}
		if (part.type && !step.transitioned && (part.vx != 0.0f || part.vy != 0.0f) && InLiveArea(x, y))
		{
			sim.MoveParticle(i, x, y, step.emptyNeighbours, step.otherTypeNeighbours, gravity);
		}
	}
}

void Simulation::StepParticles(int start, int end)
{
	const ElementTable &elements = SimulationCatalog::Ref().elements;
	for (int i = start; i < end && i <= lastActiveIndex; i++)
	{
		if (parts[i].type)
		{
			UpdateParticle(*this, elements, i);
		}
	}
	if (frameRender)
	{
		frameRender--;
	}
}
