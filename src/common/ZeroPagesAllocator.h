// An allocator for large arrays of plain records that are mostly zero.
#pragma once
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A large array gets a mapping of its own, whose pages read as zero and take no memory until
// written (a small one comes zeroed from calloc); zero records are never written, so an
// array of a few live records among many zero ones keeps only the pages of the live ones.
// The contract that makes this exact: every slot that does not hold a live element is all
// zero bytes (fresh storage is, and destroying an element zeroes it), so constructing a zero
// element, or a default one, has nothing to write.
namespace ZeroPages
{
	// From this size on a block is mapped: calloc may hand out reused memory that it must
	// clear, writing every page.
	constexpr std::size_t mappedBytes = 64 * 1024;

	// Zeroed storage of at least one byte; throws std::bad_alloc.
	void *Allocate(std::size_t bytes);
	// Takes the size the block was allocated with.
	void Release(void *block, std::size_t bytes);

	// Which pages of the page-aligned range first..first + bytes are in memory: bit 0 of
	// present[k] for page k, as mincore gives it; false when that cannot be told.
	using PageResidency = bool (*)(void *first, std::size_t bytes, unsigned char *present);

	// Hands every whole page of the block that holds only zero bytes back to the system; it
	// reads as zero again and takes memory once written. The contents stay as they were, so
	// this suits any block of ordinary memory, also one filled by a memset of zero, as long
	// as no other thread writes it meanwhile. Only pages in memory are read and handed back:
	// one that is not may be swapped out with data in it, and takes no memory anyway. Gives
	// the bytes handed back.
	std::size_t GiveBackZeroPages(void *block, std::size_t bytes);
	// The same with the residency answer taken from residency instead of mincore.
	std::size_t GiveBackZeroPages(void *block, std::size_t bytes, PageResidency residency);
}

template<typename Item>
class ZeroPagesAllocator
{
	static_assert(std::is_trivially_copyable_v<Item> && std::is_trivially_default_constructible_v<Item>);

	static bool IsZero(const void *item)
	{
		static constexpr unsigned char zero[sizeof(Item)]{};
		return !std::memcmp(item, zero, sizeof(Item));
	}

public:
	using value_type = Item;

	ZeroPagesAllocator() = default;
	template<typename Other>
	ZeroPagesAllocator(const ZeroPagesAllocator<Other> &)
	{
	}

	Item *allocate(std::size_t count)
	{
		if (count > std::size_t(-1) / sizeof(Item))
		{
			throw std::bad_alloc();
		}
		return static_cast<Item *>(ZeroPages::Allocate(count * sizeof(Item)));
	}

	void deallocate(Item *storage, std::size_t count)
	{
		ZeroPages::Release(storage, count * sizeof(Item));
	}

	// A default element is left as the zero bytes already there.
	template<typename Target>
	void construct(Target *slot)
	{
		::new (static_cast<void *>(slot)) Target;
	}

	template<typename Target, typename Source>
	void construct(Target *slot, Source &&source)
	{
		if (!IsZero(&source))
		{
			::new (static_cast<void *>(slot)) Target(std::forward<Source>(source));
		}
	}

	// Only a slot that holds something is written: reading a page never written costs none.
	template<typename Target>
	void destroy(Target *slot)
	{
		if (!IsZero(slot))
		{
			std::memset(static_cast<void *>(slot), 0, sizeof(Target));
		}
	}

	template<typename Other>
	bool operator==(const ZeroPagesAllocator<Other> &) const
	{
		return true;
	}
};
