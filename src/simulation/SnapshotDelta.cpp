#include "simulation/SnapshotDelta.h"
#include "simulation/Snapshot.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace
{
	template<typename Item>
	Item Load(const unsigned char *bytes, std::size_t index)
	{
		Item item;
		std::memcpy(&item, bytes + index * sizeof(Item), sizeof(Item));
		return item;
	}

	// Calls run(offset, count) for each run of items whose bits differ, in order. Most of a
	// world stays the same from one undo step to the next, so stretches of equal blocks are
	// passed over with memcmp.
	template<typename Item, typename Run>
	void ForEachRun(const unsigned char *older, const unsigned char *newer, std::size_t count, Run run)
	{
		constexpr std::size_t block = 256 / sizeof(Item);
		std::size_t i = 0;
		while (i < count)
		{
			if (i % block == 0 && i + block <= count && !std::memcmp(older + i * sizeof(Item), newer + i * sizeof(Item), block * sizeof(Item)))
			{
				i += block;
				continue;
			}
			if (Load<Item>(older, i) == Load<Item>(newer, i))
			{
				i++;
				continue;
			}
			std::size_t first = i;
			while (i < count && !(Load<Item>(older, i) == Load<Item>(newer, i)))
			{
				i++;
			}
			run(first, i - first);
		}
	}

	// The runs are found in one walk, then their pairs copied into a list of exactly their
	// size: a delta stays in the undo history for many steps, and a pair list grown by
	// doubling would keep spare room, or need a copy to shed it while the two snapshots of
	// a push are held already. The hunk list, a fraction of the pairs, gives back its room.
	template<typename Item, typename Record, typename Allocator>
	void DiffMap(HunkList<Item> &list, const std::vector<Record, Allocator> &older, const std::vector<Record, Allocator> &newer)
	{
		static_assert(sizeof(Record) % sizeof(Item) == 0);
		std::size_t count = std::min(older.size(), newer.size()) * (sizeof(Record) / sizeof(Item));
		auto *olderBytes = reinterpret_cast<const unsigned char *>(older.data());
		auto *newerBytes = reinterpret_cast<const unsigned char *>(newer.data());
		std::size_t pairs = 0;
		ForEachRun<Item>(olderBytes, newerBytes, count, [&](std::size_t offset, std::size_t length) {
			list.hunks.push_back({ std::uint32_t(offset), std::uint32_t(length) });
			pairs += length;
		});
		list.hunks.shrink_to_fit();
		list.pairs.reserve(pairs);
		for (auto &hunk : list.hunks)
		{
			for (std::size_t k = hunk.offset; k < std::size_t(hunk.offset) + hunk.count; k++)
			{
				list.pairs.push_back({ Load<Item>(olderBytes, k), Load<Item>(newerBytes, k) });
			}
		}
	}

	// Whether every hunk lies within a map of this many records of this size.
	template<typename Item>
	bool Fits(const HunkList<Item> &list, std::size_t records, std::size_t recordBytes)
	{
		std::size_t size = records * (recordBytes / sizeof(Item));
		return std::all_of(list.hunks.begin(), list.hunks.end(), [size](const auto &hunk) {
			return std::size_t(hunk.offset) + hunk.count <= size;
		});
	}

	// Writes one side of every pair into the map, whose size Fits has checked.
	template<typename Item, typename Record, typename Allocator>
	void Patch(const HunkList<Item> &list, std::vector<Record, Allocator> &map, bool newerSide)
	{
		auto *bytes = reinterpret_cast<unsigned char *>(map.data());
		auto pair = list.pairs.begin();
		for (auto &hunk : list.hunks)
		{
			for (std::uint32_t k = 0; k < hunk.count; k++, ++pair)
			{
				const Item &item = newerSide ? pair->newer : pair->older;
				std::memcpy(bytes + (std::size_t(hunk.offset) + k) * sizeof(Item), &item, sizeof(Item));
			}
		}
	}

	// Every map of a snapshot with the hunk list that covers it.
	template<typename Delta, typename Visit>
	void VisitMaps(Delta &delta, Visit visit)
	{
		visit(delta.pressure, &Snapshot::pressure);
		visit(delta.velocityX, &Snapshot::velocityX);
		visit(delta.velocityY, &Snapshot::velocityY);
		visit(delta.ambientHeat, &Snapshot::ambientHeat);
		visit(delta.gravityMass, &Snapshot::gravityMass);
		visit(delta.gravityMask, &Snapshot::gravityMask);
		visit(delta.gravityForceX, &Snapshot::gravityForceX);
		visit(delta.gravityForceY, &Snapshot::gravityForceY);
		visit(delta.wallMap, &Snapshot::wallMap);
		visit(delta.elecMap, &Snapshot::elecMap);
		visit(delta.airBlockMap, &Snapshot::airBlockMap);
		visit(delta.heatBlockMap, &Snapshot::heatBlockMap);
		visit(delta.fanVelocityX, &Snapshot::fanVelocityX);
		visit(delta.fanVelocityY, &Snapshot::fanVelocityY);
		visit(delta.wireless, &Snapshot::wireless);
		visit(delta.portalParticles, &Snapshot::portalParticles);
		visit(delta.stickmen, &Snapshot::stickmen);
		visit(delta.particlesCommon, &Snapshot::particles);
	}

	bool SameSigns(const std::vector<Sign> &older, const std::vector<Sign> &newer)
	{
		return std::equal(older.begin(), older.end(), newer.begin(), newer.end(), [](const Sign &a, const Sign &b) {
			return a.x == b.x && a.y == b.y && a.ju == b.ju && a.text == b.text;
		});
	}

	// The values that are stored whole: both sides are kept when they differ.
	template<typename Value>
	void KeepBothSides(bool differ, const Value &older, const Value &newer, bool &changed, Value &olderSide, Value &newerSide)
	{
		if (differ)
		{
			changed = true;
			olderSide = older;
			newerSide = newer;
		}
	}

	// Turns the snapshot of one side into that of the other in place, all or nothing: every
	// hunk is checked and everything that needs memory is made before anything is written,
	// so a delta that does not fit, or memory that runs out, leaves the snapshot as it was.
	void Apply(const SnapshotDelta &delta, Snapshot &target, bool toNewer)
	{
		const auto &dropped = toNewer ? delta.olderOnlyParticles : delta.newerOnlyParticles;
		const auto &added = toNewer ? delta.newerOnlyParticles : delta.olderOnlyParticles;
		bool fits = dropped.size() <= target.particles.size();
		// The common part of the particles is patched once the list has its new length.
		std::size_t common = fits ? target.particles.size() - dropped.size() : 0;
		VisitMaps(delta, [&](const auto &hunks, auto member) {
			const auto &map = target.*member;
			std::size_t records = map.size();
			if constexpr (std::is_same_v<decltype(member), decltype(&Snapshot::particles)>)
			{
				records = member == &Snapshot::particles ? common : records;
			}
			fits = fits && Fits(hunks, records, sizeof(map[0]));
		});
		if (!fits)
		{
			throw std::out_of_range("snapshot delta does not fit the snapshot");
		}
		std::vector<Sign> signs;
		if (delta.signsChanged)
		{
			signs = toNewer ? delta.newerSigns : delta.olderSigns;
		}
		Json::Value authors;
		if (delta.authorsChanged)
		{
			authors = toNewer ? delta.newerAuthors : delta.olderAuthors;
		}
		// Exactly the room needed: growing by insertion alone would double the list.
		target.particles.reserve(common + added.size());

		target.particles.resize(common);
		target.particles.insert(target.particles.end(), added.begin(), added.end());
		VisitMaps(delta, [&](const auto &hunks, auto member) {
			Patch(hunks, target.*member, toNewer);
		});
		if (delta.signsChanged)
		{
			target.signs.swap(signs);
		}
		if (delta.authorsChanged)
		{
			target.authors.swap(authors);
		}
		if (delta.frameCountChanged)
		{
			target.frameCount = toNewer ? delta.newerFrameCount : delta.olderFrameCount;
		}
		if (delta.rngStateChanged)
		{
			target.rngState = toNewer ? delta.newerRngState : delta.olderRngState;
		}
	}
}

