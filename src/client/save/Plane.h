// A width by height grid of cells stored row after row: cell (x, y) is at y * width + x.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

template<class Item>
class Plane
{
public:
	int64_t width = 0;
	int64_t height = 0;
	std::vector<Item> items;

	Plane() = default;
	Plane(int64_t width, int64_t height, Item fill) :
		width(width), height(height), items(std::size_t(width * height), fill)
	{
	}

	Item &operator()(int64_t x, int64_t y)
	{
		return items[std::size_t(y * width + x)];
	}
	const Item &operator()(int64_t x, int64_t y) const
	{
		return items[std::size_t(y * width + x)];
	}
	Item *data()
	{
		return items.data();
	}
	const Item *data() const
	{
		return items.data();
	}
};
