// A two-component vector of int or float: positions, sizes and offsets.
#pragma once
#include <concepts>

struct Rect;

template<typename T>
struct Vec2
{
	T x;
	T y;

	constexpr Vec2() : x(0), y(0)
	{
	}

	constexpr Vec2(T x, T y) : x(x), y(y)
	{
	}

	// Component-wise conversion (float to int truncates toward zero).
	template<typename U>
	constexpr explicit Vec2(Vec2<U> other) : x(T(other.x)), y(T(other.y))
	{
	}

	constexpr Vec2 operator+(Vec2 other) const
	{
		return { T(x + other.x), T(y + other.y) };
	}

	constexpr Vec2 operator-(Vec2 other) const
	{
		return { T(x - other.x), T(y - other.y) };
	}

	constexpr Vec2 operator-() const
	{
		return { T(-x), T(-y) };
	}

	constexpr Vec2 operator*(T factor) const
	{
		return { T(x * factor), T(y * factor) };
	}

	constexpr Vec2 operator/(T divisor) const
	{
		return { T(x / divisor), T(y / divisor) };
	}

	constexpr Vec2 &operator+=(Vec2 other)
	{
		x += other.x;
		y += other.y;
		return *this;
	}

	constexpr Vec2 &operator-=(Vec2 other)
	{
		x -= other.x;
		y -= other.y;
		return *this;
	}

	constexpr bool operator==(const Vec2 &other) const = default;

	// The rectangle at the origin with this size; defined in common/Rect.h.
	constexpr Rect OriginRect() const requires std::same_as<T, int>;
};
