// An integer rectangle: top-left corner and size, right and bottom edges exclusive.
#pragma once
#include "common/Vec2.h"
#include <algorithm>

struct Rect
{
	int x = 0;
	int y = 0;
	int w = 0;
	int h = 0;

	constexpr Rect() = default;

	constexpr Rect(int x, int y, int w, int h) : x(x), y(y), w(w), h(h)
	{
	}

	constexpr Rect(Vec2<int> position, Vec2<int> size) : x(position.x), y(position.y), w(size.x), h(size.y)
	{
	}

	constexpr Vec2<int> Position() const
	{
		return { x, y };
	}

	constexpr Vec2<int> Size() const
	{
		return { w, h };
	}

	// The corner just outside the rectangle: (x + w, y + h).
	constexpr Vec2<int> End() const
	{
		return { x + w, y + h };
	}

	constexpr bool Empty() const
	{
		return w <= 0 || h <= 0;
	}

	constexpr bool Contains(Vec2<int> point) const
	{
		return point.x >= x && point.x < x + w && point.y >= y && point.y < y + h;
	}

	// The overlap; a width or height that would be negative is 0.
	constexpr Rect Intersect(const Rect &other) const
	{
		// The far edges in 64 bits: x + w need not fit in an int.
		int left = std::max(x, other.x);
		int top = std::max(y, other.y);
		long long right = std::min((long long)x + w, (long long)other.x + other.w);
		long long bottom = std::min((long long)y + h, (long long)other.y + other.h);
		return { left, top, int(std::max(right - left, 0LL)), int(std::max(bottom - top, 0LL)) };
	}

	constexpr bool Intersects(const Rect &other) const
	{
		return !Intersect(other).Empty();
	}

	constexpr bool operator==(const Rect &other) const = default;
};

template<typename T>
constexpr Rect Vec2<T>::OriginRect() const requires std::same_as<T, int>
{
	return { 0, 0, x, y };
}
