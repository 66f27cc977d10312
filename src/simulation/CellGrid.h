// Block grids of 32-bit values exchanged between the world and the gravity solver.
#pragma once
#include "simulation/SimulationConfig.h"
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

// Storage on a 32-byte boundary, so that the solver can run vector loops over it.
template<typename T>
struct AlignedAllocator
{
	using value_type = T;
	static constexpr std::size_t alignment = 32;

	AlignedAllocator() = default;
	template<typename U>
	constexpr AlignedAllocator(const AlignedAllocator<U> &)
	{
	}

	T *allocate(std::size_t count)
	{
		std::size_t bytes = (count * sizeof(T) + alignment - 1) / alignment * alignment;
		void *memory = std::aligned_alloc(alignment, bytes);
		if (!memory)
		{
			throw std::bad_alloc();
		}
		return static_cast<T *>(memory);
	}

	void deallocate(T *memory, std::size_t)
	{
		std::free(memory);
	}

	template<typename U>
	bool operator==(const AlignedAllocator<U> &) const
	{
		return true;
	}
};

// One value per block, XCELLS by YCELLS, indexed [y][x]. Swapping two grids moves their
// storage; assignment copies the values.
template<typename T>
class CellGrid
{
	static_assert(sizeof(T) == 4);
	std::vector<T, AlignedAllocator<T>> values;

public:
	explicit CellGrid(T fill) : values(NCELL, fill)
	{
	}

	T *operator[](int y)
	{
		return values.data() + y * XCELLS;
	}

	const T *operator[](int y) const
	{
		return values.data() + y * XCELLS;
	}

	T *Data()
	{
		return values.data();
	}

	const T *Data() const
	{
		return values.data();
	}

	void Fill(T value)
	{
		std::fill(values.begin(), values.end(), value);
	}

	void swap(CellGrid &other) noexcept
	{
		values.swap(other.values);
	}

	friend void swap(CellGrid &a, CellGrid &b) noexcept
	{
		a.swap(b);
	}
};

// What the world hands the solver: the mass per block and the mask (0 shields a block).
struct GravityInput
{
	CellGrid<float> mass = CellGrid<float>(0.0f);
	CellGrid<std::uint32_t> mask = CellGrid<std::uint32_t>(0xFFFFFFFFU);
};

// The Newtonian force per block.
struct GravityOutput
{
	CellGrid<float> forceX = CellGrid<float>(0.0f);
	CellGrid<float> forceY = CellGrid<float>(0.0f);
};
