/*
 * Checks the element records and the default functions they share. The built table from
 * GetElements is read as it stands, while tests that need other properties edit the catalog's own
 * copy. Drawing is tested by passing known colours through DefaultGraphics, and the property list
 * by reading fields through their offsets. The legacy update tests set up a few particles and a
 * pressure, run one update, and compare the random generator's state with a copy to count the
 * draws.
 */
#include "SimulationTestSupport.h"
#include <cmath>
#include <cstring>

namespace
{
	using ElementRecordTest = WorldTest;

	struct GraphicsOutputs
	{
		int pixelMode = PMODE_FLAT;
		int cola = 255;
		// Odd values show how the halving for fire colours rounds: 0x81 becomes 0x40 and 0xFF
		// becomes 0x7F.
		int colr = 0x40;
		int colg = 0x81;
		int colb = 0xFF;
		int firea = 0;
		int firer = 0;
		int fireg = 0;
		int fireb = 0;
	};

	GraphicsOutputs DrawDefault(int type)
	{
		// The default look reads only the record of the particle's type, never the context.
		alignas(std::max_align_t) unsigned char contextStorage[256] = {};
		auto &context = *reinterpret_cast<ElementGraphicsContext *>(contextStorage);
		Particle part{};
		part.type = type;
		GraphicsOutputs o;
		EXPECT_EQ(Element::DefaultGraphics(context, &part, 0, 0, o.pixelMode, o.cola, o.colr, o.colg, o.colb, o.firea, o.firer,
					  o.fireg, o.fireb),
			1);
		return o;
	}
}

TEST_F(ElementRecordTest, UndefinedTypesKeepTheDisabledDefaultRecord)
{
	for (int type : { 146, 194, 300, 511 })
	{
		const Element &element = GetElements()[type];
		EXPECT_EQ(element.Identifier, "DEFAULT_INVALID") << type;
		EXPECT_EQ(element.Enabled, 0);
		EXPECT_EQ(element.Colour.Pack(), 0xFF00FFU);
		EXPECT_EQ(element.Properties, TYPE_SOLID);
		EXPECT_EQ(element.Graphics, &Element::DefaultGraphics);
		EXPECT_FLOAT_EQ(element.DefaultProperties.temp, 295.15f);
		// The sign bit is also set for negative zero, which a comparison with 0 would not tell
		// from plain zero.
		EXPECT_TRUE(std::signbit(element.AirDrag));
	}
	EXPECT_EQ(sim->CreateParticle(-3, 100, 100, 146, 0), -1);
	int i = sim->CreateParticle(-1, 100, 100, PT_DUST, 0);
	// Changing to a disabled type removes the particle, and the call reports that with true.
	EXPECT_TRUE(sim->ChangeParticleType(i, 100, 100, 146));
	EXPECT_EQ(sim->partCount, 0);
}

TEST_F(ElementRecordTest, TheCatalogStartsAsACopyOfTheBuiltTable)
{
	EXPECT_EQ(catalog.elements[PT_WATR].Identifier, "DEFAULT_PT_WATR");
	EXPECT_EQ(catalog.elements[PT_GUNP].Name, String("GUN"));
	EXPECT_EQ(catalog.elements[PT_NONE].Enabled, 1);
	EXPECT_EQ(&GetElements(), &GetElements());
}

TEST_F(ElementRecordTest, DefaultGraphicsByPropertyBits)
{
	// An undefined type serves as a blank record whose properties can be set for each case.
	const int type = 300;
	struct Case
	{
		std::uint32_t properties;
		int pixelMode;
		int firea;
	};
	// Liquid adds the blur and radioactive adds the glow. Gas replaces the pixel mode altogether,
	// so a radioactive gas has no glow.
	const Case cases[] = {
		{ TYPE_SOLID, PMODE_FLAT, 0 },
		{ TYPE_LIQUID | PROP_RADIOACTIVE, PMODE_FLAT | PMODE_GLOW | PMODE_BLUR, 0 },
		{ TYPE_GAS, FIRE_BLEND | DECO_FIRE, 125 },
		{ TYPE_GAS | PROP_RADIOACTIVE, FIRE_BLEND | DECO_FIRE, 125 },
	};
	for (const Case &c : cases)
	{
		catalog.elements[type].Properties = c.properties;
		GraphicsOutputs o = DrawDefault(type);
		EXPECT_EQ(o.pixelMode, c.pixelMode) << c.properties;
		EXPECT_EQ(o.firea, c.firea);
		EXPECT_EQ(o.colr, 0x40);
		if (c.properties & TYPE_GAS)
		{
			EXPECT_EQ(o.firer, 0x20);
			EXPECT_EQ(o.fireg, 0x40);
			EXPECT_EQ(o.fireb, 0x7F);
		}
	}
}