std::unique_ptr<SnapshotDelta> SnapshotDelta::FromSnapshots(const Snapshot &older, const Snapshot &newer)
{
	auto delta = std::make_unique<SnapshotDelta>();
	VisitMaps(*delta, [&](auto &hunks, auto member) {
		DiffMap(hunks, older.*member, newer.*member);
	});
	KeepBothSides(!SameSigns(older.signs, newer.signs), older.signs, newer.signs, delta->signsChanged, delta->olderSigns, delta->newerSigns);
	KeepBothSides(older.authors != newer.authors, older.authors, newer.authors, delta->authorsChanged, delta->olderAuthors, delta->newerAuthors);
	KeepBothSides(older.frameCount != newer.frameCount, older.frameCount, newer.frameCount, delta->frameCountChanged, delta->olderFrameCount, delta->newerFrameCount);
	KeepBothSides(older.rngState != newer.rngState, older.rngState, newer.rngState, delta->rngStateChanged, delta->olderRngState, delta->newerRngState);
	std::size_t common = std::min(older.particles.size(), newer.particles.size());
	delta->olderOnlyParticles.assign(older.particles.begin() + common, older.particles.end());
	delta->newerOnlyParticles.assign(newer.particles.begin() + common, newer.particles.end());
	return delta;
}

std::unique_ptr<Snapshot> SnapshotDelta::Forward(const Snapshot &older) const
{
	auto newer = std::make_unique<Snapshot>(older);
	Apply(*this, *newer, true);
	return newer;
}

std::unique_ptr<Snapshot> SnapshotDelta::Restore(const Snapshot &newer) const
{
	auto older = std::make_unique<Snapshot>(newer);
	Apply(*this, *older, false);
	return older;
}

void SnapshotDelta::ForwardInPlace(Snapshot &snapshot) const
{
	Apply(*this, snapshot, true);
}

void SnapshotDelta::RestoreInPlace(Snapshot &snapshot) const
{
	Apply(*this, snapshot, false);
}
