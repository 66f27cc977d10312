// The typed values of the console command language, their checked conversions, and the
// two exceptions through which every error of the language travels.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include <cstdint>
#include <variant>

// The language's own error. Deliberately not a std::exception: only the language's
// evaluator catches it, and its message is the console's output.
class GeneralException
{
public:
	explicit GeneralException(String message) : message(std::move(message))
	{
	}
	virtual ~GeneralException() = default;

	const String &GetMessage() const
	{
		return message;
	}

private:
	String message;
};

// "Invalid conversion from <from> to <to>", with the kinds' names.
class InvalidConversionException : public GeneralException
{
public:
	InvalidConversionException(std::int32_t from, std::int32_t to);
};

class ConsoleValue
{
public:
	// The kind codes; messages name them by TypeName.
	enum Type : std::int32_t
	{
		number = 0,
		floating = 1,
		point = 2,
		string = 3,
		null = 4,
		// A command word; executed, never stored.
		function = 5,
	};

	explicit ConsoleValue(int value) : type(number), payload(value)
	{
	}
	explicit ConsoleValue(float value) : type(floating), payload(value)
	{
	}
	explicit ConsoleValue(String value) : type(string), payload(std::move(value))
	{
	}
	ConsoleValue(int x, int y) : type(point), payload(Vec2<int>(x, y))
	{
	}
	// What a command receives for an argument the line does not have.
	static ConsoleValue Null()
	{
		ConsoleValue value(0);
		value.type = null;
		return value;
	}

	std::int32_t GetType() const
	{
		return type;
	}
	// Reading a payload of another kind throws std::bad_variant_access: the checked
	// conversions below come first, so that is an internal error.
	int GetInt() const
	{
		return std::get<int>(payload);
	}
	float GetFloat() const
	{
		return std::get<float>(payload);
	}
	const String &GetString() const
	{
		return std::get<String>(payload);
	}
	Vec2<int> GetPoint() const
	{
		return std::get<Vec2<int>>(payload);
	}

	// Each gives a value of the target kind or throws InvalidConversionException.
	// A Float truncates toward zero.
	ConsoleValue ToNumber() const;
	ConsoleValue ToFloat() const;
	// Decimal for a Number, "x,y" for a Point; a Float has no text form.
	ConsoleValue ToString() const;
	// A String must be exactly a decimal x, a comma and a decimal y.
	ConsoleValue ToPoint() const;

	// "Number", "Float", "Point", "String", "Null", "Function", else "Unknown".
	static String TypeName(std::int32_t type);

private:
	std::int32_t type;
	std::variant<int, float, String, Vec2<int>> payload;
};
