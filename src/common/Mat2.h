// A 2 by 2 matrix stored row-major: the rows are (a, b) and (c, d), so a point (x, y)
// maps to (a·x + b·y, c·x + d·y). Placing a save turns and mirrors it with the integer
// ones.
#pragma once
#include "common/Vec2.h"

template<typename T>
struct Mat2
{
	T a;
	T b;
	T c;
	T d;

	static constexpr Mat2 Identity()
	{
		return { 1, 0, 0, 1 };
	}

	constexpr Vec2<T> operator*(Vec2<T> point) const
	{
		return { T(a * point.x + b * point.y), T(c * point.x + d * point.y) };
	}

	// The matrix that applies other first, then this one.
	constexpr Mat2 operator*(const Mat2 &other) const
	{
		return {
			T(a * other.a + b * other.c), T(a * other.b + b * other.d),
			T(c * other.a + d * other.c), T(c * other.b + d * other.d),
		};
	}

	constexpr bool operator==(const Mat2 &other) const = default;
};
