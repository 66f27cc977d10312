/*
 * Burns coal slowly, crushes it into BCOL and colours it by heat. life drives the burning, tmp the
 * crushing, and tmp2 remembers the highest temperature for the graphics function to read.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Combustion.h"
#include <algorithm>
#include <cmath>
#include <numbers>

ELEMENT_NUMBER(COAL, 59)

void Element::Element_COAL()
{
	Identifier = "DEFAULT_PT_COAL";
	Name = "COAL";
	Colour = 0x222222;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 20;
	PhotonReflectWavelengths = 0x00000000;
	Weight = 100;
	HeatConduct = 200;
	Description = "Coal, Burns very slowly. Gets red when hot.";

	Properties = TYPE_SOLID;

	Update = &Element_COAL_Update;
	Graphics = &Element_COAL_Graphics;
	OrderFreeGraphics = &Element_COAL_Graphics;

	DefaultProperties.life = 110;
	DefaultProperties.tmp = 50;
}

int Element_COAL_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	if (self.life <= 0)
	{
		sim->CreateParticle(i, x, y, PT_FIRE, -1);
		return 1;
	}
	// Coal with life of 100 or more is unlit and does not count down. From 99 it throws fire for
	// 99 updates, reaches 0, and becomes FIRE itself on the next one.
	if (self.life < 100)
	{
		self.life--;
		int a = sim->rng.Between(-1, 1);
		int b = sim->rng.Between(-1, 1);
		sim->CreateParticle(-1, x + b, y + a, PT_FIRE, -1);
	}
	if (self.type == PT_COAL)
	{
		// tmp: 50 at rest; once crushing has started it counts down from 39 to the crumble.
		if (sim->pressure[y / CELL][x / CELL] > 4.3f && self.tmp > 40)
		{
			// Asking for tmp above 40 keeps lasting pressure from restarting the count, which then
			// runs on even if the pressure drops.
			self.tmp = 39;
		}
		else if (self.tmp <= 0)
		{
			sim->ChangeParticleType(i, x, y, PT_BCOL);
			return 1;
		}
		else if (self.tmp < 40)
		{
			self.tmp--;
		}
	}
	if (self.temp > float(self.tmp2))
	{
		self.tmp2 = int(self.temp);
	}
	return 0;
}

int Element_COAL_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	// A past peak leaves a lighter grey: from a red of 34, a tmp2 of 595 adds 99 and gives 133.
	colr += int((float(cpart->tmp2) - 295.15f) * 0.33333334f);
	colr = std::min(colr, 170);
	colr = std::max(colr, colg);
	colg = colb = colr;
	float temp = cpart->temp;
	if (temp > 395.15f)
	{
		// The present heat counts from 395.15 K and levels off 200 degrees higher, where red gains
		// 214, green gains 18 and blue loses 22.
		int q = int(temp > 595.15f ? 200.0f : temp - 395.15f);
		float f = float(q) * 0.006283f;
		colr += int(std::sin(f) * 226.0f);
		colg += int(std::sin(double(f) * 4.55 + std::numbers::pi) * 34.0);
		colb += int(std::sin(double(f) * 2.22 + std::numbers::pi) * 64.0);
	}
	return 0;
}
