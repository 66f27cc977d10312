/*
 * Describes the fields of a particle by name, type and byte offset, and reads, writes, parses and
 * prints them through that one table. Parse turns text into a property index and a value whose
 * variant alternative fits the property's type; Get and Set later use the index to find the offset
 * and move the raw bytes. Parsing raises its errors before an AccessProperty exists, so Set does
 * no checks on the value beyond its alternative.
 */
#include "simulation/StructProperty.h"
#include "common/Format.h"
#include "common/StringBuilder.h"
#include "simulation/LifeRules.h"
#include "simulation/Particle.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cassert>
#include <cstring>

StructProperty::StructProperty(::ByteString name, PropertyType type, std::size_t offset) :
	Name(std::move(name)), Type(type), Offset(offset)
{
}

::String StructProperty::FormatValue(PropertyValue value) const
{
	switch (Type)
	{
	case ParticleType:
	case Integer:
		return StringFromNumber(std::get<int>(value));
	case Unsigned:
		return StringBuilder().AppendUnsigned(std::get<unsigned int>(value)).Build();
	case Float:
		return StringBuilder().AppendFloat(std::get<float>(value)).Build();
	default:
		break;
	}
	// Types outside the four above end here as an empty string, without the value being looked at.
	return {};
}

const std::vector<StructProperty> &Particle::GetProperties()
{
	using P = StructProperty;
	// An entry's position is its property index, the number that FIELD_TYPE, FIELD_LIFE and the
	// other FIELD_ constants stand for. Inserting or moving an entry without changing those
	// constants makes them select another field.
	static const std::vector<StructProperty> properties = {
		{ "type", P::ParticleType, offsetof(Particle, type) },
		{ "life", P::Integer, offsetof(Particle, life) },
		{ "ctype", P::ParticleType, offsetof(Particle, ctype) },
		{ "x", P::Float, offsetof(Particle, x) },
		{ "y", P::Float, offsetof(Particle, y) },
		{ "vx", P::Float, offsetof(Particle, vx) },
		{ "vy", P::Float, offsetof(Particle, vy) },
		{ "temp", P::Float, offsetof(Particle, temp) },
		{ "flags", P::Unsigned, offsetof(Particle, flags) },
		{ "tmp", P::Integer, offsetof(Particle, tmp) },
		{ "tmp2", P::Integer, offsetof(Particle, tmp2) },
		{ "tmp3", P::Integer, offsetof(Particle, tmp3) },
		{ "tmp4", P::Integer, offsetof(Particle, tmp4) },
		{ "dcolour", P::Unsigned, offsetof(Particle, dcolour) },
	};
	return properties;
}

const std::vector<StructPropertyAlias> &Particle::GetPropertyAliases()
{
	static const std::vector<StructPropertyAlias> aliases = {
		{ "pavg0", "tmp3" },
		{ "pavg1", "tmp4" },
		{ "dcolor", "dcolour" },
	};
	return aliases;
}

const std::vector<int> &Particle::PossiblyCarriesType()
{
	// Built once, on the first call. The assertion holds each listed index to a field stored as
	// int, so a change to the table that shifts the indices onto a float or unsigned field shows
	// up in debug builds.
	static const std::vector<int> indices = [] {
		std::vector<int> result = { FIELD_LIFE, FIELD_CTYPE, FIELD_TMP, FIELD_TMP2, FIELD_TMP3, FIELD_TMP4 };
		auto &properties = GetProperties();
		for (int index : result)
		{
			assert(properties[index].Type == StructProperty::Integer || properties[index].Type == StructProperty::ParticleType);
			(void)properties;
		}
		return result;
	}();
	return indices;
}

namespace
{
	// Copying bytes avoids reading the field through a pointer of another type. T must be the
	// field's real type, because only the offset and sizeof(T) decide what is copied.
	template<typename T>
	T ReadField(const Particle &part, std::size_t offset)
	{
		T value;
		std::memcpy(&value, reinterpret_cast<const char *>(&part) + offset, sizeof(T));
		return value;
	}

	template<typename T>
	void WriteField(Particle &part, std::size_t offset, T value)
	{
		std::memcpy(reinterpret_cast<char *>(&part) + offset, &value, sizeof(T));
	}

	// A rule text that ParseLifeRule refuses; Parse reports it as a bad value.
	class InvalidGOLString : public std::exception
	{
	};
}

PropertyValue AccessProperty::Get(const Simulation &sim, int i) const
{
	const StructProperty &property = Particle::GetProperties()[propertyIndex];
	const Particle &part = sim.parts[i];
	switch (property.Type)
	{
	case StructProperty::Unsigned:
		return ReadField<unsigned int>(part, property.Offset);
	case StructProperty::Float:
		return ReadField<float>(part, property.Offset);
	default:
		return ReadField<int>(part, property.Offset);
	}
}

