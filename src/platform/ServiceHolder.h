// The owner of the process-wide services: one slot per service, filled in start-up order
// and emptied in the reverse order, so every service outlives the ones created after it.
#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <memory>

class ServiceHolder
{
public:
	// In creation order.
	enum class Slot
	{
		preferences,
		requestManager,
		client,
		savePreviewRenderer,
		favorites,
		engine,
		simulationCatalog,
		gameController,
	};
	static constexpr std::size_t slotCount = std::size_t(Slot::gameController) + 1;

	ServiceHolder() = default;
	// Deletes the services from the last slot to the first.
	~ServiceHolder();
	ServiceHolder(const ServiceHolder &) = delete;
	ServiceHolder &operator=(const ServiceHolder &) = delete;

	// Takes the service into an empty slot; no later slot may be filled yet. Returns it.
	template<class Service>
	Service &Put(Slot slot, std::unique_ptr<Service> service)
	{
		auto index = std::size_t(slot);
		assert(!slots[index]);
		for (auto later = index + 1; later < slotCount; later++)
		{
			assert(!slots[later]);
		}
		auto *raw = service.release();
		slots[index] = Owned(raw, [](void *pointer) {
			delete static_cast<Service *>(pointer);
		});
		return *raw;
	}

	bool Has(Slot slot) const
	{
		return bool(slots[std::size_t(slot)]);
	}

private:
	using Owned = std::unique_ptr<void, void (*)(void *)>;
	std::array<Owned, slotCount> slots{ Owned(nullptr, nullptr), Owned(nullptr, nullptr), Owned(nullptr, nullptr), Owned(nullptr, nullptr),
	                                    Owned(nullptr, nullptr), Owned(nullptr, nullptr), Owned(nullptr, nullptr), Owned(nullptr, nullptr) };
};