TEST_F(ElementRecordTest, PropertyListOrderAndFields)
{
	const auto &properties = Element::GetProperties();
	ASSERT_EQ(properties.size(), 36U);
	EXPECT_EQ(properties[0].Name, "Name");
	EXPECT_EQ(properties[2].Name, "Color");
	// Two rows share one offset, so both names reach the same colour field.
	EXPECT_EQ(properties[1].Offset, properties[2].Offset);
	EXPECT_EQ(properties[26].Name, "State");
	EXPECT_EQ(properties[26].Type, StructProperty::Obsolete);
	EXPECT_EQ(properties[35].Name, "HighTemperatureTransition");
	EXPECT_EQ(properties[35].Type, StructProperty::Transition);
	EXPECT_EQ(properties[24].Type, StructProperty::Byte);

	// Rows reach the record's fields through their offsets.
	const Element &water = GetElements()[PT_WATR];
	// An unknown name is recorded as a failure and yields the start of the record, so the reads
	// below still have valid memory.
	auto field = [&water](const char *name) {
		for (const StructProperty &property : Element::GetProperties())
		{
			if (property.Name == name)
			{
				return reinterpret_cast<const char *>(&water) + property.Offset;
			}
		}
		ADD_FAILURE() << name;
		return reinterpret_cast<const char *>(&water);
	};
	float temperature;
	std::memcpy(&temperature, field("Temperature"), sizeof(float));
	EXPECT_FLOAT_EQ(temperature, water.DefaultProperties.temp);
	int weight;
	std::memcpy(&weight, field("Weight"), sizeof(int));
	EXPECT_EQ(weight, water.Weight);
	EXPECT_EQ(*reinterpret_cast<const String *>(field("Description")), water.Description);
	EXPECT_EQ(*reinterpret_cast<const std::uint8_t *>(field("HeatConduct")), water.HeatConduct);
}

TEST_F(ElementRecordTest, LegacyWaterVapourBecomesDistilledUnderPressure)
{
	sim->legacyEnable = 1;
	int vapour = sim->CreateParticle(-1, 100, 100, PT_WTRV, 0);
	sim->CreateParticle(-1, 101, 100, PT_WATR, 0);
	// Cell (100, 100) lies in block [25][25], as 100 / 4 = 25.
	sim->pressure[25][25] = 5.0f;
	// Let the first block draw succeed: find a state whose first Chance(1, 1000) holds.
	RNG probe(RNG::State{ 1, 2 });
	// Each try sets the state afresh, so the seed found is one whose very first draw succeeds.
	std::uint64_t seed = 1;
	while (true)
	{
		probe.SetState({ seed, 614 });
		if (probe.Chance(1, 1000))
		{
			break;
		}
		seed++;
	}
	// The probe has already used up its draw, so the world gets the same starting state. This
	// comes after the particles are made, so creating them cannot shift the sequence.
	sim->rng.SetState({ seed, 614 });
	EXPECT_EQ(Element::LegacyUpdate(sim.get(), vapour, 100, 100, 0, 0, sim->parts, sim->pmap), 0);
	EXPECT_EQ(sim->parts[vapour].type, PT_DSTW);
	EXPECT_EQ(TYP(sim->pmap[100][101]), PT_WATR);
}

TEST_F(ElementRecordTest, LegacyPressureTransitions)
{
	struct Case
	{
		int type;
		float pressure;
		int result;
	};
	// Oil, gas and diesel each have one pressure beyond their switching point and one short of it;
	// stone has no transition to make.
	const Case cases[] = {
		{ PT_OIL, -7.0f, PT_GAS },
		{ PT_OIL, -5.0f, PT_OIL },
		{ PT_GAS, 7.0f, PT_OIL },
		{ PT_GAS, 5.0f, PT_GAS },
		{ PT_DESL, 13.0f, PT_FIRE },
		{ PT_DESL, 11.0f, PT_DESL },
		{ PT_STNE, 100.0f, PT_STNE },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int i = sim->CreateParticle(-1, 200, 200, c.type, 0);
		sim->pressure[50][50] = c.pressure;
		// Copied after the particle is made, so any difference later comes from the update alone.
		RNG before = sim->rng;
		Element::LegacyUpdate(sim.get(), i, 200, 200, 0, 0, sim->parts, sim->pmap);
		EXPECT_EQ(sim->parts[i].type, c.result) << c.type << " at " << c.pressure;
		if (c.result == PT_FIRE)
		{
			// Fire takes one draw for a life from 120 to 169: a draw of 73 gives 73 % 50 + 120 =
			// 143.
			EXPECT_EQ(sim->parts[i].life, int(before() % 50 + 120));
		}
		else
		{
			EXPECT_EQ(sim->rng.GetState(), before.GetState());
		}
	}
}

TEST_F(ElementRecordTest, LegacyDrawsOncePerMatchingNeighbour)
{
	// Water beside two fires: two Chance(1, 10) draws; stone beside water: none.
	int water = sim->CreateParticle(-1, 100, 100, PT_WATR, 0);
	// Both fires are two cells away, so the update has to look further than the adjacent cells to
	// find them.
	sim->CreateParticle(-1, 98, 100, PT_FIRE, 0);
	sim->CreateParticle(-1, 102, 102, PT_FIRE, 0);
	sim->CreateParticle(-1, 101, 100, PT_STNE, 0);
	RNG expected = sim->rng;
	// The draws go into separate variables because the update makes the second even if the first
	// succeeds; joined by || the second could be skipped and the states would differ.
	bool first = expected.Chance(1, 10);
	bool second = expected.Chance(1, 10);
	Element::LegacyUpdate(sim.get(), water, 100, 100, 0, 0, sim->parts, sim->pmap);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState());
	EXPECT_EQ(sim->parts[water].type, first || second ? PT_WTRV : PT_WATR);
}
