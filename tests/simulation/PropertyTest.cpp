/*
 * Checks how text becomes a particle property value and how that value is written to and read back
 * from a live particle. The cases go from the property list and its aliases, through parsing,
 * errors and formatting, to the setters. Values are variants, so equality also compares the kind
 * they hold: 300 as an int does not equal 300.0f. The tests share one process-wide catalog, and
 * what the fixture's TearDown does not restore a test has to undo itself.
 */
#include "SimulationTestSupport.h"
#include <variant>

namespace
{
	using PropertyTest = WorldTest;

	String Text(const char *text)
	{
		return StringFromUtf8(text);
	}

	// Turns an alias into its current name first and then searches the list for that name, so
	// "dcolor" is looked up as "dcolour". An unknown name gives -1.
	int IndexOf(const char *name)
	{
		ByteString wanted = name;
		for (const StructPropertyAlias &alias : Particle::GetPropertyAliases())
		{
			if (alias.from == wanted)
			{
				wanted = alias.to;
			}
		}
		const auto &properties = Particle::GetProperties();
		for (size_t i = 0; i < properties.size(); i++)
		{
			if (properties[i].Name == wanted)
			{
				return int(i);
			}
		}
		return -1;
	}

	// Outlives a single test, so a test that reads it has to set it to 0 first.
	int changeTypeCalls;

	void CountChangeType(Simulation *, int, int, int, int, int)
	{
		changeTypeCalls++;
	}
}

TEST_F(PropertyTest, ParticlePropertyListAndAliases)
{
	const auto &properties = Particle::GetProperties();
	ASSERT_EQ(properties.size(), 14U);
	EXPECT_EQ(properties[FIELD_TYPE].Type, StructProperty::ParticleType);
	EXPECT_EQ(properties[FIELD_CTYPE].Type, StructProperty::ParticleType);
	EXPECT_EQ(properties[FIELD_FLAGS].Type, StructProperty::Unsigned);
	EXPECT_EQ(properties[FIELD_TMP3].Offset, offsetof(Particle, tmp3));
	EXPECT_EQ(properties[FIELD_DCOLOUR].Name, "dcolour");
	EXPECT_EQ(IndexOf("pavg0"), FIELD_TMP3);
	EXPECT_EQ(IndexOf("pavg1"), FIELD_TMP4);
	EXPECT_EQ(IndexOf("dcolor"), FIELD_DCOLOUR);
	EXPECT_EQ(Particle::PossiblyCarriesType(), (std::vector<int>{ 1, 2, 9, 10, 11, 12 }));
}

TEST_F(PropertyTest, ParseValues)
{
	struct Case
	{
		int property;
		const char *text;
		PropertyValue value;
	};
	// Rule text is packed in bits: B3 sets bit 11 and S23 sets bits 2 and 3, which makes 2048 + 4
	// + 8 = 2060. A named rule goes above the low nine bits, which hold the type, as in 2 << 9 |
	// PT_LIFE. "#FFFFFFFF" fills all 32 bits and so reads as -1 in a signed field.
	const Case cases[] = {
		{ FIELD_TYPE, "watr", PT_WATR },
		{ FIELD_TYPE, "0", 0 },
		{ FIELD_CTYPE, "b3/s23", 2060 },
		{ FIELD_CTYPE, "GOL", PT_LIFE },
		{ FIELD_CTYPE, "asim", 2 << 9 | PT_LIFE },
		{ FIELD_CTYPE, "1000", 1000 },
		{ FIELD_LIFE, "0x1F", 31 },
		{ FIELD_LIFE, "#1F", 31 },
		{ FIELD_LIFE, "#FFFFFFFF", -1 },
		{ FIELD_LIFE, "dust", PT_DUST },
		{ FIELD_LIFE, "-12", -12 },
		{ FIELD_TEMP, "25C", 298.15f },
		{ FIELD_TEMP, "300", 300.0f },
		{ FIELD_VX, "1.5", 1.5f },
		{ FIELD_DCOLOUR, "#FF0000FF", 0xFF0000FFU },
		{ FIELD_FLAGS, "12", 12U },
	};
	for (const Case &c : cases)
	{
		// Scale 0 reads a bare number as kelvin, so 300 stays 300. Scale 1, used below the loop,
		// takes it as Celsius: 300 + 273.15 = 573.15.
		AccessProperty parsed = AccessProperty::Parse(c.property, Text(c.text), 0);
		EXPECT_EQ(parsed.propertyIndex, c.property);
		EXPECT_EQ(parsed.propertyValue, c.value) << c.text;
	}
	// A temperature without unit is taken in the given scale.
	EXPECT_EQ(AccessProperty::Parse(FIELD_TEMP, Text("300"), 1).propertyValue, PropertyValue(573.15f));
}

