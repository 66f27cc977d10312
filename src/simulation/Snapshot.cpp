/*
 * Folds the raw bytes of a snapshot's lists and of two single values into one running 32-bit
 * number, so the order of the calls is part of the result.
 */
#include "simulation/Snapshot.h"
#include <cstddef>

namespace
{
	class Fnv1a
	{
	public:
		template<typename Item, typename Allocator>
		void Add(const std::vector<Item, Allocator> &items)
		{
			// Only the bytes of the elements count, not their number, so an empty list leaves the
			// hash unchanged.
			Add(items.data(), items.size() * sizeof(Item));
		}

		template<typename Item>
		void AddValue(const Item &item)
		{
			Add(&item, sizeof(Item));
		}

		std::uint32_t Value() const
		{
			return hash;
		}

	private:
		std::uint32_t hash = 0x811C9DC5U;

		void Add(const void *data, std::size_t size)
		{
			auto *bytes = static_cast<const unsigned char *>(data);
			for (std::size_t i = 0; i < size; i++)
			{
				// Unsigned arithmetic wraps modulo 2^32, which the hash relies on.
				hash = (hash ^ bytes[i]) * 16777619U;
			}
		}
	};
}

std::uint32_t Snapshot::Hash() const
{
	Fnv1a hash;
	hash.Add(pressure);
	hash.Add(velocityX);
	hash.Add(velocityY);
	hash.Add(ambientHeat);
	hash.Add(particles);
	hash.Add(gravityMass);
	hash.Add(gravityMask);
	hash.Add(gravityForceX);
	hash.Add(gravityForceY);
	hash.Add(wallMap);
	hash.Add(elecMap);
	hash.Add(airBlockMap);
	hash.Add(heatBlockMap);
	hash.Add(fanVelocityX);
	hash.Add(fanVelocityY);
	hash.Add(portalParticles);
	hash.Add(wireless);
	hash.Add(stickmen);
	hash.AddValue(frameCount);
	hash.AddValue(rngState);
	return hash.Value();
}
