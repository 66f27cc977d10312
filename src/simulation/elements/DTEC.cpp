/*
 * Looks for particles of its ctype within radius tmp2 and reports a find one update later: the
 * scan only sets life, and the next update clears it and sparks the conductors around before
 * scanning again. The same scan picks up the ctype of light and writes it along adjoining FILT
 * lines. The three Element_DTEC functions have external linkage, so a change to them can reach
 * callers beyond this element.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Electricity.h"
#include "simulation/elements/Sensors.h"

ELEMENT_NUMBER(DTEC, 162)

static int Element_DTEC_Update(UPDATE_FUNC_ARGS);

void Element::Element_DTEC()
{
	Identifier = "DEFAULT_PT_DTEC";
	Name = "DTEC";
	Colour = 0xFD9D18;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Detector, creates a spark when something with its ctype is nearby.";

	CarriesTypeIn = 0x4;

	Update = &Element_DTEC_Update;
	CtypeDraw = &Element::CtypeDrawVInTmp;

	DefaultProperties.tmp2 = 2;
}

namespace
{
	// The conductors a sensor never sparks: they take sparks only from particular sources.
	bool RefusesSensorSpark(int type)
	{
		return type == PT_WATR || type == PT_SLTW || type == PT_NTCT || type == PT_PTCT || type == PT_INWR;
	}
}

void Element_DTEC_SparkOut(Simulation *sim, int i, int x, int y, bool eitherMap)
{
	const auto &elements = SimulationCatalog::Ref().elements;
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int nx = x + rx;
			int ny = y + ry;
			if ((!rx && !ry) || !InGrid(nx, ny))
			{
				continue;
			}
			int r = eitherMap ? MatterOrEnergyAt(sim, nx, ny) : sim->pmap[ny][nx];
			// An empty cell has to be ruled out first, since the insulation test needs a real
			// particle index.
			if (!r || InsulatedBetween(sim, i, ID(r)))
			{
				continue;
			}
			int type = TYP(r);
			Particle &other = sim->parts[ID(r)];
			// A conductor with life left is passed over, so its countdown is not cut short.
			if ((elements[type].Properties & PROP_CONDUCTS) && !RefusesSensorSpark(type) && !other.life)
			{
				other.life = 4;
				// The spark remembers in ctype which conductor it sits in, so the old type has to
				// be stored along with the retype.
				other.ctype = type;
				sim->ChangeParticleType(ID(r), nx, ny, PT_SPRK);
			}
		}
	}
}

void Element_DTEC_WriteFilters(Simulation *sim, int x, int y, int value)
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			// Walks outwards in each of the eight directions until the first cell that is not FILT
			// or lies off the grid, so a gap ends the line.
			for (int nx = x + rx, ny = y + ry; InGrid(nx, ny) && TYP(sim->pmap[ny][nx]) == PT_FILT; nx += rx, ny += ry)
			{
				sim->parts[ID(sim->pmap[ny][nx])].ctype = value;
			}
		}
	}
}

int Element_DTEC_BeginScan(Simulation *sim, int i, int x, int y, bool eitherMap)
{
	Particle &sensor = sim->parts[i];
	if (sensor.tmp2 > sensorMaxRadius)
	{
		sensor.tmp2 = sensorMaxRadius;
	}
	if (sensor.life)
	{
		// Life is the flag left by the previous scan. Clearing it here, before the caller scans,
		// makes one detection give one spark; a new find sets it again.
		sensor.life = 0;
		Element_DTEC_SparkOut(sim, i, x, y, eitherMap);
	}
	return sensor.tmp2;
}

namespace
{
	bool CarriesWavelengths(const Particle &part)
	{
		switch (part.type)
		{
		case PT_PHOT:
		case PT_BIZR:
		case PT_BIZRG:
		case PT_BIZRS:
			return true;
		case PT_BRAY:
			return part.tmp != 2;
		}
		return false;
	}
}

// Detects its ctype (for LIFE, of the kind in tmp unless tmp is 0) within the radius and
// sparks a frame later; the wavelengths of light within the radius go into the FILT
// lines beside it.
static int Element_DTEC_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	int radius = Element_DTEC_BeginScan(sim, i, x, y, false);
	bool seen = false;
	int wavelengths = 0;
	VisitSensorRange(sim, x, y, radius, [&](int r) {
		const Particle &other = parts[ID(r)];
		if (TYP(r) == self.ctype && (self.ctype != PT_LIFE || !self.tmp || self.tmp == other.ctype))
		{
			self.life = 1;
		}
		if (CarriesWavelengths(other))
		{
			seen = true;
			// With several light particles in range, the last one visited wins; their values are
			// not combined.
			wavelengths = other.ctype;
		}
	});
	// The separate flag lets a wavelength value of 0 be written too, while no light at all leaves
	// the filters as they were.
	if (seen)
	{
		Element_DTEC_WriteFilters(sim, x, y, wavelengths);
	}
	return 0;
}
