/*
 * Implements the conversions between the value kinds of the command language. Each one switches on
 * the kind tag, returns a copy when the value already has the wanted kind, and throws with both
 * kind names when no conversion exists. The tag decides, not the payload, because a Null also
 * carries an int.
 */
#include "lua/console/ConsoleValue.h"

InvalidConversionException::InvalidConversionException(std::int32_t from, std::int32_t to) :
	GeneralException("Invalid conversion from " + ConsoleValue::TypeName(from) + " to " + ConsoleValue::TypeName(to))
{
}

String ConsoleValue::TypeName(std::int32_t type)
{
	switch (type)
	{
	case number:
		return "Number";
	case floating:
		return "Float";
	case point:
		return "Point";
	case string:
		return "String";
	case null:
		return "Null";
	case function:
		return "Function";
	default:
		return "Unknown";
	}
}

ConsoleValue ConsoleValue::ToNumber() const
{
	switch (type)
	{
	case number:
		return *this;
	case floating:
		// The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
		return ConsoleValue(int(GetFloat()));
	default:
		throw InvalidConversionException(type, number);
	}
}

ConsoleValue ConsoleValue::ToFloat() const
{
	switch (type)
	{
	case number:
		return ConsoleValue(float(GetInt()));
	case floating:
		return *this;
	default:
		throw InvalidConversionException(type, floating);
	}
}

ConsoleValue ConsoleValue::ToString() const
{
	switch (type)
	{
	case number:
		return ConsoleValue(StringFromNumber(GetInt()));
	case string:
		return *this;
	case point:
	{
		auto position = GetPoint();
		return ConsoleValue(StringFromNumber(position.x) + "," + StringFromNumber(position.y));
	}
	default:
		throw InvalidConversionException(type, string);
	}
}

ConsoleValue ConsoleValue::ToPoint() const
{
	if (type == point)
	{
		return *this;
	}
	if (type == string)
	{
		const String &text = GetString();
		int x = 0;
		auto afterX = text.ParseNumber(x).split;
		// The y part must use up the rest of the text. "10,20" stops at index 2 on the comma and
		// then consumes both remaining units; "10,20a" leaves one over and falls through to the
		// throw.
		if (afterX != StringSplit::npos && afterX < text.size() && text[afterX] == ',')
		{
			String rest = text.substr(afterX + 1);
			int y = 0;
			auto afterY = rest.ParseNumber(y).split;
			if (afterY != StringSplit::npos && afterY == rest.size())
			{
				return ConsoleValue(x, y);
			}
		}
	}
	throw InvalidConversionException(type, point);
}