void AccessProperty::Set(Simulation &sim, int i) const
{
	const StructProperty &property = Particle::GetProperties()[propertyIndex];
	Particle &part = sim.parts[i];
	// A new type must not be written as plain bytes, so this case leaves before the switch. The
	// cell is the position rounded to the nearest whole number: x = 10.6 gives 11, x = 10.4 gives
	// 10.
	if (propertyIndex == FIELD_TYPE)
	{
		int type = std::get<int>(propertyValue);
		sim.ChangeParticleType(i, int(part.x + 0.5f), int(part.y + 0.5f), type);
		return;
	}
	switch (property.Type)
	{
	case StructProperty::Unsigned:
		WriteField(part, property.Offset, std::get<unsigned int>(propertyValue));
		break;
	case StructProperty::Float:
		WriteField(part, property.Offset, std::get<float>(propertyValue));
		break;
	default:
		WriteField(part, property.Offset, std::get<int>(propertyValue));
		break;
	}
}

namespace
{
	// Tests for a capital X only, which suffices because Parse has put the text in upper case. At
	// least one character must follow the prefix, so a bare "0X" or "#" returns false and leaves
	// digits alone.
	bool HexPrefixed(const String &text, String &digits)
	{
		if (text.size() >= 3 && text[0] == '0' && text[1] == 'X')
		{
			digits = text.substr(2);
			return true;
		}
		if (text.size() >= 2 && text[0] == '#')
		{
			digits = text.substr(1);
			return true;
		}
		return false;
	}

	// The readings are tried in a fixed order: hexadecimal, element name, the life forms for
	// ctype, and last a decimal number. An element name therefore wins over a life rule of the
	// same name.
	int ParseIntegerValue(const StructProperty &property, const String &text)
	{
		String digits;
		if (HexPrefixed(text, digits))
		{
			return digits.ToHexNumber();
		}
		const SimulationCatalog &catalog = SimulationCatalog::Ref();
		int type = catalog.GetParticleType(StringToUtf8(text));
		if (type != -1)
		{
			return type;
		}
		if (property.Name == "ctype")
		{
			// A text such as "B3/S23" is settled here: if the rule is refused, the error is raised
			// at once and the names below are not tried.
			if (text.size() >= 2 && text[0] == 'B' && text.find(U'/') != String::npos)
			{
				int rule = ParseLifeRule(text);
				if (rule == -1)
				{
					throw InvalidGOLString();
				}
				return rule;
			}
			for (int index = 0; index < NGOL; index++)
			{
				if (builtinGol[index].name == text)
				{
					// The shift binds tighter than the |, so the index sits above the PMAPBITS low
					// bits and PT_LIFE fills those low bits.
					return index << PMAPBITS | PT_LIFE;
				}
			}
			for (const CustomGol &custom : catalog.GetCustomGolList())
			{
				if (custom.name == text)
				{
					return custom.rule << PMAPBITS | PT_LIFE;
				}
			}
		}
		return text.ToNumber<int>();
	}

	unsigned int ParseUnsignedValue(const String &text)
	{
		String digits;
		if (HexPrefixed(text, digits))
		{
			return static_cast<unsigned int>(digits.ToHexNumber());
		}
		unsigned int value;
		auto split = text.ParseNumber<unsigned int>(value, std::ios_base::dec, std::ios_base::basefield);
		// The whole text must be used up by the number: for "12A" parsing stops at position 2
		// while the size is 3, so it is refused.
		if (split.split != text.size())
		{
			throw std::runtime_error("Not a number");
		}
		return value;
	}
}

AccessProperty AccessProperty::Parse(int propertyIndex, ::String text, int temperatureScale)
{
	auto &properties = Particle::GetProperties();
	if (propertyIndex < 0 || propertyIndex >= int(properties.size()) || text.empty())
	{
		throw ParseError("invalid property index");
	}
	text = text.ToUpper();
	const StructProperty &property = properties[propertyIndex];
	PropertyValue value;
	try
	{
		switch (property.Type)
		{
		case StructProperty::ParticleType:
		case StructProperty::Integer:
			value = ParseIntegerValue(property, text);
			break;
		case StructProperty::Unsigned:
			value = ParseUnsignedValue(text);
			break;
		case StructProperty::Float:
			if (property.Name == "temp")
			{
				value = ParseTemperature(text, temperatureScale);
			}
			else
			{
				value = text.ToNumber<float>();
			}
			break;
		default:
			throw ParseError("invalid property value");
		}
	}
	catch (const ParseError &)
	{
		// ParseError is itself a std::exception, so without this earlier handler the next one
		// would replace its message.
		throw;
	}
	catch (const std::exception &)
	{
		// Number conversions ("Not a number", "empty string") and refused rule texts.
		throw ParseError("invalid property value");
	}
	if (property.Name == "type")
	{
		int type = std::get<int>(value);
		// The range test must come first, as it keeps -1 or PT_NUM from indexing the element
		// table. Only the type property gets this check; a ctype may be any integer.
		if (type < 0 || type >= PT_NUM || !SimulationCatalog::Ref().elements[type].Enabled)
		{
			throw ParseError("invalid element");
		}
	}
	return { propertyIndex, value };
}