TEST_F(PropertyTest, ParseErrors)
{
	struct Case
	{
		int property;
		const char *text;
		const char *message;
	};
	// The valid indices are 0 to 13, so -1 and 14 are the nearest ones outside. A number has to
	// fill the whole text: a trailing x, a space before the unit or a prefix without digits is an
	// error.
	const Case cases[] = {
		{ FIELD_TYPE, "1000", "invalid element" },
		{ FIELD_TYPE, "146", "invalid element" },
		{ FIELD_TYPE, "-1", "invalid element" },
		{ FIELD_CTYPE, "B3/S2X", "invalid property value" },
		{ FIELD_TEMP, "", "invalid property index" },
		{ FIELD_TEMP, "K", "invalid property value" },
		{ FIELD_TEMP, "25 C", "invalid property value" },
		{ -1, "1", "invalid property index" },
		{ 14, "1", "invalid property index" },
		{ FIELD_LIFE, "12x", "invalid property value" },
		{ FIELD_LIFE, "0x", "invalid property value" },
		{ FIELD_VX, "fast", "invalid property value" },
		{ FIELD_FLAGS, "1.5", "invalid property value" },
	};
	for (const Case &c : cases)
	{
		try
		{
			AccessProperty::Parse(c.property, Text(c.text), 0);
			ADD_FAILURE() << "no error for " << c.text;
		}
		catch (const AccessProperty::ParseError &error)
		{
			EXPECT_STREQ(error.what(), c.message) << c.property << " " << c.text;
		}
	}
}

TEST_F(PropertyTest, CustomLifeNamesMatchOnlyInUpperCase)
{
	catalog.SetCustomGol({ { 14000, 0, 0, "ZED" }, { 2061, 0, 0, "abc" } });
	// The typed text may be lower case but the stored name may not: "zed" finds ZED, while "abc"
	// misses the entry spelt the same way.
	EXPECT_EQ(AccessProperty::Parse(FIELD_CTYPE, Text("zed"), 0).propertyValue, PropertyValue(14000 << 9 | PT_LIFE));
	EXPECT_THROW(AccessProperty::Parse(FIELD_CTYPE, Text("abc"), 0), AccessProperty::ParseError);
	// Life names count only for ctype.
	EXPECT_THROW(AccessProperty::Parse(FIELD_TMP, Text("GOL"), 0), AccessProperty::ParseError);
	// TearDown restores the element records and the movement table, not this list.
	catalog.SetCustomGol({});
}

TEST_F(PropertyTest, FormatValues)
{
	const auto &properties = Particle::GetProperties();
	EXPECT_EQ(properties[FIELD_TEMP].FormatValue(0.1f), String("0.1"));
	EXPECT_EQ(properties[FIELD_TEMP].FormatValue(1234567.0f), String("1.23457e+06"));
	EXPECT_EQ(properties[FIELD_DCOLOUR].FormatValue(4278190080U), String("4278190080"));
	EXPECT_EQ(properties[FIELD_LIFE].FormatValue(-5), String("-5"));
	EXPECT_THROW(properties[FIELD_LIFE].FormatValue(5U), std::bad_variant_access);
}

TEST_F(PropertyTest, GetAndSetParticleFields)
{
	int i = sim->CreateParticle(-1, 40, 40, PT_DUST, 0);
	AccessProperty{ FIELD_CTYPE, 1000 }.Set(*sim, i);
	EXPECT_EQ(sim->parts[i].ctype, 1000);
	AccessProperty{ FIELD_TEMP, 500.0f }.Set(*sim, i);
	// Get takes only the index from the object; the 0.0f it carries has no part in the result.
	EXPECT_EQ((AccessProperty{ FIELD_TEMP, 0.0f }.Get(*sim, i)), PropertyValue(500.0f));
	AccessProperty{ FIELD_DCOLOUR, 0xFF000000U }.Set(*sim, i);
	EXPECT_EQ((AccessProperty{ FIELD_DCOLOUR, 0U }.Get(*sim, i)), PropertyValue(0xFF000000U));
	EXPECT_EQ((AccessProperty{ FIELD_TYPE, 0 }.Get(*sim, i)), PropertyValue(PT_DUST));

	// A value of the wrong kind changes nothing.
	EXPECT_THROW((AccessProperty{ FIELD_TEMP, 1 }.Set(*sim, i)), std::bad_variant_access);
	EXPECT_THROW((AccessProperty{ FIELD_TYPE, 1.0f }.Set(*sim, i)), std::bad_variant_access);
	// The kind is checked before the field is written, so the earlier 500 survives the exception.
	EXPECT_FLOAT_EQ(sim->parts[i].temp, 500.0f);
	EXPECT_EQ(sim->parts[i].type, PT_DUST);

	// The position moves alone; the maps wait for the rebuild.
	AccessProperty{ FIELD_X, 50.0f }.Set(*sim, i);
	EXPECT_FLOAT_EQ(sim->parts[i].x, 50.0f);
	EXPECT_EQ(sim->pmap[40][40], PMAP(i, PT_DUST));
	EXPECT_EQ(sim->pmap[40][50], 0);
}

TEST_F(PropertyTest, SettingTheTypeGoesThroughChangeParticleType)
{
	int i = sim->CreateParticle(-1, 40, 40, PT_DUST, 0);
	changeTypeCalls = 0;
	// Installed after the creation, which would otherwise add to the count.
	catalog.elements[PT_DUST].ChangeType = &CountChangeType;
	AccessProperty{ FIELD_TYPE, PT_DUST }.Set(*sim, i);
	// The type left and the type entered share one record here, so a single change calls it twice.
	EXPECT_EQ(changeTypeCalls, 2);
	AccessProperty{ FIELD_TYPE, 1000 }.Set(*sim, i);
	EXPECT_EQ(sim->parts[i].type, PT_DUST);
	AccessProperty{ FIELD_TYPE, PT_WATR }.Set(*sim, i);
	EXPECT_EQ(sim->parts[i].type, PT_WATR);
	EXPECT_EQ(sim->pmap[40][40], PMAP(i, PT_WATR));
	EXPECT_EQ(sim->elementCount[PT_WATR], 1);
	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
}
