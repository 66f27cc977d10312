// Named, typed descriptions of record fields, by which scripts, the console, the property
// tool and saves read and write particle and element fields.
#pragma once
#include "common/String.h"
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <variant>

class Simulation;

// Holds exactly one of int (alternative 0), unsigned (1) or float (2).
using PropertyValue = std::variant<int, unsigned int, float>;

struct StructProperty
{
	enum PropertyType
	{
		Transition,
		ParticleType,
		Colour,
		Integer,
		Unsigned,
		Float,
		ByteString,
		String,
		Byte,
		// A name kept for a property that no longer exists: reads give nothing, writes
		// are ignored.
		Obsolete,
	};

	::ByteString Name;
	PropertyType Type;
	// Position of the field within its record (a Particle or an Element).
	std::size_t Offset;

	StructProperty(::ByteString name, PropertyType type, std::size_t offset);

	// Only particle property types are formatted: ParticleType and Integer as int,
	// Unsigned and Float through a default builder. A value of another alternative than
	// the type's throws std::bad_variant_access.
	::String FormatValue(PropertyValue value) const;
};

struct StructPropertyAlias
{
	::ByteString from;
	::ByteString to;
};

// A particle property (index into Particle::GetProperties) with a value to write.
struct AccessProperty
{
	class ParseError : public std::runtime_error
	{
	public:
		using std::runtime_error::runtime_error;
	};

	int propertyIndex;
	PropertyValue propertyValue;

	// Reads the property of particle i by its type.
	PropertyValue Get(const Simulation &sim, int i) const;
	// Writes the value into particle i; the type goes through ChangeParticleType. A value
	// of the wrong alternative throws std::bad_variant_access and leaves the particle.
	void Set(Simulation &sim, int i) const;

	// Turns the user's text into a value of the property's type: hexadecimal "0X"/"#",
	// element names, life rules and names for ctype, temperatures with a unit for temp.
	// Throws ParseError "invalid property index", "invalid property value" or
	// "invalid element". temperatureScale applies to a temperature without unit.
	static AccessProperty Parse(int propertyIndex, ::String text, int temperatureScale);
};
